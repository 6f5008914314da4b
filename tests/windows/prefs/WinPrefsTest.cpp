// The preferences window: its form, where it opens, Ok's pairing of the web
// clean-up lists, the defaults, Annuler and the refused closes.
#include "windows/prefs/WinPrefs.h"

#include "app/App.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/DialogResponder.h"
#include "platform/controls/Form.h"
#include "platform/controls/GroupBox.h"
#include "platform/controls/MultiLineText.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/ScreenSize.h"
#include "platform/controls/TextLabel.h"
#include "platform/media/SoundClip.h"
#include "support/FormChecks.h"
#include "support/ProgramSandbox.h"
#include "support/TestSupport.h"
#include "util/Fncts.h"
#include "wiring/WindowReach.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using platform::SystemBeep;

namespace {

// Every test starts from a later-run sandbox. The main window sits at 20,60 with size 860 by 640,
// no box has been shown and the beep count is zero. The settings hold two known web pairs and
// known allowed characters, both check boxes are on and Fncts::DrapMenu is raised.
class Prefs : public ::testing::Test {
protected:
    void SetUp() override {
        WinMain* main = WinMain::Instance(); // its start-up loads the settings first
        ASSERT_NE(main, nullptr);
        // The main window's bounds decide where the preferences window opens; these give the
        // 180,90 place checked below.
        main->SetBounds(20, 60, 860, 640);
        responder.shown.clear();
        SystemBeep::ResetCount();
        // These are set after the main window exists, so its settings load does not overwrite
        // them.
        app.CarFindWeb = {"é", "è"};
        app.CarReplWeb = {"e", "e"};
        app.CarAutorisesWeb = "abcdefghijklmnopqrstuvwxyz_";
        app.FermCalClic = true;
        app.AutoCheckUpdt = true;
        Fncts::DrapMenu = true;
    }
    WinPrefs* Open() {
        WinPrefs* w = WinPrefs::Instance();
        EXPECT_NE(w, nullptr);
        return w;
    }
    // The window counts as closed once no instance of it exists any more.
    static bool Closed() { return platform::ExistingInstance<WinPrefs>() == nullptr; }

    // The sandbox is declared before app and responder, because those references are initialised
    // from it in declaration order.
    testsupport::ProgramSandbox sandbox{testsupport::ProgramSandbox::LaterRun};
    App& app = *sandbox.app;
    platform::DialogResponder& responder = sandbox.responder;
};

} // namespace

TEST_F(Prefs, KeepsTheInvariantsOfItsForm) {
    WinPrefs* w = Open();
    // Each check helper returns a description of what it found wrong, empty when it found nothing.
    EXPECT_EQ(testsupport::ControlsOutsideTheirParent(w), "");
    EXPECT_EQ(testsupport::SharedTabIndexes(w->FormBuilt()), "");
    EXPECT_EQ(testsupport::ButtonsNotByKeyboard(w).toStdString(), "");
    const QString header = RB_SOURCE_DIR "/windows/prefs/WinPrefs.h";
    // The header is read for the handlers the window declares; four are expected, and each must be
    // bound exactly once in the built form.
    EXPECT_EQ(testsupport::DeclaredHandlers(header).size(), 4);
    EXPECT_EQ(testsupport::HandlersNotBoundOnce(w->FormBuilt(), header), "");
    ASSERT_NE(w->LabBlockUI(0), nullptr);
    EXPECT_FALSE(w->LabBlockUI(0)->Visible());
    EXPECT_FALSE(w->LabBlockUI(1)->Visible());
}

