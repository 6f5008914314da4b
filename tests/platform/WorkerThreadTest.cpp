#include "platform/runtime/WorkerThread.h"
#include "platform/runtime/EventTimer.h"
#include "platform/runtime/TickCounter.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using namespace platform;
using testsupport::PumpUntil;

namespace {
void Spin(int us) {
    QElapsedTimer t;
    t.start();
    while (t.nsecsElapsed() < qint64(us) * 1000) {
    }
}
} // namespace

TEST(WorkerThread, WorkerTimersAndMainLoopInterleaveOnlyAtYieldPoints) {
    bool inWorkerStretch = false;
    int workerTurns = 0, timerRuns = 0, overlaps = 0;
    EventTimer timer(
        [&] {
            ++timerRuns;
            if (inWorkerStretch) ++overlaps;
            EXPECT_EQ(WorkerThread::Current(), nullptr);
        },
        1, EventTimer::Mode::Multiple);
    WorkerThread worker([&] {
        for (int i = 0; i < 300; ++i) {
            inWorkerStretch = true;
            Spin(200); // a stretch of work with no yield point in it
            inWorkerStretch = false;
            ++workerTurns;
            YieldPoint();
        }
    });
    worker.Start();

    // The main thread's own long loop: the worker moves only at its yield points.
    QElapsedTimer t;
    t.start();
    int mainOverlaps = 0;
    const int turnsBefore = workerTurns;
    while (t.elapsed() < 60) {
        const int seen = workerTurns;
        Spin(300);
        if (workerTurns != seen || inWorkerStretch) ++mainOverlaps;
        YieldPoint();
    }
    EXPECT_GT(workerTurns, turnsBefore); // the main yields did hand out slices
    EXPECT_EQ(mainOverlaps, 0);

    ASSERT_TRUE(PumpUntil([&] { return !worker.IsRunning(); }));
    EXPECT_EQ(workerTurns, 300);
    EXPECT_GT(timerRuns, 5);
    EXPECT_EQ(overlaps, 0);
}

TEST(WorkerThread, PauseWaitsForResumeAndAnEarlyResumeIsNotLost) {
    bool early = false, done = false;
    WorkerThread* self = nullptr;
    EventTimer resumer([&] { self->Resume(); });
    WorkerThread worker([&] {
        // The resume comes before the pause: the pause must not wait.
        resumer.SetPeriod(1);
        resumer.SetRunMode(EventTimer::Mode::Single);
        while (resumer.RunMode() != EventTimer::Mode::Off)
            YieldPoint();
        self->Pause();
        early = true;
        // Now a pause that waits for the main thread.
        self->Pause();
        done = true;
    });
    self = &worker;
    worker.Start();
    ASSERT_TRUE(PumpUntil([&] { return early; }));
    ASSERT_TRUE(PumpUntil([&] { return worker.ThreadState() == WorkerThread::State::Paused; }));
    testsupport::PumpFor(30);
    EXPECT_FALSE(done);
    worker.Resume();
    ASSERT_TRUE(PumpUntil([&] { return done && !worker.IsRunning(); }));
}

TEST(WorkerThread, SleepLetsOthersRunForItsDuration) {
    qint64 slept = -1;
    WorkerThread worker([&] {
        QElapsedTimer t;
        t.start();
        WorkerThread::Current()->Sleep(50);
        slept = t.elapsed();
    });
    worker.Start();
    ASSERT_TRUE(PumpUntil([&] { return worker.ThreadState() == WorkerThread::State::Sleeping; }));
    ASSERT_TRUE(PumpUntil([&] { return !worker.IsRunning(); }));
    EXPECT_GE(slept, 50);
    EXPECT_LT(slept, 1000);
}

