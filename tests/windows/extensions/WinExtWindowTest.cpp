// The extension table window's life: where it opens, what it keeps between
// two openings, the refused closes, and its modal show through the reach.
#include "windows/extensions/WinExt.h"

#include "app/App.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/DialogResponder.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/ScreenSize.h"
#include "platform/controls/SegmentBar.h"
#include "platform/media/SoundClip.h"
#include "support/ProgramSandbox.h"
#include "support/TestSupport.h"
#include "util/Fncts.h"
#include "wiring/WindowReach.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using platform::MultiColumnList;
using platform::SystemBeep;

namespace {

class ExtTableWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The main window's start-up loads the settings first.
        ASSERT_NE(WinMain::Instance(), nullptr);
        platform::ScreenSize::Override(1920, 1080);
        platform::SoundClip::SetSilent(true);
        SystemBeep::ResetCount();
        // As the settings load leaves a first run.
        app.WExtPos = {-1, -1, 0, 0};
        app.ColTriListTabExt = 0;
        app.SortTriListTabExt = true;
        app.TabExt = {".txt", ".pdf", ".jpg"};
        app.TabType = {"TEXT", "PDF ", "JPEG"};
        app.TabCreat = {"ttxt", "****", "ogle"};
        Fncts::DrapMenu = true;
    }
    WinExt* Open() {
        WinExt* w = WinExt::Instance();
        EXPECT_NE(w, nullptr);
        return w;
    }
    static QStringList Column(const MultiColumnList* list, int64_t col) {
        QStringList out;
        for (int64_t r = 0; r < list->RowCount(); ++r)
            out << list->CellTextAt(r, col);
        return out;
    }

    // The main window opens through its start-up, as at a later run.
    testsupport::ProgramSandbox sandbox{testsupport::ProgramSandbox::LaterRun};
    App& app = *sandbox.app;
    platform::DialogResponder responder;
};

} // namespace

TEST_F(ExtTableWindow, NeverSavedBoundsGiveTheDefaultRectangleStoredAtOnce) {
    WinExt* w = Open();
    EXPECT_EQ(w->Bounds(), QRect(500, 60, 280, 500));
    EXPECT_EQ(app.WExtPos, (WindowRect{500, 60, 280, 500}));
    // Opened and locked: the idle flag is cleared, closes are refused.
    EXPECT_TRUE(w->DrapMovableModal);
    EXPECT_TRUE(w->DrapMenuTemp);
    EXPECT_FALSE(Fncts::DrapMenu);
}

TEST_F(ExtTableWindow, SavedBoundsAreTestedAgainstTheScreen) {
    const struct {
        WindowRect saved;
        bool kept;
    } cases[] = {
        {{100, 29, 300, 400}, false},   // top 29
        {{0, 30, 300, 400}, true},      // top 30 and left 0
        {{1640, 100, 280, 500}, true},  // right edge on the screen's border
        {{1641, 100, 280, 500}, false}, // one pixel beyond
        {{100, 580, 280, 500}, true},   // bottom edge on the border
        {{100, 100, 259, 400}, false},  // narrower than the minimum
        {{32000, 100, 1000, 400}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.saved.left << "," << c.saved.top << "," << c.saved.width << "," << c.saved.height);
        app.WExtPos = c.saved;
        WinExt* w = Open();
        const WindowRect expected = c.kept ? c.saved : WindowRect{500, 60, 280, 500};
        EXPECT_EQ(w->Bounds(), QRect(expected.left, expected.top, expected.width, expected.height));
        EXPECT_EQ(app.WExtPos, expected);
        w->PushButtAnnuler()->Press();
        EXPECT_EQ(platform::ExistingInstance<WinExt>(), nullptr);
        EXPECT_EQ(app.WExtPos, expected); // stored again at the close
    }
}

TEST_F(ExtTableWindow, SavedWidthsWithoutFourColumnsGiveTheDesignWidths) {
    const struct {
        const char* saved;
        const char* taken;
    } cases[] = {{"", "*,60,60,0"}, {"10,20", "*,60,60,0"}, {"100,70,50,0", "100,70,50,0"}};
    for (const auto& c : cases) {
        app.LargeColListTabExt = c.saved;
        WinExt* w = Open();
        EXPECT_EQ(w->ListBoxTabExt()->ColumnWidths(), c.taken) << c.saved;
        EXPECT_EQ(app.LargeColListTabExt, c.taken) << c.saved;
        EXPECT_EQ(w->DefLargeColListTabExt, "*,60,60,0");
        w->PushButtAnnuler()->Press();
    }
}

