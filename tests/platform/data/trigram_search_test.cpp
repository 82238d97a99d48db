#include "platform/data/connection.h"
#include "platform/data/recordset.h"
#include "platform/data/select_shape.h"
#include "platform/data/session.h"
#include "platform/data/sql_text.h"
#include "platform/data/stores.h"
#include "platform/data/trigram_search.h"
#include "support/store_fixture.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <random>

using namespace platform::data;
using namespace Qt::StringLiterals;
using velmar_test::StoreTest;

namespace {

const QStringList kIndexed{u"doc_no"_s, u"motor_No"_s, u"Cover_No"_s, u"Pelak"_s, u"Pelak_serial"_s,
                           u"order_no"_s, u"barname"_s, u"make_date"_s};

// A register with what offices type: digits, Latin letters in both cases (and one that only
// Unicode folds), Persian, blanks, quotes, and % _ \ inside numbers; some NULL and empty values.
void fillRegister(sqlite3* db, int rows, unsigned seed)
{
    std::mt19937 rnd(seed);
    auto pick = [&](const QStringList& from) { return from[int(rnd() % from.size())]; };
    auto digits = [&](int n) {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(u'0' + int(rnd() % 10));
        return s;
    };
    const QStringList prefixes{u""_s, u"ABC"_s, u"abc"_s, u"Abc"_s, u"ÉX"_s, u"éx"_s, u"موتور"_s, u"HJ-"_s,
                               u"50%"_s, u"a_b"_s, u"O'N"_s, u"x\\y"_s};
    const QStringList series{u"تهران"_s, u"اصفهان ۲"_s, u"Tehran"_s, u"TEHRAN"_s, u""_s};
    detail::exec(db, u"BEGIN"_s);
    detail::Statement ins(db, u"INSERT INTO daily_make (doc_no, DocInt, make_date, pro_code, motor_No, Cover_No,"
                              u" Pelak, Pelak_serial, order_no, barname, note) VALUES (?1, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"_s);
    for (int i = 1; i <= rows; ++i) {
        const bool gap = rnd() % 23 == 0;
        ins.bindAll({QString::number(i), u"14%1/%2/%3"_s.arg(rnd() % 4 + 1).arg(rnd() % 12 + 1, 2, 10, QChar(u'0')).arg(rnd() % 28 + 1, 2, 10, QChar(u'0')),
                     u"P1"_s, gap ? QVariant() : QVariant(pick(prefixes) + digits(int(rnd() % 6) + 4)),
                     gap ? QVariant(u""_s) : QVariant(pick(prefixes) + u' ' + digits(int(rnd() % 9) + 3)),
                     rnd() % 3 ? QVariant(digits(2) + u" ب "_s + digits(3)) : QVariant(),
                     pick(series), u"O-"_s + digits(4), digits(5), u"یادداشت"_s});
        ins.step();
        sqlite3_reset(ins.get());
    }
    detail::exec(db, u"INSERT INTO produce (pro_code, Pro_Name) VALUES ('P1', 'موتور ۱۲۵')"_s);
    detail::exec(db, u"COMMIT"_s);
}

// Every row a statement gives, each as one text, sorted: the same rows in any order compare equal.
QStringList rowsOf(sqlite3* db, const QString& sql)
{
    QStringList rows;
    detail::Statement q(db, sql);
    // The rowid a view carries, which "*" brings, is no field of a record set.
    int columns = sqlite3_column_count(q.get());
    if (columns > 0 && detail::resultName(q.get(), columns - 1) == u"rowid")
        --columns;
    while (q.step()) {
        QString row;
        for (int c = 0; c < columns; ++c) {
            const QVariant v = q.value(c);
            row += (v.isNull() ? u"<null>"_s : v.toString()) + u'\x1f';
        }
        rows << row;
    }
    rows.sort();
    return rows;
}

QStringList recordsetRows(Connection& conn, const QString& sql)
{
    Recordset rs;
    rs.Open(sql, conn);
    QStringList rows;
    for (int r = 0; r < rs.RecordCount(); ++r) {
        QString row;
        for (int c = 0; c < rs.FieldCount(); ++c) {
            const QVariant v = rs.value(r, c);
            row += (v.isNull() ? u"<null>"_s : v.toString()) + u'\x1f';
        }
        rows << row;
    }
    rows.sort();
    return rows;
}

// What users type: pieces of stored numbers of one to eight characters taken at the start, in the
// middle and at the end, some with the case of their letters turned, and some typed wildcards;
// the numbers are `perColumn` values of each indexed column.
QStringList typedPieces(sqlite3* db, unsigned seed, int perColumn = 3)
{
    std::mt19937 rnd(seed);
    QStringList typed{u"%"_s, u"_"_s, u"5_%"_s, u"0%"_s, u"%_b"_s, u"a_b"_s, u"1_3"_s, u"c%1"_s, u"'N"_s, u"x\\y"_s,
                      u"تور"_s, u"ب ۱"_s, u" ب "_s, u"ÉX"_s, u"éx1"_s, u"tehr"_s, u"اصفهان"_s, u"/07/"_s, u"ZZZZ"_s};
    QStringList values;
    for (const QString& col : kIndexed) {
        detail::Statement q(db, u"SELECT "_s + col + u" FROM daily_make WHERE length("_s + col
                                    + u") > 3 ORDER BY random() LIMIT "_s + QString::number(perColumn));
        while (q.step())
            values << q.value(0).toString();
    }
    for (const QString& v : values) {
        for (int len = 1; len <= 8 && len <= v.size(); ++len) {
            const qsizetype middle = (v.size() - len) / 2;
            for (const qsizetype at : {qsizetype(0), middle, v.size() - len}) {
                if (len < 3 && at > 0)
                    continue; // short pieces run as written: one place is enough
                QString piece = v.mid(at, len);
                if (rnd() % 3 == 0)
                    piece = rnd() % 2 ? piece.toUpper() : piece.toLower();
                typed << piece;
            }
        }
    }
    typed.removeDuplicates();
    return typed;
}

QString escaped(const QString& typed)
{
    QString out;
    for (const QChar c : typed) {
        if (c == u'\\' || c == u'%' || c == u'_')
            out += u'\\';
        out += c;
    }
    return out;
}

// The searches the windows run: through the dated view (production and worksheet searches,
// typed % and _ kept as wildcards), on the table itself with typed wildcards taken literally,
// and two conditions at once.
QStringList searches(const QString& typed)
{
    const QString pattern = sqlText(u'%' + typed + u'%');
    const QString literal = sqlText(u'%' + escaped(typed) + u'%') + u" ESCAPE '\\'"_s;
    return {u"SELECT * FROM Daily_Make_Date_V WHERE motor_no like "_s + pattern,
            u"SELECT * FROM Daily_Make_Date_V WHERE cover_no like "_s + pattern,
            u"SELECT doc_no, Pelak FROM Daily_Make_Date_V WHERE pelak like "_s + pattern + u" ORDER BY doc"_s,
            u"SELECT * FROM Daily_Make WHERE Motor_No like "_s + literal,
            u"SELECT * FROM Daily_Make WHERE Cover_No like "_s + literal,
            u"SELECT doc_no FROM daily_make d WHERE (d.doc_no like "_s + pattern + u" OR d.order_no like "_s + pattern
                + u") AND d.make_date like '%140%'"_s,
            u"SELECT pelak_serial, barname FROM Daily_Make_Date_V WHERE pelak_serial like "_s + pattern
                + u" AND barname like "_s + pattern};
}

// Runs every search for every typed piece both ways; returns how many were narrowed.
int expectSameRows(Connection& conn, const QStringList& typed)
{
    sqlite3* db = conn.handle();
    int narrowed = 0;
    for (const QString& t : typed) {
        for (const QString& sql : searches(t)) {
            const QStringList plain = rowsOf(db, sql);
            const QStringList indexed = recordsetRows(conn, sql);
            EXPECT_EQ(indexed, plain) << qPrintable(sql);
            if (narrowWithTrigramIndex(db, sql) != sql)
                ++narrowed;
        }
    }
    return narrowed;
}

TEST_F(StoreTest, IndexedSearchesGiveTheRowsOfThePlainScan)
{
    VELMAR_FILES_ONLY(); // the files' FTS5 narrowing; the server's trigram index in ServerStoresTest
    sqlite3* db = stores.sql().handle();
    // More rows than the index serves a pattern for (256): a pattern every row holds is scanned.
    fillRegister(db, 300, 7);
    const QStringList typed = typedPieces(db, 11);
    EXPECT_GT(expectSameRows(stores.sql(), typed), int(typed.size())) << "the index was hardly used";

    // Saves, edits and deletes keep the index in step.
    detail::exec(db, u"UPDATE daily_make SET motor_No = 'QQ' || motor_No, Pelak = NULL WHERE DocInt % 7 = 0"_s);
    detail::exec(db, u"UPDATE daily_make SET Cover_No = NULL WHERE DocInt % 11 = 0"_s);
    detail::exec(db, u"DELETE FROM daily_make WHERE DocInt % 13 = 0"_s);
    fillRegister(db, 80, 99);
    Recordset rs;
    rs.Open(u"SELECT * FROM daily_make WHERE doc_no = '17'"_s, stores.sql());
    rs.Fields(u"motor_No"_s) = u"QQ-NEW-4711"_s;
    rs.Update();
    expectSameRows(stores.sql(), typedPieces(db, 12) << u"qq-new"_s << u"QQ1"_s);
    EXPECT_EQ(stores.scalar(u"SELECT doc_no FROM Daily_Make_Date_V WHERE motor_no like '%new-47%'"_s).toString(), u"17"_s);
}

TEST_F(StoreTest, OnlyLikesTheIndexCanAnswerAreNarrowed)
{
    VELMAR_FILES_ONLY(); // the files' FTS5 narrowing; the server's trigram index in ServerStoresTest
    sqlite3* db = stores.sql().handle();
    const struct {
        const char* sql;
        bool narrowed;
    } cases[] = {
        {"SELECT * FROM Daily_Make_Date_V WHERE motor_no like '%123%'", true},
        {"SELECT * FROM daily_make AS d WHERE d.Cover_No like '%a_bc%' ESCAPE 'a'", true},
        {"SELECT * FROM daily_make WHERE doc_no like '%1%3%' OR NOT (pelak like '%ب ۱۲%')", true},
        {"SELECT * FROM daily_make WHERE motor_No like '%12%'", false},          // two characters
        {"SELECT * FROM daily_make WHERE motor_No like '%1_2%3%'", false},       // no run of three
        {"SELECT * FROM daily_make WHERE motor_No like '123%'", false},          // not '%...%'
        {"SELECT * FROM daily_make WHERE motor_No like '%123'", false},
        {"SELECT * FROM daily_make WHERE motor_No like '%123\\%' ESCAPE '\\'", false}, // ends with a literal %
        {"SELECT * FROM daily_make WHERE motor_No NOT like '%123%'", false},
        {"SELECT * FROM daily_make WHERE note like '%123%'", false},             // no index on the column
        {"SELECT * FROM garanty WHERE motor_no like '%123%'", false},            // another table's column
        {"SELECT * FROM daily_make WHERE 'x' || motor_No like '%123%'", false},  // an expression, not the column
        {"SELECT * FROM daily_make WHERE motor_No like '%123%' || 'x'", false},
        {"SELECT * FROM daily_make WHERE motor_No like ?1", false},
        {"SELECT * FROM daily_make WHERE DocInt BETWEEN 1 AND motor_No like '%123%'", false},
        {"SELECT * FROM orderr WHERE order_no IN (SELECT order_no FROM daily_make WHERE motor_No like '%123%')", false},
        {"SELECT doc_no FROM daily_make WHERE motor_No like '%123%' UNION SELECT doc_no FROM buy", false},
        {"UPDATE daily_make SET note = 'x' WHERE motor_No like '%123%'", false},
    };
    for (const auto& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        const QString out = narrowWithTrigramIndex(db, sql);
        EXPECT_EQ(out != sql, c.narrowed) << c.sql << "\n-> " << qPrintable(out);
        detail::Statement check(db, out); // whatever comes out is SQL the store runs
    }
    // The side connection reaches the register in the attached main store, through its own view.
    stores.insert(u"daily_make"_s, {{u"doc_no"_s, u"6"_s}, {u"motor_No"_s, u"SIDE-98765"_s}});
    const QString side = u"SELECT doc_no FROM Daily_Make_Date_Q WHERE motor_No like '%DE-987%'"_s;
    EXPECT_NE(narrowWithTrigramIndex(stores.mdb().handle(), side), side);
    EXPECT_EQ(stores.scalar(side, &stores.mdb()).toString(), u"6"_s);

    // A long pattern asks the index for a few of its trigrams and still finds its row; one
    // longer than the store accepts runs as written, and fails as the scan does.
    QString digits;
    for (int i = 0; i < 400; ++i)
        digits += QString::number(i);
    stores.insert(u"daily_make"_s, {{u"doc_no"_s, u"4"_s}, {u"motor_No"_s, u"X"_s + digits + u"Y"_s}});
    const QString longSearch = u"SELECT doc_no FROM daily_make WHERE motor_No like '%"_s + digits + u"%'"_s;
    EXPECT_NE(narrowWithTrigramIndex(db, longSearch), longSearch);
    EXPECT_EQ(stores.scalar(longSearch).toString(), u"4"_s);
    const QString tooLong = u"SELECT doc_no FROM daily_make WHERE motor_No like '%"_s + QString(30000, u'ب') + u"%'"_s;
    EXPECT_EQ(narrowWithTrigramIndex(db, tooLong), tooLong);

    // A view that combines queries: its columns' origins speak for one arm only.
    detail::exec(db, u"CREATE VIEW both_numbers AS SELECT motor_No FROM daily_make UNION ALL SELECT motor_no FROM garanty"_s);
    const QString union_ = u"SELECT * FROM both_numbers WHERE motor_No like '%123%'"_s;
    EXPECT_EQ(narrowWithTrigramIndex(db, union_), union_);

    // An index the store cannot open costs the search its speed, never its rows.
    stores.insert(u"daily_make"_s, {{u"doc_no"_s, u"5"_s}, {u"motor_No"_s, u"AB123456"_s}});
    detail::exec(db, u"DROP TABLE daily_make_trigram_motor_no_config"_s);
    Connection later; // a connection opened after the damage
    later.Open(velmar_test::texts::SqlConnStr);
    const QString search = u"SELECT * FROM Daily_Make_Date_V WHERE motor_no like '%AB123%'"_s;
    EXPECT_EQ(narrowWithTrigramIndex(later.handle(), search), search);
    EXPECT_EQ(stores.scalar(u"SELECT doc_no FROM Daily_Make_Date_V WHERE motor_no like '%AB123%'"_s, &later).toString(), u"5"_s);
}

// A pattern that a quarter of the register holds is found sooner by the scan than through the
// index's long list; a rare one goes through the index. Either way the rows are the scan's.
TEST_F(StoreTest, ABroadPatternIsScannedARareOneReadThroughTheIndex)
{
    VELMAR_FILES_ONLY(); // the files' FTS5 narrowing; the server's trigram index in ServerStoresTest
    sqlite3* db = stores.sql().handle();
    detail::exec(db, u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000)"
                     u" INSERT INTO daily_make (doc_no, DocInt, make_date, motor_No)"
                     u" SELECT i, i, '1403/01/01', CASE WHEN i % 4 = 0 THEN 'QTR' ELSE 'ENG' END || printf('%05d', i) FROM n"_s);
    const struct {
        const char* sql;
        bool narrowed;
    } cases[] = {
        {"SELECT * FROM Daily_Make_Date_V WHERE motor_no like '%QTR%' ORDER BY motor_no", false}, // 1,000 of 4,000
        {"SELECT count(*) FROM Daily_Make_Date_V WHERE motor_no like '%qtr%'", false},
        {"SELECT * FROM daily_make WHERE motor_No like '%ENG%'", false},                          // 3,000
        {"SELECT * FROM Daily_Make_Date_V WHERE motor_no like '%QTR001%' ORDER BY motor_no", true}, // 25
        {"SELECT doc_no FROM daily_make WHERE motor_No like '%G0013%' OR motor_No like '%QTR%'", true},
    };
    for (const auto& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        EXPECT_EQ(narrowWithTrigramIndex(db, sql) != sql, c.narrowed) << c.sql;
        EXPECT_EQ(recordsetRows(stores.sql(), sql), rowsOf(db, sql)) << c.sql;
    }
}

