#include "platform/worksheet/sheet_count.h"

#include "platform/core/failure.h"
#include "platform/data/backend.h"
#include "platform/data/connection.h"
#include "platform/data/session.h"

#include <QThreadPool>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace platform::worksheet {

namespace data = platform::data;
using namespace Qt::StringLiterals;

struct RowCount::Job {
    // Opens a backend of its own on the store, on the counting thread: the counts' line.
    std::function<std::unique_ptr<data::detail::Backend>()> open;
    QString place;
    data::Store store = data::Store::Main;
    QString source; // the program's text
    data::detail::Walk walk; // its order's walk, when it has one
    bool walking = false;    // the count is told and the walk runs
    std::vector<data::detail::RowKeys> places;

    std::mutex m;
    std::condition_variable cv;
    bool finished = false, cancelled = false;
    // Stopped on the line for a newer count: run again once that one is done, if still wanted.
    bool overtaken = false;
    std::weak_ptr<Job> newer;
    std::vector<std::shared_ptr<Job>> after; // counts overtaken by this one, to run once it is done
    bool gated = false; // the test's gate was passed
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

// The one connection the counts run on, made at the first count and kept until the program's
// end (a new server process reads its first pages many times slower than one that has read them
// before), made again for another store. One count at a time, in the order they came.
struct Line {
    std::mutex m;
    std::condition_variable free;
    std::deque<RowCount::Job*> waiting;
    std::shared_ptr<RowCount::Job> running;
    std::unique_ptr<data::detail::Backend> store; // touched by the running count alone
    QString place;
    bool closing = false; // the program's end came while a count ran: closed once it is done
};

Line& line()
{
    static auto* l = new Line; // outlives every static: a count may end after them
    return *l;
}

// A count's turn on the line, while it lives.
class Turn {
public:
    explicit Turn(const std::shared_ptr<RowCount::Job>& job)
    {
        Line& l = line();
        std::unique_lock lock(l.m);
        l.waiting.push_back(job.get());
        l.free.wait(lock, [&] { return !l.running && l.waiting.front() == job.get(); });
        l.waiting.pop_front();
        l.running = job;
    }
    ~Turn()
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
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
};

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
    Line& l = line();
    std::lock_guard lock(l.m);
    if (l.running) {
        l.closing = true;
        return;
    }
    l.store.reset();
    l.place.clear();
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

// The places of the count's order, walked on the line once the count is told, before any later
// count: a walk stopped (a newer count, the window let go of it) or failed leaves none, and a far
// page is then found as before.
void walkOn(data::detail::Backend& store, RowCount::Job& job, int counted)
{
    std::vector<data::detail::RowKeys> places;
    bool walked = false;
    try {
        walked = !cancelled(job) && job.walk.every > 0 && data::detail::walkOrder(store, job.walk, places) == counted;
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
// the line is still the count's.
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
    const int n = int(l.store->countRows(job->source));
    if (job->walk.st.sql.isEmpty())
        return n;
    {
        std::lock_guard lock(job->m);
        job->walking = !job->cancelled;
    }
    counted(n);
    walkOn(*l.store, *job, n);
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
    std::function<void()> held;
    {
        std::lock_guard lock(gateGuard());
        held = gate();
    }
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

void setCountGate(std::function<void()> g)
{
    std::lock_guard lock(gateGuard());
    gate() = std::move(g);
}

void waitForCountsToEnd() { countingThreads().waitForDone(); }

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

bool RowCount::walks(const data::detail::Walk& walk) const
{
    return job_->walk.st.sql == walk.st.sql && job_->walk.st.params == walk.st.params;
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
