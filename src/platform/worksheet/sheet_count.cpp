#include "platform/worksheet/sheet_count.h"

#include "platform/core/failure.h"
#include "platform/data/backend.h"
#include "platform/data/connection.h"
#include "platform/data/session.h"

#include <QThreadPool>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::worksheet {

namespace data = platform::data;
using namespace Qt::StringLiterals;

struct RowCount::Job {
    // Opens the job's own backend on the store, on the counting thread.
    std::function<std::unique_ptr<data::detail::Backend>()> open;
    QString place;
    data::Store store = data::Store::Main;
    QString source; // the program's text

    std::mutex m;
    std::condition_variable cv;
    bool finished = false, cancelled = false;
    int result = 0;
    QString error;
    RowCount* owner = nullptr;

    // Stops the statement while it runs: set and cleared by the counting thread.
    std::mutex stopGuard;
    std::function<void()> stop;
};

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

// While it lives the job's statement can be stopped; it goes before the connection it stops.
struct Stoppable {
    Stoppable(RowCount::Job& job, std::function<void()> stop) : job_(job)
    {
        std::lock_guard guard(job_.stopGuard);
        job_.stop = std::move(stop);
    }
    ~Stoppable()
    {
        std::lock_guard guard(job_.stopGuard);
        job_.stop = nullptr;
    }
    RowCount::Job& job_;
};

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

void stopAllCounts()
{
    std::vector<std::shared_ptr<RowCount::Job>> running;
    {
        std::lock_guard lock(liveGuard());
        for (const auto& w : liveJobs())
            if (auto job = w.lock())
                running.push_back(std::move(job));
        liveJobs().clear();
    }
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

int countOn(RowCount::Job& job)
{
    const std::unique_ptr<data::detail::Backend> store = job.open();
    Stoppable running(job, [&store] { store->cancel(); });
    return cancelled(job) ? 0 : int(store->countRows(job.source));
}

void run(const std::shared_ptr<RowCount::Job>& job)
{
    int n = 0;
    QString error;
    try {
        std::function<void()> held;
        {
            std::lock_guard lock(gateGuard());
            held = gate();
        }
        if (held)
            held();
        if (!cancelled(*job))
            n = countOn(*job);
    } catch (const Failure& f) {
        error = f.message();
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
    }
    std::lock_guard lock(job->m);
    job->finished = true;
    job->result = n;
    job->error = error;
    job->cv.notify_all();
    if (job->owner && !job->cancelled) {
        QMetaObject::invokeMethod(job->owner, "arrive", Qt::QueuedConnection);
    }
}

} // namespace

void setCountGate(std::function<void()> g)
{
    std::lock_guard lock(gateGuard());
    gate() = std::move(g);
}

RowCount::RowCount(std::shared_ptr<Job> job) : job_(std::move(job)) {}

RowCount::~RowCount() = default;

std::shared_ptr<RowCount> RowCount::start(data::Connection& conn, const QString& sql)
{
    auto job = std::make_shared<Job>();
    const data::detail::Backend& store = data::detail::backendOf(conn.session().get());
    job->open = store.sibling();
    job->place = store.place();
    job->store = conn.store();
    job->source = sql;
    // Let go of, it stops at once; the object itself goes from the event loop, as the count's
    // arrival may be what lets go of it.
    std::shared_ptr<RowCount> count(new RowCount(job), [](RowCount* c) {
        bool stop = false;
        {
            std::lock_guard lock(c->job_->m);
            c->job_->owner = nullptr;
            stop = !c->job_->finished;
            c->job_->cancelled = stop;
        }
        if (stop) // a cancel request may wait on the network: not on the window's thread
            std::thread([job = c->job_] {
                std::lock_guard guard(job->stopGuard);
                if (job->stop)
                    job->stop();
            }).detach();
        c->then_.clear();
        c->deleteLater();
    });
    job->owner = count.get();
    keepTrackOf(job);
    countingThreads().start([job] { run(job); });
    return count;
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
