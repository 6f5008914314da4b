// Memory running out where an adding run allocates, in its worker or in the
// slice that takes its items into the list: the run reaches its end, the
// window stays usable, and the user is told once, in a box.
#include "app/App.h"
#include "engine/FileListRow.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/DialogResponder.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/PushButton.h"
#include "platform/runtime/EventTimer.h"
#include "platform/runtime/Guarded.h"
#include "platform/runtime/WorkerThread.h"
#include "platform/runtime/YieldPoint.h"
#include "support/MainWindowFixture.h"
#include "support/TestSupport.h"
#include "texts/Localisation.h"
#include "util/FailureNotice.h"
#include "util/Fncts.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

using namespace platform;
using testsupport::PumpUntil;

namespace {
// Memory running out where the program asks for a large block: once armed
// (on the window's thread alone), the chosen one of those asked from then on
// fails, and every one after it until the test lets go. The small ones go
// on: the toolkit's own are not made to fail.
constexpr std::size_t kLargeBlock = 16 * 1024;
thread_local bool failsHere = false;
std::atomic<long> largeAsked{0};
std::atomic<long> failAt{-1};
std::atomic<bool> outOfMemory{false};
} // namespace

void* operator new(std::size_t n) {
    if (n >= kLargeBlock && failsHere && (outOfMemory || largeAsked++ == failAt)) {
        outOfMemory = true;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
// Those that may fail give their null and are never made to.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return std::malloc(n ? n : 1);
}
// Every form that gives back what those took, so that no checker's own
// delete meets a block it did not make.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

class RunFailure : public testsupport::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // The program's own hook, as its start-up installs it.
        testHook_ = SetFailureHook(failurenotice::Report);
    }
    void TearDown() override {
        SetYieldProbeForTests({});
        SetFailureHook(std::move(testHook_));
        MainWindowFixture::TearDown();
    }

private:
    FailureHook testHook_;
};

TEST_F(RunFailure, MemoryRunningOutEndsTheAddingRunWithOneBox) {
    constexpr int kFiles = 3000;
    for (int i = 0; i < kFiles; ++i)
        tree.file(QString("lot/f%1.txt").arg(i, 5, 10, QChar('0')));
    w->CheckBoxContDoss()->SetValue(true); // the folder's files get rows
    // The box stays up a moment, as the user reads it.
    responder.WhileShown = [](const DialogResponder::Shown&) { testsupport::PumpFor(300); };
    for (const bool inWorker : {true, false}) {
        SCOPED_TRACE(inWorker ? "in the worker" : "in the list's slice");
        w->PushButtDelList()->Press();
        responder.shown.clear();
        int turns = 0, thrown = 0;
        SetYieldProbeForTests([&] {
            // Past the run's first steps, once, where the case says.
            if (bool(WorkerThread::Current()) != inWorker || !app.TraitEnCours || ++turns < 200 || thrown)
                return;
            ++thrown;
            // From now on the large blocks fail too, until the run has ended.
            failsHere = true;
            outOfMemory = true;
            throw std::bad_alloc();
        });
        w->ActButtAddDoss(FileItem::FromPath(tree.abs("lot")));
        ASSERT_TRUE(
            PumpUntil([&] { return !app.TraitEnCours && idle() && !responder.shown.isEmpty(); }, 20000))
            << "thrown " << thrown << ", turns " << turns << ", running " << app.TraitEnCours << ", idle "
            << idle() << ", boxes " << responder.shown.size() << ", rows " << list->RowCount();
        SetYieldProbeForTests({});
        testsupport::PumpFor(200);
        failsHere = false;
        outOfMemory = false;
        EXPECT_EQ(thrown, 1);
        ASSERT_EQ(responder.shown.size(), 1);
        EXPECT_EQ(responder.shown[0].message, Localisation::Txt_RunFailed());
        EXPECT_EQ(responder.shown[0].explanation, QString::fromUtf8("Mémoire insuffisante."));
        EXPECT_LT(list->RowCount(), kFiles);
        EXPECT_TRUE(w->PushButtAddDoss()->Enabled());
        EXPECT_TRUE(Fncts::DrapMenu);
    }
}

