#include "platform/runtime/WorkerThread.h"
#include "platform/runtime/Guarded.h"
#include "platform/runtime/TestHold.h"
#include "platform/runtime/TickCounter.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <boost/context/fiber.hpp>
#include <boost/context/stack_context.hpp>
#include <new>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define RB_FIBER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RB_FIBER_ASAN 1
#endif
#endif
#ifdef RB_FIBER_ASAN
#include <sanitizer/common_interface_defs.h>
#endif
#if defined(__SANITIZE_THREAD__)
#define RB_FIBER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define RB_FIBER_TSAN 1
#endif
#endif
#ifdef RB_FIBER_TSAN
#include <sanitizer/tsan_interface.h>
#endif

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

// A stopped run that still yields after this many stops, or this long, is
// abandoned: a body that swallows the stop must not hold its destroyer.
constexpr int kStopYieldLimit = 10000;
constexpr long long kStopTimeLimitMs = 500;

// Below every worker's stack lies an inaccessible guard zone, so that an
// overflow faults at once instead of writing over the heap. It is larger than
// a page so that a large frame cannot step over it.
constexpr std::size_t kGuardBytes = 64 * 1024;

std::size_t PageSize() {
    static const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    return page;
}

struct GuardedStack {
    std::size_t size;
    ctx::stack_context allocate() {
        const std::size_t page = PageSize();
        const std::size_t usable = (size + page - 1) / page * page;
        const std::size_t total = usable + kGuardBytes;
        void* base =
            ::mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
        if (base == MAP_FAILED) throw std::bad_alloc();
        if (::mprotect(base, kGuardBytes, PROT_NONE) != 0) {
            ::munmap(base, total);
            throw std::bad_alloc();
        }
        ctx::stack_context sc;
        sc.size = total;
        sc.sp = static_cast<char*>(base) + total; // stacks grow down
        return sc;
    }
    void deallocate(ctx::stack_context& sc) noexcept {
        ::munmap(static_cast<char*>(sc.sp) - sc.size, sc.size);
    }
};

// Fibers abandoned by a stop that their body swallowed: never resumed, never
// unwound (that would run the body again), kept reachable.
std::vector<ctx::fiber>& Abandoned() {
    static auto* list = new std::vector<ctx::fiber>;
    return *list;
}

// Thrown at every yield of a worker whose WorkerThread goes away.
struct StopRun {};
} // namespace

// Each switch between stacks tells AddressSanitizer which stack comes next,
// and ThreadSanitizer which of its fibers runs.
struct WorkerThread::Fiber {
    ctx::fiber self; // the worker, while it is switched out
    ctx::fiber back; // where the worker returns to, while it runs
    const void* stackBottom = nullptr;
    std::size_t stackSize = 0;
    const void* backBottom = nullptr; // the stack it returns to
    std::size_t backSize = 0;
    void* fakeStack = nullptr;
#ifdef RB_FIBER_TSAN
    void* tsanSelf = __tsan_create_fiber(0);
    void* tsanBack = nullptr;
    ~Fiber() {
        __tsan_destroy_fiber(tsanSelf);
    }
#endif

    // From the caller into the worker.
    void SwitchIn() {
#ifdef RB_FIBER_ASAN
        void* save = nullptr;
        __sanitizer_start_switch_fiber(&save, stackBottom, stackSize);
#endif
#ifdef RB_FIBER_TSAN
        tsanBack = __tsan_get_current_fiber();
        __tsan_switch_to_fiber(tsanSelf, 0);
#endif
        ctx::fiber f = std::move(self);
        f = std::move(f).resume();
        self = std::move(f);
#ifdef RB_FIBER_ASAN
        __sanitizer_finish_switch_fiber(save, nullptr, nullptr);
#endif
    }
    // Called first thing on the worker's stack.
    void Arrived() {
#ifdef RB_FIBER_ASAN
        __sanitizer_finish_switch_fiber(fakeStack, &backBottom, &backSize);
#endif
    }
    // From the worker back to its caller; returns when switched in again.
    void SwitchBack() {
#ifdef RB_FIBER_ASAN
        __sanitizer_start_switch_fiber(&fakeStack, backBottom, backSize);
#endif
#ifdef RB_FIBER_TSAN
        __tsan_switch_to_fiber(tsanBack, 0);
#endif
        ctx::fiber b = std::move(back);
        b = std::move(b).resume();
        back = std::move(b);
        Arrived();
    }
    // The worker's last switch: its stack goes away.
    void Leaving() {
#ifdef RB_FIBER_ASAN
        __sanitizer_start_switch_fiber(nullptr, backBottom, backSize);
#endif
#ifdef RB_FIBER_TSAN
        __tsan_switch_to_fiber(tsanBack, 0);
#endif
    }
};