TEST_F(ExtTableWindow, SortIsSavedAtTheCloseAndAppliedAtTheNextOpening) {
    WinExt* w = Open();
    MultiColumnList* list = w->ListBoxTabExt();
    EXPECT_EQ(Column(list, 0), (QStringList{".jpg", ".pdf", ".txt"}));
    // The user sorts by type, then again for descending.
    list->headerClicked(1);
    list->headerClicked(1);
    EXPECT_EQ(Column(list, 1), (QStringList{"TEXT", "PDF ", "JPEG"}));
    w->PushButtAnnuler()->Press();
    EXPECT_EQ(app.ColTriListTabExt, 1);
    EXPECT_FALSE(app.SortTriListTabExt);

    w = Open();
    list = w->ListBoxTabExt();
    EXPECT_EQ(Column(list, 1), (QStringList{"TEXT", "PDF ", "JPEG"}));
    EXPECT_EQ(list->SortingColumn(), 1);
    w->PushButtAnnuler()->Press();

    // A column beyond the list's is its last one, stored back at once.
    app.ColTriListTabExt = 7;
    app.SortTriListTabExt = true;
    w = Open();
    EXPECT_EQ(app.ColTriListTabExt, 3);
    EXPECT_EQ(w->ListBoxTabExt()->SortingColumn(), 3);
    w->PushButtAnnuler()->Press();
    app.ColTriListTabExt = -2;
    w = Open();
    EXPECT_EQ(app.ColTriListTabExt, 0);
}

TEST_F(ExtTableWindow, CancelLeavesTheTableAndSavesTheWindowsState) {
    for (const bool idleBefore : {true, false}) {
        SCOPED_TRACE(idleBefore);
        Fncts::DrapMenu = idleBefore;
        const QStringList exts = app.TabExt, types = app.TabType, creats = app.TabCreat;
        WinExt* w = Open();
        MultiColumnList* list = w->ListBoxTabExt();
        list->SetCellTextAt(0, 0, ".JPEG");
        list->AddRow(QStringList{".new", "NEWT", "NEWC"});
        list->SetRowSelectedAt(1, true);
        w->PushButtDelExt()->Press();
        responder.PushButton(platform::AlertDialog::Button::Action);
        w->PushButtDefTab()->Press(); // the default table, in the list only
        list->headerClicked(2);
        w->SetBounds(300, 200, 400, 600);
        list->SetColumnWidths("*,70,50,0");

        w->PushButtAnnuler()->Press();
        EXPECT_EQ(platform::ExistingInstance<WinExt>(), nullptr);
        EXPECT_EQ(app.TabExt, exts);
        EXPECT_EQ(app.TabType, types);
        EXPECT_EQ(app.TabCreat, creats);
        EXPECT_EQ(app.WExtPos, (WindowRect{300, 200, 400, 600}));
        EXPECT_EQ(app.LargeColListTabExt, "*,70,50,0");
        EXPECT_EQ(app.ColTriListTabExt, 2);
        EXPECT_TRUE(app.SortTriListTabExt);
        EXPECT_EQ(Fncts::DrapMenu, idleBefore);
        app.ColTriListTabExt = 0;
    }
}

// Closes from outside its own buttons: a window manager's close, the quit.
TEST_F(ExtTableWindow, OtherClosesAreRefusedWithABeep) {
    WinExt* w = Open();
    w->Show();
    const WindowRect before = app.WExtPos;
    w->SetBounds(300, 200, 400, 600);
    w->Widget()->close();
    EXPECT_EQ(SystemBeep::Count(), 1);
    EXPECT_EQ(platform::ExistingInstance<WinExt>(), w);
    EXPECT_TRUE(w->Visible());
    EXPECT_FALSE(w->Close());
    EXPECT_EQ(SystemBeep::Count(), 2);

    w->BringToFront(); // asked first, before the main window
    EXPECT_FALSE(app.Quit());
    EXPECT_EQ(SystemBeep::Count(), 3);
    EXPECT_EQ(platform::ExistingInstance<WinExt>(), w);
    // Nothing was saved meanwhile, and the idle flag stays cleared.
    EXPECT_EQ(app.WExtPos, before);
    EXPECT_FALSE(Fncts::DrapMenu);
}

