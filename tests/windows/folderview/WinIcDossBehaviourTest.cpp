/*
 * Tests the folder view window's behaviour against a live main window: closing, quitting,
 * activation, Escape while busy, and placement beside the main window. The fixture marks start-up
 * as finished with no stop request, fixes the screen at 1920 by 1080 and silences sound before
 * fetching both windows, and teardown undoes each of these. Tests call the window's event methods
 * and RePosFenetr directly, then read its bounds, the program flags and the placement memory it
 * keeps.
 */
#include "windows/folderview/WinIcDoss.h"

#include "app/App.h"
#include "app/Resources.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/KeyboardState.h"
#include "platform/controls/ScreenSize.h"
#include "platform/controls/SegmentBar.h"
#include "platform/media/SoundClip.h"
#include "platform/runtime/EventTimer.h"
#include "support/ProgramSandbox.h"
#include "support/TestSupport.h"
#include "util/Fncts.h"

#include <gtest/gtest.h>

namespace {

// The main window and the folder view window, with the flags of a finished
// start-up and an idle program.
class FolderViewBehaviour : public ::testing::Test {
protected:
    // The screen size is overridden before the windows are fetched, so every expected edge, such
    // as 1920 - 488, holds whatever the real display is.
    void SetUp() override {
        Fncts::AinitProg = true;
        Fncts::ArretUrg = false;
        platform::ScreenSize::Override(1920, 1080);
        platform::SoundClip::SetSilent(true);
        main = WinMain::Instance();
        ASSERT_NE(main, nullptr);
        win = platform::Instance<WinIcDoss>();
        ASSERT_NE(win, nullptr);
    }
    void TearDown() override {
        Fncts::AinitProg = false;
        Fncts::ArretUrg = false;
        // Stops any quit timer a test started, as Event_CancelClosing does, before both windows
        // are deleted.
        main->TimerQuit()->SetRunMode(platform::EventTimer::Mode::Off);
        platform::ScreenSize::ClearOverride();
        platform::KeyboardState::ClearOverride();
        delete win;
        delete main;
    }

    testsupport::ProgramSandbox sandbox; // the main window opens as at a first run
    App& app = *sandbox.app;
    WinMain* main = nullptr;
    WinIcDoss* win = nullptr;
};

} // namespace

// Close returns false and only hides: the same instance survives, the main window's segment 0 is
// cleared, no quit is scheduled, and radio choices made before closing are still set when shown
// again.
TEST_F(FolderViewBehaviour, CloseBoxOnlyHidesAndKeepsTheChoices) {
    main->SegButtWinIcDoss()->SetSegmentSelectedAt(0, true);
    win->Show();
    win->RadioButtApIcon(2)->SetValue(true);
    EXPECT_FALSE(win->Close()); // refused
    EXPECT_FALSE(win->Visible());
    EXPECT_FALSE(main->SegButtWinIcDoss()->SegmentSelectedAt(0));
    EXPECT_EQ(main->TimerQuit()->RunMode(), platform::EventTimer::Mode::Off);
    EXPECT_EQ(platform::ExistingInstance<WinIcDoss>(), win);
    win->Show();
    EXPECT_TRUE(win->RadioButtApIcon(2)->Value());
}

// While DrapOkQuit is false, closing is cancelled and the main window's quit timer is started
// once; after it is true, closing goes ahead and the timer is left off.
TEST_F(FolderViewBehaviour, QuitWaitsForTheMainWindowsDecision) {
    EXPECT_TRUE(win->Event_CancelClosing(true));
    EXPECT_EQ(main->TimerQuit()->RunMode(), platform::EventTimer::Mode::Single);
    main->TimerQuit()->SetRunMode(platform::EventTimer::Mode::Off);
    app.DrapOkQuit = true;
    EXPECT_FALSE(win->Event_CancelClosing(true));
    EXPECT_EQ(main->TimerQuit()->RunMode(), platform::EventTimer::Mode::Off);
}

TEST_F(FolderViewBehaviour, ActivationRecordsTheFrontWindowUntilTheQuit) {
    app.FenetrFront = main;
    win->Event_Activated();
    EXPECT_EQ(app.FenetrFront, win);
    app.FenetrFront = main;
    app.DrapOkQuit = true;
    win->Event_Activated();
    EXPECT_EQ(app.FenetrFront, main);
}

