// Items opened with the program: ignored before start-up, refused while
// busy, and a burst collected into one adding run.
#include "app/App.h"
#include "platform/controls/DialogResponder.h"
#include "platform/media/SoundClip.h"
#include "platform/runtime/EventTimer.h"
#include "support/GlobalState.h"
#include "support/TestSupport.h"
#include "util/Fncts.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>

using testsupport::PumpFor;
using testsupport::PumpUntil;

namespace {

// Stands for the main window: its timer hands the collected items to an
// adding run that is recorded.
class FakeMain : public DocumentWindow {
public:
    FakeMain() {
        timer.SetAction([this] {
            runs.push_back(elts);
            elts.clear();
        });
        timer.SetPeriod(10);
    }
    platform::EventTimer& TimerOpenDoc() override { return timer; }
    bool DropThreadRunning() override { return threadRunning; }
    std::vector<platform::FileItem>& EltsDrop() override { return elts; }
    void EnterBusyState() override {
        Fncts::DrapMenu = false;
        if (duringBusyStart) duringBusyStart(); // the state's yield delivers events
        wheel = true;
    }
    bool AddingRunGoing() override { return addingRun; }

    platform::EventTimer timer;
    bool threadRunning = false;
    bool addingRun = false;
    bool wheel = false;
    std::function<void()> duringBusyStart;
    std::vector<platform::FileItem> elts;
    std::vector<std::vector<platform::FileItem>> runs;
};

class DocumentOpened : public ::testing::Test {
protected:
    void SetUp() override {
        app.SetDocumentWindow(&main);
        Fncts::AinitProg = true;
        Fncts::DrapMenu = true;
        platform::SoundClip::SetSilent(true);
        beeps0 = platform::SystemBeep::Count();
        a = platform::FileItem::FromPath(tree.file("a.txt"));
        b = platform::FileItem::FromPath(tree.file("b.txt"));
        c = platform::FileItem::FromPath(tree.dir("c"));
    }
    void TearDown() override {
        Fncts::AinitProg = false;
        Fncts::DrapMenu = false;
    }
    int beeps() const { return platform::SystemBeep::Count() - beeps0; }