TEST_F(ExtTableWindow, TheMainWindowsButtonMirrorsTheWindow) {
    WinMain* main = WinMain::Instance();
    ASSERT_NE(main, nullptr);
    platform::SegmentBar* bar = main->SegButtListExt();
    bar->SetSegmentSelectedAt(0, false);
    WinExt* w = Open();
    EXPECT_TRUE(bar->SegmentSelectedAt(0));
    w->PushButtAnnuler()->Press();
    EXPECT_FALSE(bar->SegmentSelectedAt(0));
}

// The reach shows the window modally and returns once it has closed; the
// window is made anew at each show.
TEST_F(ExtTableWindow, ReachShowsItModallyUntilItCloses) {
    int shown = 0;
    std::function<void()> cancel = [&] {
        WinExt* w = platform::ExistingInstance<WinExt>();
        if (!w || !w->Visible()) {
            QTimer::singleShot(10, cancel);
            return;
        }
        ++shown;
        EXPECT_EQ(w->Widget()->windowModality(), Qt::ApplicationModal);
        w->PushButtAnnuler()->Press();
    };
    for (int i = 0; i < 2; ++i) {
        QTimer::singleShot(0, cancel);
        reach::ShowExtTable();
        EXPECT_EQ(platform::ExistingInstance<WinExt>(), nullptr);
    }
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(Fncts::DrapMenu);
}

// The main window's extension-table button opens it modally; Ok writes the
// list back, and the button is released when the window closes.
TEST_F(ExtTableWindow, MainWindowsButtonOpensItModally) {
    WinMain* main = WinMain::Instance();
    ASSERT_NE(main, nullptr);
    platform::SegmentBar* bar = main->SegButtListExt();
    bar->SetSegmentSelectedAt(0, false);
    bool wasSelected = false;
    std::function<void()> ok = [&] {
        WinExt* w = platform::ExistingInstance<WinExt>();
        if (!w || !w->Visible()) {
            QTimer::singleShot(10, ok);
            return;
        }
        wasSelected = bar->SegmentSelectedAt(0);
        w->ListBoxTabExt()->SetCellTextAt(0, 0, ".jpe");
        w->DeliverKey("\r"); // Return presses Ok
    };
    QTimer::singleShot(0, ok);
    bar->PressSegment(0);
    EXPECT_TRUE(wasSelected);
    EXPECT_FALSE(bar->SegmentSelectedAt(0));
    EXPECT_EQ(platform::ExistingInstance<WinExt>(), nullptr);
    EXPECT_EQ(app.TabExt, (QStringList{".jpe", ".pdf", ".txt"}));
    EXPECT_TRUE(Fncts::DrapMenu);
}

TEST_F(ExtTableWindow, EscapePressesCancel) {
    WinExt* w = Open();
    w->Show();
    w->ListBoxTabExt()->RemoveAllRows();
    EXPECT_TRUE(w->DeliverKey("\x1b"));
    EXPECT_EQ(platform::ExistingInstance<WinExt>(), nullptr);
    EXPECT_EQ(app.TabExt.size(), 3);
    EXPECT_EQ(SystemBeep::Count(), 0);
}

TEST_F(ExtTableWindow, ActivationChangesNothingVisible) {
    WinExt* w = Open();
    w->Event_Activated();
    EXPECT_EQ(SystemBeep::Count(), 0);
    EXPECT_TRUE(responder.shown.isEmpty());
}

// Return goes to the button that has the focus: on Annuler it cancels; on
// the defaults button it fills the default table and the window stays; with
// the focus in the list, Ok takes it.
TEST_F(ExtTableWindow, ReturnPressesTheFocusedButton) {
    WinExt* w = Open();
    w->Show();
    w->ListBoxTabExt()->RemoveAllRows();
    w->PushButtAnnuler()->SetFocus();
    QTest::keyClick(w->Widget()->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(platform::ExistingInstance<WinExt>(), nullptr);
    EXPECT_EQ(app.TabExt, (QStringList{".txt", ".pdf", ".jpg"}));

    w = Open();
    w->Show();
    w->PushButtDelExt()->SetFocus();
    w->ListBoxTabExt()->SetSelectedRowIndex(0);
    const int64_t rows = w->ListBoxTabExt()->RowCount();
    QTest::keyClick(w->Widget()->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(platform::ExistingInstance<WinExt>(), w);
    EXPECT_EQ(w->ListBoxTabExt()->RowCount(), rows - 1);

    w->ListBoxTabExt()->SetFocus();
    QTest::keyClick(w->Widget()->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(platform::ExistingInstance<WinExt>(), nullptr);
    EXPECT_EQ(app.TabExt.size(), rows - 1);
}
