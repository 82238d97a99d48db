#include "platform/data/server_stores.h"
#include "platform/core/failure.h"
#include "platform/data/server_session.h"
#include "platform/data/server_stores_build.h"
#include "platform/data/store_build.h"

#include <QScopeGuard>

namespace platform::data {

using namespace server_stores;
using namespace Qt::StringLiterals;

namespace {

// A clerk's role only reads and writes: making or changing the stores is their owner's (or a
// role that may make schemas, before there are any). Tells the clerk whom to ask.
void requireOwner(ServerSession& s, bool made)
{
    const QVariantList owner = [&] {
        QVariantList row;
        s.stream(u"SELECT coalesce((SELECT pg_has_role(nspowner, 'USAGE') FROM pg_namespace WHERE nspname = $1), "
                 u"has_database_privilege(current_database(), 'CREATE')), "
                 u"(SELECT pg_get_userbyid(nspowner) FROM pg_namespace WHERE nspname = $1)"_s,
                 {QString::fromLatin1(kMainServerSchema)}, [&](const QVariantList& r) { row = r; });
        return row;
    }();
    if (owner.value(0).toBool())
        return;
    if (!made)
        throw Failure(kServerStoresUnmadeText);
    throw Failure(kServerStoresOutdatedText.arg(owner.value(1).toString()));
}

} // namespace

void ensureServerStores(ServerSession& s)
{
    // A start over stores this version made reads their mark and goes on: it takes no lock and
    // changes nothing, so a workstation reading a register never holds it up, nor it the others.
    const QString made = markOf(definitions());
    const QString mark = storesMark(s);
    if (mark == made)
        return;
    requireOwner(s, !mark.isEmpty());

    const QString main = QString::fromLatin1(kMainServerSchema);
    const QString side = QString::fromLatin1(kSideServerSchema);
    // What this start makes or fills over a register (an upgrade's new columns and indexes, the
    // columns given another collation, which lose what the planner knew of them), the planner has
    // not seen yet; over empty tables it would only learn they are empty.
    const auto objects = [&] {
        return s.scalar(u"SELECT count(*) FROM pg_class WHERE relnamespace IN (to_regnamespace($1), to_regnamespace($2))"_s,
                        {main, side})
            .toLongLong();
    };
    const qlonglong before = objects();
    Round round;
    round.s = &s;
    round.total = definitions().steps;
    round.clock.start();
    const auto over = [&] {
        if (round.told)
            detail::tellUpgrade(1.0);
    };
    // Two programs starting on an empty server: the second waits, then finds it all made. The
    // lock is the session's, held until the mark is written after the indexes built aside.
    s.exec(u"SELECT pg_advisory_lock(hashtext('velmar stores'))"_s);
    const auto unlock = qScopeGuard([&] { undoing(s, u"SELECT pg_advisory_unlock(hashtext('velmar stores'))"_s); });
    if (storesMark(s) == made)
        return;
    s.exec(u"BEGIN"_s);
    try {
        // A lock the upgrade waits for queues every workstation's statements on that table
        // behind it: past a short wait it gives up, and the store stays as it was.
        s.exec(u"SET LOCAL lock_timeout = %1"_s.arg(kUpgradeLockWaitMs));
        s.exec(u"CREATE EXTENSION IF NOT EXISTS citext"_s);
        s.exec(u"CREATE EXTENSION IF NOT EXISTS pg_trgm"_s);
        round.renew = !s.scalar(u"SELECT to_regnamespace($1) IS NULL"_s, {main}).toBool();
        if (round.renew)
            round.total += definitions().indexes;
        s.exec(u"CREATE SCHEMA IF NOT EXISTS "_s + main);
        s.exec(u"CREATE SCHEMA IF NOT EXISTS "_s + side);
        build(round);
        s.commit();
    } catch (const Failure&) {
        const bool locked = s.failedState() == kLockWaitRanOut;
        s.rollback();
        over();
        if (locked)
            throw Failure(kServerUpgradeLockedText);
        throw;
    }
    try {
        for (const Aside& a : round.aside) {
            buildAside(s, a);
            round.stepDone();
        }
        s.exec(u"COMMENT ON SCHEMA %1 IS '%2'"_s.arg(main, made));
    } catch (const Failure&) {
        over();
        throw;
    }
    over();
    if ((objects() != before || round.recollated)
        && s.scalar(u"SELECT EXISTS (SELECT 1 FROM %1.daily_make)"_s.arg(main)).toBool())
        analyzeServerStores(s);
}

void analyzeServerStores(ServerSession& s)
{
    s.exec(u"ANALYZE"_s);
}

} // namespace platform::data
