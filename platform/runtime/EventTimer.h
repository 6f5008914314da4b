#pragma once
#include <chrono>
#include <functional>
#include <memory>

class QTimer;

namespace platform {

// A timer whose action runs on the main thread from the event loop (or at a
// main-thread yield point). Arming in single or multiple mode (re)starts the
// countdown with the current period; off cancels; setting the period fires
// nothing. A single shot is off again once it fires. May be armed from a worker.
// An action never runs inside itself: a firing that comes while it runs (at one
// of its yield points) waits until it returns, and a repeating timer counts its
// period from the end of the action.
class EventTimer {
public:
    enum class Mode { Off, Single, Multiple };

    explicit EventTimer(std::function<void()> action = {}, int periodMs = 1000, Mode mode = Mode::Off);
    ~EventTimer();
    EventTimer(const EventTimer&) = delete;
    EventTimer& operator=(const EventTimer&) = delete;

    void SetAction(std::function<void()> action) { action_ = std::move(action); }
    // Runs, guarded, once an action has ended by an exception (already
    // reported): a run driven by the timer arms no next slice then, so this
    // is where it is brought to its end.
    void SetFaultAction(std::function<void()> action) { faultAction_ = std::move(action); }

    Mode RunMode() const { return mode_; }
    // The action is running, perhaps at one of its yield points; a single
    // shot reads off meanwhile until the action arms it again.
    bool InAction() const { return running_; }
    void SetRunMode(Mode mode);
    int Period() const { return period_; }
    // The new period applies from the next countdown.
    void SetPeriod(int ms);
    // Restarts the countdown when armed.
    void Reset();
    // When the countdown last started: a test sees a restart, or a firing
    // that armed it again, without racing the clock.
    std::chrono::steady_clock::time_point ArmedAt() const { return armedAt_; }

private:
    void Fire();
    void Arm(int ms);

    std::unique_ptr<QTimer> timer_;
    std::function<void()> action_;
    std::function<void()> faultAction_;
    int period_;
    Mode mode_ = Mode::Off;
    bool running_ = false;
    bool missed_ = false;
    std::chrono::steady_clock::time_point armedAt_;
    std::shared_ptr<bool> alive_;
};

} // namespace platform
