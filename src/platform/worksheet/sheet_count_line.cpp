#include "platform/worksheet/sheet_count_job.h"

#include "platform/data/connection.h"

#include <thread>
#include <utility>

namespace platform::worksheet {

using namespace counts;

namespace {

std::mutex& gateGuard()
{
    static std::mutex m;
    return m;
}
std::function<void()>& gate()
{
    static std::function<void()> g;
    return g;
}
std::function<void()>& walkGate()
{
    static std::function<void()> g;
    return g;
}

// Every count on its way, so that the program's end can stop them before the stores close.
std::mutex& liveGuard()
{
    static std::mutex m;
    return m;
}
std::vector<std::weak_ptr<RowCount::Job>>& liveJobs()
{
    static auto* jobs = new std::vector<std::weak_ptr<RowCount::Job>>;
    return *jobs;
}

// The counts still on their way, held while looked at; `forget` leaves none tracked.
std::vector<std::shared_ptr<RowCount::Job>> countsOnTheirWay(bool forget)
{
    std::vector<std::shared_ptr<RowCount::Job>> jobs;
    std::lock_guard lock(liveGuard());
    for (const auto& w : liveJobs())
        if (auto job = w.lock())
            jobs.push_back(std::move(job));
    if (forget)
        liveJobs().clear();
    return jobs;
}

void stopAllCounts()
{
    const std::vector<std::shared_ptr<RowCount::Job>> running = countsOnTheirWay(true);
    for (const auto& job : running) {
        {
            std::lock_guard lock(job->m);
            job->owner = nullptr;
            job->cancelled = true;
        }
        std::lock_guard guard(job->stopGuard);
        if (job->stop)
            job->stop();
    }
    // A count's file connection left open past the end keeps SQLite from folding its log.
    countingThreads().waitForDone(5000);
    Line& l = line();
    std::lock_guard lock(l.m);
    if (l.running) {
        l.closing = true;
        return;
    }
    l.store.reset();
    l.place.clear();
}

} // namespace

void setCountGate(std::function<void()> g)
{
    std::lock_guard lock(gateGuard());
    gate() = std::move(g);
}

void setWalkGate(std::function<void()> g)
{
    std::lock_guard lock(gateGuard());
    walkGate() = std::move(g);
}

void waitForCountsToEnd()
{
    // Each job's own end, not the pool's: waiting on the pool would take its threads from under
    // a count that starts another.
    for (const auto& job : countsOnTheirWay(false)) {
        std::unique_lock lock(job->m);
        job->cv.wait(lock, [&] { return job->finished && !job->walking; });
    }
}

namespace counts {

std::function<void()> currentGate()
{
    std::lock_guard lock(gateGuard());
    return gate();
}

std::function<void()> currentWalkGate()
{
    std::lock_guard lock(gateGuard());
    return walkGate();
}

QThreadPool& countingThreads()
{
    // Never ended: a count a window let go of may still be waiting on its store at exit.
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(4);
        return p;
    }();
    return *pool;
}

Line& line()
{
    static auto* l = new Line; // outlives every static: a count may end after them
    return *l;
}

Turn::Turn(const std::shared_ptr<RowCount::Job>& job)
{
    Line& l = line();
    std::unique_lock lock(l.m);
    l.waiting.push_back(job.get());
    l.free.wait(lock, [&] { return !l.running && l.waiting.front() == job.get(); });
    l.waiting.pop_front();
    l.running = job;
}

Turn::~Turn()
{
    Line& l = line();
    std::lock_guard lock(l.m);
    l.running.reset();
    if (std::exchange(l.closing, false)) {
        l.store.reset();
        l.place.clear();
    }
    l.free.notify_all();
}

// Stops the job's statement if it runs; a cancel request may wait on the network, so not on the
// window's thread.
void stopSoon(const std::shared_ptr<RowCount::Job>& job)
{
    std::thread([job] {
        std::lock_guard guard(job->stopGuard);
        if (job->stop)
            job->stop();
    }).detach();
}

void keepTrackOf(const std::shared_ptr<RowCount::Job>& job)
{
    static const bool hooked = [] {
        data::beforeClosingAll(stopAllCounts);
        return true;
    }();
    Q_UNUSED(hooked);
    std::lock_guard lock(liveGuard());
    std::erase_if(liveJobs(), [](const std::weak_ptr<RowCount::Job>& w) { return w.expired(); });
    liveJobs().push_back(job);
}

bool cancelled(RowCount::Job& job)
{
    std::lock_guard lock(job.m);
    return job.cancelled;
}

bool stopping(RowCount::Job& job)
{
    std::lock_guard lock(job.m);
    return job.cancelled || job.overtaken;
}

} // namespace counts

} // namespace platform::worksheet