    testsupport::GlobalStateGuard guard; // the windows the busy state reaches go with the test
    testsupport::TempTree tree;
    platform::DialogResponder responder;
    App app;
    FakeMain main;
    int beeps0 = 0;
    platform::FileItem a, b, c;
};

TEST_F(DocumentOpened, BeforeStartUpIsDoneTheItemIsIgnored) {
    Fncts::AinitProg = false;
    app.Event_DocumentOpened(a);
    PumpFor(50);
    EXPECT_TRUE(main.elts.empty());
    EXPECT_TRUE(main.runs.empty());
    EXPECT_TRUE(Fncts::DrapMenu);
    EXPECT_EQ(beeps(), 0);
    EXPECT_TRUE(responder.shown.isEmpty());
}

TEST_F(DocumentOpened, ABurstWhileIdleBecomesOneAddingRun) {
    app.Event_DocumentOpened(a);
    EXPECT_FALSE(Fncts::DrapMenu);
    EXPECT_TRUE(main.wheel);
    app.Event_DocumentOpened(b);
    app.Event_DocumentOpened(c);
    ASSERT_TRUE(PumpUntil([&] { return !main.runs.empty(); }));
    PumpFor(50);
    ASSERT_EQ(main.runs.size(), 1u);
    ASSERT_EQ(main.runs[0].size(), 3u);
    EXPECT_EQ(main.runs[0][0].NativePath(), a.NativePath());
    EXPECT_EQ(main.runs[0][2].NativePath(), c.NativePath());
    EXPECT_EQ(beeps(), 0);
    EXPECT_TRUE(responder.shown.isEmpty());
}

// Entering the busy state yields, and the items opened next arrive then:
// they belong to the same collection, in their order, however they come.
TEST_F(DocumentOpened, ItemsArrivingWhileTheCollectionStartsAreCollected) {
    std::vector<bool> taken;
    main.duringBusyStart = [&] {
        taken.push_back(app.Event_DocumentOpened(b));
        taken.push_back(app.Event_DocumentOpened(c));
    };
    EXPECT_TRUE(app.Event_DocumentOpened(a));
    main.duringBusyStart = nullptr;
    EXPECT_EQ(taken, std::vector<bool>({true, true}));
    EXPECT_EQ(main.timer.RunMode(), platform::EventTimer::Mode::Single);
    ASSERT_TRUE(PumpUntil([&] { return !main.runs.empty(); }));
    PumpFor(50);
    ASSERT_EQ(main.runs.size(), 1u);
    ASSERT_EQ(main.runs[0].size(), 3u);
    EXPECT_EQ(main.runs[0][0].NativePath(), a.NativePath());
    EXPECT_EQ(main.runs[0][1].NativePath(), b.NativePath());
    EXPECT_EQ(main.runs[0][2].NativePath(), c.NativePath());
    EXPECT_EQ(beeps(), 0);
    EXPECT_TRUE(responder.shown.isEmpty());
}

// Each item starts the countdown over, so a burst is one run however long it
// lasts. The countdown is one no test reaches; the test ends it once the
// items are in.
TEST_F(DocumentOpened, EachItemRestartsTheCountdown) {
    main.timer.SetPeriod(600000);
    app.Event_DocumentOpened(a);
    for (int i = 0; i < 4; ++i) {
        const auto armed = main.timer.ArmedAt();
        PumpFor(2);
        EXPECT_TRUE(app.Event_DocumentOpened(b));
        EXPECT_GT(std::chrono::nanoseconds(main.timer.ArmedAt() - armed).count(), 0) << "item " << i + 2;
        EXPECT_EQ(main.timer.RunMode(), platform::EventTimer::Mode::Single);
    }
    EXPECT_TRUE(main.runs.empty());
    main.timer.SetPeriod(10);
    main.timer.Reset();
    ASSERT_TRUE(PumpUntil([&] { return !main.runs.empty(); }));
    PumpFor(50);
    ASSERT_EQ(main.runs.size(), 1u);
    EXPECT_EQ(main.runs[0].size(), 5u);
}

TEST_F(DocumentOpened, ItemsGivenAtLaunchWaitForTheEndOfStartUp) {
    Fncts::AinitProg = false;
    app.OpenDocuments({a.NativePathBytes(), b.NativePathBytes()});
    PumpFor(50);
    EXPECT_TRUE(main.elts.empty());
    EXPECT_TRUE(main.runs.empty());
    Fncts::AinitProg = true;
    app.StartupDone();
    ASSERT_TRUE(PumpUntil([&] { return !main.runs.empty(); }));
    ASSERT_EQ(main.runs[0].size(), 2u);
    EXPECT_EQ(main.runs[0][1].NativePath(), b.NativePath());
}

TEST_F(DocumentOpened, WhileBusyTheItemIsRefusedWithABeep) {
    Fncts::DrapMenu = false; // a pass, an adding run or a dialog: the timer is off
    EXPECT_FALSE(app.Event_DocumentOpened(a));
    PumpFor(50);
    EXPECT_TRUE(main.elts.empty());
    EXPECT_TRUE(main.runs.empty());
    EXPECT_EQ(beeps(), 1);
    EXPECT_TRUE(responder.shown.isEmpty());
}

// Items opened while an adding run goes (a launch after another, from a file
// manager) join the list at its end, in the order they came; a box of the run
// refuses them as designed.
TEST_F(DocumentOpened, ItemsOpenedDuringAnAddingRunJoinTheListAtItsEnd) {
    Fncts::DrapMenu = false;
    main.addingRun = true;
    EXPECT_TRUE(app.Event_DocumentOpened(a));
    EXPECT_TRUE(app.Event_DocumentOpened(b));
    Fncts::DrapDiagBox = true;
    EXPECT_FALSE(app.Event_DocumentOpened(c));
    Fncts::DrapDiagBox = false;
    EXPECT_EQ(beeps(), 1);
    PumpFor(50);
    EXPECT_TRUE(main.runs.empty());

    // The run ends; an item opened at a yield of its end started a burst.
    main.addingRun = false;
    Fncts::DrapMenu = true;
    EXPECT_TRUE(app.Event_DocumentOpened(c));
    app.TakeHeldDocuments();
    ASSERT_TRUE(PumpUntil([&] { return !main.runs.empty(); }));
    PumpFor(50);
    ASSERT_EQ(main.runs.size(), 1u);
    std::vector<QString> paths;
    for (const platform::FileItem& item : main.runs[0])
        paths.push_back(item.NativePath());
    EXPECT_EQ(paths, std::vector<QString>({a.NativePath(), b.NativePath(), c.NativePath()}));

    // Held again at the next run, they start a burst of their own at its end.
    main.runs.clear();
    Fncts::DrapMenu = false;
    main.addingRun = true;
    EXPECT_TRUE(app.Event_DocumentOpened(b));
    main.addingRun = false;
    Fncts::DrapMenu = true;
    app.TakeHeldDocuments();
    EXPECT_FALSE(Fncts::DrapMenu);
    EXPECT_TRUE(main.wheel);
    ASSERT_TRUE(PumpUntil([&] { return !main.runs.empty(); }));
    ASSERT_EQ(main.runs[0].size(), 1u);
    EXPECT_EQ(main.runs[0][0].NativePath(), b.NativePath());
    EXPECT_EQ(beeps(), 1);
    EXPECT_TRUE(responder.shown.isEmpty());
}

// An item whose name no file system takes (a launch given a 5,000-byte name
// beside a good item) raises, and leaves the collection under way to end.
TEST_F(DocumentOpened, AnItemNoPathCanNameLeavesTheCollectionGoing) {
    EXPECT_TRUE(app.Event_DocumentOpened(a));
    const QByteArray tooLong = a.Parent().NativePathBytes() + "/" + QByteArray(5000, 'x');
    EXPECT_THROW(app.Event_DocumentOpened(platform::FileItem::FromNativePath(tooLong)), platform::FileError);
    EXPECT_EQ(main.timer.RunMode(), platform::EventTimer::Mode::Single);
    ASSERT_TRUE(PumpUntil([&] { return !main.runs.empty(); }));
    ASSERT_EQ(main.runs[0].size(), 1u);
    EXPECT_EQ(main.runs[0][0].NativePath(), a.NativePath());
}

TEST_F(DocumentOpened, ImpossibleStatesAreReportedAndCollectingGoesOn) {
    // Collecting while the adding thread runs: reported, the item dropped.
    app.Event_DocumentOpened(a);
    main.threadRunning = true;
    app.Event_DocumentOpened(b);
    EXPECT_EQ(beeps(), 2);
    ASSERT_EQ(responder.shown.size(), 1);
    EXPECT_EQ(responder.shown[0].kind, QStringLiteral("PlainAlert"));
    EXPECT_TRUE(responder.shown[0].message.contains(QStringLiteral(
        "App.OpenDocument, ThreadDropElts is already running and TimerOpenDoc.Mode = Timer.ModeSingle")));
    EXPECT_EQ(main.timer.RunMode(), platform::EventTimer::Mode::Off);
    EXPECT_EQ(main.elts.size(), 1u);

    // Idle with leftovers: each finding reported, the item still queued.
    Fncts::DrapMenu = true;
    app.Event_DocumentOpened(c);
    EXPECT_EQ(responder.shown.size(), 3); // thread running, items left over
    EXPECT_EQ(main.elts.size(), 2u);
    EXPECT_EQ(main.timer.RunMode(), platform::EventTimer::Mode::Single);
}

TEST_F(DocumentOpened, TheQueuedItemIsTheLinkItself) {
    const auto link = platform::FileItem::FromPath(tree.symlink("l", tree.abs("c")));
    app.Event_DocumentOpened(link);
    ASSERT_EQ(main.elts.size(), 1u);
    EXPECT_TRUE(main.elts[0].IsAlias());
    EXPECT_EQ(main.elts[0].NativePath(), tree.abs("l"));
}

} // namespace
