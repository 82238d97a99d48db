#pragma once
#include "platform/worksheet/sheet_count.h"

#include <condition_variable>
#include <mutex>

// A walk that would follow a count waits at its gate while held; let go, it walks on. The gate
// goes with the hold, every walk let go first.
class WalkHold {
public:
    WalkHold()
    {
        platform::worksheet::setWalkGate([this] {
            std::unique_lock lock(m_);
            cv_.wait(lock, [this] { return !held_; });
        });
    }
    ~WalkHold()
    {
        hold(false);
        platform::worksheet::setWalkGate({});
    }
    void hold(bool held)
    {
        {
            std::lock_guard lock(m_);
            held_ = held;
        }
        cv_.notify_all();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool held_ = true;
};
