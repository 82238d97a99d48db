// A start over the server's stores: what it adds to an earlier store, what it leaves alone, and a clerk's start.
#include "server_store_checks.h"

#include "platform/core/failure.h"
#include "platform/data/server_session.h"
#include "platform/data/server_stores.h"
#include "support/server_fixture.h"

#include <gtest/gtest.h>

using namespace platform::data;
using namespace Qt::StringLiterals;
using server_stores_test::storesMark;
using velmar_test::ScratchDatabase;

namespace {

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
    // The document number's index as an earlier version made it, without the number's text.
    s.exec(u"DROP INDEX daily_make_doc_number"_s);
    s.exec(u"CREATE INDEX daily_make_doc_number ON daily_make (sqlite_int(doc_no) NULLS FIRST, rowid)"_s);
    s.exec(u"COMMENT ON SCHEMA velmar_sana IS 'an earlier version'"_s);
    ensureServerStores(s);
    EXPECT_EQ(s.scalar(u"SELECT pg_get_indexdef('daily_make_doc_number'::regclass)"_s).toString().toStdString(),
              "CREATE INDEX daily_make_doc_number ON velmar_sana.daily_make USING btree "
              "(sqlite_int((doc_no)::text) NULLS FIRST, rowid) INCLUDE (doc_no)");
    EXPECT_EQ(s.scalar(u"SELECT pg_get_indexdef('daily_make_without_plate'::regclass)"_s).toString().toStdString(),
              "CREATE INDEX daily_make_without_plate ON velmar_sana.daily_make USING btree "
              "(((sqlite_int((doc_no)::text) + 0)) NULLS FIRST, rowid) INCLUDE (doc_no) "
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
    velmar_test::beginHeld(other);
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

} // namespace
