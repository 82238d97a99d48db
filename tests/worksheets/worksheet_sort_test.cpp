// The worksheets' sorts over a register of any size: each sort on the register's own columns
// reads an index in order, and every sort gives the rows, in the order, that the window's own
// statement gives on a store with no index to help it.
#include "worksheet_fixture.h"

#include "platform/core/vb.h"
#include "platform/data/connection.h"
#include "platform/data/dialect.h"
#include "platform/data/server_session.h"
#include "platform/data/session.h"
#include "platform/data/stores.h"

#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>
#include <memory>

namespace worksheets_test {

namespace detail = platform::data::detail;
using namespace Qt::StringLiterals;

namespace {

// Sorts on a name or flag looked up in another table: the database sorts those in full.
const QStringList kLookedUp = {"pro_name", "color_name", "design_name", "kandid_name", "completed_sanad",
                               "completed_sanad_empty", "sodor_kart", "kart_kandid", "bime_kandid", "kart_oil",
                               "Kandid_code", "Cover_NO", "Motor_No"};

const char* const kSheets[] = {"Form6", "Form34", "Form15"};

QString plan(sqlite3* db, const QString& sql)
{
    const auto st = platform::data::adaptStatement(sql);
    detail::Statement q(db, u"EXPLAIN QUERY PLAN "_s + st.sql);
    q.bindAll(st.params);
    QStringList lines;
    while (q.step())
        lines << q.value(3).toString();
    return lines.join(u'\n');
}

// The statement's rows, read with nothing but the tables: a copy of the store without any
// index on the files; on the server the store itself, told to read no trigram index (the
// server reads those through bitmaps only).
struct PlainStore {
    QTemporaryDir dir;
    sqlite3* db = nullptr;
    platform::data::ServerSession* server = nullptr;
    PlainStore(platform::data::Connection& from, platform::data::ServerSession* onServer) : server(onServer)
    {
        if (server) {
            server->exec(u"SET enable_bitmapscan = off"_s);
            // The view's cost guess on tables the server has not measured yet would have it
            // compile every plain statement for seconds.
            server->exec(u"SET jit = off"_s);
            return;
        }
        const QString file = dir.filePath(u"plain.sqlite"_s);
        from.execute(u"VACUUM INTO '"_s + file + u"'"_s);
        sqlite3_open(file.toUtf8().constData(), &db);
        detail::registerFunctions(db);
        QStringList drops;
        detail::Statement names(db, u"SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"_s);
        while (names.step())
            drops << names.value(0).toString();
        for (const QString& n : drops)
            detail::exec(db, u"DROP INDEX \""_s + n + u"\""_s);
    }
    ~PlainStore()
    {
        if (db)
            sqlite3_close(db);
    }
    QList<QStringList> rows(const QString& sql) const
    {
        QList<QStringList> out;
        if (server) {
            const auto st = platform::data::adaptStatement(sql, platform::data::SqlTarget::Postgres);
            server->stream(st.sql, st.params, [&](const QVariantList& values) {
                QStringList row;
                for (const QVariant& v : values)
                    row << v.toString();
                out << row;
            });
            return out;
        }
        const auto st = platform::data::adaptStatement(sql);
        detail::Statement q(db, st.sql);
        q.bindAll(st.params);
        while (q.step()) {
            QStringList row;
            for (int c = 0; c < sqlite3_column_count(q.get()); ++c)
                row << q.value(c).toString();
            out << row;
        }
        return out;
    }
};

QList<QStringList> gridRows(const Worksheet& w)
{
    const QAbstractItemModel* m = w.grid()->model();
    QList<QStringList> out;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < m->columnCount(); ++c)
            row << m->data(m->index(r, c)).toString();
        out << row;
    }
    return out;
}

int columnOf(const Worksheet& w, const QString& field)
{
    const QAbstractItemModel* m = w.grid()->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString().compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

} // namespace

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
    }
};

