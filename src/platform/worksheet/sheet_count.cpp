#include "platform/worksheet/sheet_count_job.h"

#include "platform/core/failure.h"
#include "platform/data/connection.h"
#include "platform/data/session.h"

#include <utility>
#include <vector>

namespace platform::worksheet {

using namespace Qt::StringLiterals;
using namespace counts;

namespace {

// The places of the count's order, walked on the line once the count is told, before any later
// count: a walk stopped (a newer count, the window let go of it) or failed leaves none, and a far
// page is then found as before.
void walkOn(data::detail::Backend& store, RowCount::Job& job, const data::detail::Walk& walk, int counted)
{
    std::vector<data::detail::RowKeys> places;
    bool walked = false;
    try {
        walked = !cancelled(job) && walk.every > 0 && data::detail::walkOrder(store, walk, places, [&job] { return stopping(job); }) == counted;
    } catch (const Failure&) {
    } catch (const std::exception&) {
    }
    std::lock_guard lock(job.m);
    if (walked)
        job.places = std::move(places);
    job.walking = false;
    job.cv.notify_all();
}

// Counts on the line; `counted` tells the count, then the order is walked for its places while
// the line is still the count's. A walk that counts (Walk::counts) is run in place of the count,
// which then comes with its places.
int countOn(const std::shared_ptr<RowCount::Job>& job, const std::function<void(int)>& counted)
{
    const Turn turn(job);
    if (cancelled(*job))
        return 0;
    Line& l = line();
    if (!l.store || l.place != job->place) {
        l.store.reset();
        l.place.clear();
        l.store = job->open();
        l.place = job->place;
    }
    // A connection the server ended meanwhile (a restart) is made again by the statement itself.
    Stoppable running(*job, [store = l.store.get()] { store->cancel(); });
    if (cancelled(*job))
        return 0;
    data::detail::Walk walk;
    bool walkCounts = false;
    for (bool asked = false; !asked;) {
        {
            std::lock_guard lock(job->m);
            walk = job->walk;
        }
        // Asked on the line, as the count is: stopped, it fails as the count would.
        const bool counts = !walk.st.sql.isEmpty() && data::detail::walkCounts(*l.store, walk);
        // Its one pass is the count: no other order takes it over from here on. One that took it
        // over while the plan was asked for has its own plan asked.
        std::lock_guard lock(job->m);
        asked = job->walk.st.sql == walk.st.sql && job->walk.st.params == walk.st.params;
        walkCounts = asked && counts;
        job->counted = walkCounts;
    }
    if (walkCounts) {
        std::vector<data::detail::RowKeys> places;
        const int n = int(data::detail::walkOrder(*l.store, walk, places, [&job = *job] { return stopping(job); }));
        std::lock_guard lock(job->m);
        job->places = std::move(places);
        return n;
    }
    const int n = int(l.store->countRows(job->source));
    {
        std::lock_guard lock(job->m);
        job->counted = true;
        walk = job->walk;
        job->walking = !job->cancelled && !walk.st.sql.isEmpty();
    }
    if (walk.st.sql.isEmpty())
        return n;
    counted(n);
    if (const std::function<void()> gate = currentWalkGate())
        gate();
    walkOn(*l.store, *job, walk, n);
    return n;
}

void run(const std::shared_ptr<RowCount::Job>& job);

// An overtaken count its window still waits for waits for the newer one, then runs again.
bool runsAgainLater(const std::shared_ptr<RowCount::Job>& job)
{
    std::shared_ptr<RowCount::Job> newer;
    {
        std::lock_guard lock(job->m);
        if (!std::exchange(job->overtaken, false) || !job->owner || job->cancelled)
            return false;
        newer = job->newer.lock();
    }
    if (newer) {
        std::lock_guard lock(newer->m);
        if (!newer->finished) {
            newer->after.push_back(job);
            return true;
        }
    }
    countingThreads().start([job] { run(job); });
    return true;
}

void run(const std::shared_ptr<RowCount::Job>& job)
{
    int n = 0;
    QString error;
    const std::function<void()> held = currentGate();
    if (held && !std::exchange(job->gated, true))
        held();
    std::vector<std::shared_ptr<RowCount::Job>> after;
    const auto finish = [&] {
        std::lock_guard lock(job->m);
        job->overtaken = false;
        job->finished = true;
        job->result = n;
        job->error = error;
        after = std::move(job->after);
        job->cv.notify_all();
        if (job->owner && !job->cancelled)
            QMetaObject::invokeMethod(job->owner, "arrive", Qt::QueuedConnection);
    };
    bool told = false;
    if (!cancelled(*job)) {
        try {
            n = countOn(job, [&](int counted) {
                n = counted;
                finish();
                told = true;
            });
        } catch (const Failure& f) {
            error = f.message();
        } catch (const std::exception& e) {
            error = QString::fromLocal8Bit(e.what());
        }
    }
    if (!told) {
        if (!error.isEmpty() && runsAgainLater(job))
            return;
        finish();
    }
    for (const auto& waiting : after)
        countingThreads().start([waiting] { run(waiting); });
}

// A count still running on the line when a newer one comes is stopped, so the newer one does not
// wait for it.
void overtake(const std::shared_ptr<RowCount::Job>& newer)
{
    std::shared_ptr<RowCount::Job> running;
    {
        Line& l = line();
        std::lock_guard lock(l.m);
        running = l.running;
    }
    if (!running)
        return;
    {
        std::lock_guard lock(running->m);
        running->overtaken = true;
        running->newer = newer;
    }
    stopSoon(running);
}

} // namespace

RowCount::RowCount(std::shared_ptr<Job> job) : job_(std::move(job)) {}

RowCount::~RowCount() = default;

std::shared_ptr<RowCount> RowCount::start(data::Connection& conn, const QString& sql, data::detail::Walk walk)
{
    auto job = std::make_shared<Job>();
    const data::detail::Backend& store = data::detail::backendOf(conn.session().get());
    job->open = store.sibling();
    job->place = store.place();
    job->store = conn.store();
    job->source = sql;
    job->walk = std::move(walk);
    // Let go of, it stops at once; the object itself goes from the event loop, as the count's
    // arrival may be what lets go of it.
    std::shared_ptr<RowCount> count(new RowCount(job), [](RowCount* c) {
        bool stop = false;
        {
            std::lock_guard lock(c->job_->m);
            c->job_->owner = nullptr;
            stop = !c->job_->finished || c->job_->walking;
            c->job_->cancelled = stop;
        }
        if (stop)
            stopSoon(c->job_);
        c->then_.clear();
        c->deleteLater();
    });
    job->owner = count.get();
    keepTrackOf(job);
    overtake(job);
    countingThreads().start([job] { run(job); });
    return count;
}

bool RowCount::walks(const data::detail::Walk& walk)
{
    std::lock_guard lock(job_->m);
    if (job_->walk.st.sql == walk.st.sql && job_->walk.st.params == walk.st.params)
        return true;
    if (job_->counted)
        return false;
    job_->walk = walk;
    return true;
}

bool RowCount::pendingFor(const data::Connection& conn, const QString& sql) const
{
    if (arrived_ || job_->source != sql || job_->store != conn.store())
        return false;
    return conn.isOpen() && job_->place == data::detail::backendOf(conn.session().get()).place();
}

void RowCount::wait() const
{
    std::unique_lock lock(job_->m);
    job_->cv.wait(lock, [this] { return job_->finished; });
}

void RowCount::whenDone(std::function<void()> then)
{
    if (arrived_)
        then();
    else
        then_.push_back(std::move(then));
}

int RowCount::count() const
{
    std::lock_guard lock(job_->m);
    return job_->result;
}

QString RowCount::failure() const
{
    std::lock_guard lock(job_->m);
    return job_->error;
}

bool RowCount::walking() const
{
    std::lock_guard lock(job_->m);
    return job_->walking;
}

void RowCount::waitForPlaces() const
{
    std::unique_lock lock(job_->m);
    job_->cv.wait(lock, [this] { return job_->finished && !job_->walking; });
}

std::vector<data::detail::RowKeys> RowCount::places() const
{
    std::lock_guard lock(job_->m);
    return job_->places;
}

void RowCount::arrive()
{
    {
        std::lock_guard lock(job_->m);
        if (!job_->owner)
            return; // let go of before it came
    }
    arrived_ = true;
    const auto waiting = std::move(then_);
    then_.clear();
    for (const auto& then : waiting)
        then();
}

} // namespace platform::worksheet
