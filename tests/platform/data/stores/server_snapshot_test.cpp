#include "platform/core/failure.h"
#include "platform/data/server_session.h"
#include "platform/data/server_snapshot.h"
#include "platform/data/server_stores.h"
#include "platform/data/stores.h"
#include "support/server_fixture.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::data;
using namespace Qt::StringLiterals;

namespace {

// Every row of a query on an SQLite file, cells joined by '|' ("NULL" for NULL).
QStringList fileRows(const QString& path, const QString& sql)
{
    QStringList out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"snapshot_check"_s);
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        while (q.next()) {
            QStringList cells;
            for (int c = 0; c < q.record().count(); ++c)
                cells << (q.value(c).isNull() ? u"NULL"_s : q.value(c).toString());
            out << cells.join(u'|');
        }
    }
    QSqlDatabase::removeDatabase(u"snapshot_check"_s);
    return out;
}

// The backup of a server store is the SQLite file a backup of the files holds: the tables asked
// for with their indexes, rows in their order with their values, nothing else.
using ServerSnapshot = velmar_test::ServerStoresTest;

TEST_F(ServerSnapshot, HoldsTheTablesAskedForAsTheFilesDefineThem)
{
    ServerSession& s = server();
    s.exec(u"INSERT INTO color (color_code, color_name) VALUES ('02', 'آبي'), ('01', 'قرمز')"_s);
    s.exec(u"INSERT INTO daily_make (doc_no, motor_No, Price, note, Sailled) VALUES ('12', 'Ab1', 450000000000, NULL, 1)"_s);
    s.exec(u"DELETE FROM color WHERE color_code = '02'"_s);
    s.exec(u"INSERT INTO color (color_code, color_name) VALUES ('03', 'O''Neil')"_s);
    s.exec(u"INSERT INTO payment (order_no, Price_Payment) VALUES ('7', 1)"_s);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"velmar_sana.sqlite"_s);
    writeServerSnapshot(s, path, {u"color"_s, u"daily_make"_s});
    EXPECT_EQ(fileRows(path, u"SELECT rowid, color_code, color_name FROM color ORDER BY rowid"_s),
              (QStringList{u"2|01|قرمز"_s, u"3|03|O'Neil"_s}));
    EXPECT_EQ(fileRows(path, u"SELECT doc_no, motor_No, typeof(Price), Price, note, Sailled, Color FROM daily_make"_s),
              QStringList(u"12|Ab1|integer|450000000000|NULL|1|NULL"_s));
    EXPECT_EQ(fileRows(path, u"SELECT count(*) FROM daily_make WHERE motor_no = 'AB1'"_s), QStringList(u"1"_s));
    EXPECT_EQ(fileRows(path, u"SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"_s),
              (QStringList{u"color"_s, u"daily_make"_s}));
    EXPECT_TRUE(fileRows(path, u"SELECT name FROM sqlite_master WHERE type = 'index'"_s).contains(u"daily_make_doc_no"_s));

    // A file there already is left as it is.
    EXPECT_THROW(writeServerSnapshot(s, path, {u"color"_s}), platform::Failure);
    EXPECT_EQ(fileRows(path, u"SELECT count(*) FROM daily_make"_s), QStringList(u"1"_s));

    // Unpacked into a data folder it is that folder's main store: the first start adds the rest.
    ensureStores(dir.path());
    EXPECT_EQ(fileRows(path, u"SELECT count(*) FROM payment"_s), QStringList(u"0"_s));
    EXPECT_EQ(fileRows(path, u"SELECT color_name FROM color ORDER BY rowid LIMIT 1"_s), QStringList(u"قرمز"_s));
}

} // namespace
