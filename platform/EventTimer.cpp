/*
 * Drives a repeating or one-shot action from a single-shot precise QTimer, which is re-armed by
 * hand on each firing in repeating mode. A negative period is held at zero.
 */
#include "platform/EventTimer.h"

#include <QTimer>
#include <algorithm>

namespace platform {

EventTimer::EventTimer(std::function<void()> action, int periodMs, Mode mode)
    : timer_(std::make_unique<QTimer>()), action_(std::move(action)), period_(std::max(0, periodMs)) {
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] { Fire(); });
    // Any mode but Off arms the timer at once with the clamped period.
    SetRunMode(mode);
}

EventTimer::~EventTimer() = default;

void EventTimer::SetRunMode(Mode mode) {
    mode_ = mode;
    if (mode == Mode::Off)
        timer_->stop();
    else
        timer_->start(period_);
}

void EventTimer::SetPeriod(int ms) {
    // A new period applies from the next start: a wait already under way keeps its old length.
    period_ = std::max(0, ms);
}

void EventTimer::Reset() {
    if (mode_ != Mode::Off) timer_->start(period_);
}

void EventTimer::Fire() {
    if (mode_ == Mode::Off) return;
    // Re-arm before the action so that the action may switch off or re-arm.
    if (mode_ == Mode::Single)
        mode_ = Mode::Off;
    else
        timer_->start(period_);
    try {
        if (action_) action_();
    } catch (...) {
        // Nothing leaves an event handler.
    }
}

} // namespace platform
