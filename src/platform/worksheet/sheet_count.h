#pragma once
#include "platform/data/paged_query.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace platform::data {
class Connection;
}

namespace platform::worksheet {

// The count of a query's rows, run on another thread over a connection apart from the grid's to
// the same store, so that a grid shows its first rows without waiting for a pass over the whole
// view and the window answers while it runs. Every count runs on one such connection, made at
// the first count and kept until the program's end, one count at a time: a count still running
// when a newer one starts is stopped, and runs again after it if its window still waits for it.
// Made, read and let go of on the window's thread. Letting go of the last hold on a count that
// has not come stops it: one not yet begun never runs, one running is cancelled on the store.
class RowCount : public QObject {
    Q_OBJECT
public:
    // Counts the rows of `sql`, a text of the program (adapted here for the connection's store).
    // Given a walk of their order, walks it once the count is told, on the same connection, for
    // its places; letting go of the count stops the walk.
    static std::shared_ptr<RowCount> start(platform::data::Connection& conn, const QString& sql,
                                           platform::data::detail::Walk walk = {});
    ~RowCount() override;

    // Whether this counts the rows of `sql` on the connection's store and has not yet come.
    bool pendingFor(const platform::data::Connection& conn, const QString& sql) const;
    // Whether it walks by `walk` (its places are those of that order): a count whose rows are not
    // counted yet takes it in place of its own (a new order of the same rows, the earlier let go of).
    bool walks(const platform::data::detail::Walk& walk);
    // Waits on this thread until the count is done (counted or failed).
    void wait() const;
    // `then` runs on this thread once the count has come (counted or failed).
    void whenDone(std::function<void()> then);
    int count() const;       // once waited for or come
    QString failure() const; // the same: the store's message, empty when it counted
    // Whether the walk runs still, the count told.
    bool walking() const;
    // Waits on this thread until the count is done and its walk too.
    void waitForPlaces() const;
    // The walk's places (see Walk) once it is done; none where it failed, was stopped or its
    // rows were not the count's.
    std::vector<platform::data::detail::RowKeys> places() const;

    struct Job; // what the counting thread runs and gives back

private:
    explicit RowCount(std::shared_ptr<Job> job);
    Q_INVOKABLE void arrive();

    std::shared_ptr<Job> job_;
    bool arrived_ = false;
    std::vector<std::function<void()>> then_;
};

// Runs on the counting thread before each count goes to its store, for tests that hold a count.
void setCountGate(std::function<void()> gate);
// Runs on the counting thread once a count is told, before its walk, for tests that write there.
void setWalkGate(std::function<void()> gate);
// Waits until every count begun so far, and its walk, has ended: for tests of what a count let go
// of leaves behind.
void waitForCountsToEnd();

} // namespace platform::worksheet
