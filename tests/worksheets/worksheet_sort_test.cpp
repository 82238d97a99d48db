// The worksheets' sorts over a register of any size: each sort on the register's own columns
// reads an index in order, and every sort gives the rows, in the order, that the window's own
// statement gives on a store with no index to help it.
#include "worksheet_fixture.h"

#include "platform/core/vb.h"
#include "platform/data/backend.h"
#include "platform/data/connection.h"
#include "platform/data/dialect.h"
#include "platform/data/server_session.h"
#include "platform/data/session.h"
#include "platform/data/stores.h"
#include "platform/data/trigram_search.h"

#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>
#include <memory>

namespace worksheets_test {

namespace detail = platform::data::detail;
using namespace Qt::StringLiterals;

namespace {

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

const QString kLookedUpView = uR"(CREATE VIEW Daily_Make_Q AS
SELECT d.pro_code AS pro_code,
       (SELECT x.Pro_Name FROM produce x WHERE x.pro_code = d.pro_code ORDER BY x.rowid LIMIT 1) AS pro_name,
       d.motor_No AS motor_no, d.Cover_No AS cover_no,
       (SELECT x.color_name FROM color x WHERE x.color_code = d.Color ORDER BY x.rowid LIMIT 1) AS color_name,
       (SELECT x.Design_Name FROM design x WHERE x.design_code = d.design ORDER BY x.rowid LIMIT 1) AS design_name,
       d.doc_no AS doc_no, d.order_no AS order_no, d.barname AS barname,
       (SELECT k.Kandid_Name FROM kandid k
        WHERE k.kandid_code = (SELECT o.kandid_code FROM orderr o WHERE o.order_no = d.order_no ORDER BY o.rowid LIMIT 1)
        ORDER BY k.rowid LIMIT 1) AS kandid_name,
       d.Pelak AS pelak, d.Pelak_serial AS pelak_serial,
       ifnull((SELECT x.completed_sanad FROM buy x WHERE x.doc_no = d.doc_no ORDER BY x.rowid LIMIT 1), 0) AS completed_sanad,
       ifnull((SELECT x.completed_sanad_empty FROM buy x WHERE x.doc_no = d.doc_no ORDER BY x.rowid LIMIT 1), 0) AS completed_sanad_empty,
       ifnull((SELECT x.sodor_kart FROM buy x WHERE x.doc_no = d.doc_no ORDER BY x.rowid LIMIT 1), 0) AS sodor_kart,
       ifnull((SELECT x.kart_kandid FROM buy x WHERE x.doc_no = d.doc_no ORDER BY x.rowid LIMIT 1), 0) AS kart_kandid,
       ifnull((SELECT x.bime_kandid FROM buy x WHERE x.doc_no = d.doc_no ORDER BY x.rowid LIMIT 1), 0) AS bime_kandid,
       ifnull((SELECT x.kart_oil FROM buy x WHERE x.doc_no = d.doc_no ORDER BY x.rowid LIMIT 1), 0) AS kart_oil,
       d.make_date AS make_date,
       (SELECT o.kandid_code FROM orderr o WHERE o.order_no = d.order_no ORDER BY o.rowid LIMIT 1) AS kandid_code,
       (SELECT b.bar_date FROM order_bar b WHERE b.order_no = d.order_no AND b.bar_no = d.barname ORDER BY b.rowid LIMIT 1) AS bar_date
FROM daily_make d)"_s;

// The buyer worksheet's view as its columns are defined: the buyer's motorcycle and its order
// joined.
const QString kJoinedBuyerView = uR"(CREATE VIEW buy_daily_Q AS
SELECT b.doc_no AS doc_no, b.Buy_Name AS Buy_Name, o.kandid_code AS kandid_code, d.motor_No AS motor_No,
       d.Cover_No AS Cover_No, d.Pelak AS Pelak, d.order_no AS order_no, b.Buy_Address AS Buy_Address,
       b.Buy_Tel AS Buy_Tel, d.Pelak_serial AS pelak_serial, b.Buy_Sodor AS buy_sodor,
       b.Buy_Reg_Date AS buy_reg_date, b.Buy_ID_No AS buy_id_no, b.Buy_Father AS buy_father
FROM buy b
LEFT JOIN daily_make d ON d.rowid = (SELECT x.rowid FROM daily_make x WHERE x.doc_no = b.doc_no ORDER BY x.rowid LIMIT 1)
LEFT JOIN orderr o ON o.rowid = (SELECT x.rowid FROM orderr x WHERE x.order_no = d.order_no ORDER BY x.rowid LIMIT 1))"_s;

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
        // The production worksheets' view as its columns are defined: each name and flag looked
        // up in its own table, not read from the register's sort keys.
        detail::exec(db, u"DROP VIEW Daily_Make_Q"_s);
        detail::exec(db, kLookedUpView);
        detail::exec(db, u"DROP VIEW buy_daily_Q"_s);
        detail::exec(db, kJoinedBuyerView);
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
            // The buyer worksheet's view as its columns are defined, in place of the one that
            // reads the buyers' sort keys.
            QString joined = sql;
            joined.replace(u"FROM buy_daily_Q"_s, u"FROM ("_s + kJoinedBuyerView.section(u" AS\n"_s, 1) + u") AS buy_daily_Q"_s,
                           Qt::CaseInsensitive);
            const auto st = platform::data::adaptStatement(joined, platform::data::SqlTarget::Postgres);
            // The view's key that "*" brings is no column of the program's readers.
            QStringList names;
            server->stream(st.sql, st.params, [&](const QVariantList& values) {
                const qsizetype key = sql.contains(u"rowid"_s, Qt::CaseInsensitive) ? -1 : names.indexOf(u"rowid"_s);
                QStringList row;
                for (qsizetype c = 0; c < values.size(); ++c)
                    if (c != key)
                        row << values[c].toString();
                out << row;
            }, &names);
            return out;
        }
        const auto st = platform::data::adaptStatement(sql);
        detail::Statement q(db, st.sql);
        q.bindAll(st.params);
        // Nor is the one a view carries on the files.
        int columns = sqlite3_column_count(q.get());
        if (columns > 0 && !sql.contains(u"rowid"_s, Qt::CaseInsensitive)
            && QString::fromUtf8(sqlite3_column_name(q.get(), columns - 1)) == u"rowid"_s)
            --columns;
        while (q.step()) {
            QStringList row;
            for (int c = 0; c < columns; ++c)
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

// After the register is written, every kind of change to what the worksheets look up for a
// motorcycle: a second row of a code (the first still names it), a name changed, a code row
// removed and made again, a code moved, an order given to another dealer, a buyer's flags set
// and a buyer removed, a motorcycle's own codes changed. Dealer codes differ in case only.
void changeWhatTheSheetsLookUp(velmar_test::Stores& stores)
{
    stores.insert("kandid", {{"kandid_code", "ab"}, {"Kandid_Name", "نمايندگي قم"}});
    stores.insert("kandid", {{"kandid_code", "AC"}, {"Kandid_Name", "نمايندگي ساري"}});
    stores.insert("orderr", {{"order_no", "90"}, {"kandid_code", "AC"}});
    stores.insert("produce", {{"pro_code", "1101"}, {"Pro_Name", "ولمار دوم"}});
    for (const char* st : {
             "UPDATE produce SET Pro_Name = 'ولمار 150 اس' WHERE pro_code = '1102'",
             "DELETE FROM color WHERE color_code = '01'",
             "UPDATE design SET design_code = '20' WHERE design_code = '10'",
             "UPDATE orderr SET kandid_code = 'ab' WHERE order_no = '77'",
             "UPDATE kandid SET Kandid_Name = 'نمايندگي شيراز' WHERE kandid_code = '0012'",
             "UPDATE buy SET sodor_kart = 1, kart_oil = 1, bime_kandid = 1 WHERE doc_no = '10'",
             "DELETE FROM buy WHERE doc_no = '9'",
             "UPDATE daily_make SET pro_code = '1102', order_no = '90' WHERE doc_no = '12'",
             "UPDATE daily_make SET order_no = '77', Color = '03' WHERE doc_no = '11'",
             "UPDATE daily_make SET motor_No = 'E0', Cover_No = '12c', Pelak_serial = 'ايران 22' WHERE doc_no = '10'",
             "UPDATE daily_make SET doc_no = '101' WHERE doc_no = '100'",
         })
        stores.sql().execute(QString::fromUtf8(st));
    stores.insert("color", {{"color_code", "01"}, {"color_name", "قرمز"}});
    stores.insert("color", {{"color_code", "03"}, {"color_name", "آبي"}});
    stores.insert("buy", {{"doc_no", "12"}, {"Buy_Name", "رضا"}, {"completed_sanad_empty", 1}, {"kart_kandid", 1}});
    stores.insert("daily_make", {{"doc_no", "100"}, {"motor_No", "E100"}, {"Cover_No", "C100"}, {"order_no", "90"},
                                 {"Pelak", "8"}});
}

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

// Every sort button, both ways, on what the window shows after it opens or after a reset, also
// those on a name or flag of another table: the order is read from an index, never sorted whole. The date range orders by date and
// document number read as a number, from one index too.
TEST_F(WorksheetSortTest, SortsOnTheRegistersOwnColumnsReadAnIndexInOrder)
{
    VELMAR_FILES_ONLY(); // the files' query plans; the server run has its own test
    sqlite3* db = shell::Sql_Conn().handle();
    int checked = 0;
    for (const char* name : kSheets) {
        Worksheet& w = show(name);
        for (int i = 0; i < w.sheet().pairs.size(); ++i) {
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

// A filter on a product's name tries the pattern on the product names, then reads the rows of
// the names it matches from the name key's index in order: neither the page nor the count walks
// the whole register. The rows stay those of the plain scan (the test after the next).
TEST_F(WorksheetSortTest, ANameFilterReadsTheMatchingNamesFromTheIndex)
{
    VELMAR_FILES_ONLY(); // the files' query plans
    sqlite3* db = shell::Sql_Conn().handle();
    Worksheet& w = show("Form6");
    filter(w, "txtPro_Name", u"150"_s);
    ASSERT_GT(w.Rs1.RecordCount(), 0);
    const QString sql = platform::data::narrowWithTrigramIndex(db, platform::data::adaptSql(w.Rs1.Source()));
    for (const QString& s : {sql, u"SELECT count(*) FROM ("_s + sql.section(u" ORDER BY "_s, 0, 0) + u")"_s}) {
        const QString p = plan(db, s);
        EXPECT_TRUE(p.contains(u"(sort_pro_name=?)"_s)) << s.toStdString() << "\n" << p.toStdString();
        EXPECT_FALSE(p.contains(u"TEMP B-TREE"_s)) << s.toStdString() << "\n" << p.toStdString();
    }
}

// The buyer worksheet, showing every buyer: each sort, on the buyer's own columns and on its
// motorcycle's numbers and dealer, reads an index of the buyers in order, and gives the rows of
// its statement run on the bare tables.
TEST_F(WorksheetSortTest, BuyerSheetSortsReadAnIndexInOrder)
{
    sqlite3* db = stores.server() ? nullptr : shell::Sql_Conn().handle();
    PlainStore plain(shell::Sql_Conn(), stores.server());
    Worksheet& w = show("Form30");
    filter(w, "Text12", u"%"_s); // every buyer with a name
    ASSERT_EQ(w.Rs1.RecordCount(), 3);
    for (int i = 0; i < w.sheet().pairs.size(); ++i) {
        const QString field = w.sheet().pairs[i].query.field;
        for (int k = 0; k < 2; ++k) {
            ui::click(w.sortButton(i));
            const QString sql = w.Rs1.Source();
            if (db) {
                const QString p = plan(db, sql);
                EXPECT_FALSE(p.contains(u"USE TEMP B-TREE FOR"_s)) << sql.toStdString() << "\n" << p.toStdString();
            }
            QList<QStringList> want = plain.rows(sql), got = gridRows(w);
            const int c = columnOf(w, field);
            const bool numeric = sql.contains(u"val("_s);
            auto keys = [&](const QList<QStringList>& rows) {
                QStringList out;
                for (const QStringList& r : rows)
                    out << (numeric ? QString::number(vb::Val(r.value(c))) : r.value(c).toLower());
                return out;
            };
            EXPECT_EQ(keys(got), keys(want)) << sql.toStdString();
            std::sort(want.begin(), want.end());
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, want) << sql.toStdString();
        }
    }
    // A filter in each box, typed as the stored value's case differs, gives the rows of the
    // joined view; a count of buyers filtered on their own columns reads the buyers alone.
    const QStringList typed = {u"AB"_s, u"ايران 11"_s, u"3"_s, u"10"_s, u"0"_s, u"0"_s, u"Ab"_s,
                               u"تهران"_s, u"1360/01/01"_s, u"7"_s, u"ي"_s, u"ر"_s};
    for (int i = 0; i < w.sheet().pairs.size(); ++i) {
        filter(w, w.sheet().pairs[i].box, typed.value(i));
        QList<QStringList> want = plain.rows(w.Rs1.Source()), got = gridRows(w);
        std::sort(want.begin(), want.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, want) << w.Rs1.Source().toStdString();
        filter(w, w.sheet().pairs[i].box, u""_s);
    }
    if (db) {
        filter(w, "Text8", u"تهران"_s);
        const QString count = plan(db, u"SELECT count(*) FROM ("_s + w.query().Sql_Cur + u")"_s);
        EXPECT_FALSE(count.contains(u"daily_make"_s)) << count.toStdString();
    }
    EXPECT_TRUE(prompter.boxes().isEmpty());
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

// Motorcycles of one order come in the order they were entered (their row key) at every click
// of the order's sort button, on the files and on the server alike: not in their waybills'
// order, which the files' index on the order kept, nor where a changed row lies in the
// server's table.
TEST_F(WorksheetTest, AnOrdersMotorcyclesComeInTheOrderTheyWereEntered)
{
    // Within each order the motorcycle entered first carries the later waybill and is changed last.
    for (const auto& [doc, waybill] : {std::pair{"10", "1"}, std::pair{"9", "2"}, std::pair{"12", "4"}, std::pair{"11", "5"}})
        stores.sql().execute(u"UPDATE daily_make SET barname = '%1' WHERE doc_no = '%2'"_s.arg(waybill, doc));
    // Orders "", 58 and 77, each order's rows by row key; going down, the row keys go down too.
    const QStringList entered{"11", "12", "9", "10", "100"};
    QStringList downwards = entered;
    std::reverse(downwards.begin(), downwards.end());
    for (const char* name : kSheets) {
        Worksheet& w = show(name);
        int button = -1;
        for (int i = 0; i < w.sheet().pairs.size(); ++i)
            if (w.sheet().pairs[i].query.field.compare(u"order_no"_s, Qt::CaseInsensitive) == 0)
                button = i;
        ASSERT_GE(button, 0) << name;
        for (int k = 0; k < 2; ++k) {
            ui::click(w.sortButton(button));
            QStringList docs;
            for (const QStringList& row : gridRows(w))
                docs << row.value(columnOf(w, u"doc_no"_s));
            const bool down = w.Rs1.Source().trimmed().endsWith(u"DESC"_s, Qt::CaseInsensitive);
            EXPECT_EQ(docs, down ? downwards : entered) << name << " click " << k + 1 << ": " << w.Rs1.Source().toStdString();
        }
    }
}

// A store the earlier version made, without the sort indexes and with its index on the order
// keyed on the order and the waybill, gains them, that one made again, when the program opens
// it, and its sorts read them, the order's ties in row-key order too.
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
        detail::exec(c.handle(), u"CREATE INDEX daily_make_order_no ON daily_make (order_no, barname)"_s);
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
        const QString byOrder = plan(c.handle(), detail::backendOf(c.session().get()).withTotalOrder(u"SELECT doc_no FROM Daily_Make_Q ORDER BY order_no"_s));
        EXPECT_FALSE(byOrder.contains(u"TEMP B-TREE"_s)) << byOrder.toStdString();
    }
    platform::data::setDataFolder(previous);
}

// A store the earlier version made has no sort keys: when the program opens it, the register
// gains them with their triggers and indexes, filled from the rows already there, and the
// worksheets' views read them.
TEST(WorksheetStore, AnEarlierStoreGainsTheSortKeysFilledFromItsRows)
{
    VELMAR_FILES_ONLY();
    QTemporaryDir dir;
    const QString previous = platform::data::dataFolder();
    platform::data::setDataFolder(dir.path());
    platform::data::ensureStores(dir.path());
    const QString reference = u"SELECT doc_no, pro_name, color_name, design_name, kandid_name, kandid_code, completed_sanad, "
                              u"sodor_kart, kart_oil FROM Daily_Make_Q ORDER BY doc_no"_s;
    // The buyer's motorcycle and dealer, as one text.
    const QString buyerReference = u"SELECT group_concat(doc_no || '/' || ifnull(kandid_code, '-') || '/' || ifnull(motor_No, '-') "
                                   u"|| '/' || ifnull(order_no, '-'), ' ') FROM buy_daily_Q"_s;
    QString buyerBefore;
    QList<QStringList> before;
    {
        platform::data::Connection c;
        c.Open(velmar_test::texts::SqlConnStr);
        sqlite3* db = c.handle();
        QStringList drops;
        detail::Statement names(db, u"SELECT type, name FROM sqlite_master WHERE name LIKE '%sort%' AND type IN ('trigger', 'index')"_s);
        while (names.step())
            drops << u"DROP "_s + names.value(0).toString() + u" \""_s + names.value(1).toString() + u"\""_s;
        for (const char* v : {"Daily_Make2_Q", "Daily_Make_Order_V", "Daily_Make_Q", "buy_daily_Q"})
            drops << u"DROP VIEW "_s + QString::fromLatin1(v);
        for (const QString& d : drops)
            detail::exec(db, d);
        detail::Statement columns(db, u"SELECT name FROM pragma_table_info('daily_make') WHERE name LIKE 'sort%'"_s);
        QStringList sortColumns;
        while (columns.step())
            sortColumns << columns.value(0).toString();
        ASSERT_EQ(sortColumns.size(), 11);
        for (const QString& col : sortColumns)
            detail::exec(db, u"ALTER TABLE daily_make DROP COLUMN "_s + col);
        detail::Statement buyColumns(db, u"SELECT name FROM pragma_table_info('buy') WHERE name LIKE 'sort%'"_s);
        QStringList buyKeys;
        while (buyColumns.step())
            buyKeys << buyColumns.value(0).toString();
        ASSERT_EQ(buyKeys.size(), 6);
        for (const QString& col : buyKeys)
            detail::exec(db, u"ALTER TABLE buy DROP COLUMN "_s + col);
        detail::exec(db, kLookedUpView);
        detail::exec(db, kJoinedBuyerView);
        for (const char* st : {
                 "INSERT INTO produce (pro_code, Pro_Name) VALUES ('1101', 'ولمار 125'), ('1101', 'دوم')",
                 "INSERT INTO color (color_code, color_name) VALUES ('01', 'سفيد')",
                 "INSERT INTO design (design_code, Design_Name) VALUES ('10', 'ساده')",
                 "INSERT INTO kandid (kandid_code, Kandid_Name) VALUES ('0012', 'نمايندگي تهران')",
                 "INSERT INTO orderr (order_no, kandid_code) VALUES ('58', '0012')",
                 "INSERT INTO daily_make (doc_no, pro_code, Color, design, order_no) VALUES "
                 "('1', '1101', '01', '10', '58'), ('2', '1102', '02', '10', ''), ('3', '1101', '01', NULL, '58')",
                 "INSERT INTO buy (doc_no, completed_sanad, sodor_kart) VALUES ('3', 1, 1)",
                 "UPDATE daily_make SET motor_No = 'E' || doc_no",
             })
            detail::exec(db, QString::fromUtf8(st));
        buyerBefore = detail::scalar(db, buyerReference).toString();
        ASSERT_EQ(buyerBefore, u"3/0012/E3/58"_s);
        detail::Statement q(db, reference);
        while (q.step()) {
            QStringList row;
            for (int i = 0; i < 9; ++i)
                row << q.value(i).toString();
            before << row;
        }
    }
    ASSERT_EQ(before.size(), 3);
    platform::data::ensureStores(dir.path());
    {
        platform::data::Connection c;
        c.Open(velmar_test::texts::SqlConnStr);
        QList<QStringList> after;
        detail::Statement q(c.handle(), reference);
        while (q.step()) {
            QStringList row;
            for (int i = 0; i < 9; ++i)
                row << q.value(i).toString();
            after << row;
        }
        EXPECT_EQ(after, before);
        EXPECT_EQ(detail::scalar(c.handle(), buyerReference).toString(), buyerBefore);
        for (const char* order : {"val(motor_no)", "kandid_code DESC"}) {
            const QString p = plan(c.handle(), u"SELECT * FROM buy_daily_Q ORDER BY "_s + QString::fromLatin1(order));
            EXPECT_FALSE(p.contains(u"TEMP B-TREE"_s)) << order << "\n" << p.toStdString();
        }
        for (const char* order : {"pro_name", "kandid_name", "sodor_kart DESC"}) {
            const QString p = plan(c.handle(), u"SELECT * FROM Daily_Make2_Q ORDER BY "_s + QString::fromLatin1(order));
            EXPECT_FALSE(p.contains(u"TEMP B-TREE"_s)) << order << "\n" << p.toStdString();
        }
        // The triggers came too: a renamed product reaches the motorcycles that carry it.
        detail::exec(c.handle(), u"UPDATE produce SET Pro_Name = 'ولمار نو' WHERE rowid = 1"_s);
        EXPECT_EQ(detail::scalar(c.handle(), u"SELECT group_concat(pro_name) FROM Daily_Make_Q WHERE pro_code = '1101'"_s)
                      .toString(),
                  u"ولمار نو,ولمار نو"_s);
    }
    platform::data::setDataFolder(previous);
}

} // namespace worksheets_test