// A box that comes up while an adding run goes (a failure elsewhere, told by
// the program's notice) holds the run's end until it is answered, however
// long the user takes: an end under the box would be undone when the box
// puts the idle flag back, and the window would stay busy for good.
TEST_F(RunFailure, AnAddingRunDueToEndUnderABoxEndsOnceItIsAnswered) {
    constexpr int kFiles = 1500;
    for (int i = 0; i < kFiles; ++i)
        tree.file(QString("lot/f%1.txt").arg(i, 5, 10, QChar('0')));
    w->CheckBoxContDoss()->SetValue(true);
    EventTimer* drain = w->TimerDropElts();
    WorkerThread* walk = w->ThreadDropElts();
    int rowsAtBox = -1, putOff = 0;
    bool walked = false, reached = false, heldUnderTheBox = false, answered = false;
    responder.WhileShown = [&](const DialogResponder::Shown&) {
        rowsAtBox = list->RowCount();
        // Read until the walk has ended and its rows, come due, were put off
        // twice, or until the run ends under the box.
        auto armed = drain->ArmedAt();
        reached = PumpUntil(
            [&] {
                if (!app.TraitEnCours) return true;
                if (!walked) {
                    walked = !walk->IsRunning();
                    armed = drain->ArmedAt();
                    return false;
                }
                if (drain->ArmedAt() != armed) {
                    armed = drain->ArmedAt();
                    ++putOff;
                }
                return putOff >= 2 && list->RowCount() == rowsAtBox;
            },
            30000);
        heldUnderTheBox = app.TraitEnCours && list->RowCount() == rowsAtBox;
        answered = true;
    };
    w->ActButtAddDoss(FileItem::FromPath(tree.abs("lot")));
    ASSERT_TRUE(app.TraitEnCours);
    ASSERT_TRUE(walk->IsRunning());
    failurenotice::Report("Elsewhere", QStringLiteral("what failed"));
    ASSERT_TRUE(PumpUntil([&] { return answered; }, 30000));
    ASSERT_TRUE(reached) << "walked " << walked << ", put off " << putOff;
    EXPECT_EQ(rowsAtBox, 0); // the box came before the run took any row in
    ASSERT_TRUE(heldUnderTheBox) << "running " << app.TraitEnCours << ", put off " << putOff << ", rows "
                                 << list->RowCount();
    ASSERT_TRUE(PumpUntil([&] { return !app.TraitEnCours && idle() && Fncts::DrapMenu; }, 30000))
        << "running " << app.TraitEnCours << ", idle " << idle() << ", idle flag " << Fncts::DrapMenu;
    ASSERT_EQ(responder.shown.size(), 1);
    EXPECT_EQ(responder.shown[0].explanation, QStringLiteral("what failed"));
    EXPECT_EQ(list->RowCount(), kFiles + 1);
    EXPECT_TRUE(w->PushButtAddDoss()->Enabled());
}

// Each large block the run asks for, in its worker, in the step that makes
// room for the rows, in its slices and in its end, fails in its turn, and
// the memory stays short until the run has ended; the box stays up a moment
// as the user reads it, with the run's timers coming due. Each time the run
// ends under one box, and the window takes the next.
TEST_F(RunFailure, EachLargeBlockOfTheAddingRunThatFailsEndsItWithOneBox) {
    constexpr int kFiles = 1500;
    for (int i = 0; i < kFiles; ++i)
        tree.file(QString("lot/f%1.txt").arg(i, 5, 10, QChar('0')));
    w->CheckBoxContDoss()->SetValue(true);
    responder.WhileShown = [](const DialogResponder::Shown&) { testsupport::PumpFor(300); };
    const auto run = [&](long failing) {
        w->PushButtDelList()->Press();
        // Sorted by path, backwards: the run's end has the rows to reorder.
        list->SetSortingColumn(FileListRow::ColPath);
        list->SetColumnSortDirectionAt(FileListRow::ColPath, MultiColumnList::SortDescending);
        responder.shown.clear();
        largeAsked = 0;
        failAt = failing;
        failsHere = true;
        w->ActButtAddDoss(FileItem::FromPath(tree.abs("lot")));
        const bool ended = PumpUntil([&] { return !app.TraitEnCours && idle() && Fncts::DrapMenu; }, 30000);
        testsupport::PumpFor(400);
        failsHere = false;
        failAt = -1;
        outOfMemory = false;
        return ended;
    };
    ASSERT_TRUE(run(-1));
    const long blocks = largeAsked;
    ASSERT_EQ(list->RowCount(), kFiles + 1); // and the folder
    ASSERT_GT(blocks, 2);
    for (long k = 0; k < blocks; ++k) {
        SCOPED_TRACE(testing::Message() << "block " << k << " of " << blocks);
        ASSERT_TRUE(run(k)) << "running " << app.TraitEnCours << ", idle " << idle() << ", idle flag "
                            << Fncts::DrapMenu << ", boxes " << responder.shown.size();
        if (largeAsked <= k) continue; // this run asked for fewer
        ASSERT_EQ(responder.shown.size(), 1);
        EXPECT_EQ(responder.shown[0].explanation, QString::fromUtf8("Mémoire insuffisante."));
        EXPECT_FALSE(app.TraitEnCours);
        EXPECT_TRUE(w->PushButtAddDoss()->Enabled());
        // The reserve given back for the report is held again.
        EXPECT_TRUE(MemoryReserveHeld());
    }
    // The window takes the next run whole.
    ASSERT_TRUE(run(-1));
    EXPECT_EQ(list->RowCount(), kFiles + 1);
    EXPECT_TRUE(responder.shown.isEmpty());
}