TEST(TrigramStore, AStoreOfTheEarlierVersionGainsTheIndexAndAnswersTheSame)
{
    VELMAR_FILES_ONLY(); // its store is a file whichever store the run tests
    QTemporaryDir dir;
    const QString previous = dataFolder();
    setDataFolder(dir.path());
    ensureStores(dir.path());
    QStringList typed;
    {
        // The earlier version's store: the same tables and rows, without the search indexes.
        Connection c;
        c.Open(velmar_test::texts::SqlConnStr);
        // A register of a few hundred rows: every typed piece of three or more reads the index.
        fillRegister(c.handle(), 200, 5);
        typed = typedPieces(c.handle(), 6, 1); // a few numbers: the searches are tried at length on a new store
        detail::Statement names(c.handle(), u"SELECT type, name FROM sqlite_master WHERE name LIKE 'daily_make_trigram%'"
                                            u" AND (type = 'trigger' OR sql LIKE 'CREATE VIRTUAL TABLE%')"
                                            u" OR name = 'daily_make_without_plate'"_s);
        QStringList drops;
        while (names.step())
            drops << u"DROP "_s + names.value(0).toString().toUpper() + u" IF EXISTS "_s + names.value(1).toString();
        ASSERT_FALSE(drops.isEmpty());
        for (const QString& d : drops)
            detail::exec(c.handle(), d);
        EXPECT_TRUE(detail::scalar(c.handle(), u"SELECT 1 FROM sqlite_master WHERE name LIKE 'daily_make_trigram%'"_s).isNull());
    }
    // Told from its first step, as on a machine slower than any: the clerk sees what is filled,
    // and the notice is taken down at the end.
    QStringList notices;
    QList<double> done;
    setUpgradeProgress([&](const QString& notice, double share) { notices << notice, done << share; });
    const int delay = setUpgradeNoticeDelay(0);
    ensureStores(dir.path());
    setUpgradeProgress({});
    setUpgradeNoticeDelay(delay);
    ASSERT_FALSE(notices.isEmpty());
    EXPECT_EQ(notices.filter(kUpgradeNotice).size(), notices.size());
    EXPECT_EQ(done.last(), 1.0);
    {
        Connection c;
        c.Open(velmar_test::texts::SqlConnStr);
        EXPECT_EQ(detail::scalar(c.handle(), u"SELECT count(*) FROM sqlite_master WHERE name LIKE 'daily_make_trigram%'"
                                             u" AND type = 'table' AND sql LIKE '%fts5%'"_s).toInt(),
                  kIndexed.size());
        EXPECT_GT(expectSameRows(c, typed), int(typed.size()));
        fillRegister(c.handle(), 50, 8); // rows written after the upgrade are found too
        expectSameRows(c, typedPieces(c.handle(), 9, 1));
    }
    setDataFolder(previous);
}

} // namespace
