#pragma once
#include "platform/worksheet/sheet_count.h"

#include "platform/data/backend.h"
#include "platform/data/stores.h"

#include <QThreadPool>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// What the counts share between the window's thread and the counting threads (sheet_count.cpp):
// the job each count runs, and the one line they run on, one at a time (sheet_count_line.cpp).
namespace platform::worksheet {

namespace data = platform::data;

struct RowCount::Job {
    // Opens a backend of its own on the store, on the counting thread: the counts' line.
    std::function<std::unique_ptr<data::detail::Backend>()> open;
    QString place;
    data::Store store = data::Store::Main;
    QString source; // the program's text
    data::detail::Walk walk; // its order's walk, when it has one; another order's until counted
    bool counted = false;    // the rows are counted: the walk is the one set then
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

namespace counts {

// The tests' gates (setCountGate, setWalkGate), as they are now.
std::function<void()> currentGate();
std::function<void()> currentWalkGate();
QThreadPool& countingThreads();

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

Line& line();

// A count's turn on the line, while it lives.
class Turn {
public:
    explicit Turn(const std::shared_ptr<RowCount::Job>& job);
    ~Turn();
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

// Stops the job's statement if it runs, not on the window's thread.
void stopSoon(const std::shared_ptr<RowCount::Job>& job);
// Keeps the count among those the program's end stops.
void keepTrackOf(const std::shared_ptr<RowCount::Job>& job);
bool cancelled(RowCount::Job& job);
// Cancelled, or overtaken by a newer count: its statements stop.
bool stopping(RowCount::Job& job);

} // namespace counts

} // namespace platform::worksheet
