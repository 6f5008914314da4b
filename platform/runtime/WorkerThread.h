#pragma once
#include "platform/runtime/YieldPoint.h"

#include <cstddef>
#include <functional>
#include <memory>

namespace platform {

// A cooperative worker: its body runs as a fiber on the main thread and gives
// way only at the yield point, when it pauses or sleeps, and when it ends. The
// program's code therefore never runs twice at once. A worker never touches a
// control. An exception never leaves the body: it ends the run and is reported
// through the guarded dispatch. The stack has a guard zone below it, so an
// overflow faults at once.
class WorkerThread {
public:
    enum class State { NotRunning, Running, Paused, Sleeping };
    static constexpr std::size_t kDefaultStackSize = 1024 * 1024;

    WorkerThread();
    explicit WorkerThread(std::function<void()> body);
    // A run still going is ended first: its yields throw from then on. One
    // that swallows that and keeps yielding is abandoned after a bounded time.
    virtual ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    void SetBody(std::function<void()> body) { body_ = std::move(body); }
    // Runs in the worker as each run's last step, whether its body returned
    // or raised: where the program gives its end signal. Not run when the
    // run is ended by the worker's destruction.
    void SetEndAction(std::function<void()> action) { endAction_ = std::move(action); }
    // Starts a run; does nothing while a run is going.
    void Start();

    // A larger priority gets a larger share of time (slice of about
    // priority milliseconds, 1 to 20; 5 by default).
    int Priority() const { return priority_; }
    void SetPriority(int p);
    std::size_t StackSize() const { return stackSize_; }
    void SetStackSize(std::size_t bytes); // 0: the default, 1 MiB

    State ThreadState() const { return state_; }
    bool IsRunning() const { return state_ != State::NotRunning; }

    // Called by the worker itself: waits until Resume(). A Resume() that came
    // since the last pause makes it return at once.
    void Pause();
    // Wakes a paused or sleeping worker; before its pause, it is remembered.
    void Resume();
    // Called by the worker itself: lets others run for ms milliseconds.
    void Sleep(int ms);

    // The worker whose body is running, or none on the main thread.
    static WorkerThread* Current();

protected:
    // The body; by default the function given to the constructor or SetBody.
    virtual void Run();

private:
    struct Fiber;
    friend struct Scheduler;
    friend void YieldPoint();
    void SwitchOut();

    std::function<void()> body_;
    std::function<void()> endAction_;
    std::unique_ptr<Fiber> fiber_;
    int priority_ = 5;
    std::size_t stackSize_ = kDefaultStackSize;
    State state_ = State::NotRunning;
    bool resumePending_ = false;
    bool stopping_ = false;
    int stopYields_ = 0;
    long long stopDeadlineMs_ = 0;
    long long wakeAtMs_ = 0;
    long long sliceEndMs_ = 0;
};

} // namespace platform