// No room for the worker's stack: the run that was to start ends as
// stopped, under one box, and the next run is taken.
TEST_F(RunFailure, AWorkerThatCannotStartEndsTheAddingRun) {
    tree.file("lot/a.txt");
    const std::size_t stack = w->ThreadDropElts()->StackSize();
    w->ThreadDropElts()->SetStackSize(std::size_t(1) << 46); // more than the address space
    w->ActButtAddDoss(FileItem::FromPath(tree.abs("lot")));
    const bool ended = PumpUntil([&] { return !app.TraitEnCours && idle() && Fncts::DrapMenu; }, 10000);
    w->ThreadDropElts()->SetStackSize(stack);
    ASSERT_TRUE(ended) << "running " << app.TraitEnCours << ", idle flag " << Fncts::DrapMenu;
    ASSERT_TRUE(PumpUntil([&] { return !responder.shown.isEmpty(); }, 5000));
    testsupport::PumpFor(200);
    ASSERT_EQ(responder.shown.size(), 1);
    EXPECT_EQ(responder.shown[0].explanation, QString::fromUtf8("Mémoire insuffisante."));
    EXPECT_TRUE(w->PushButtAddDoss()->Enabled());
    responder.shown.clear();
    w->ActButtAddFich(FileItem::FromPath(tree.abs("lot/a.txt")));
    ASSERT_TRUE(PumpUntil([&] { return !app.TraitEnCours && idle() && list->RowCount() == 1; }, 10000));
    EXPECT_TRUE(responder.shown.isEmpty());
}

// The box that cannot be made is told on the warning line; a later failure
// has its box, and the memory given back for the first is held again.
TEST_F(RunFailure, ABoxThatCannotBeMadeLeavesTheNextOneToBeShown) {
    int made = 0;
    responder.WhileShown = [&](const DialogResponder::Shown&) {
        if (made++ == 0) throw std::bad_alloc();
    };
    failurenotice::Report("Test", QStringLiteral("first"));
    ASSERT_TRUE(PumpUntil([&] { return made == 1; }, 5000));
    testsupport::PumpFor(200);
    EXPECT_TRUE(MemoryReserveHeld());
    failurenotice::Report("Test", QStringLiteral("second"));
    ASSERT_TRUE(PumpUntil([&] { return made == 2; }, 5000)) << "no box for the later failure";
    testsupport::PumpFor(200);
    EXPECT_EQ(made, 2);
    ASSERT_EQ(responder.shown.size(), 2);
    EXPECT_EQ(responder.shown[1].explanation, QStringLiteral("second"));
}

TEST_F(RunFailure, TheBoxWaitsForTheProgramsBoxThatIsUp) {
    responder.shown.clear();
    Fncts::DrapDiagBox = true; // one of the program's boxes is up
    failurenotice::Report("Test", QStringLiteral("what failed"));
    failurenotice::Report("Test", QStringLiteral("and again"));
    testsupport::PumpFor(700);
    EXPECT_TRUE(responder.shown.isEmpty()) << "a box over another";
    Fncts::DrapDiagBox = false;
    ASSERT_TRUE(PumpUntil([&] { return !responder.shown.isEmpty(); }, 5000));
    testsupport::PumpFor(200);
    ASSERT_EQ(responder.shown.size(), 1);
    EXPECT_EQ(responder.shown[0].explanation, QStringLiteral("what failed"));
}

} // namespace
