/*
 * Fills fresh pairs of stores with the demo seed or with generated production rows and checks the
 * result through SQL. A rule is a query whose result must be zero, usually a count of offending
 * rows, and the same register rules are applied to seeded and to generated rows. The Stores class
 * gives a test its own temporary data folder and open connections, and it must come before any
 * seeding because seeding writes through those connections. Further tests compare stores with each
 * other by row counts, by a text digest or row by row, the last one between the files and a
 * server.
 */
#include "platform/data/stores.h"
#include "shell/demo_data.h"
#include "support/store_fixture.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

namespace {

namespace data = platform::data;

// Both stores as the program makes them in a data folder of their own, the side one reaching
// the main one: the rules below are read in the files' SQL, on either run.
class Stores {
public:
    // The folder in force is remembered before the body replaces it. With several instances alive,
    // as a, b and c in one test, each remembers its predecessor's folder, and destruction in
    // reverse order unwinds them back to the first setting.
    Stores() : previousFolder_(data::dataFolder())
    {
        data::setDataFolder(dir_.path());
        // The stores are made before either connection opens. The connection texts are the same
        // for every instance, so the data folder set above has to tell one instance's files from
        // another's.
        data::ensureStores(dir_.path());
        sql.Open(velmar_test::texts::SqlConnStr);
        mdb.Open(velmar_test::texts::MdbConn);
        main = sql.database();
        side = mdb.database();
    }
    ~Stores()
    {
        // The handles are copies that keep the Qt connections in use, so they are let go before
        // the connections close. The temporary folder goes only after this body, when the members
        // are destroyed.
        main = side = QSqlDatabase();
        mdb.Close();
        sql.Close();
        data::setDataFolder(previousFolder_);
    }
    QString folder() const { return dir_.path(); }

