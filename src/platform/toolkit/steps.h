#pragma once
#include <QString>
#include <functional>
#include <initializer_list>

namespace platform::toolkit {

using Step = std::function<void()>;

// Silent-failure mode: runs every step in order; a step that throws is skipped and the next
// one runs. Returns the number of steps that failed.
int silent(std::initializer_list<Step> steps);

// Runs one step of a silent handler; false when it threw. For steps whose outcome decides
// what the handler does next (a test whose own evaluation fails falls through to its branch).
bool attempt(const Step& step);

// Every event handler is entered through here, so nothing thrown ever reaches the event loop.
// A failure is logged with `where` and swallowed; returns false when the handler threw.
bool dispatch(const Step& handler, const char* where = nullptr) noexcept;

} // namespace platform::toolkit
