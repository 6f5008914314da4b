#include "platform/runtime/TestHold.h"
#include "platform/runtime/EventTimer.h"
#include "platform/runtime/WorkerThread.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

using namespace platform;
using testsupport::PumpUntil;
using testsupport::TempTree;

namespace {
// The test's side of the folder: what it writes, what the program tells.
struct HoldFolder {
    TempTree tree;
    HoldFolder() { testhold::SetFolderForTests(QFile::encodeName(tree.path())); }
    ~HoldFolder() { testhold::SetFolderForTests({}); }
    void Ask(const char* kind) { tree.file("hold", kind); }
    void Go() { tree.file("go"); }
    void LetGo() { QFile::remove(tree.abs("hold")); }
    QByteArray Held() const {
        QFile f(tree.abs("held"));
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
    }
    bool GoTaken() const { return !QFile::exists(tree.abs("go")); }
};

// Lets the event loop run for a while, the predicate never true.
void Pump(int ms) {
    PumpUntil([] { return false; }, ms);
}
} // namespace

// A worker held at its yield stays there, the event loop free; each "go" lets
// it to its next yield, and letting go lets it end.
TEST(TestHold, AWorkerStopsAtItsYieldAndStepsOnEachGo) {
    HoldFolder hold;
    int turns = 0, timerRuns = 0;
    WorkerThread worker([&] {
        for (int i = 0; i < 1000; ++i) {
            ++turns;
            YieldPoint();
        }
    });
    EventTimer timer([&] { ++timerRuns; }, 1, EventTimer::Mode::Multiple);
    hold.Ask("worker");
    worker.Start();
    ASSERT_TRUE(PumpUntil([&] { return hold.Held() == "1 worker"; }));
    const int at = turns;
    Pump(60);
    EXPECT_EQ(turns, at);
    EXPECT_GT(timerRuns, 3); // the rest of the program goes on meanwhile
    hold.Go();
    ASSERT_TRUE(PumpUntil([&] { return hold.Held() == "2 worker"; }));
    EXPECT_EQ(turns, at + 1);
    hold.LetGo();
    ASSERT_TRUE(PumpUntil([&] { return !worker.IsRunning(); }));
    EXPECT_EQ(turns, 1000);
    EXPECT_EQ(hold.Held(), "");
}

// A run driven by a timer (one with a fault action) is held before its next
// slice, the event loop free; a plain timer is never held.
TEST(TestHold, ATimerDrivenRunWaitsBeforeItsSlice) {
    HoldFolder hold;
    int slices = 0, plain = 0;
    EventTimer run([&] { ++slices; }, 1, EventTimer::Mode::Multiple);
    run.SetFaultAction([] {});
    EventTimer other([&] { ++plain; }, 1, EventTimer::Mode::Multiple);
    hold.Ask("slice");
    ASSERT_TRUE(PumpUntil([&] { return hold.Held() == "1 slice"; }));
    const int at = slices;
    Pump(60);
    EXPECT_EQ(slices, at);
    EXPECT_GT(plain, 3);
    hold.Go();
    ASSERT_TRUE(PumpUntil([&] { return hold.Held() == "2 slice"; }));
    EXPECT_EQ(slices, at + 1);
    hold.LetGo();
    ASSERT_TRUE(PumpUntil([&] { return slices > at + 5; }));
}

// A handler on the main thread held at its yield stays in it: timers are
// delivered meanwhile, as at any of its yields; a worker's yield is not held
// when the test asks for the main thread's.
TEST(TestHold, AMainThreadHandlerStaysInItsYield) {
    HoldFolder hold;
    hold.Ask("main");
    int workerTurns = 0;
    WorkerThread worker([&] {
        for (int i = 0; i < 200; ++i) {
            ++workerTurns;
            YieldPoint();
        }
    });
    worker.Start();
    ASSERT_TRUE(PumpUntil([&] { return !worker.IsRunning(); }));
    EXPECT_EQ(workerTurns, 200);
    EXPECT_EQ(hold.Held(), "");

    int timerRuns = 0, handlerTurns = 0;
    bool letGo = false;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        ++timerRuns;
        // The test's other process, seen from here: it steps, then lets go.
        if (timerRuns == 20) hold.Go();
        if (timerRuns == 40 && hold.Held() == "2 main") {
            letGo = true;
            hold.LetGo();
        }
    });
    ticks.start(2);
    for (int i = 0; i < 50; ++i) {
        ++handlerTurns;
        YieldPoint();
        if (i == 0) {
            EXPECT_GE(timerRuns, 20);
        }
    }
    EXPECT_TRUE(letGo);
    EXPECT_TRUE(hold.GoTaken());
}

// Without a folder nothing is read or held.
TEST(TestHold, OffWithoutAFolder) {
    testhold::SetFolderForTests({});
    EXPECT_FALSE(testhold::Holds(testhold::Site::Main));
    EXPECT_FALSE(testhold::Holds(testhold::Site::Slice));
}
