#include "platform/WorkerThread.h"
#include "platform/TickCounter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <boost/context/fiber.hpp>
#include <boost/context/fixedsize_stack.hpp>
#include <vector>

namespace ctx = boost::context;

namespace platform {

namespace {
QElapsedTimer& Clock() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock;
}
long long NowMs() {
    return Clock().elapsed();
}

constexpr long long kMainYieldEveryMs = 4;
} // namespace

struct WorkerThread::Fiber {
    ctx::fiber self; // the worker, while it is switched out
    ctx::fiber back; // where the worker returns to, while it runs
};

// Runs workers when the event loop is idle and at the main thread's yield points.
struct Scheduler {
    std::vector<WorkerThread*> workers; // started and not ended
    WorkerThread* current = nullptr;
    QTimer* idle = nullptr;
    long long lastMainYield = 0;
    int mainYieldDepth = 0;

    static Scheduler& Get() {
        static Scheduler s;
        return s;
    }

    void EnsureTimer() {
        if (idle) return;
        idle = new QTimer(QCoreApplication::instance());
        idle->setSingleShot(true);
        idle->setTimerType(Qt::PreciseTimer);
        QObject::connect(idle, &QTimer::timeout, [this] {
            RunRound();
            Reschedule();
        });
    }

    // Arms the idle timer: at once when a worker can run, else at the next wake.
    void Reschedule() {
        if (!QCoreApplication::instance()) return;
        EnsureTimer();
        long long now = NowMs(), next = -1;
        for (WorkerThread* w : workers) {
            if (w->state_ == WorkerThread::State::Running) {
                next = now;
                break;
            }
            if (w->state_ == WorkerThread::State::Sleeping && (next < 0 || w->wakeAtMs_ < next))
                next = w->wakeAtMs_;
        }
        if (next < 0)
            idle->stop();
        else
            idle->start(int(std::max(0LL, next - now)));
    }

    // Gives one slice to each worker that can run.
    void RunRound() {
        if (current) return;
        long long now = NowMs();
        std::vector<WorkerThread*> round = workers;
        for (WorkerThread* w : round) {
            if (std::find(workers.begin(), workers.end(), w) == workers.end()) continue;
            if (w->state_ == WorkerThread::State::Sleeping && w->wakeAtMs_ <= now)
                w->state_ = WorkerThread::State::Running;
            if (w->state_ != WorkerThread::State::Running) continue;
            SwitchIn(w);
        }
    }

    void SwitchIn(WorkerThread* w) {
        current = w;
        w->sliceEndMs_ = NowMs() + std::clamp(w->priority_, 1, 20);
        ctx::fiber f = std::move(w->fiber_->self);
        f = std::move(f).resume();
        current = nullptr;
        if (f)
            w->fiber_->self = std::move(f);
        else
            Ended(w);
    }

    void Ended(WorkerThread* w) {
        w->state_ = WorkerThread::State::NotRunning;
        w->fiber_.reset();
        workers.erase(std::remove(workers.begin(), workers.end(), w), workers.end());
    }

    void MainYield() {
        long long now = NowMs();
        if (now - lastMainYield < kMainYieldEveryMs) return;
        lastMainYield = now;
        ++mainYieldDepth;
        RunRound();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        --mainYieldDepth;
        lastMainYield = NowMs();
        Reschedule();
    }
};

WorkerThread::WorkerThread() = default;
WorkerThread::WorkerThread(std::function<void()> body) : body_(std::move(body)) {}

namespace {
// Thrown at every yield of a worker whose WorkerThread goes away.
struct StopRun {};
} // namespace

WorkerThread::~WorkerThread() {
    Scheduler& s = Scheduler::Get();
    s.workers.erase(std::remove(s.workers.begin(), s.workers.end(), this), s.workers.end());
    if (fiber_ && fiber_->self) {
        // The run is switched out: let it end. From now on each of its yields
        // throws and none gives way, so even a body that catches everything
        // reaches its end before this returns.
        stopping_ = true;
        WorkerThread* const outer = s.current;
        s.current = this;
        ctx::fiber f = std::move(fiber_->self);
        f = std::move(f).resume();
        s.current = outer;
    }
    fiber_.reset();
}

void WorkerThread::Run() {
    if (body_) body_();
}

void WorkerThread::SetPriority(int p) {
    priority_ = p;
}
void WorkerThread::SetStackSize(std::size_t bytes) {
    stackSize_ = bytes ? bytes : kDefaultStackSize;
}

void WorkerThread::Start() {
    if (state_ != State::NotRunning) return;
    fiber_ = std::make_unique<Fiber>();
    resumePending_ = false;
    stopping_ = false;
    fiber_->self =
        ctx::fiber(std::allocator_arg, ctx::fixedsize_stack(stackSize_), [this](ctx::fiber&& back) {
            fiber_->back = std::move(back);
            try {
                if (!stopping_) Run(); // a run stopped before its first slice never begins
            } catch (...) {
                // The run ends; nothing leaves the fiber.
            }
            return std::move(fiber_->back);
        });
    state_ = State::Running;
    Scheduler::Get().workers.push_back(this);
    Scheduler::Get().Reschedule();
}

void WorkerThread::SwitchOut() {
    if (stopping_) throw StopRun();
    ctx::fiber back = std::move(fiber_->back);
    back = std::move(back).resume();
    fiber_->back = std::move(back);
    if (stopping_) throw StopRun();
}

void WorkerThread::Pause() {
    if (Current() != this) return;
    if (resumePending_) {
        resumePending_ = false;
        return;
    }
    state_ = State::Paused;
    while (state_ == State::Paused)
        SwitchOut();
}

void WorkerThread::Resume() {
    switch (state_) {
    case State::Paused:
    case State::Sleeping:
        state_ = State::Running;
        Scheduler::Get().Reschedule();
        break;
    case State::Running:
        resumePending_ = true;
        break;
    case State::NotRunning:
        break;
    }
}

void WorkerThread::Sleep(int ms) {
    if (Current() != this) return;
    wakeAtMs_ = NowMs() + std::max(0, ms);
    state_ = State::Sleeping;
    while (state_ == State::Sleeping)
        SwitchOut();
}

WorkerThread* WorkerThread::Current() {
    return Scheduler::Get().current;
}

void YieldPoint() {
    Scheduler& s = Scheduler::Get();
    if (WorkerThread* w = s.current) {
        if (w->stopping_ || NowMs() >= w->sliceEndMs_) w->SwitchOut();
        return;
    }
    s.MainYield();
}

bool detail::InMainYield() {
    return Scheduler::Get().mainYieldDepth > 0;
}

std::int64_t TickCounter::Ticks() {
    return Clock().elapsed() * 60 / 1000;
}

} // namespace platform
