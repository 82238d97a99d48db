#include "platform/core/failure.h"
#include "platform/data/backend_impl.h"
#include "platform/data/dialect.h"
#include "platform/data/recordset.h"
#include "platform/data/server_session.h"
#include "platform/data/server_stores.h"
#include "platform/data/stores.h"
#include "support/own_words.h"
#include "support/server_fixture.h"
#include "support/store_fixture.h"
#include "support/text_order.h"

#include "platform/data/sql_tokens.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QScopeGuard>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace platform::data;
using namespace Qt::StringLiterals;
using velmar_test::ScratchDatabase;
using velmar_test::ServerStoresTest;

namespace {

TEST(ServerTableDefinition, TranslatesTheFilesDefinitions)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"CREATE TABLE IF NOT EXISTS t (\n    a TEXT COLLATE NOCASE,\n    n INTEGER DEFAULT 0,\n    d TEXT\n);",
         "CREATE TABLE IF NOT EXISTS t (\n    a citext COLLATE \"C\",\n    n bigint DEFAULT 0,\n    d TEXT COLLATE \"C\",\n"
         "    rowid bigint GENERATED ALWAYS AS IDENTITY\n);"},
        {"CREATE INDEX IF NOT EXISTS t_a ON t (a);", "CREATE INDEX IF NOT EXISTS t_a ON t (a NULLS FIRST, rowid);"},
        {"CREATE UNIQUE INDEX t_b ON t (a, CAST(b AS integer) COLLATE NOCASE, c DESC, d NULLS LAST) WHERE a > 0;",
         "CREATE UNIQUE INDEX t_b ON t (a NULLS FIRST, CAST(b AS integer) NULLS FIRST, c DESC NULLS LAST, d NULLS LAST) "
         "WHERE a > 0;"},
        {"CREATE VIRTUAL TABLE IF NOT EXISTS daily_make_trigram_motor_no USING fts5(motor_No, content='daily_make', "
         "content_rowid='rowid', tokenize='trigram', detail='none');",
         "CREATE INDEX IF NOT EXISTS daily_make_trigram_motor_no ON daily_make USING gin ((motor_No::text) gin_trgm_ops);"},
        {"CREATE TRIGGER IF NOT EXISTS s_i AFTER INSERT ON t BEGIN\n INSERT INTO s(rowid, a) VALUES (new.rowid, new.a);\nEND;", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(serverTableDefinition(QString::fromUtf8(c.in)).toStdString(), c.out) << c.in;
}

// Column names of every table, in order, as the file stores define them.
QMap<QString, QStringList> fileTables(Connection& conn, const QString& schema)
{
    QMap<QString, QStringList> out;
    velmar_test::InOneStoresWords own;
    Recordset tables;
    tables.Open(u"SELECT name FROM "_s + schema
                    + u".sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
                      u"AND name NOT LIKE '%trigram%' AND name <> 'company'"_s,
                conn);
    for (; !tables.Eof(); tables.MoveNext()) {
        const QString name = tables.Fields(0).Value().toString();
        Recordset cols;
        cols.Open(u"SELECT name FROM pragma_table_info('"_s + name + u"', '"_s + schema + u"') ORDER BY cid"_s, conn);
        for (; !cols.Eof(); cols.MoveNext())
            out[name.toLower()] << cols.Fields(0).Value().toString().toLower();
    }
    return out;
}

QStringList viewNames(Connection& conn, const QString& schema)
{
    QStringList out;
    Recordset views;
    views.Open(u"SELECT name FROM "_s + schema + u".sqlite_master WHERE type = 'view'"_s, conn);
    for (; !views.Eof(); views.MoveNext())
        out << views.Fields(0).Value().toString().toLower();
    out.sort();
    return out;
}

QMap<QString, QStringList> serverTables(ServerSession& s, const char* schema)
{
    QMap<QString, QStringList> out;
    s.stream(u"SELECT c.table_name, c.column_name FROM information_schema.columns c "
             u"JOIN information_schema.tables t USING (table_schema, table_name) "
             u"WHERE c.table_schema = $1 AND t.table_type = 'BASE TABLE' ORDER BY c.table_name, c.ordinal_position"_s,
             {QString::fromLatin1(schema)}, [&](const QVariantList& row) {
                 out[row[0].toString()] << row[1].toString();
             });
    return out;
}

TEST_F(ServerStoresTest, HoldTheFilesTablesWithARowKey)
{
    velmar_test::Stores stores;
    ServerSession& s = server();
    // The files' own stores, beside the server's when the whole run is on a server.
    const QString serverText = serverConnection();
    setServerConnection({});
    const auto back = qScopeGuard([&] { setServerConnection(serverText); });
    Connection sql, mdb;
    sql.Open(velmar_test::texts::SqlConnStr);
    mdb.Open(velmar_test::texts::MdbConn);

    for (const auto& [schema, files] : {std::pair{kMainServerSchema, fileTables(sql, u"main"_s)},
                                        std::pair{kSideServerSchema, fileTables(mdb, u"main"_s)}}) {
        ASSERT_TRUE(files.contains(schema == kMainServerSchema ? u"daily_make"_s : u"menulist"_s));
        QMap<QString, QStringList> expected = files;
        for (QStringList& columns : expected)
            columns << u"rowid"_s;
        EXPECT_EQ(serverTables(s, schema), expected) << schema;
        // Each row key found through an index, as the files' rowid is.
        EXPECT_EQ(s.scalar(u"SELECT count(*) FROM pg_indexes WHERE schemaname = $1 "
                           u"AND indexdef LIKE 'CREATE UNIQUE INDEX % USING btree (rowid)'"_s,
                           {QString::fromLatin1(schema)}),
                  qlonglong(expected.size()))
            << schema;
    }
    // Every view of the files, the side store's saved queries in the side schema.
    for (const auto& [schema, files] : {std::pair{kMainServerSchema, viewNames(sql, u"main"_s)},
                                        std::pair{kSideServerSchema, viewNames(mdb, u"temp"_s)}}) {
        QStringList views;
        s.stream(u"SELECT table_name FROM information_schema.views WHERE table_schema = $1 ORDER BY 1"_s,
                 {QString::fromLatin1(schema)}, [&](const QVariantList& row) { views << row[0].toString(); });
        EXPECT_EQ(views, files) << schema;
    }
    s.exec(u"SET search_path TO reror_varek, velmar_sana, public"_s);
    EXPECT_EQ(s.scalar(u"SELECT count(*) FROM filter"_s), qlonglong(1));
    // Codes ignore case, as the files' NOCASE columns do; the row key numbers the rows.
    s.exec(u"INSERT INTO kandid (kandid_code) VALUES ('ab7'), ('AB8')"_s);
    EXPECT_EQ(s.scalar(u"SELECT string_agg(kandid_code, ',' ORDER BY rowid) FROM kandid "
                       u"WHERE kandid_code IN ('AB7', 'ab8')"_s),
              u"ab7,AB8"_s);
}