TEST(WorkerThread, ExceptionEndsTheRunOnlyIsReportedAndTheEndSignalStillComes) {
    testsupport::RecordedFailures failures;
    int runs = 0, ends = 0;
    WorkerThread worker([&] {
        ++runs;
        YieldPoint();
        throw std::runtime_error("failure in a worker");
    });
    // The run that waits for the worker reaches its end step all the same.
    worker.SetEndAction([&] {
        EXPECT_EQ(WorkerThread::Current(), &worker);
        ++ends;
    });
    worker.Start();
    ASSERT_TRUE(PumpUntil([&] { return !worker.IsRunning(); }));
    EXPECT_EQ(ends, 1);
    worker.Start();
    ASSERT_TRUE(PumpUntil([&] { return !worker.IsRunning(); }));
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(ends, 2);
    ASSERT_EQ(failures.list().size(), 2);
    EXPECT_EQ(failures.list()[0].what, "failure in a worker");

    int fired = 0;
    EventTimer failing(
        [&] {
            ++fired;
            throw std::runtime_error("failure in a timer");
        },
        1, EventTimer::Mode::Multiple);
    ASSERT_TRUE(PumpUntil([&] { return fired >= 3; }));
    failing.SetRunMode(EventTimer::Mode::Off);
    ASSERT_EQ(failures.list().size(), 2 + fired);
    EXPECT_EQ(failures.list().back().what, "failure in a timer");
}

TEST(WorkerThread, DestroyingAPausedWorkerUnwindsItsStack) {
    bool unwound = false;
    struct Guard {
        bool* flag;
        ~Guard() { *flag = true; }
    };
    {
        WorkerThread worker([&] {
            Guard g{&unwound};
            WorkerThread::Current()->Pause();
        });
        worker.SetStackSize(256 * 1024);
        worker.Start();
        ASSERT_TRUE(PumpUntil([&] { return worker.ThreadState() == WorkerThread::State::Paused; }));
    }
    EXPECT_TRUE(unwound);
}

TEST(WorkerThread, HigherPriorityGetsALargerShare) {
    long long highWork = 0, lowWork = 0;
    bool stop = false;
    auto busy = [&](long long& work) {
        return [&] {
            while (!stop) {
                Spin(50);
                ++work;
                YieldPoint();
            }
        };
    };
    WorkerThread high(busy(highWork)), low(busy(lowWork));
    high.SetPriority(9);
    low.SetPriority(2);
    high.Start();
    low.Start();
    testsupport::PumpFor(500);
    stop = true;
    ASSERT_TRUE(PumpUntil([&] { return !high.IsRunning() && !low.IsRunning(); }));
    ASSERT_GT(lowWork, 0);
    // Slices of about 9 and 2 ms: a ratio near 4.5, and near 1 if priority were
    // ignored. Wall-clock slices on a loaded machine are noisy, hence the margin.
    EXPECT_GT(double(highWork) / double(lowWork), 1.6);
}

TEST(EventTimer, ModesPeriodAndRestart) {
    int fired = 0;
    EventTimer timer([&] { ++fired; }, 100);

    // Setting the period fires nothing; off fires nothing.
    timer.SetPeriod(5);
    testsupport::PumpFor(40);
    EXPECT_EQ(fired, 0);

    // Single: fires once, then is off.
    timer.SetRunMode(EventTimer::Mode::Single);
    ASSERT_TRUE(PumpUntil([&] { return fired == 1; }));
    EXPECT_EQ(timer.RunMode(), EventTimer::Mode::Off);
    testsupport::PumpFor(30);
    EXPECT_EQ(fired, 1);

    // Arming again in single mode restarts the countdown: seen on the timer
    // itself, so that a loaded machine cannot make it look otherwise.
    timer.SetPeriod(600000);
    timer.SetRunMode(EventTimer::Mode::Single);
    const auto armed = timer.ArmedAt();
    while (std::chrono::steady_clock::now() == armed) {
    }
    timer.SetRunMode(EventTimer::Mode::Single);
    EXPECT_GT(timer.ArmedAt(), armed);
    EXPECT_EQ(fired, 1);
    timer.SetPeriod(10);
    timer.SetRunMode(EventTimer::Mode::Single);
    ASSERT_TRUE(PumpUntil([&] { return fired == 2; }));

    // Off cancels an armed countdown.
    timer.SetPeriod(20);
    timer.SetRunMode(EventTimer::Mode::Single);
    timer.SetRunMode(EventTimer::Mode::Off);
    testsupport::PumpFor(60);
    EXPECT_EQ(fired, 2);

    // Multiple repeats until switched off from its own action.
    timer.SetAction([&] {
        if (++fired == 5) timer.SetRunMode(EventTimer::Mode::Off);
    });
    timer.SetPeriod(2);
    timer.SetRunMode(EventTimer::Mode::Multiple);
    ASSERT_TRUE(PumpUntil([&] { return fired == 5; }));
    testsupport::PumpFor(30);
    EXPECT_EQ(fired, 5);
}

