#include "platform/runtime/EventTimer.h"
#include "platform/runtime/Guarded.h"
#include "platform/runtime/TestHold.h"

#include <QTimer>
#include <algorithm>

namespace platform {

EventTimer::EventTimer(std::function<void()> action, int periodMs, Mode mode)
    : timer_(std::make_unique<QTimer>()), action_(std::move(action)), period_(std::max(0, periodMs)),
      alive_(std::make_shared<bool>(true)) {
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] { Fire(); });
    SetRunMode(mode);
}

EventTimer::~EventTimer() {
    *alive_ = false;
}

void EventTimer::SetRunMode(Mode mode) {
    mode_ = mode;
    if (mode == Mode::Off)
        timer_->stop();
    else
        Arm(period_);
}

void EventTimer::SetPeriod(int ms) {
    period_ = std::max(0, ms);
}

void EventTimer::Reset() {
    if (mode_ != Mode::Off) Arm(period_);
}

void EventTimer::Arm(int ms) {
    armedAt_ = std::chrono::steady_clock::now();
    timer_->start(ms);
}

void EventTimer::Fire() {
    if (mode_ == Mode::Off) return;
    if (running_) {
        // The action is at one of its yield points: it never runs inside
        // itself. This firing is taken up once it returns.
        missed_ = true;
        return;
    }
    if (faultAction_ && testhold::Holds(testhold::Site::Slice)) {
        // A test holds the run this timer drives: asked again shortly.
        timer_->start(5);
        return;
    }
    if (mode_ == Mode::Single) mode_ = Mode::Off;
    running_ = true;
    missed_ = false;
    const std::shared_ptr<bool> alive = alive_; // the action may destroy its timer
    bool raised = true;
    Guarded("EventTimer.Action", [this, &raised] {
        if (action_) action_();
        raised = false;
    });
    if (!*alive) return;
    if (raised && faultAction_) {
        Guarded("EventTimer.FaultAction", faultAction_);
        if (!*alive) return;
    }
    running_ = false;
    // A repeating timer counts its period from the end of the action, so a
    // tick that came during it is skipped; a single shot armed by the action
    // that came due meanwhile fires now that it has returned.
    if (mode_ == Mode::Multiple)
        Arm(period_);
    else if (mode_ == Mode::Single && missed_)
        Arm(0);
    missed_ = false;
}

} // namespace platform