// A view an earlier version made from another definition is made again on the next start, with
// what reads it; the rows it reads stay the same. One that only lacked columns at its end is
// replaced in place and what reads it is kept; another is made again with what reads it.
TEST(ServerStores, ViewsOfAnEarlierVersionAreMadeAgainWithTheRowsTheyRead)
{
    VELMAR_NEEDS_SERVER();
    ScratchDatabase db;
    ServerSession s(db.text());
    ensureServerStores(s);
    s.exec(u"SET search_path TO velmar_sana, public"_s);
    s.exec(u"INSERT INTO daily_make (doc_no, motor_No) SELECT g::text, 'm' || (g % 7) FROM generate_series(1, 40) g"_s);
    const auto definition = [&](const char* view) {
        return s.scalar(u"SELECT pg_get_viewdef('%1'::regclass)"_s.arg(QString::fromLatin1(view))).toString();
    };
    const auto rows = [&] {
        QStringList out;
        s.stream(u"SELECT doc_no || ':' || motor_no FROM daily_make2_q ORDER BY rowid"_s, {},
                 [&](const QVariantList& row) { out << row[0].toString(); });
        return out;
    };
    const QString q = definition("daily_make_q"), q2 = definition("daily_make2_q");
    const QStringList before = rows();
    ASSERT_TRUE(q.contains(u",\n    d.rowid\n"_s)) << q.toStdString();
    QString withoutKey = q;
    withoutKey.replace(u",\n    d.rowid\n"_s, u"\n"_s).replace(u";"_s, u" ORDER BY d.rowid"_s);
    const struct {
        QString q, q2;
        bool readerKept;
    } earlier[] = {
        // Without the row key, in the table's order: the columns it had stay as they were.
        {withoutKey, u"SELECT pro_name, motor_no FROM daily_make_q"_s, true},
        // Its columns in another order.
        {u"SELECT d.motor_no AS motor_no, d.doc_no AS doc_no FROM daily_make d"_s, u"SELECT motor_no FROM daily_make_q"_s, false},
    };
    for (const auto& e : earlier) {
        SCOPED_TRACE(e.q.toStdString());
        s.exec(u"DROP VIEW daily_make_q CASCADE"_s);
        s.exec(u"CREATE VIEW daily_make_q AS "_s + e.q);
        s.exec(u"CREATE VIEW daily_make2_q AS "_s + e.q2);
        const qlonglong reader = s.scalar(u"SELECT 'daily_make2_q'::regclass::oid"_s).toLongLong();
        s.exec(u"COMMENT ON SCHEMA velmar_sana IS 'an earlier version'"_s);
        ensureServerStores(s);
        EXPECT_EQ(definition("daily_make_q").toStdString(), q.toStdString());
        EXPECT_EQ(definition("daily_make2_q").toStdString(), q2.toStdString());
        EXPECT_EQ(s.scalar(u"SELECT 'daily_make2_q'::regclass::oid"_s).toLongLong() == reader, e.readerKept);
        EXPECT_EQ(rows(), before);
    }
}

TEST(ServerStores, SecondStartAddsWhatIsMissingAndKeepsEveryRow)
{
    VELMAR_NEEDS_SERVER();
    ScratchDatabase db;
    ServerSession s(db.text());
    // A main schema of an earlier version: one table of its own shape, holding a row.
    s.exec(u"CREATE SCHEMA velmar_sana"_s);
    s.exec(u"CREATE TABLE velmar_sana.color (color_code text, color_name text, old_note text)"_s);
    s.exec(u"INSERT INTO velmar_sana.color VALUES ('01', 'قرمز', 'x')"_s);
    // Its index sorts NULLs last, as the server's indexes did before every sort placed them.
    s.exec(u"CREATE INDEX color_code ON velmar_sana.color (color_code)"_s);
    ensureServerStores(s);
    ensureServerStores(s);
    EXPECT_EQ(s.scalar(u"SELECT pg_get_indexdef('velmar_sana.color_code'::regclass)"_s).toString(),
              u"CREATE INDEX color_code ON velmar_sana.color USING btree (color_code NULLS FIRST, rowid)"_s);
    // A start that adds to a register has the server look at its rows.
    s.exec(u"SET search_path TO velmar_sana, public"_s);
    s.exec(u"INSERT INTO daily_make (doc_no) VALUES ('1')"_s);
    s.exec(u"DROP INDEX velmar_sana.daily_make_doc_no"_s);
    // The plate list's index as an earlier version made it, without the row key.
    s.exec(u"DROP INDEX daily_make_without_plate"_s);
    s.exec(u"CREATE INDEX daily_make_without_plate ON daily_make "
           u"(pelak NULLS FIRST, sqlite_int(doc_no) NULLS FIRST, doc_no NULLS FIRST)"_s);
    s.exec(u"COMMENT ON SCHEMA velmar_sana IS 'an earlier version'"_s);
    ensureServerStores(s);
    EXPECT_EQ(s.scalar(u"SELECT pg_get_indexdef('daily_make_without_plate'::regclass)"_s).toString().toStdString(),
              "CREATE INDEX daily_make_without_plate ON velmar_sana.daily_make USING btree "
              "(sqlite_int((doc_no)::text) NULLS FIRST, rowid) INCLUDE (doc_no) "
              "WHERE ((pelak IS NULL) AND (doc_no !~ '^.*[^0-9].*$'::citext) AND (doc_no <> ''::citext))");
    EXPECT_EQ(s.scalar(u"SELECT reltuples FROM pg_class WHERE oid = 'velmar_sana.daily_make'::regclass"_s).toInt(), 1);
    EXPECT_EQ(s.scalar(u"SELECT color_name || old_note || rowid FROM velmar_sana.color"_s), u"قرمزx1"_s);
    EXPECT_EQ(s.scalar(u"SELECT count(*) FROM information_schema.views WHERE table_schema = 'velmar_sana' "
                       u"AND table_name = 'daily_make_date_v'"_s),
              qlonglong(1));
    EXPECT_EQ(s.scalar(u"SELECT count(*) FROM velmar_sana.filter"_s), qlonglong(1));
    EXPECT_EQ(s.scalar(u"SELECT count(*) FROM information_schema.tables WHERE table_schema = 'velmar_sana' "
                       u"AND table_name = 'daily_make'"_s),
              qlonglong(1));
}