// Runs workers when the event loop is idle and at the main thread's yield points.
struct Scheduler {
    std::vector<WorkerThread*> workers; // started and not ended
    WorkerThread* current = nullptr;
    QTimer* idle = nullptr;
    long long lastMainYield = 0;
    int mainYieldDepth = 0;
    // User input that a main-thread yield left waiting. The X11 platform keeps
    // it aside where its wake-up test does not look: without a wake-up of our
    // own it would wait for the next unrelated window-system event (often
    // most of a second), so keys such as Escape would come late.
    bool inputHeld = false;
    QPointer<QAbstractEventDispatcher> wakesForInput;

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
        w->fiber_->SwitchIn();
        current = nullptr;
        if (!w->fiber_->self) Ended(w);
    }

    void Ended(WorkerThread* w) {
        w->state_ = WorkerThread::State::NotRunning;
        w->fiber_.reset();
        workers.erase(std::remove(workers.begin(), workers.end(), w), workers.end());
    }

    // Once the handler under way has returned and the event loop is about to
    // wait, it wakes itself so that the input left waiting is delivered then.
    void WakeForHeldInput() {
        inputHeld = true;
        QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
        if (!d || wakesForInput == d) return;
        wakesForInput = d;
        QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, d, [this, d] {
            if (!inputHeld) return;
            inputHeld = false;
            d->wakeUp();
        });
    }

    void MainYield() {
        long long now = NowMs();
        if (now - lastMainYield < kMainYieldEveryMs) return;
        lastMainYield = now;
        ++mainYieldDepth;
        RunRound();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        --mainYieldDepth;
        WakeForHeldInput();
        lastMainYield = NowMs();
        Reschedule();
    }
};

WorkerThread::WorkerThread() = default;
WorkerThread::WorkerThread(std::function<void()> body) : body_(std::move(body)) {}

WorkerThread::~WorkerThread() {
    Scheduler& s = Scheduler::Get();
    s.workers.erase(std::remove(s.workers.begin(), s.workers.end(), this), s.workers.end());
    if (fiber_ && fiber_->self) {
        // The run is switched out: let it end. From now on each of its yields
        // throws and does not give way, so a body that catches everything
        // still reaches its end; one that keeps yielding past the limits is
        // switched out for good and abandoned.
        stopping_ = true;
        stopYields_ = 0;
        stopDeadlineMs_ = NowMs() + kStopTimeLimitMs;
        WorkerThread* const outer = s.current;
        s.current = this;
        fiber_->SwitchIn();
        s.current = outer;
        if (fiber_->self) Abandoned().push_back(std::move(fiber_->self));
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
    GuardedStack stack{stackSize_};
    ctx::stack_context sc = stack.allocate();
    fiber_->stackBottom = static_cast<char*>(sc.sp) - sc.size;
    fiber_->stackSize = sc.size;
    fiber_->self = ctx::fiber(std::allocator_arg, ctx::preallocated(sc.sp, sc.size, sc), stack,
                              [this](ctx::fiber&& back) {
                                  fiber_->back = std::move(back);
                                  fiber_->Arrived();
                                  if (!stopping_) { // a run stopped before its first slice never begins
                                      try {
                                          Run();
                                      } catch (const StopRun&) {
                                      } catch (const ctx::detail::forced_unwind&) {
                                          throw;
                                      } catch (...) {
                                          ReportCurrentException("WorkerThread.Run");
                                      }
                                      // However the body ended, the run that waits for it gets its
                                      // end signal.
                                      if (endAction_ && !stopping_)
                                          Guarded("WorkerThread.EndAction", endAction_);
                                  }
                                  fiber_->Leaving();
                                  return std::move(fiber_->back);
                              });
    state_ = State::Running;
    Scheduler::Get().workers.push_back(this);
    Scheduler::Get().Reschedule();
}

void WorkerThread::SwitchOut() {
    if (stopping_) {
        if (++stopYields_ > kStopYieldLimit || NowMs() > stopDeadlineMs_) {
            // The body swallows its stop: leave it for good. It is never
            // switched in again.
            fiber_->SwitchBack();
        }
        throw StopRun();
    }
    fiber_->SwitchBack();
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

namespace {
std::function<void()>& YieldProbe() {
    static std::function<void()> probe;
    return probe;
}
} // namespace

void SetYieldProbeForTests(std::function<void()> probe) {
    YieldProbe() = std::move(probe);
}

void YieldPoint() {
    if (const auto& probe = YieldProbe()) probe();
    Scheduler& s = Scheduler::Get();
    if (WorkerThread* w = s.current) {
        // A test holding the run: the worker gives way until it lets go.
        while (!w->stopping_ && testhold::Holds(testhold::Site::Worker))
            w->Sleep(5);
        if (w->stopping_ || NowMs() >= w->sliceEndMs_) w->SwitchOut();
        return;
    }
    // Held by a test: the handler stays where it is, the yield delivering
    // what it always does meanwhile.
    while (testhold::Holds(testhold::Site::Main)) {
        s.lastMainYield = 0;
        s.MainYield();
        ::usleep(2000);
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
