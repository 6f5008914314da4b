#pragma once
#include <functional>

namespace platform {

// The call every long loop makes at each turn. In a worker it hands control
// back once the worker's slice is used. On the main thread, every few
// milliseconds, it lets runnable workers have a slice and delivers pending
// timer, network and paint events, but no user input. Otherwise it returns at
// once.
void YieldPoint();

// Tests only: called at every yield point before anything else, so that a
// test can throw from inside a long run. Empty: nothing is called.
void SetYieldProbeForTests(std::function<void()> probe);

namespace detail {
// True while a main-thread yield point delivers events: user requests wait.
bool InMainYield();
} // namespace detail

} // namespace platform