    static void exec(QSqlDatabase& db, const QString& sql)
    {
        QSqlQuery q(db);
        if (!q.exec(sql))
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    // Gives the first column of the first row. A query that fails or yields no row marks the test
    // as failed and returns an invalid value, which converts to 0; a broken rule query would
    // therefore equal the expected 0, but the recorded failure still shows it.
    static QVariant value(QSqlDatabase& db, const QString& sql)
    {
        QSqlQuery q(db);
        if (!q.exec(sql) || !q.next()) {
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
            return {};
        }
        return q.value(0);
    }

private:
    // Declared first, hence destroyed last: the folder is removed after the connections and
    // handles below are gone.
    QTemporaryDir dir_;
    QString previousFolder_;

public:
    // The seeding code takes these connections, while main and side are Qt handles on the same two
    // databases, used for queries in the files' own SQL.
    data::Connection sql, mdb;
    QSqlDatabase main, side;
};

// The query must give one number that is 0 when the rule holds. It need not be a plain count: for
// "exactly one row" it is the count minus one, so an empty table gives -1 and fails as surely as
// two rows, which give 1.
struct Rule {
    const char* what;
    const char* violations; // counts the rows that break the rule
};

// Rules of the production register that every generated row keeps.
const Rule kRegisterRules[] = {
    {"engine number is the product's prefix followed by a number",
     "SELECT count(*) FROM daily_make d LEFT JOIN produce p ON p.pro_code = d.pro_code "
     "WHERE p.pro_code IS NULL OR substr(d.motor_No, 1, length(p.F_motor)) <> p.F_motor "
     "OR substr(d.motor_No, length(p.F_motor) + 1) NOT GLOB '[0-9]*' OR substr(d.motor_No, length(p.F_motor) + 1) GLOB '*[^0-9]*'"},
    {"frame number is the product's prefix, one blank and a number",
     "SELECT count(*) FROM daily_make d JOIN produce p ON p.pro_code = d.pro_code "
     "WHERE substr(d.Cover_No, 1, length(p.F_shasi) + 1) <> p.F_shasi || ' ' "
     "OR substr(d.Cover_No, length(p.F_shasi) + 2) NOT GLOB '[0-9]*' OR substr(d.Cover_No, length(p.F_shasi) + 2) GLOB '*[^0-9]*'"},
    {"document numbers are all digits and DocInt is the same number",
     "SELECT count(*) FROM daily_make WHERE doc_no = '' OR doc_no GLOB '*[^0-9]*' OR DocInt IS NOT cast(doc_no AS INTEGER)"},
    {"document numbers are unique", "SELECT count(*) - count(DISTINCT doc_no) FROM daily_make"},
    {"engine numbers are unique", "SELECT count(*) - count(DISTINCT motor_No) FROM daily_make"},
    {"frame numbers are unique", "SELECT count(*) - count(DISTINCT Cover_No) FROM daily_make"},
    {"document numbers grow with the rows",
     "SELECT count(*) FROM daily_make a JOIN daily_make b ON b.rowid = a.rowid + 1 WHERE b.DocInt <= a.DocInt"},
    {"production dates are Persian date texts",
     "SELECT count(*) FROM daily_make WHERE make_date NOT GLOB '1[34][0-9][0-9]/[01][0-9]/[0-3][0-9]' OR Model <> substr(make_date, 1, 4)"},
    {"colours and designs are coded",
     "SELECT count(*) FROM daily_make WHERE Color NOT IN (SELECT color_code FROM color) OR design NOT IN (SELECT design_code FROM design)"},
    {"a plate comes with its series, office and a later installation date",
     "SELECT count(*) FROM daily_make WHERE Pelak IS NOT NULL AND (Fix_Date <= make_date "
     "OR Pelak_serial NOT IN (SELECT serial_Name FROM serial) OR rahvar_code NOT IN (SELECT rahvar_code FROM rahvar))"},
    {"a dispatched motorcycle has an order and a waybill",
     "SELECT count(*) FROM daily_make WHERE (Sailled = 1) <> (ifnull(order_no, '') NOT IN ('', '0') AND ifnull(barname, '') NOT IN ('', '0'))"},
    {"at most 30 motorcycles per order",
     "SELECT count(*) FROM (SELECT order_no FROM daily_make WHERE Sailled = 1 GROUP BY order_no HAVING count(*) > 30)"},
    {"a waybill belongs to one order",
     "SELECT count(*) FROM (SELECT barname FROM daily_make WHERE Sailled = 1 GROUP BY barname HAVING count(DISTINCT order_no) > 1)"},
};

// Rules of the rest of the demo data set.
const Rule kDemoRules[] = {
    {"each waybill of a motorcycle is stored with its order",
     "SELECT count(*) FROM daily_make d WHERE d.Sailled = 1 AND NOT EXISTS (SELECT 1 FROM order_bar b JOIN orderr o "
     "ON o.order_no = b.order_no WHERE b.order_no = d.order_no AND b.bar_no = d.barname)"},
    {"a motorcycle leaves after it is made",
     "SELECT count(*) FROM daily_make d JOIN order_bar b ON b.order_no = d.order_no AND b.bar_no = d.barname WHERE b.bar_date < d.make_date"},
    {"orders name known dealers, lines known codes",
     "SELECT (SELECT count(*) FROM orderr WHERE kandid_code NOT IN (SELECT kandid_code FROM kandid)) + (SELECT count(*) FROM majore2 m "
     "WHERE order_no NOT IN (SELECT order_no FROM orderr) OR pro_code NOT IN (SELECT pro_code FROM produce) "
     "OR Color NOT IN (SELECT color_code FROM color) OR design NOT IN (SELECT design_code FROM design) OR price_sum <> price_unit * amount)"},
    {"an order's deliveries stay within its permit lines",
     "SELECT count(*) FROM (SELECT d.order_no, d.pro_code, d.design, d.Color, count(*) AS sent FROM daily_make d WHERE d.Sailled = 1 "
     "GROUP BY 1, 2, 3, 4) s LEFT JOIN majore2 m ON m.order_no = s.order_no AND m.pro_code = s.pro_code AND m.design = s.design "
     "AND m.Color = s.Color WHERE m.amount IS NULL OR s.sent > m.amount"},
    {"payments are against stored orders", "SELECT count(*) FROM payment WHERE order_no NOT IN (SELECT order_no FROM orderr)"},
    {"buyers, guarantees and policies belong to plated, dispatched motorcycles",
     "SELECT count(*) FROM buy b LEFT JOIN daily_make d ON d.doc_no = b.doc_no WHERE d.Pelak IS NULL OR d.Sailled <> 1"},
    {"a guarantee row carries its motorcycle's numbers",
     "SELECT count(*) FROM garanty g LEFT JOIN daily_make d ON d.doc_no = g.doc_no WHERE d.motor_No IS NOT g.motor_no "
     "OR d.Cover_No IS NOT g.cover_no OR d.Pelak IS NOT g.Pelak OR d.Pelak_serial IS NOT g.Pelak_Serial"},
    {"one buyer, guarantee and policy row per sold motorcycle",
     "SELECT (SELECT count(*) FROM buy) - (SELECT count(*) FROM garanty) + (SELECT count(*) FROM buy) - (SELECT count(*) FROM bime) "
     "+ (SELECT count(*) FROM bime WHERE doc_no NOT IN (SELECT doc_no FROM buy))"},
    {"the user demo / demo exists with nothing denied",
     "SELECT (SELECT count(*) FROM password WHERE username = 'demo' AND password = 'demo') - 1 "
     "+ (SELECT count(*) FROM user_Access WHERE username = 'demo')"},
    {"Filter holds exactly one row", "SELECT count(*) - 1 FROM Filter"},
};

// Runs the rules from begin up to, but not including, end. A broken rule does not stop the loop,
// so one run reports all the broken rules by their descriptions.
void expectRules(QSqlDatabase& db, const Rule* begin, const Rule* end)
{
    for (const Rule* r = begin; r != end; ++r)
        EXPECT_EQ(Stores::value(db, QString::fromUtf8(r->violations)).toLongLong(), 0) << r->what;
}

QString digest(QSqlDatabase& db)
{
    return Stores::value(db, QStringLiteral("SELECT group_concat(doc_no || make_date || pro_code || motor_No || Cover_No || Color || design "
                                            "|| ifnull(Pelak, '-') || ifnull(Fix_Date, '-') || ifnull(order_no, '-') || ifnull(barname, '-'), ',') "
                                            "FROM (SELECT * FROM daily_make ORDER BY rowid)"))
        .toString();
}

// Main store tables whose rows are counted before and after a second seeding and compared between
// files and server. The side store's password_ is handled apart, as it is reached through the
// other connection.
const char* kTables[] = {"daily_make", "produce", "color", "design", "rahvar", "serial", "kandid", "orderr", "majore2",
                         "payment", "order_bar", "buy", "garanty", "bime", "password", "user_Access", "Filter"};

} // namespace

// Checks the seed against both rule lists, then its size and variety, since an empty register
// would satisfy many of the rules without showing anything.
TEST(DemoData, SeedKeepsTheRulesOfTheStores)
{
    Stores s;
    shell::seedDemo(s.sql, s.mdb);
    expectRules(s.main, std::begin(kRegisterRules), std::end(kRegisterRules));
    expectRules(s.main, std::begin(kDemoRules), std::end(kDemoRules));

    // A few hundred motorcycles, some on waybills, some sold, dealers of both branches.
    const qlonglong motorcycles = Stores::value(s.main, QStringLiteral("SELECT count(*) FROM daily_make")).toLongLong();
    EXPECT_GE(motorcycles, 200);
    EXPECT_LE(motorcycles, 600);
    EXPECT_GT(Stores::value(s.main, QStringLiteral("SELECT count(*) FROM daily_make WHERE Sailled = 1")).toInt(), 50);
    EXPECT_GT(Stores::value(s.main, QStringLiteral("SELECT count(*) FROM daily_make WHERE Pelak IS NULL")).toInt(), 0);
    EXPECT_GT(Stores::value(s.main, QStringLiteral("SELECT count(*) FROM buy")).toInt(), 10);
    // A transfer to another dealer and a return, each with its two movement rows.
    EXPECT_EQ(Stores::value(s.main, QStringLiteral("SELECT group_concat(state, ',') FROM (SELECT state FROM fidback ORDER BY state)")).toString(), "0,1");
    // The states are sorted before they are joined, so the text fixes both the values and the
    // number of rows: a third row or a repeated state would change it.
    EXPECT_EQ(Stores::value(s.main, QStringLiteral("SELECT group_concat(State, ',') FROM (SELECT State FROM order_detail_orj ORDER BY State)")).toString(), "2,3");
    // The returned motorcycle holds '0' for order and waybill. The dispatch rule counts '0' as no
    // number, so with Sailled = 0 both sides of its comparison are false and the row keeps the
    // rule.
    EXPECT_EQ(Stores::value(s.main, QStringLiteral("SELECT count(*) FROM daily_make WHERE order_no = '0' AND barname = '0' AND Sailled = 0 AND marjoi <> ''")).toInt(), 1);
    EXPECT_EQ(Stores::value(s.main, QStringLiteral("SELECT count(DISTINCT Branch) FROM kandid WHERE Branch IN ('0101', '0102')")).toInt(), 2);
    // The dates are texts of fixed width, year first, so comparing them as texts compares them as
    // dates. SQLite gives 1 when both bounds hold.
    EXPECT_EQ(Stores::value(s.main, QStringLiteral("SELECT min(make_date) >= '1402/01/01' AND max(make_date) <= '1403/12/30' FROM daily_make")).toInt(), 1);
    // The side store's copy of the user, read through the side connection.
    EXPECT_EQ(Stores::value(s.side, QStringLiteral("SELECT count(*) FROM password_ WHERE username = 'demo' AND password = 'demo'")).toInt(), 1);
}

TEST(DemoData, SeedingTwiceAddsNothing)
{
    Stores s;
    shell::seedDemo(s.sql, s.mdb);
    // Reads the stores anew at each call. The counts keep the order of kTables with the side
    // store's user table last, so a mismatch can be traced to its table by position.
    auto counts = [&] {
        QStringList all;
        for (const char* t : kTables)
            all << Stores::value(s.main, QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(t))).toString();
        all << Stores::value(s.side, QStringLiteral("SELECT count(*) FROM password_")).toString();
        return all;
    };
    const QStringList once = counts();
    shell::seedDemo(s.sql, s.mdb);
    platform::data::ensureStores(s.folder()); // what every start does
    EXPECT_EQ(counts(), once);
}

