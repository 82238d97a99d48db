#pragma once
#include "platform/data/server_session.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace velmar_test {

// A door on 127.0.0.1 to the test server (which listens on its Unix socket only), for what only
// a network shows: the door can hold every byte both ways while the connections stay open, as
// a dead switch or a server machine that stopped does, and let them go again.
class ServerDoor {
public:
    // `serverText` names the server's socket folder (host=) and port (port=, else 5432).
    explicit ServerDoor(const QString& serverText);
    ~ServerDoor();
    ServerDoor(const ServerDoor&) = delete;
    ServerDoor& operator=(const ServerDoor&) = delete;

    // `text` sent through the door (libpq takes the last host and port given).
    QString through(const QString& text) const;
    // Holds everything from the first bytes a program sends that carry `marker` (a statement's
    // text), those bytes included: the statement never reaches the server while held.
    void holdAt(const QByteArray& marker);
    void hold() { holdAt({}); }
    // Holds everything from the first bytes a program sends after those that carry `marker`
    // (COMMIT): what follows a statement the server answered.
    void holdAfter(const QByteArray& marker);
    bool holding() const { return holding_; }
    // Lets the held bytes through, and all after them.
    void release();
    // Of the server's bytes, lets through those before the first that carry `marker` (and the
    // marker itself when `keep`), then ends that connection both ways, as a server process
    // ended just before, or just after, it sent them.
    void endAt(const QByteArray& marker, bool keep);
    // Of the server's bytes, lets through those that carry `marker`, then ends the connection
    // the program next sends on (any of its connections), those bytes never reaching the
    // server: as a server process ended with the program's next statement on its way.
    void endAfter(const QByteArray& marker);
    // The bytes of the server's answer that `tag` ("COMMIT") was done.
    static QByteArray commandComplete(const QByteArray& tag);
    // The connections the program opened through the door so far, held ones too: with the
    // server away, each is a new connection's greeting waited for (asked whether the server
    // answers, or made again).
    int connectionsOpened() const { return opened_; }

private:
    struct Pair;
    void run();
    void open(int client);

    QByteArray socketPath_;
    int listener_ = -1;
    int port_ = 0;
    int wake_[2] = {-1, -1};
    std::mutex mutex_;
    QByteArray marker_;
    bool armed_ = false;
    bool after_ = false; // armed_ for the bytes after marker_'s
    QByteArray endMarker_;
    bool endKeeps_ = false;
    QByteArray endAfterMarker_;
    bool endsAtNextSend_ = false;
    std::atomic<bool> holding_ = false;
    std::atomic<int> opened_ = 0;
    std::atomic<bool> stop_ = false;
    std::vector<std::unique_ptr<Pair>> pairs_;
    std::vector<int> waiting_; // connections taken while held, not yet through to the server
    std::thread thread_;
};

// The test server's processes (its postmaster and every process it started) stopped while this
// lives, as a server machine that hangs: the connections stay open and nothing answers, not
// even a new connection's greeting. They go on when it goes. `serverText` as ServerDoor's.
class ServerFrozen {
public:
    explicit ServerFrozen(const QString& serverText);
    ~ServerFrozen();
    ServerFrozen(const ServerFrozen&) = delete;
    ServerFrozen& operator=(const ServerFrozen&) = delete;

private:
    std::vector<int> stopped_;
    int watcher_ = -1; // a process that lets them go on should this one end first
    int watched_ = -1; // the pipe whose end tells it so
};

// While this lives, a door still held after `ms` is let go, so a program that would wait for a
// silent server for ever fails its test (letGo()) rather than hanging it.
class HangWatch {
public:
    HangWatch(ServerDoor& door, int ms)
        : thread_([this, &door, ms] {
              std::unique_lock lock(mutex_);
              if (!ended_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return over_; }))
                  letGo_ = true, door.release();
          })
    {
    }
    ~HangWatch()
    {
        {
            std::lock_guard lock(mutex_);
            over_ = true;
        }
        ended_.notify_all();
        thread_.join();
    }
    HangWatch(const HangWatch&) = delete;
    HangWatch& operator=(const HangWatch&) = delete;
    bool letGo()
    {
        std::lock_guard lock(mutex_);
        return letGo_;
    }

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool over_ = false, letGo_ = false;
    std::thread thread_; // last: started once the rest is made
};

// The program's bound on a server's silence, short while this lives, so a test of a server that
// stops answering waits seconds, not the program's own limit.
class ShortSilence {
public:
    explicit ShortSilence(int milliseconds = 1000) : previous_(platform::data::setServerSilenceLimit(milliseconds)) {}
    ~ShortSilence() { platform::data::setServerSilenceLimit(previous_); }
    ShortSilence(const ShortSilence&) = delete;
    ShortSilence& operator=(const ShortSilence&) = delete;

private:
    int previous_;
};

} // namespace velmar_test