// Every sort button, both ways, on what the window shows after it opens or after a reset:
// the order is read from an index, never sorted whole. The date range orders by date and
// document number read as a number, from one index too.
TEST_F(WorksheetSortTest, SortsOnTheRegistersOwnColumnsReadAnIndexInOrder)
{
    VELMAR_FILES_ONLY(); // the files' query plans
    sqlite3* db = shell::Sql_Conn().handle();
    int checked = 0;
    for (const char* name : kSheets) {
        Worksheet& w = show(name);
        for (int i = 0; i < w.sheet().pairs.size(); ++i) {
            if (kLookedUp.contains(w.sheet().pairs[i].query.field, Qt::CaseInsensitive))
                continue;
            for (int k = 0; k < 2; ++k) {
                ui::click(w.sortButton(i));
                const QString p = plan(db, w.Rs1.Source());
                EXPECT_FALSE(p.contains(u"USE TEMP B-TREE FOR"_s)) << w.Rs1.Source().toStdString() << "\n" << p.toStdString();
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 0);
    auto& form6 = show("Form6");
    ui::click(button(form6, "Command2"));
    const QString p = plan(db, form6.Rs1.Source());
    EXPECT_FALSE(p.contains(u"USE TEMP B-TREE"_s)) << form6.Rs1.Source().toStdString() << "\n" << p.toStdString();
}

// Every sort button both ways, and a filter in every box, give the rows of the window's own
// statement run on the bare tables (the order worksheet's on the register view its text names):
// the same rows, and the sorted column in the same order.
TEST_F(WorksheetSortTest, EverySortAndFilterGivesTheRowsOfItsStatementRunPlainly)
{
    PlainStore plain(shell::Sql_Conn(), stores.server());
    for (const char* name : kSheets) {
        Worksheet& w = show(name);
        auto expectSame = [&](const QString& field, const QString& action) {
            QString sql = w.Rs1.Source();
            sql.replace(u"Daily_Make_Order_V"_s, u"Daily_Make_Date_V"_s);
            QList<QStringList> want = plain.rows(sql);
            QList<QStringList> got = gridRows(w);
            const int c = columnOf(w, field);
            ASSERT_GE(c, 0) << name << " " << field.toStdString();
            // Rows of equal keys may come in either order: the keys are compared as the
            // statement orders them (a number read from the text, or the text without case).
            const QString order = sql.section(u" ORDER BY "_s, -1);
            const bool numeric = order.contains(u"convert("_s, Qt::CaseInsensitive) || order.contains(u"val("_s, Qt::CaseInsensitive);
            auto key = [&](const QString& text) { return numeric ? QString::number(vb::Val(text)) : text.toLower(); };
            QStringList wantKeys, gotKeys;
            for (const auto& r : want)
                wantKeys << key(r.value(c));
            for (const auto& r : got)
                gotKeys << key(r.value(c));
            EXPECT_EQ(gotKeys, wantKeys) << name << " " << action.toStdString() << ": " << sql.toStdString();
            std::sort(want.begin(), want.end());
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, want) << name << " " << action.toStdString() << ": " << sql.toStdString();
        };
        for (int i = 0; i < w.sheet().pairs.size(); ++i) {
            const QString field = w.sheet().pairs[i].query.field;
            for (int k = 0; k < 2; ++k) {
                ui::click(w.sortButton(i));
                expectSame(field, u"sort "_s + field);
            }
        }
        for (int i = 0; i < w.sheet().pairs.size(); ++i) {
            const QString field = w.sheet().pairs[i].query.field;
            const auto kind = w.sheet().pairs[i].query.kind;
            const QString typed = kind == platform::worksheet::Kind::AtLeast ? u"100"_s
                                  : kind == platform::worksheet::Kind::Flag  ? u"1"_s
                                                                             : u"1"_s;
            filter(w, w.sheet().pairs[i].box, typed);
            expectSame(field, u"filter "_s + field);
            filter(w, w.sheet().pairs[i].box, u""_s);
        }
        EXPECT_TRUE(prompter.boxes().isEmpty()) << name;
    }
}

// A store the earlier version made, without the sort indexes, gains them when the program
// opens it, and its sorts read them.
TEST(WorksheetStore, AnEarlierStoreGainsTheSortIndexes)
{
    QTemporaryDir dir;
    const QString previous = platform::data::dataFolder();
    platform::data::setDataFolder(dir.path());
    platform::data::ensureStores(dir.path());
    QStringList dropped;
    {
        platform::data::Connection c;
        c.Open(velmar_test::texts::SqlConnStr);
        detail::Statement names(c.handle(), u"SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'daily_make'"
                                            u" AND sql IS NOT NULL"_s);
        while (names.step())
            dropped << names.value(0).toString();
        for (const QString& n : dropped)
            detail::exec(c.handle(), u"DROP INDEX \""_s + n + u"\""_s);
    }
    ASSERT_TRUE(dropped.contains(u"daily_make_doc_number"_s));
    platform::data::ensureStores(dir.path());
    {
        platform::data::Connection c;
        c.Open(velmar_test::texts::SqlConnStr);
        for (const QString& n : dropped)
            EXPECT_FALSE(detail::scalar(c.handle(), u"SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?1"_s, {n})
                             .isNull())
                << n.toStdString();
        const QString p = plan(c.handle(), u"SELECT doc_no FROM Daily_Make_Q ORDER BY convert(integer,doc_no) DESC"_s);
        EXPECT_FALSE(p.contains(u"TEMP B-TREE"_s)) << p.toStdString();
    }
    platform::data::setDataFolder(previous);
}

} // namespace worksheets_test
