#pragma once
// What the worksheet sort tests share: a register with ties and changed look-ups, a plain store to compare with, plans.
#include "worksheet_fixture.h"

#include "platform/data/connection.h"
#include "platform/data/server_session.h"
#include "support/store_fixture.h"

#include <QTemporaryDir>
#include <sqlite3.h>

namespace worksheets_test {

inline const char* const kSheets[] = {"Form6", "Form34", "Form15"};

// The plan SQLite makes for a statement of the program.
QString plan(sqlite3* db, const QString& sql);

// The production worksheets' view and the buyer worksheet's, as their columns are defined.
extern const QString kLookedUpView;
extern const QString kJoinedBuyerView;

// The statement's rows, read with nothing but the tables: a copy of the store without any
// index on the files; on the server the store itself, told to read no trigram index (the
// server reads those through bitmaps only).
struct PlainStore {
    QTemporaryDir dir;
    sqlite3* db = nullptr;
    platform::data::ServerSession* server = nullptr;
    PlainStore(platform::data::Connection& from, platform::data::ServerSession* onServer);
    ~PlainStore();
    QList<QStringList> rows(const QString& sql) const;
};

// What the window's grid shows, row by row.
QList<QStringList> gridRows(const Worksheet& w);
// The grid column of a field (-1 when none shows it).
int columnOf(const Worksheet& w, const QString& field);

// Writes every kind of change to what the worksheets look up for a motorcycle.
void changeWhatTheSheetsLookUp(velmar_test::Stores& stores);

class WorksheetSortTest : public WorksheetTest {
protected:
    void SetUp() override
    {
        WorksheetTest::SetUp();
        // Ties, blanks and numbers of different lengths in every sorted column.
        const char* const docs[] = {"7", "1000", "07", "", "205"};
        for (int i = 0; i < 5; ++i)
            stores.insert("daily_make", {{"doc_no", docs[i]}, {"make_date", i % 2 ? "1387/02/01" : "1388/11/30"},
                                         {"pro_code", i % 2 ? "1102" : "1101"}, {"motor_No", QString("E%1").arg(9 - i)},
                                         {"Cover_No", QString("C%1").arg(i % 2)}, {"Color", "02"}, {"design", "10"},
                                         {"Model", i % 2 ? "1388" : "1387"}, {"order_no", i % 2 ? "77" : ""},
                                         {"Pelak", i ? "3" : ""}, {"Pelak_serial", "ايران 11"},
                                         {"Sailled", i % 2}, {"Price", 100 * (i % 3)}, {"Price_Sabt", 5}});
        changeWhatTheSheetsLookUp(stores);
    }
};

} // namespace worksheets_test