// A start over a store made from today's definitions sets nothing beside them; one over a store
// an earlier version marked does.
TEST(ServerStores, OnlyAStoreOfAnotherMakeIsSetBesideTheDefinitions)
{
    VELMAR_NEEDS_SERVER();
    ScratchDatabase db;
    ServerSession s(db.text());
    ensureServerStores(s);
    s.exec(u"DROP INDEX velmar_sana.color_code"_s);
    s.exec(u"CREATE INDEX color_code ON velmar_sana.color (color_code)"_s);
    const auto shape = [&] { return s.scalar(u"SELECT pg_get_indexdef('velmar_sana.color_code'::regclass)"_s).toString(); };
    const QString changed = shape();
    ensureServerStores(s);
    EXPECT_EQ(shape(), changed);
    s.exec(u"COMMENT ON SCHEMA velmar_sana IS 'an earlier version'"_s);
    ensureServerStores(s);
    EXPECT_EQ(shape(), u"CREATE INDEX color_code ON velmar_sana.color USING btree (color_code NULLS FIRST, rowid)"_s);
}

// The rows of the server's catalogs that describe the two stores, each with the transaction that
// last wrote it: a start that replaces a function or alters a table, even to the same, changes them.
QString catalogOfTheStores(ServerSession& s)
{
    return s.scalar(u"WITH n AS (SELECT oid FROM pg_namespace WHERE nspname IN ('velmar_sana', 'reror_varek')) "
                    u"SELECT concat_ws('|', "
                    u"(SELECT string_agg(oid || ':' || xmin, ',' ORDER BY oid) FROM pg_class WHERE relnamespace IN (SELECT oid FROM n)), "
                    u"(SELECT string_agg(oid || ':' || xmin, ',' ORDER BY oid) FROM pg_proc WHERE pronamespace IN (SELECT oid FROM n)), "
                    u"(SELECT string_agg(oid || ':' || xmin, ',' ORDER BY oid) FROM pg_namespace WHERE oid IN (SELECT oid FROM n)), "
                    u"(SELECT string_agg(oid || ':' || xmin, ',' ORDER BY oid) FROM pg_extension), "
                    u"(SELECT string_agg(objoid || ':' || xmin, ',' ORDER BY objoid) FROM pg_description WHERE objoid IN (SELECT oid FROM n)))"_s)
        .toString();
}

QString storesMark(ServerSession& s)
{
    return s.scalar(u"SELECT obj_description('velmar_sana'::regnamespace, 'pg_namespace')"_s).toString();
}

// A start over stores this version made, by their owner or by a clerk's role, while another
// workstation holds every table of both (the strongest lock, stronger than any open read or
// write): it waits for none of them and writes nothing in the server's catalogs.
TEST(ServerStores, AStartOverMadeStoresTakesNoLockAndChangesNothing)
{
    VELMAR_NEEDS_SERVER();
    ScratchDatabase db;
    {
        ServerSession owner(db.ownerText(), Store::Main);
        ensureServerStores(owner);
    }
    ServerSession other(db.text());
    const QString catalog = catalogOfTheStores(other);
    other.exec(u"BEGIN"_s);
    QStringList tables;
    other.stream(u"SELECT quote_ident(schemaname) || '.' || quote_ident(tablename) FROM pg_tables "
                 u"WHERE schemaname IN ('velmar_sana', 'reror_varek')"_s,
                 {}, [&](const QVariantList& row) { tables << row[0].toString(); });
    ASSERT_GT(tables.size(), 20);
    other.exec(u"LOCK TABLE "_s + tables.join(u", "_s) + u" IN ACCESS EXCLUSIVE MODE"_s);
    for (const QString& text : {db.ownerText(), db.clerkText()}) {
        SCOPED_TRACE(text.toStdString());
        ServerSession start(text, Store::Main);
        // A statement that waited for a lock would fail here instead of waiting.
        start.exec(u"SET lock_timeout = '100ms'"_s);
        EXPECT_NO_THROW(ensureServerStores(start));
    }
    other.exec(u"ROLLBACK"_s);
    EXPECT_EQ(catalogOfTheStores(other), catalog);
}

// A clerk's role (USAGE on the schemas, reading and writing their rows) works over stores the
// owner made; over stores none made yet, or made by an earlier version, it is told that the
// owner must start the program, and the server is left as it was.
TEST(ServerStores, AClerksRoleStartsOverTheOwnersStoresAndLeavesMakingToTheOwner)
{
    VELMAR_NEEDS_SERVER();
    ScratchDatabase db;
    ServerSession admin(db.text());
    const auto clerkStart = [&]() -> QString {
        ServerSession clerk(db.clerkText(), Store::Main);
        try {
            ensureServerStores(clerk);
        } catch (const platform::Failure& f) {
            return f.message();
        }
        return {};
    };
    EXPECT_EQ(clerkStart(), kServerStoresUnmadeText);
    EXPECT_EQ(admin.scalar(u"SELECT to_regnamespace('velmar_sana') IS NULL"_s).toBool(), true);

    {
        ServerSession owner(db.ownerText(), Store::Main);
        ensureServerStores(owner);
    }
    EXPECT_EQ(clerkStart(), QString());
    {
        // What the program does as the clerk: reads and writes rows, numbered by the row key.
        ServerSession clerk(db.clerkText(), Store::Main);
        clerk.exec(u"INSERT INTO color (color_code, color_name) VALUES ('07', 'سبز')"_s);
        clerk.exec(u"UPDATE color SET color_name = 'آبي' WHERE color_code = '07'"_s);
        EXPECT_EQ(clerk.scalar(u"SELECT color_name FROM color WHERE rowid = (SELECT max(rowid) FROM color)"_s), u"آبي"_s);
        clerk.exec(u"DELETE FROM color WHERE color_code = '07'"_s);
        ServerSession side(db.clerkText(), Store::Side);
        EXPECT_NO_THROW(side.scalar(u"SELECT count(*) FROM password_"_s));
    }

    admin.exec(u"COMMENT ON SCHEMA velmar_sana IS 'an earlier version'"_s);
    admin.exec(u"DROP INDEX velmar_sana.color_code"_s);
    EXPECT_EQ(clerkStart(), kServerStoresOutdatedText.arg(u"velmar_owner"_s));
    EXPECT_EQ(storesMark(admin), u"an earlier version"_s);
    EXPECT_TRUE(admin.scalar(u"SELECT to_regclass('velmar_sana.color_code') IS NULL"_s).toBool());
}