// Generated rows are held to the register rules only; the demo rules also ask for orders, waybills
// and buyers in other tables. The first part adds rows to a seeded store, the second compares
// generation on empty ones.
TEST(DemoData, GeneratedProductionKeepsTheRulesAndFollowsTheSeed)
{
    Stores a, b, c;
    shell::seedDemo(a.sql, a.mdb);
    // Taken before generating. As document numbers grow with the rows, those above this one are
    // the generated rows, and exactly 3000 are expected.
    const qlonglong lastDoc = Stores::value(a.main, QStringLiteral("SELECT max(DocInt) FROM daily_make")).toLongLong();
    shell::generateProduction(a.sql, 3000, 7);
    expectRules(a.main, std::begin(kRegisterRules), std::end(kRegisterRules));
    EXPECT_EQ(Stores::value(a.main, QStringLiteral("SELECT count(*) FROM daily_make WHERE DocInt > %1").arg(lastDoc)).toInt(), 3000);

    // On empty stores the demo products' prefixes are used, and the seed alone decides the rows.
    shell::generateProduction(b.sql, 3000, 7);
    shell::generateProduction(c.sql, 3000, 7);
    EXPECT_EQ(digest(b.main), digest(c.main));
    // Two empty digests would also be equal, so the comparison above counts only if rows were
    // written.
    EXPECT_FALSE(digest(b.main).isEmpty());
    Stores d;
    shell::generateProduction(d.sql, 3000, 8);
    // The same amount with another seed must give other rows; otherwise the equality above could
    // come from a generator that ignores its seed.
    EXPECT_NE(digest(d.main), digest(b.main));
    EXPECT_GT(Stores::value(b.main, QStringLiteral("SELECT count(*) FROM daily_make WHERE motor_No LIKE 'VM125E%'")).toInt(), 0);
}