TEST_F(Prefs, IsAFixedMovableModalWindowAsDesigned) {
    WinPrefs* w = Open();
    EXPECT_EQ(w->Kind(), platform::WindowKind::MovableModal);
    EXPECT_EQ(w->Title(), QString::fromUtf8("Préférences"));
    EXPECT_EQ(QSize(w->Width(), w->Height()), QSize(540, 487));
    EXPECT_FALSE(w->Resizable());
    EXPECT_FALSE(w->HasCloseBox());
    EXPECT_FALSE(w->HasMinMaxBoxes());
    EXPECT_TRUE(w->PushButtOk()->Default());
    EXPECT_TRUE(w->PushButtAnnuler()->Cancel());
    EXPECT_FALSE(w->PushButtReglDef()->Default() || w->PushButtReglDef()->Cancel());
    EXPECT_EQ(w->GrBoxCarWeb()->Caption(), QString::fromUtf8("Épurer pour le web"));
    // Each label names its own area; Ok's warning quotes the first two.
    EXPECT_EQ(w->StTextFind()->Text(), "Cherche :");
    EXPECT_EQ(w->StTextRepl()->Text(), "Remplacer par :");
    EXPECT_EQ(w->StTextCarAutoWeb()->Text(), QString::fromUtf8("Caractères autorisés web :"));
    EXPECT_FALSE(w->StTextFind()->Tooltip().isEmpty());
    EXPECT_EQ(w->StTextRepl()->Tooltip(), w->StTextFind()->Tooltip());
    EXPECT_FALSE(w->CheckBoxFermCalClic()->Tooltip().isEmpty());
    EXPECT_TRUE(w->EdFieldFind()->Tooltip().isEmpty());
    EXPECT_TRUE(w->CheckBoxAutoUpdt()->Tooltip().isEmpty());
    EXPECT_EQ(w->EdFieldFind()->Parent(), w->GrBoxCarWeb());
    // The areas keep their white and black whatever the appearance.
    for (platform::MultiLineText* a : {w->EdFieldFind(), w->EdFieldRepl(), w->EdFieldCaractWeb()}) {
        // The colours are set on the areas themselves rather than taken from the palette; the shot
        // test checks this in the dark appearance.
        EXPECT_EQ(a->BackgroundColor(), QColor(Qt::white));
        EXPECT_EQ(a->TextColor(), QColor(Qt::black));
    }
}

TEST_F(Prefs, OpensUnderTheMainWindowFilledFromTheSettings) {
    WinPrefs* w = Open();
    // From the fixture's main window at 20,60 with width 860: left is 20 + (860 - 540) / 2 = 180.
    EXPECT_EQ(QPoint(w->Left(), w->Top()), QPoint(180, 90));
    EXPECT_EQ(w->EdFieldFind()->Text(), QString::fromUtf8("é:è"));
    EXPECT_EQ(w->EdFieldRepl()->Text(), "e:e");
    EXPECT_EQ(w->EdFieldCaractWeb()->Text(), app.CarAutorisesWeb);
    // 3 is the length of "e:e", so the replacement area's selection starts at the end of its text.
    EXPECT_EQ(w->EdFieldRepl()->SelectionStart(), 3);
    EXPECT_TRUE(w->CheckBoxFermCalClic()->Value());
    EXPECT_TRUE(w->CheckBoxAutoUpdt()->Value());
    // Opening raises the modal flag and DrapMenuTemp and lowers Fncts::DrapMenu; the Annuler test
    // checks that the flag comes back.
    EXPECT_TRUE(w->DrapMovableModal);
    EXPECT_TRUE(w->DrapMenuTemp);
    EXPECT_FALSE(Fncts::DrapMenu);
    w->PushButtAnnuler()->Press();

    // Near the right edge, and low on the screen.
    WinMain::Instance()->SetBounds(1500, 60, 860, 640);
    w = Open();
    // 1500 + 160 = 1660 would run past the 1920-wide screen, so the left is capped at 1920 - 540.
    EXPECT_EQ(w->Left(), 1380);
    w->PushButtAnnuler()->Press();
    WinMain::Instance()->SetBounds(20, 900, 860, 640);
    w = Open();
    // Opening under a main window at top 900 would push the bottom off the screen, so the top is
    // capped at 1080 - 487 = 593.
    EXPECT_EQ(w->Top(), 1080 - 487);
}

// A correction is shown with a beep and the caution box naming both lists;
// nothing is stored until an Ok finds nothing to correct.
TEST_F(Prefs, OkShowsCorrectionsThenStoresOnTheNextOk) {
    WinPrefs* w = Open();
    w->EdFieldFind()->SetText("a::b");
    w->EdFieldRepl()->SetText("x:y");
    w->CheckBoxAutoUpdt()->SetValue(false);
    // "a::b" holds an empty item, so the first Ok corrects the shown text, beeps and shows the
    // box. It stores nothing: AutoCheckUpdt stays true although it was unticked.
    w->PushButtOk()->Press();
    EXPECT_EQ(w->EdFieldFind()->Text(), "a:b");
    EXPECT_EQ(w->EdFieldRepl()->Text(), "x:y");
    EXPECT_EQ(SystemBeep::Count(), 1);
    ASSERT_EQ(responder.shown.size(), 1);
    const auto& box = responder.shown[0];
    EXPECT_TRUE(box.message.contains(QString::fromUtf8("“Cherche :”"))) << box.message.toStdString();
    EXPECT_TRUE(box.message.contains(QString::fromUtf8("“Remplacer par :”"))) << box.message.toStdString();
    EXPECT_EQ(box.icon, platform::AlertDialog::Icon::Caution);
    EXPECT_EQ(box.buttons, QStringList({"Ok"}));
    EXPECT_EQ(app.CarFindWeb, QStringList({"é", "è"}));
    EXPECT_TRUE(app.AutoCheckUpdt);
    EXPECT_FALSE(Closed());
    EXPECT_TRUE(w->DrapMovableModal);

    // Now there is nothing to correct, so this Ok closes the window and stores both lists and the
    // check box without a second box. It also raises Fncts::DrapMenu again.
    w->PushButtOk()->Press();
    EXPECT_TRUE(Closed());
    EXPECT_EQ(app.CarFindWeb, QStringList({"a", "b"}));
    EXPECT_EQ(app.CarReplWeb, QStringList({"x", "y"}));
    EXPECT_FALSE(app.AutoCheckUpdt);
    EXPECT_EQ(responder.shown.size(), 1);
    EXPECT_TRUE(Fncts::DrapMenu);
}