// An upgrade that cannot take a table from a workstation reading it gives up after a short wait,
// says so, and leaves the store as it was; once the workstation is done, the next start upgrades.
TEST(ServerStores, AnUpgradeThatCannotTakeItsLocksSaysSoAndChangesNothing)
{
    VELMAR_NEEDS_SERVER();
    ScratchDatabase db;
    ServerSession owner(db.ownerText(), Store::Main);
    ensureServerStores(owner);
    const QString made = storesMark(owner);
    owner.exec(u"DROP INDEX color_code"_s);
    // A column of a later version to add: the upgrade must take the register's buyers whole.
    owner.exec(u"ALTER TABLE buy DROP COLUMN sort_cover_no CASCADE"_s);
    owner.exec(u"COMMENT ON SCHEMA velmar_sana IS 'an earlier version'"_s);
    // Only a guard: an upgrade that waited without a bound of its own would wait for ever.
    owner.exec(u"SET statement_timeout = '60s'"_s);

    // The upgrade's notice, when it had time to show, is taken down however the upgrade ends.
    QList<double> told;
    setUpgradeProgress([&](const QString&, double done) { told << done; });
    const auto unhook = qScopeGuard([] { setUpgradeProgress({}); });
    const auto noticeDown = [&] { return told.isEmpty() || told.last() == 1.0; };

    ServerSession reader(db.clerkText(), Store::Main);
    reader.exec(u"BEGIN"_s);
    reader.scalar(u"SELECT count(*) FROM buy"_s);
    try {
        ensureServerStores(owner);
        ADD_FAILURE() << "the upgrade went on under an open read";
    } catch (const platform::Failure& f) {
        EXPECT_EQ(f.message(), kServerUpgradeLockedText);
    }
    EXPECT_TRUE(noticeDown());
    EXPECT_EQ(storesMark(owner), u"an earlier version"_s);
    EXPECT_TRUE(owner.scalar(u"SELECT to_regclass('velmar_sana.color_code') IS NULL"_s).toBool());
    EXPECT_EQ(owner.scalar(u"SELECT count(*) FROM information_schema.columns WHERE table_schema = 'velmar_sana' "
                           u"AND table_name = 'buy' AND column_name = 'sort_cover_no'"_s),
              qlonglong(0));
    // The reader's read went on all the while.
    EXPECT_EQ(reader.scalar(u"SELECT count(*) FROM buy"_s), qlonglong(0));
    reader.exec(u"ROLLBACK"_s);

    ensureServerStores(owner);
    EXPECT_TRUE(noticeDown());
    EXPECT_EQ(storesMark(owner), made);
    EXPECT_EQ(owner.scalar(u"SELECT pg_get_indexdef('velmar_sana.color_code'::regclass)"_s).toString(),
              u"CREATE INDEX color_code ON velmar_sana.color USING btree (color_code NULLS FIRST, rowid)"_s);
}

// The stores as an earlier version made them: every text column of both stores' tables in the
// database's own collation, with the indexes, views and triggers over them made as they were.
void madeAsAnEarlierVersion(ServerSession& owner)
{
    owner.exec(uR"(DO $$
DECLARE
    schemas oid[] := ARRAY['velmar_sana'::regnamespace, 'reror_varek'::regnamespace]::oid[];
    views text[]; triggers text[]; indexes text[]; st text;
BEGIN
    SET LOCAL search_path TO velmar_sana, public;
    SELECT array_agg(format('CREATE VIEW %s AS %s', c.oid::regclass, pg_get_viewdef(c.oid)) ORDER BY c.oid) INTO views
    FROM pg_class c WHERE c.relkind = 'v' AND c.relnamespace = ANY (schemas);
    SELECT array_agg(pg_get_triggerdef(t.oid)) INTO triggers FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid
    WHERE NOT t.tgisinternal AND c.relnamespace = ANY (schemas);
    SELECT array_agg(pg_get_indexdef(i.indexrelid)) INTO indexes FROM pg_index i JOIN pg_class c ON c.oid = i.indrelid
    WHERE c.relkind = 'r' AND c.relnamespace = ANY (schemas);
    EXECUTE (SELECT 'DROP VIEW ' || string_agg(c.oid::regclass::text, ', ') || ' CASCADE' FROM pg_class c
             WHERE c.relkind = 'v' AND c.relnamespace = ANY (schemas));
    FOR st IN SELECT format('DROP TRIGGER %I ON %s', t.tgname, t.tgrelid::regclass) FROM pg_trigger t
              JOIN pg_class c ON c.oid = t.tgrelid WHERE NOT t.tgisinternal AND c.relnamespace = ANY (schemas) LOOP
        EXECUTE st;
    END LOOP;
    FOR st IN SELECT format('DROP INDEX %s', i.indexrelid::regclass) FROM pg_index i JOIN pg_class c ON c.oid = i.indrelid
              WHERE c.relkind = 'r' AND c.relnamespace = ANY (schemas) LOOP
        EXECUTE st;
    END LOOP;
    FOR st IN SELECT format('ALTER TABLE %s ALTER COLUMN %I TYPE %s COLLATE "default"', c.oid::regclass, a.attname,
                            format_type(a.atttypid, a.atttypmod))
              FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid
              WHERE c.relkind = 'r' AND c.relnamespace = ANY (schemas) AND a.attnum > 0 AND NOT a.attisdropped
              AND a.attcollation <> 0 LOOP
        EXECUTE st;
    END LOOP;
    FOREACH st IN ARRAY indexes || views || triggers LOOP
        EXECUTE st;
    END LOOP;
END $$)"_s);
    owner.exec(u"COMMENT ON SCHEMA velmar_sana IS 'an earlier version'"_s);
}