TEST_F(FolderViewBehaviour, EscapeWhileBusyIsAStopRequest) {
    struct Key {
        const char* name;
        QString key;
        bool busy;
        bool stopBefore;
        bool consumed;
        bool stopAfter;
        bool sound;
    };
    // Escape while busy and with no stop yet sets ArretUrg and plays Zoum.wav; a second Escape
    // after the stop plays nothing; Tab is never consumed.
    const Key keys[] = {
        {"Escape while idle", "\x1b", false, false, true, false, false},
        {"Escape during a pass", "\x1b", true, false, true, true, true},
        {"Escape after a stop request", "\x1b", true, true, true, true, false},
        {"a letter during a pass", "a", true, false, true, false, false},
        {"Tab", "\t", true, false, false, false, false},
        {"Return", "\r", false, false, true, false, false},
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(k.name);
        app.TraitEnCours = k.busy;
        Fncts::ArretUrg = k.stopBefore;
        platform::SoundClip::ClearPlayLog();
        EXPECT_EQ(win->DeliverKey(k.key), k.consumed);
        EXPECT_EQ(Fncts::ArretUrg, k.stopAfter);
        EXPECT_EQ(platform::SoundClip::PlayLog(), k.sound ? QStringList{"Zoum.wav"} : QStringList{});
        // DeliverKey returns only after the sound has finished playing.
        if (k.sound) { // the handler returned once the sound had ended
            ASSERT_NE(Zoum(), nullptr);
            EXPECT_FALSE(Zoum()->IsPlaying());
        }
    }
}

// The window follows the main window as the placement rules say, hidden or
// shown, once start-up is done.
TEST_F(FolderViewBehaviour, StandsBesideTheMainWindowAndFollowsIt) {
    main->SetBounds(20, 60, 860, 640);
    win->RePosFenetr(false, true); // first run: beside the lower right corner
    // The placement memory now holds 870, 178: the offset of 890, 238 from the main window's
    // corner at 20, 60.
    EXPECT_EQ(win->Bounds(), QRect(890, 238, 488, 414));
    EXPECT_FALSE(win->Visible());

    main->SetBounds(120, 110, 860, 640); // moved
    win->RePosFenetr(true, false);
    // The main window moved by 100 and 50, so the window moves by the same amounts: 890 becomes
    // 990 and 238 becomes 288.
    EXPECT_EQ(win->Bounds().topLeft(), QPoint(990, 288));

    main->SetBounds(120, 110, 980, 640); // wider: the window is right of the middle
    win->RePosFenetr(true, false);
    // Left 990 is right of the main window's middle at 120 + 980 / 2 = 610, so the 120 of extra
    // width is added: 1110.
    EXPECT_EQ(win->Bounds().topLeft(), QPoint(1110, 288));

    main->SetBounds(1000, 110, 980, 640); // would leave the screen
    win->RePosFenetr(true, false);
    // Following would give 1000 + 870 + 120 = 1990, past the edge; the window is pulled to 1432
    // and the offset rebased to 432.
    EXPECT_EQ(win->Left(), 1920 - 488);
    EXPECT_EQ(win->PlacementKept().decalX, 1920 - 488 - 1000);
}

TEST_F(FolderViewBehaviour, MovesAndResizesOfTheMainWindowBringItAlong) {
    main->SetBounds(20, 60, 860, 640);
    win->RePosFenetr(false, true);
    main->Show();
    main->SetBounds(120, 110, 860, 640);
    // Once the main window is shown, its moves reach this window through events, so the test pumps
    // them until the expected corner appears.
    EXPECT_TRUE(testsupport::PumpUntil([&] { return win->Bounds().topLeft() == QPoint(990, 288); }));
    main->SetBounds(120, 110, 980, 640);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return win->Bounds().topLeft() == QPoint(1110, 288); }));

    // Not while the program sets things itself.
    Fncts::AinitProg = false;
    main->SetBounds(220, 110, 980, 640);
    // With start-up not finished, 50 of pumping brings no follow, and the corner stays at 1110,
    // 288.
    testsupport::PumpFor(50);
    EXPECT_EQ(win->Bounds().topLeft(), QPoint(1110, 288));
    main->Hide();
}

TEST_F(FolderViewBehaviour, OwnMovesArePlacedOnlyAfterStartUp) {
    main->SetBounds(20, 60, 860, 640);
    Fncts::AinitProg = false;
    win->SetBounds(300, 10, 488, 414);
    win->Event_Moved();
    EXPECT_EQ(win->Top(), 10); // start-up places the window itself
    Fncts::AinitProg = true;
    win->Event_Moved();
    // Top 10 is below 30 and goes to 60; the recorded offset from 20, 60 is 280, 0.
    EXPECT_EQ(win->Top(), 60); // pulled below the top band
    EXPECT_EQ(win->PlacementKept().decalX, 280);
    EXPECT_EQ(win->PlacementKept().decalY, 0);

    // Released with Alt held: beside the main window again.
    platform::KeyboardState::Override(true, false, false);
    // The overridden keyboard state stands for Alt held on release, which snaps the window back to
    // 890, 238.
    win->Event_Moved();
    EXPECT_EQ(win->Bounds().topLeft(), QPoint(890, 238));
}

TEST_F(FolderViewBehaviour, ScreenSizeComesFromTheLayer) {
    platform::ScreenSize::Override(1280, 600);
    main->SetBounds(20, 60, 860, 640);
    win->RePosFenetr(false, true);
    // 890 + 488 and 238 + 414 do not fit: pulled in to the screen's edges.
    EXPECT_EQ(win->Bounds().topLeft(), QPoint(1280 - 488, 600 - 414));
    // The offset is recorded from the pulled-in place: 792 - 20 = 772.
    EXPECT_EQ(win->PlacementKept().decalX, 1280 - 488 - 20);
}