// A null findShown means the first Ok stores at once with no beep. Otherwise one Ok shows the
// correction and a second one stores.
TEST_F(Prefs, OkPairsTheListsItemForItem) {
    const struct {
        const char* find;
        const char* repl;
        const char* findShown; // after the first Ok; null: stored at once
        const char* replShown;
        QStringList find2, repl2; // stored
    } cases[] = {
        {":a:b:", "x:y", "a:b", "x:y", {"a", "b"}, {"x", "y"}},
        {"a:b:c", "x", "a:b:c", "x::", {"a", "b", "c"}, {"x", "", ""}},
        {"a", "x:y:z", "a", "x", {"a"}, {"x"}},
        {"x y:z", "x y:z", "x y:z", "x_y:z", {"x y", "z"}, {"x_y", "z"}},
        {"a\t:b", "x:y\n", nullptr, nullptr, {"a", "b"}, {"x", "y"}},
        // One item replaced by nothing: the empty text is that one empty item.
        {"a", "", nullptr, nullptr, {"a"}, {""}},
        {"a", "ñ", "a", "", {"a"}, {""}},
        // An empty find list is no pair at all.
        {":::", "", "", "", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.find) + " / " + c.repl);
        responder.shown.clear();
        SystemBeep::ResetCount();
        // A new window opens for each case, because the previous one closed.
        WinPrefs* w = Open();
        w->EdFieldFind()->SetText(QString::fromUtf8(c.find));
        w->EdFieldRepl()->SetText(QString::fromUtf8(c.repl));
        w->PushButtOk()->Press();
        if (c.findShown) {
            ASSERT_FALSE(Closed());
            EXPECT_EQ(w->EdFieldFind()->Text(), QString::fromUtf8(c.findShown));
            EXPECT_EQ(w->EdFieldRepl()->Text(), QString::fromUtf8(c.replShown));
            EXPECT_EQ(SystemBeep::Count(), 1);
            EXPECT_EQ(responder.shown.size(), 1);
            w->PushButtOk()->Press();
        }
        EXPECT_TRUE(Closed());
        // The beep count is 1 only in the cases where a correction was shown.
        EXPECT_EQ(SystemBeep::Count(), c.findShown ? 1 : 0);
        EXPECT_EQ(app.CarFindWeb, c.find2);
        EXPECT_EQ(app.CarReplWeb, c.repl2);
    }
}

TEST_F(Prefs, TheDefaultsAreStoredByOk) {
    WinPrefs* w = Open();
    // The defaults button only fills the form; nothing reaches the settings until Ok.
    w->PushButtReglDef()->Press();
    EXPECT_FALSE(w->CheckBoxFermCalClic()->Value());
    EXPECT_FALSE(w->CheckBoxAutoUpdt()->Value());
    EXPECT_EQ(app.CarFindWeb.size(), 2); // nothing stored yet
    // The defaults need no correction, so this single Ok stores them with no box.
    w->PushButtOk()->Press();
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(responder.shown.isEmpty());
    ASSERT_EQ(app.CarFindWeb.size(), 46);
    ASSERT_EQ(app.CarReplWeb.size(), 46);
    EXPECT_EQ(app.CarFindWeb[25], "SS");
    EXPECT_EQ(app.CarReplWeb[25], "SS");
    EXPECT_EQ(app.CarFindWeb[0], QString::fromUtf8("œ"));
    EXPECT_EQ(app.CarReplWeb[0], "oe");
    EXPECT_EQ(app.CarAutorisesWeb.size(), 80);
    EXPECT_FALSE(app.FermCalClic);
    EXPECT_FALSE(app.AutoCheckUpdt);
}