// The indexes, views and triggers of both stores, and the collations of their tables' columns.
QStringList shapeOfTheStores(ServerSession& s)
{
    QStringList out;
    s.stream(u"WITH n AS (SELECT oid FROM pg_namespace WHERE nspname IN ('velmar_sana', 'reror_varek')) "
             u"SELECT pg_get_indexdef(i.indexrelid) FROM pg_index i JOIN pg_class c ON c.oid = i.indrelid "
             u"WHERE c.relnamespace IN (SELECT oid FROM n) "
             u"UNION ALL SELECT c.relnamespace::regnamespace || '.' || c.relname || ' ' || pg_get_viewdef(c.oid) "
             u"FROM pg_class c WHERE c.relkind = 'v' AND c.relnamespace IN (SELECT oid FROM n) "
             u"UNION ALL SELECT pg_get_triggerdef(t.oid) FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
             u"WHERE NOT t.tgisinternal AND c.relnamespace IN (SELECT oid FROM n) "
             u"UNION ALL SELECT c.relname || '.' || a.attname || ' ' || coalesce(co.collname, '-') "
             u"FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid LEFT JOIN pg_collation co ON co.oid = a.attcollation "
             u"WHERE c.relkind = 'r' AND c.relnamespace IN (SELECT oid FROM n) AND a.attnum > 0 AND NOT a.attisdropped"_s,
             {}, [&](const QVariantList& row) { out << row[0].toString(); });
    out.sort();
    return out;
}

// A store an earlier version made compares and sorts its texts in the database's own locale;
// the owner's next start gives them the files' order, rows untouched: its tables are not
// rewritten, what read the texts is made again as a new store has it, the clerks read and
// write it as before, and its mark is written last.
TEST(ServerStores, AnEarlierStoresTextsCompareAndSortAsTheFilesAfterItsUpgrade)
{
    VELMAR_NEEDS_SERVER();
    ScratchDatabase db;
    ServerSession owner(db.ownerText(), Store::Main);
    ensureServerStores(owner);
    const QString made = storesMark(owner);
    const QStringList shape = shapeOfTheStores(owner);
    const QStringList names = velmar_test::shuffled(velmar_test::kNamesInFilesOrder);
    for (int i = 0; i < names.size(); ++i) {
        owner.exec(u"INSERT INTO produce (pro_code, pro_name) VALUES ($1, $2)"_s, {QString::number(i), names[i]});
        owner.exec(u"INSERT INTO daily_make (doc_no, pro_code, motor_no) VALUES ($1, $1, $2)"_s,
                   {QString::number(i), velmar_test::kCodesInFilesOrder.value(i, u"Z"_s) + u"É"_s});
    }
    madeAsAnEarlierVersion(owner);
    const QVariant register_ = owner.scalar(u"SELECT pg_relation_filenode('daily_make')"_s);

    QList<double> told;
    setUpgradeProgress([&](const QString&, double done) { told << done; });
    const auto unhook = qScopeGuard([] { setUpgradeProgress({}); });
    ensureServerStores(owner);
    EXPECT_TRUE(told.isEmpty() || told.last() == 1.0);
    EXPECT_EQ(storesMark(owner), made);
    EXPECT_EQ(shapeOfTheStores(owner), shape);
    EXPECT_EQ(owner.scalar(u"SELECT pg_relation_filenode('daily_make')"_s), register_);

    ServerSession clerk(db.clerkText(), Store::Main);
    const auto column = [&](const char* select) {
        QStringList out;
        clerk.stream(adaptSql(QString::fromUtf8(select), SqlTarget::Postgres), {},
                     [&](const QVariantList& row) { out << row[0].toString(); });
        return out;
    };
    // The worksheet's product names through their sort key, kept by the triggers made again.
    EXPECT_EQ(column("SELECT pro_name FROM Daily_Make_Q ORDER BY pro_name"), velmar_test::kNamesInFilesOrder);
    clerk.exec(u"UPDATE produce SET pro_name = 'ی' || pro_name WHERE pro_name = 'Zip'"_s);
    EXPECT_EQ(column("SELECT count(*) FROM Daily_Make_Q WHERE pro_name = 'یZip'"), QStringList{u"1"_s});
    EXPECT_EQ(column("SELECT count(*) FROM Daily_Make_Q WHERE pro_name < 'a'"), QStringList{u"3"_s});
    EXPECT_EQ(column("SELECT motor_no FROM daily_make WHERE motor_no < 'k' ORDER BY motor_no"),
              (QStringList{u"0012É"_s, u"101É"_s, u"_7É"_s}));
    // A code ignores the case of Latin letters only, as the files' NOCASE does.
    EXPECT_EQ(column("SELECT count(*) FROM daily_make WHERE motor_no LIKE '%é'"), QStringList{u"0"_s});
    EXPECT_EQ(column("SELECT count(*) FROM daily_make WHERE motor_no LIKE 'k%'"), QStringList{u"2"_s});
}