namespace {

// Every row of a table, in the order it was written, as texts (null apart from ""), columns by
// the files' own names: the server's row key is no column of the files.
QStringList tableRows(data::Connection& conn, const QString& table, const QStringList& columns)
{
    QStringList out;
    // The callback appends to a local list that is returned right after, so the query has to
    // deliver its rows before it returns. A row of '14' and null becomes "14|<null>".
    conn.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(columns.join(u','), table), {},
               [&out](const QVariantList& row) {
                   QStringList cells;
                   for (const QVariant& v : row)
                       cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
                   out << cells.join(u'|');
               });
    return out;
}

} // namespace

// The file stores are opened and seeded first. The same connection texts are then opened again
// under ProgramOnServer, so the two pairs of connections differ only in where they lead.
TEST(DemoData, TheServerGetsTheSameRowsAsTheFiles)
{
    VELMAR_NEEDS_SERVER();
    Stores files;
    shell::seedDemo(files.sql, files.mdb);

    velmar_test::ProgramOnServer server;
    data::Connection sql, mdb;
    sql.Open(velmar_test::texts::SqlConnStr);
    mdb.Open(velmar_test::texts::MdbConn);
    shell::seedDemo(sql, mdb);

    QStringList tables;
    for (const char* t : kTables)
        tables << QString::fromLatin1(t);
    tables << QStringLiteral("fidback") << QStringLiteral("order_detail_orj");
    for (const QString& table : tables) {
        QStringList columns;
        // The column names come from the file's table and serve for both sides. Qt gives an empty
        // record for a table it cannot find, which the assertion below catches before a query
        // without columns is built.
        const QSqlRecord record = files.main.record(table);
        for (int i = 0; i < record.count(); ++i)
            columns << record.fieldName(i);
        ASSERT_FALSE(columns.isEmpty()) << table.toStdString();
        const QStringList expected = tableRows(files.sql, table, columns);
        EXPECT_EQ(tableRows(sql, table, columns), expected) << table.toStdString();
        // Two empty lists would agree without proving anything, so rows are required. user_Access
        // is exempt because the demo user has nothing denied.
        if (table != u"user_Access")
            EXPECT_FALSE(expected.isEmpty()) << table.toStdString();
    }
    const QStringList user{QStringLiteral("username"), QStringLiteral("password")};
    EXPECT_EQ(tableRows(mdb, QStringLiteral("password_"), user), tableRows(files.mdb, QStringLiteral("password_"), user));
    EXPECT_EQ(tableRows(mdb, QStringLiteral("password_"), user).size(), 1);
}
