#include "platform/worksheet/sheet_count.h"

#include "platform/core/failure.h"
#include "platform/data/backend.h"
#include "platform/data/connection.h"
#include "platform/data/dialect.h"
#include "platform/data/server_session.h"
#include "platform/data/session.h"
#include "platform/data/sql_text.h"
#include "platform/data/sqlite_file.h"
#include "platform/data/trigram_search.h"

#include <QFile>
#include <QThreadPool>

#include <sqlite3.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform::worksheet {

namespace data = platform::data;
using namespace Qt::StringLiterals;

struct RowCount::Job {
    // Where: the server's connection text and store, or the store's file (and the main store's,
    // which the side store's connection reaches too).
    QString serverText;
    data::Store store = data::Store::Main;
    QString path, mainPath;
    QString source;      // the program's text
    QString sql;         // as the store takes it: the count itself on the server, the query on the files
    QVariantList params;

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

QString fileOf(sqlite3* db, const char* schema)
{
    const char* name = sqlite3_db_filename(db, schema);
    return name ? QString::fromUtf8(name) : QString();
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

bool cancelled(RowCount::Job& job)
{
    std::lock_guard lock(job.m);
    return job.cancelled;
}

int countOnServer(RowCount::Job& job)
{
    data::ServerSession s(job.serverText, job.store);
    Stoppable running(job, [&s] { s.cancel(); });
    return cancelled(job) ? 0 : s.scalar(job.sql, job.params).toInt();
}

int countOnFiles(RowCount::Job& job)
{
    data::SqliteFile f(job.path, SQLITE_OPEN_READWRITE, true);
    sqlite3* db = f.get();
    if (!job.mainPath.isEmpty()) {
        data::detail::exec(db, u"ATTACH DATABASE ?1 AS "_s + QLatin1String(data::detail::kMainSchema), {job.mainPath});
        QFile views(u":/db/side/views.sql"_s);
        if (views.open(QIODevice::ReadOnly))
            data::detail::createTempViews(db, QString::fromUtf8(views.readAll()));
    }
    Stoppable running(job, [db] { sqlite3_interrupt(db); });
    if (cancelled(job))
        return 0;
    const QString counted = u"SELECT count(*) FROM (%1)"_s.arg(data::narrowWithTrigramIndex(db, job.sql));
    return data::detail::scalar(db, counted, job.params).toInt();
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
            n = job->serverText.isEmpty() ? countOnFiles(*job) : countOnServer(*job);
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
    job->source = sql;
    job->store = conn.store();
    if (data::detail::serverOf(conn.session().get())) {
        job->serverText = data::serverConnection();
        data::AdaptedStatement st = data::adaptStatement(sql, data::SqlTarget::Postgres);
        job->sql = u"SELECT count(*) FROM (%1\n) AS counted"_s.arg(data::statementBody(st.sql));
        job->params = st.params;
    } else {
        if (!conn.handle())
            throw Failure(u"Operation is not allowed when the object is closed."_s);
        job->path = fileOf(conn.handle(), "main");
        if (conn.store() == data::Store::Side)
            job->mainPath = fileOf(conn.handle(), data::detail::kMainSchema);
        const data::AdaptedStatement st = data::adaptStatement(sql);
        job->sql = st.sql;
        job->params = st.params;
    }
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
    countingThreads().start([job] { run(job); });
    return count;
}

bool RowCount::pendingFor(const data::Connection& conn, const QString& sql) const
{
    if (arrived_ || job_->source != sql || job_->store != conn.store())
        return false;
    if (data::detail::serverOf(conn.session().get()))
        return job_->serverText == data::serverConnection();
    return conn.handle() && job_->path == fileOf(conn.handle(), "main");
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
