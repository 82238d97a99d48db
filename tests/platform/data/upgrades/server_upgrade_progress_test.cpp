#include "platform/data/server_session.h"
#include "platform/data/server_stores.h"
#include "platform/data/stores.h"
#include "support/server_fixture.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace platform::data;
using namespace Qt::StringLiterals;
using velmar_test::ScratchDatabase;

namespace {

// An upgrade of many steps: a register to fill a new column of and to build indexes over beside
// it. The bar the clerk watches only ever moves on, and is taken down at the end.
TEST(ServerStoresUpgrade, TheBarNeverRunsBackwards)
{
    VELMAR_NEEDS_SERVER();
    ScratchDatabase db;
    ServerSession owner(db.ownerText(), Store::Main);
    ensureServerStores(owner);
    owner.exec(u"INSERT INTO daily_make (doc_no, motor_no, cover_no, make_date) "
               u"SELECT g::text, 'M' || g, 'C' || g, '1403/01/01' FROM generate_series(1, 500) g"_s);
    owner.exec(u"INSERT INTO buy (doc_no, buy_name) SELECT g::text, 'B' || g FROM generate_series(1, 500) g"_s);
    // What a later version adds: columns filled over the register and its buyers, the indexes built aside.
    owner.exec(u"ALTER TABLE daily_make DROP COLUMN sort_completed_sanad CASCADE"_s);
    owner.exec(u"ALTER TABLE buy DROP COLUMN sort_cover_no CASCADE"_s);
    owner.exec(u"DO $$ DECLARE i record; BEGIN FOR i IN SELECT indexname FROM pg_indexes WHERE schemaname = "
               u"'velmar_sana' AND tablename IN ('daily_make', 'buy') AND indexname NOT LIKE '%rowid' AND NOT EXISTS "
               u"(SELECT 1 FROM pg_constraint c WHERE c.conname = indexname) LOOP "
               u"EXECUTE 'DROP INDEX velmar_sana.' || quote_ident(i.indexname); END LOOP; END $$"_s);
    owner.exec(u"COMMENT ON SCHEMA velmar_sana IS 'an earlier version'"_s);

    // Told from its first step, as on a machine slower than any.
    QList<double> told;
    setUpgradeProgress([&](const QString&, double done) { told << done; });
    const int delay = setUpgradeNoticeDelay(0);
    const auto unhook = qScopeGuard([delay] { setUpgradeProgress({}), setUpgradeNoticeDelay(delay); });
    ensureServerStores(owner);

    ASSERT_GE(told.size(), 2) << "the upgrade was not shown";
    for (qsizetype i = 1; i < told.size(); ++i)
        EXPECT_GE(told[i], told[i - 1]) << "at " << i << " of " << told.size();
    EXPECT_EQ(told.last(), 1.0);
}

} // namespace