TEST_F(Prefs, AnnulerDiscardsEditsAndGivesTheIdleFlagBack) {
    WinPrefs* w = Open();
    w->EdFieldFind()->SetText("z");
    w->EdFieldCaractWeb()->SetText("z");
    w->CheckBoxFermCalClic()->SetValue(false);
    // Annuler stores none of the three edits and raises Fncts::DrapMenu again.
    w->PushButtAnnuler()->Press();
    EXPECT_TRUE(Closed());
    EXPECT_EQ(app.CarFindWeb, QStringList({"é", "è"}));
    EXPECT_EQ(app.CarAutorisesWeb, "abcdefghijklmnopqrstuvwxyz_");
    EXPECT_TRUE(app.FermCalClic);
    EXPECT_TRUE(Fncts::DrapMenu);

    // Opened while the flag was down, it stays down after.
    Fncts::DrapMenu = false;
    // Annuler gives back the value the flag had when the window opened, not simply a raised flag.
    Open()->PushButtAnnuler()->Press();
    EXPECT_FALSE(Fncts::DrapMenu);
}

TEST_F(Prefs, OtherClosesAreRefusedWithABeep) {
    WinPrefs* w = Open();
    w->Show();
    // The quit asks the windows front to back: this one first, as when the user quits over it.
    w->BringToFront();
    ASSERT_TRUE(testsupport::PumpUntil([w] { return platform::AppWindow::OpenAt(0) == w; }));
    // Closing the widget directly is refused with one beep. Close() and app.Quit() are each
    // refused with a further beep, which makes three.
    w->Widget()->close();
    EXPECT_EQ(SystemBeep::Count(), 1);
    EXPECT_FALSE(w->Close());
    EXPECT_FALSE(app.Quit());
    EXPECT_EQ(SystemBeep::Count(), 3);
    EXPECT_EQ(platform::ExistingInstance<WinPrefs>(), w);
    // The window is still open, so the flag it lowered stays down.
    EXPECT_FALSE(Fncts::DrapMenu);
}

TEST_F(Prefs, ReachShowsItModallyUntilItCloses) {
    int shown = 0;
    // ShowPrefs does not return while the window is open, so this callback polls every 10 ms until
    // the window exists and is visible. It then checks the window is application-modal and sends
    // Escape to close it.
    std::function<void()> cancel = [&] {
        WinPrefs* w = platform::ExistingInstance<WinPrefs>();
        if (!w || !w->Visible()) {
            QTimer::singleShot(10, cancel);
            return;
        }
        ++shown;
        EXPECT_EQ(w->Widget()->windowModality(), Qt::ApplicationModal);
        w->DeliverKey("\x1b"); // Escape presses Annuler
    };
    QTimer::singleShot(0, cancel);
    reach::ShowPrefs();
    // One pass of the check means Escape was sent once and closed the window, which let ShowPrefs
    // return.
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(Fncts::DrapMenu);
}

// Return goes to the button that has the focus: on Annuler nothing is
// stored; from a check box it is Ok's; on the defaults button the window
// stays with the defaults shown.
TEST_F(Prefs, ReturnPressesTheFocusedButton) {
    WinPrefs* w = Open();
    w->Show();
    w->CheckBoxAutoUpdt()->SetValue(false);
    w->PushButtAnnuler()->SetFocus();
    // Return on the focused Annuler closes without storing, so AutoCheckUpdt stays true.
    QTest::keyClick(w->Widget()->focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(app.AutoCheckUpdt);

    w = Open();
    w->Show();
    w->CheckBoxAutoUpdt()->SetValue(false);
    w->CheckBoxAutoUpdt()->SetFocus();
    // From a check box, Return goes to the default button Ok, which stores the unticked value.
    QTest::keyClick(w->Widget()->focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(Closed());
    EXPECT_FALSE(app.AutoCheckUpdt);

    // The setting is put back up so that the third part can show the defaults leave it unstored.
    app.AutoCheckUpdt = true;
    w = Open();
    w->Show();
    w->PushButtReglDef()->SetFocus();
    // Return on the defaults button unticks the box in the form but keeps the window open and the
    // setting as it was.
    QTest::keyClick(w->Widget()->focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(Closed());
    EXPECT_FALSE(w->CheckBoxAutoUpdt()->Value());
    EXPECT_TRUE(app.AutoCheckUpdt);
    w->PushButtAnnuler()->Press();
    EXPECT_TRUE(Closed());
}
