// The upgrade of an earlier version's server stores: its locks, the tables it alters and the texts' order after it.
#include "server_store_checks.h"

#include "platform/core/failure.h"
#include "platform/data/dialect.h"
#include "platform/data/server_session.h"
#include "platform/data/server_stores.h"
#include "support/server_fixture.h"
#include "support/text_order.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace platform::data;
using namespace Qt::StringLiterals;
using server_stores_test::storesMark;
using velmar_test::ScratchDatabase;

namespace {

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

    // The upgrade's notice, shown from its first step, is taken down however the upgrade ends.
    QList<double> told;
    setUpgradeProgress([&](const QString&, double done) { told << done; });
    const int delay = setUpgradeNoticeDelay(0);
    const auto unhook = qScopeGuard([delay] { setUpgradeProgress({}), setUpgradeNoticeDelay(delay); });
    const auto noticeDown = [&] { return told.isEmpty() || told.last() == 1.0; };

    ServerSession reader(db.clerkText(), Store::Main);
    velmar_test::beginHeld(reader);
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
    ASSERT_FALSE(told.isEmpty());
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
    const int delay = setUpgradeNoticeDelay(0);
    const auto unhook = qScopeGuard([delay] { setUpgradeProgress({}), setUpgradeNoticeDelay(delay); });
    ensureServerStores(owner);
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.last(), 1.0);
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
            velmar_test::beginHeld(reader);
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

} // namespace