TEST(EventTimer, SingleShotArmedFromAWorkerFiresLaterOnTheMainThread) {
    bool firedOnMain = false, workerEnded = false, endedBeforeFire = false;
    EventTimer timer(
        [&] {
            firedOnMain = WorkerThread::Current() == nullptr;
            endedBeforeFire = workerEnded;
        },
        1);
    WorkerThread worker([&] {
        timer.SetRunMode(EventTimer::Mode::Single);
        Spin(5000); // the action cannot run in the middle of the worker
        workerEnded = true;
    });
    worker.Start();
    ASSERT_TRUE(PumpUntil([&] { return firedOnMain; }));
    EXPECT_TRUE(endedBeforeFire);
}

TEST(TickCounter, CountsSixtiethsOfASecond) {
    // Each read of the counter between two of a clock: a machine that holds
    // the test between a read and the next widens the window, never breaks it.
    QElapsedTimer t;
    t.start();
    const auto start = TickCounter::Ticks();
    const qint64 startBefore = 0, startAfter = t.elapsed();
    testsupport::PumpFor(200);
    const qint64 endBefore = t.elapsed();
    const auto ticks = TickCounter::Ticks() - start;
    const qint64 endAfter = t.elapsed();
    EXPECT_GE(ticks, 11);
    EXPECT_GE(ticks, (endBefore - startAfter) * 60 / 1000 - 1);
    EXPECT_LE(ticks, (endAfter - startBefore) * 60 / 1000 + 1);
}

TEST(EventTimer, AnActionNeverRunsInsideItself) {
    // A 5 ms repeating timer whose action yields for 40 ms.
    int depth = 0, deepest = 0, runs = 0;
    QElapsedTimer since;
    since.start();
    long long lastEnd = -1, shortestGap = 1 << 30;
    EventTimer timer;
    timer.SetAction([&] {
        ++runs;
        deepest = std::max(deepest, ++depth);
        if (lastEnd >= 0) shortestGap = std::min(shortestGap, since.elapsed() - lastEnd);
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 40)
            YieldPoint();
        --depth;
        lastEnd = since.elapsed();
    });
    timer.SetPeriod(5);
    timer.SetRunMode(EventTimer::Mode::Multiple);
    testsupport::PumpFor(300);
    timer.SetRunMode(EventTimer::Mode::Off);
    ASSERT_TRUE(PumpUntil([&] { return depth == 0; }));
    EXPECT_EQ(deepest, 1);
    EXPECT_GE(runs, 3);
    EXPECT_GE(shortestGap, 4); // re-armed after the action, not during it

    // A single shot armed inside its own action fires after it returns.
    std::vector<int> order;
    EventTimer single;
    bool inAction = false;
    single.SetAction([&] {
        inAction = single.InAction();
        order.push_back(int(order.size()));
        deepest = std::max(deepest, ++depth);
        if (order.size() == 1) {
            single.SetPeriod(1);
            single.SetRunMode(EventTimer::Mode::Single);
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < 20)
                YieldPoint();
        }
        --depth;
    });
    deepest = 0;
    single.SetPeriod(1);
    single.SetRunMode(EventTimer::Mode::Single);
    ASSERT_TRUE(PumpUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(deepest, 1);
    EXPECT_TRUE(inAction);
    EXPECT_FALSE(single.InAction());
    testsupport::PumpFor(20);
    EXPECT_EQ(order.size(), 2u);
    EXPECT_EQ(single.RunMode(), EventTimer::Mode::Off);
}

TEST(EventTimer, AnActionMayDestroyItsOwnTimer) {
    // The deferred quit's timer belongs to the window that its action closes.
    for (const EventTimer::Mode mode : {EventTimer::Mode::Single, EventTimer::Mode::Multiple}) {
        auto timer = std::make_unique<EventTimer>();
        int runs = 0;
        timer->SetAction([&] {
            ++runs;
            timer.reset();
        });
        timer->SetPeriod(1);
        timer->SetRunMode(mode);
        ASSERT_TRUE(PumpUntil([&] { return timer == nullptr; }));
        testsupport::PumpFor(10);
        EXPECT_EQ(runs, 1);
    }
}
