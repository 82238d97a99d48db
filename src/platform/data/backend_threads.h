#pragma once
#include <QString>

#include <functional>
#include <memory>

// Work beside the window's, on another thread: a backend of its own on the same store, and
// the statement running now stopped from anywhere.
namespace platform::data::detail {

class Backend;

class Threads {
public:
    virtual ~Threads() = default;
    // Opens, on whichever thread calls it, a backend of its own on the same store (a connection
    // of its own, closed with it).
    virtual std::function<std::unique_ptr<Backend>()> sibling() const = 0;
    // Names the store reached: the same text for every backend on that store.
    virtual QString place() const = 0;
    // Stops the statement running now, from any thread.
    virtual void cancel() = 0;
};

} // namespace platform::data::detail