// An upgrade alters only the tables that lack a column of this version, read from the catalog:
// over a register that has them all, a workstation reading it (an open transaction) holds the
// upgrade up not at all, and no table is taken whole (ACCESS EXCLUSIVE, which waits for every
// reader); a column missing is still added, and the stores come out as a new one's.
TEST(ServerStores, AnUpgradeAltersOnlyTheTablesThatLackAColumn)
{
    VELMAR_NEEDS_SERVER();
    const struct {
        const char* what;
        QStringList drop; // columns of the register made an earlier version's
        bool reading;     // a workstation reads both tables all the while
        bool takenWhole;  // the upgrade took buy or daily_make ACCESS EXCLUSIVE
    } cases[] = {
        {"every column there, a workstation reading", {}, true, false},
        {"a column missing from each", {u"buy DROP COLUMN sort_cover_no"_s, u"daily_make DROP COLUMN sort_kart_oil"_s},
         false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDatabase db;
        ServerSession owner(db.ownerText(), Store::Main);
        ensureServerStores(owner);
        const QString made = storesMark(owner);
        const QStringList shape = shapeOfTheStores(owner);
        for (const QString& drop : c.drop)
            owner.exec(u"ALTER TABLE "_s + drop + u" CASCADE"_s);
        owner.exec(u"COMMENT ON SCHEMA velmar_sana IS 'an earlier version'"_s);
        // Only a guard: an upgrade that waited for the reader would fail after its short wait.
        owner.exec(u"SET statement_timeout = '60s'"_s);

        ServerSession reader(db.clerkText(), Store::Main);
        if (c.reading) {
            reader.exec(u"BEGIN"_s);
            reader.scalar(u"SELECT count(*) FROM buy"_s);
            reader.scalar(u"SELECT count(*) FROM daily_make"_s);
        }
        // The locks the upgrade's session holds on the two tables, looked at while it runs.
        const QVariant pid = owner.scalar(u"SELECT pg_backend_pid()"_s);
        std::atomic<bool> upgrading = true, whole = false;
        std::thread watch([&] {
            ServerSession s(db.text());
            while (upgrading && !whole)
                whole = s.scalar(u"SELECT count(*) FROM pg_locks WHERE pid = $1 AND mode = 'AccessExclusiveLock' "
                                 u"AND relation IN ('velmar_sana.buy'::regclass, 'velmar_sana.daily_make'::regclass)"_s,
                                 {pid})
                            .toLongLong()
                        > 0;
        });
        EXPECT_NO_THROW(ensureServerStores(owner));
        upgrading = false;
        watch.join();
        EXPECT_EQ(whole, c.takenWhole);
        if (c.reading)
            EXPECT_EQ(reader.scalar(u"SELECT count(*) FROM buy"_s), qlonglong(0));
        EXPECT_EQ(storesMark(owner), made);
        EXPECT_EQ(shapeOfTheStores(owner), shape);
    }
}

// Every sort the adapter hands the server places its NULLs, and the indexes made from db/ place
// them alike: a sort on an indexed column, either way, and a first-row look-up read an index
// and never sort the table.
TEST_F(ServerStoresTest, SortsAndFirstRowLookUpsReadAnIndex)
{
    ServerSession& s = server();
    s.exec(u"INSERT INTO daily_make (doc_no, motor_No) SELECT g::text, 'm' || g FROM generate_series(1, 5000) g"_s);
    s.exec(u"INSERT INTO color (color_code, color_name) SELECT g::text, 'c' || g FROM generate_series(1, 5000) g"_s);
    s.exec(u"ANALYZE"_s);
    const char* sorts[] = {
        "SELECT TOP 30 motor_No FROM daily_make ORDER BY motor_No",
        "SELECT TOP 30 motor_No FROM daily_make ORDER BY motor_No DESC",
        "SELECT TOP 30 doc_no FROM daily_make ORDER BY convert(integer, doc_no)",
        "SELECT TOP 30 doc_no FROM daily_make WHERE make_date >= '1400/01/01' ORDER BY make_date, convert(integer, doc_no)",
        "SELECT x.rowid FROM color x ORDER BY x.rowid LIMIT 1",
        "SELECT TOP 1 color_name FROM color ORDER BY rowid DESC",
        // The worksheet's sorts of its views, which keep their table's entry order for a reader
        // that gives none.
        "SELECT TOP 30 motor_no, doc_no, color_name FROM Daily_Make_Q ORDER BY motor_no",
        "SELECT TOP 30 pro_name, doc_no FROM Daily_Make2_Q ORDER BY convert(integer, doc_no) DESC",
    };
    for (const char* sort : sorts) {
        QString plan;
        s.stream(u"EXPLAIN "_s + adaptSql(QString::fromUtf8(sort), SqlTarget::Postgres), {},
                 [&](const QVariantList& row) { plan += row[0].toString() + u'\n'; });
        EXPECT_TRUE(plan.contains(u"Index"_s)) << sort << "\n" << plan.toStdString();
        EXPECT_FALSE(plan.contains(u"Sort"_s)) << sort << "\n" << plan.toStdString();
    }
    // A count of the view reads no index for an order nobody asked for.
    QString plan;
    s.stream(u"EXPLAIN SELECT count(*) FROM Daily_Make_Q"_s, {}, [&](const QVariantList& row) { plan += row[0].toString(); });
    EXPECT_FALSE(plan.contains(u"daily_make_rowid"_s)) << plan.toStdString();
    // The plate window's list, with the row key the record set asks for beside each number, is
    // read in its order from one index alone, none of its conditions tested row by row.
    s.exec(u"UPDATE daily_make SET pelak = 'p' || rowid WHERE rowid % 5 <> 0"_s);
    // A VACUUM marks a page all-visible only once no snapshot anywhere on a busy server may still
    // need its old rows; it is run again until every page is, as it is on a store at rest.
    for (int tries = 0;; ++tries) {
        s.exec(u"VACUUM ANALYZE daily_make"_s);
        if (s.scalar(u"SELECT (relallvisible >= relpages)::int FROM pg_class WHERE oid = 'daily_make'::regclass"_s).toInt() == 1)
            break;
        ASSERT_LT(tries, 200) << "the server kept a snapshot older than the update";
        QThread::msleep(50);
    }
    const QString list = adaptSql(u"SELECT top 100 percent Daily_Make.rowid, cast(doc_no as integer) as doc_no FROM Daily_Make "
                                  u"WHERE (Pelak is null) AND doc_no NOT GLOB '*[^0-9]*' AND doc_no <> '' "
                                  u"ORDER BY cast(doc_no as integer)"_s,
                                  SqlTarget::Postgres);
    // Also as the program sends it, its order ending with the row key.
    detail::ServerBackend program(serverText(), Store::Main);
    for (const QString& text : {list, program.withTotalOrder(list, nullptr)}) {
        plan.clear();
        s.stream(u"EXPLAIN "_s + text, {}, [&](const QVariantList& row) { plan += row[0].toString() + u'\n'; });
        EXPECT_TRUE(plan.contains(u"Index Only Scan"_s)) << plan.toStdString();
        EXPECT_FALSE(plan.contains(u"Sort"_s)) << plan.toStdString();
        EXPECT_FALSE(plan.contains(u"Filter"_s)) << plan.toStdString();
    }
}

// A search on the server may go through its indexes (a trigram index for a substring); its rows
// are those of the plain scan, whatever the case of the letters.
TEST_F(ServerStoresTest, SearchesUseTheServersIndexesAndFindThePlainScansRows)
{
    ServerSession& s = server();
    s.exec(u"INSERT INTO daily_make (doc_no, motor_No, Pelak) VALUES ('1', 'xABcy', '12ب345'), ('2', 'abd', NULL), "
           u"('3', 'zzabc', '99ب345'), ('4', NULL, '12ب346'), ('x9', NULL, NULL), ('', NULL, NULL)"_s);
    const auto rows = [&](const QString& search, bool index) {
        s.exec(index ? u"SET enable_seqscan = off"_s : u"SET enable_seqscan = on"_s);
        s.exec(index ? u"SET enable_bitmapscan = on"_s : u"SET enable_bitmapscan = off"_s);
        // A few rows: walking the row key's index in its order would do, where a register's
        // search goes through the search's own index.
        s.exec(index ? u"SET enable_indexscan = off"_s : u"SET enable_indexscan = on"_s);
        const QString sql = adaptSql(search, SqlTarget::Postgres);
        QString plan;
        s.stream(u"EXPLAIN "_s + sql, {}, [&](const QVariantList& row) { plan += row[0].toString(); });
        QStringList docs;
        s.stream(sql, {}, [&](const QVariantList& row) { docs << row[0].toString(); });
        return std::pair{plan, docs};
    };
    const struct {
        const char* search;
        const char* index;
        QStringList docs;
    } cases[] = {
        {"SELECT doc_no FROM daily_make WHERE motor_No LIKE '%abc%' ORDER BY rowid", "daily_make_trigram_motor_no",
         {u"1"_s, u"3"_s}},
        {"SELECT doc_no FROM daily_make d WHERE d.Pelak like N'%ب34%' AND d.motor_No NOT LIKE '%Z%' ORDER BY rowid",
         "daily_make_trigram_pelak", {u"1"_s}},
        // The plate window's list: a document number that is not a number is left out, never
        // an error, and its index serves the list.
        {"SELECT top 100 percent cast(doc_no as integer) as doc_no FROM Daily_Make WHERE (Pelak is null)"
         " AND doc_no NOT GLOB '*[^0-9]*' AND doc_no <> '' ORDER BY cast(doc_no as integer)",
         "daily_make_without_plate", {u"2"_s}},
    };
    for (const auto& c : cases) {
        const auto [plan, indexed] = rows(QString::fromUtf8(c.search), true);
        EXPECT_TRUE(plan.contains(QString::fromLatin1(c.index))) << plan.toStdString();
        EXPECT_EQ(indexed, c.docs) << c.search;
        EXPECT_EQ(rows(QString::fromUtf8(c.search), false).second, c.docs) << c.search;
    }
}

// The invoice window marks a motorcycle through the side store's buy_order_Q, as on the files.
TEST_F(ServerStoresTest, InvoiceMarkThroughTheSideViewReachesTheRegister)
{
    ServerSession s(serverText(), Store::Side);
    s.exec(u"INSERT INTO daily_make (doc_no, motor_No, order_no) VALUES ('d1', 'm1', '5'), ('d2', 'm2', '5')"_s);
    EXPECT_EQ(s.exec(adaptSql(u"UPDATE buy_order_Q SET print = True, factor_no = 7, factor_date = N'1403/01/02' "
                              u"WHERE doc_no = 'D1'"_s,
                              SqlTarget::Postgres)),
              1);
    EXPECT_EQ(s.scalar(u"SELECT string_agg(concat_ws(':', doc_no, print, coalesce(factor_no::text, '-'), "
                       u"coalesce(factor_date, '-')), ',' ORDER BY rowid) FROM daily_make"_s),
              u"d1:1:7:1403/01/02,d2:0:-:-"_s);
}

// Every view reads on the server over rows a clerk's typing leaves: numbers that are not numbers,
// codes in two cases, a motorcycle without a buyer, transfers.
TEST_F(ServerStoresTest, EveryViewReadsOnTheServer)
{
    ServerSession& s = server();
    for (const char* insert : {
             "INSERT INTO produce (pro_code, Pro_Name) VALUES ('p1', 'موتور')",
             "INSERT INTO color (color_code, color_name) VALUES ('01', 'قرمز')",
             "INSERT INTO kandid (kandid_code, Kandid_Name) VALUES ('K1', 'نمايندگي')",
             "INSERT INTO orderr (order_no, order_date, kandid_code) VALUES ('7', '1403/01/02', 'k1'), ('7a', '', 'K1')",
             "INSERT INTO majore2 (order_no, design, pro_code, Color, amount, price_unit) VALUES ('7', 'd', 'P1', '01', 2, 5)",
             "INSERT INTO order_bar (order_no, bar_no, bar_date) VALUES ('7', '3', '1403/01/03'), ('7a', 'x', '')",
             "INSERT INTO daily_make (doc_no, make_date, pro_code, Color, design, motor_No, Cover_No, order_no, barname, "
             "Sailled, Price, Fix_Date, Pelak) VALUES ('12', '1403/01/05', 'P1', '01', 'd', 'm1', 'c1', '7', '3', 1, 9, "
             "'1403/01/09', '11ب111'), ('x', '1403/01/05', 'p1', '01', 'D', 'm2', 'c2', '7a', 'x', 0, NULL, '', NULL)",
             "INSERT INTO buy (doc_no, Buy_Name) VALUES ('12', 'علي')",
             "INSERT INTO garanty (motor_no, cover_no, doc_no, recive_card) VALUES ('m1', 'c1', '12', 1)",
             "INSERT INTO fidback (kandid_code1, order_no1, bar_no1, motor_no, order_no2, bar_no2, state) "
             "VALUES ('k1', '7', '3', 'm1', '0012', 'x1', '1')",
             "INSERT INTO payment (order_no, Price_Payment) VALUES ('7', 4)",
         })
        s.exec(QString::fromUtf8(insert));
    for (const char* schema : {kMainServerSchema, kSideServerSchema}) {
        s.exec(u"SET search_path TO %1, velmar_sana, public"_s.arg(QString::fromLatin1(schema)));
        QStringList views;
        s.stream(u"SELECT table_name FROM information_schema.views WHERE table_schema = $1"_s,
                 {QString::fromLatin1(schema)}, [&](const QVariantList& row) { views << row[0].toString(); });
        for (const QString& view : views)
            EXPECT_NO_THROW(s.stream(u"SELECT * FROM "_s + view, {}, [](const QVariantList&) {}))
                << schema << '.' << view.toStdString();
    }
}

// A store's session finds its own objects first, the side store's the main store's tables too,
// and keeps that across a reconnection.
TEST_F(ServerStoresTest, SessionOfAStoreSearchesItsSchemasWithoutJit)
{
    ServerSession& main = server();
    ServerSession side(serverText(), Store::Side), admin(serverText());
    main.exec(u"INSERT INTO daily_make (doc_no, order_no) VALUES ('1', '5')"_s);
    // Daily_Make_Date_Q is a view in both schemas; the side store's has the side's columns.
    const auto columns = [](ServerSession& s) {
        QStringList names;
        s.stream(u"SELECT * FROM Daily_Make_Date_Q WHERE false"_s, {}, [](const QVariantList&) {}, &names);
        return names.size();
    };
    const qsizetype mainColumns = columns(main), sideColumns = columns(side);
    EXPECT_NE(mainColumns, sideColumns);
    EXPECT_EQ(side.scalar(u"SELECT count(*) FROM daily_make"_s), qlonglong(1));
    velmar_test::endBackend(admin, side.scalar(u"SELECT pg_backend_pid()"_s));
    EXPECT_EQ(columns(side), sideColumns);
    // Nor does either compile its plans, also after it reconnects.
    EXPECT_EQ(main.scalar(u"SHOW jit"_s), u"off"_s);
    EXPECT_EQ(side.scalar(u"SHOW jit"_s), u"off"_s);
}

// Every stored procedure runs on the server as a call the windows make, with its values bound.
TEST_F(ServerStoresTest, EveryProcedureRunsOnTheServer)
{
    ServerSession& s = server();
    s.exec(u"INSERT INTO daily_make (doc_no, make_date, pro_code, order_no, barname) "
           u"VALUES ('12', '1403/01/05', 'P1', '7', '3'), ('x', '1403/01/05', 'P1', '7a', '')"_s);
    const QDir dir(u":/db/procedures"_s);
    const QStringList files = dir.entryList({u"*.sql"_s}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        QFile f(dir.filePath(file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList args;
        for (const sql::Token& t : sql::tokenize(QString::fromUtf8(f.readAll())))
            if (t.kind == sql::Tok::Param && t.text.startsWith(u':')
                && !args.contains(u'@' + t.text.mid(1) + u"='1'"_s))
                args << u'@' + t.text.mid(1) + u"='1'"_s;
        const QString call = QFileInfo(file).completeBaseName() + u' ' + args.join(u',');
        const AdaptedStatement st = adaptStatement(call, SqlTarget::Postgres);
        EXPECT_NO_THROW(s.stream(st.sql, st.params, [](const QVariantList&) {})) << call.toStdString();
    }
}

// The functions the system's texts call mean on the server what they mean on the files.
TEST_F(ServerStoresTest, FunctionsFollowVb)
{
    velmar_test::Stores stores;
    ServerSession& s = server();
    const char* exprs[] = {
        "val(' 1 2abc')", "val('abc')", "val('-3.5x')", "val('')", "val(NULL)", "val(7)",
        "left('1403/07/16', 4)", "right('1403/07/16', 2)", "len('علي')", "left(NULL, 2)",
        "mid('1403/07/16', 6, 2)", "mid('1403/07/16', 9)", "isnull(NULL, 'x')",
    };
    for (const char* e : exprs) {
        const QString sql = u"SELECT "_s + QString::fromUtf8(e);
        const QVariant file = stores.scalar(sql);
        const QVariant server = s.scalar(adaptSql(sql, SqlTarget::Postgres));
        EXPECT_EQ(server.isNull(), file.isNull()) << e;
        EXPECT_EQ(server.toString(), file.toString()) << e;
    }
}

} // namespace

// A session keeps the plan it made first for each look-up of its triggers: one that wrote a few
// buyers while `buy` held few rows, then many buyers or motorcycles in one statement, reads each
// one's buyer and motorcycle through an index, never the whole table, so a statement of 400 rows
// scans no table more often than one of 40.
TEST_F(ServerStoresTest, ManyRowsInOneStatementLookTheirBuyersAndMotorcyclesUpByIndex)
{
    ServerSession& s = server();
    s.exec(u"INSERT INTO orderr (order_no, kandid_code) VALUES ('o1', 'k1')"_s);
    s.exec(u"INSERT INTO daily_make (doc_no, motor_No, order_no) SELECT g::text, 'm' || g, 'o1' "
           u"FROM generate_series(1, 1000) g"_s);
    s.exec(u"ANALYZE"_s);
    for (int doc = 1; doc <= 8; ++doc)
        s.exec(u"INSERT INTO buy (doc_no, sodor_kart) VALUES ($1, 1)"_s, {QString::number(doc)});
    // The scans of the write alone: the counts before it may hold earlier ones not yet sent on.
    const auto scans = [&](const QString& write, int first, int rows) {
        QMap<QString, qlonglong> counted;
        const auto count = [&](int sign) {
            s.stream(u"SELECT relname, seq_scan FROM pg_stat_xact_user_tables WHERE relname IN ('buy', 'daily_make')"_s,
                     {}, [&](const QVariantList& row) { counted[row[0].toString()] += sign * row[1].toLongLong(); });
        };
        s.exec(u"BEGIN"_s);
        count(-1);
        s.exec(write, {first, first + rows - 1});
        count(1);
        s.commit();
        return counted;
    };
    const struct {
        const char* what;
        QString write;
    } cases[] = {
        {"buyers of motorcycles", u"INSERT INTO buy (doc_no, kart_oil) SELECT g::text, 1 FROM generate_series($1::int, $2) g"_s},
        {"motorcycles of buyers", u"INSERT INTO daily_make (doc_no, motor_No) SELECT g::text, 'n' || g "
                                  u"FROM generate_series($1::int, $2) g"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto few = scans(c.write, 501, 40);
        const auto many = scans(c.write, 541, 400);
        EXPECT_EQ(many.value(u"buy"_s), few.value(u"buy"_s));
        EXPECT_EQ(many.value(u"daily_make"_s), few.value(u"daily_make"_s));
    }
}
