// The settings and buttons of the main and folder view settings windows
// follow the idle flag.
#include "app/App.h"
#include "mainwindow/MenuBar1.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/Control.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/RadioButton.h"
#include "platform/controls/SegmentBar.h"
#include "platform/controls/TextEntryField.h"
#include "platform/controls/TextLabel.h"
#include "support/ProgramSandbox.h"
#include "support/TestSupport.h"
#include "util/Fncts.h"
#include "windows/cleaning/WinClDoss.h"
#include "windows/folderview/WinIcDoss.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct Ref {
    const char* name;
    int index;
};

// Main window controls that are enabled exactly in the idle state.
const Ref kMainIdle[] = {
    {"PushButtPressPapList", -1}, {"PushButtReordNoList", -1}, {"PushButtShas", -1},
    {"PushButtInfo", -1},         {"PushButtAddDoss", -1},     {"PushButtAddFich", -1},
    {"PushButtDelElt", -1},       {"PushButtDelList", -1},     {"LabPopArwDelList", -1},
    {"CheckBoxAliasOrg", -1},     {"CheckBoxContDoss", -1},    {"CheckBoxRemplTxt", -1},
    {"EditFieldRechTxt", -1},     {"EditFieldRemplTxt", -1},   {"UpDwnArrPSfix", -1},
    {"TextFieldPSfix", -1},       {"CheckBoxPrefix", -1},      {"EditFieldPrefix", -1},
    {"CheckBoxSuffix", -1},       {"EditFieldSuffix", -1},     {"CheckBoxEpureNom", -1},
    {"CheckBoxCasseSbl", -1},     {"RadioButtCasseNom", 0},    {"RadioButtCasseNom", 1},
    {"RadioButtCasseNom", 2},     {"RadioButtCasseNom", 3},    {"RadioButtCasseExt", 0},
    {"RadioButtCasseExt", 1},     {"RadioButtCasseExt", 2},    {"RadioButtCasseExt", 3},
    {"RadioButtAjoutExt", 0},     {"RadioButtAjoutExt", 1},    {"RadioButtAjoutExt", 2},
    {"RadioButtAjoutExt", 3},     {"RadioButtModifDate", 0},   {"RadioButtModifDate", 1},
    {"RadioButtModifDate", 2},    {"RadioButtVerrouil", 0},    {"RadioButtVerrouil", 1},
    {"RadioButtVerrouil", 2},     {"SegButtListExt", -1},      {"EditFieldAjoutExt", -1},
    {"SegButtCalend", -1},        {"UpDwnArrSec", -1},         {"TextFieldSec", -1},
    {"PushButtResetReg", -1},     {"LabPopArwResetReg", -1},   {"SegButtWinClDoss", -1},
};
// Enabled in the idle state only while an added folder is replaced by its contents.
const Ref kMainContents[] = {
    {"EditFieldNivSsDoss", -1}, {"CheckBoxListSsDoss", -1}, {"CheckBoxListInvis", -1}};
// Never enabled on this platform.
const Ref kMainNever[] = {{"SegButtWinIcDoss", -1},
                          {"CheckBoxMajIcFinder", -1},
                          {"RadioButtMasqueExt", 0},
                          {"RadioButtMasqueExt", 1},
                          {"RadioButtMasqueExt", 2}};
// Folder view settings controls enabled in the idle state whatever the choices.
const Ref kViewIdle[] = {
    {"RadioButtBarOutilsF", 0}, {"RadioButtBarOutilsF", 1}, {"RadioButtBarOutilsF", 2},
    {"RadioButtPosTxt", 0},     {"RadioButtPosTxt", 1},     {"RadioButtPosTxt", 2},
    {"RadioButtAffInfoF", 0},   {"RadioButtAffInfoF", 1},   {"RadioButtAffInfoF", 2},
    {"RadioButtApIcon", 0},     {"RadioButtApIcon", 1},     {"RadioButtApIcon", 2},
    {"RadioButtTaillTxt", 0},   {"RadioButtTaillTxt", 1},   {"RadioButtRang", 0},
    {"RadioButtRang", 1},       {"RadioButtTaillicon", 0},  {"RadioButtTaillicon", 1},
};

class CommandState : public ::testing::Test {
protected:
    void SetUp() override {
        main = WinMain::Instance();
        ASSERT_NE(main, nullptr);
        view = platform::Instance<WinIcDoss>();
        ASSERT_NE(view, nullptr);
    }

    platform::Control* ctl(platform::AppWindow* w, const Ref& r) {
        platform::Control* c = w->FindControl(QString::fromLatin1(r.name), r.index);
        EXPECT_NE(c, nullptr) << r.name << " " << r.index;
        return c;
    }
    template <size_t N> void expectEnabled(platform::AppWindow* w, const Ref (&refs)[N], bool on) {
        for (const Ref& r : refs) {
            if (platform::Control* c = ctl(w, r)) {
                EXPECT_EQ(c->Enabled(), on) << r.name << " " << r.index;
            }
        }
    }
    void setState(bool idle) {
        Fncts::DrapMenu = idle;
        app.EnableMenuBoutons();
    }
    bool viewValueRule(const char* control) {
        return view->FindControl(QString::fromLatin1(control))->Enabled();
    }

    // The main window opens through its start-up, as at a later run.
    testsupport::ProgramSandbox sandbox{testsupport::ProgramSandbox::LaterRun};
    App& app = *sandbox.app;
    WinMain* main = nullptr;
    WinIcDoss* view = nullptr;
};

TEST_F(CommandState, IdleEnablesTheSettingsButNotTheFolderWalkWithoutContents) {
    main->CheckBoxContDoss()->SetValue(false);
    setState(false);
    setState(true);
    expectEnabled(main, kMainIdle, true);
    expectEnabled(main, kMainContents, false);
    expectEnabled(main, kMainNever, false);
    expectEnabled(view, kViewIdle, true);
    EXPECT_TRUE(main->LabPopArwDelList()->Visible());
    EXPECT_TRUE(main->LabPopArwResetReg()->Visible());
    EXPECT_EQ(main->PushButtTraiter()->Caption(), "Traiter");
    EXPECT_TRUE(main->PushButtTraiter()->Enabled());

    main->CheckBoxContDoss()->SetValue(true);
    setState(true);
    expectEnabled(main, kMainContents, true);
    expectEnabled(main, kMainNever, false);
}

TEST_F(CommandState, BusyDisablesEverythingCoveredWhateverTheChoices) {
    main->CheckBoxContDoss()->SetValue(true);
    view->RadioButtTaillTxt(1)->SetValue(true);
    view->RadioButtRang(1)->SetValue(true);
    view->RadioButtTaillicon(1)->SetValue(true);
    setState(true);
    setState(false);
    expectEnabled(main, kMainIdle, false);
    expectEnabled(main, kMainContents, false);
    expectEnabled(main, kMainNever, false);
    expectEnabled(view, kViewIdle, false);
    for (const char* c : {"PopupTaillTxt", "PopupRang", "SliderTaillicon", "CheckBoxTicIgQDoss"})
        EXPECT_FALSE(viewValueRule(c)) << c;
    EXPECT_FALSE(main->LabPopArwDelList()->Visible());
    EXPECT_FALSE(main->LabPopArwResetReg()->Visible());
    // The start button stays enabled: it is the stop button now.
    EXPECT_EQ(main->PushButtTraiter()->Caption(), "Arrêter");
    EXPECT_TRUE(main->PushButtTraiter()->Enabled());
    // A field the program colours still looks disabled.
    const QPalette p = main->EditFieldRechTxt()->Widget()->palette();
    EXPECT_NE(p.color(QPalette::Disabled, QPalette::Text), p.color(QPalette::Active, QPalette::Text));
    EXPECT_EQ(p.color(QPalette::Active, QPalette::Base), QColor(0xFF, 0xFF, 0xFF));
    // The list is not covered.
    EXPECT_TRUE(main->FindControl("ListBoxFich")->Enabled());

    setState(true);
    EXPECT_EQ(main->PushButtTraiter()->Caption(), "Traiter");
    EXPECT_TRUE(main->LabPopArwDelList()->Visible());
    EXPECT_TRUE(main->LabPopArwResetReg()->Visible());
}

TEST_F(CommandState, FolderViewValueControlsFollowTheirChoice) {
    struct Case {
        int taillTxt, rang, taillicon;
    };
    for (const Case& k : {Case{0, 0, 0}, Case{1, 0, 0}, Case{0, 1, 0}, Case{0, 0, 1}, Case{1, 1, 1}}) {
        view->RadioButtTaillTxt(k.taillTxt)->SetValue(true);
        view->RadioButtRang(k.rang)->SetValue(true);
        view->RadioButtTaillicon(k.taillicon)->SetValue(true);
        setState(true);
        SCOPED_TRACE(testing::Message() << k.taillTxt << k.rang << k.taillicon);
        EXPECT_EQ(viewValueRule("PopupTaillTxt"), k.taillTxt == 1);
        EXPECT_EQ(viewValueRule("PopupRang"), k.rang == 1);
        // The slider and the only-folders box go together.
        EXPECT_EQ(viewValueRule("SliderTaillicon"), k.taillicon == 1);
        EXPECT_EQ(viewValueRule("CheckBoxTicIgQDoss"), k.taillicon == 1);
        expectEnabled(view, kViewIdle, true);
    }
}

TEST_F(CommandState, AClosedCleaningWindowIsNotMade) {
    ASSERT_FALSE(main->SegButtWinClDoss()->SegmentSelectedAt(0));
    const int open = platform::AppWindow::OpenCount();
    setState(false);
    setState(true);
    EXPECT_EQ(platform::AppWindow::OpenCount(), open);
    EXPECT_EQ(platform::ExistingInstance<WinClDoss>(), nullptr);
}

// While it is open, the cleaning window's choices and start button follow
// too, and a pass turns its button into "Arrêter"; opened while busy, it
// shows the busy state at once.
TEST_F(CommandState, AnOpenCleaningWindowFollowsAndOneOpenedWhileBusyShowsIt) {
    auto cleaningEnabled = [](WinClDoss* c, bool on) {
        for (platform::Control* k : std::initializer_list<platform::Control*>{
                 c->PushButtClDoss(), c->PushButtAdd(), c->PushButtSupp(), c->ListboxNoms(),
                 c->CheckBoxConfSupp()})
            EXPECT_EQ(k->Enabled(), on) << k->Name().toStdString();
    };
    setState(true);
    WinClDoss* c = WinClDoss::Instance();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(main->SegButtWinClDoss()->SegmentSelectedAt(0));
    setState(false);
    cleaningEnabled(c, false);
    EXPECT_EQ(c->PushButtNettoyer()->Caption(), "Arrêter");
    EXPECT_TRUE(c->PushButtNettoyer()->Enabled());
    setState(true);
    cleaningEnabled(c, true);
    EXPECT_EQ(c->PushButtNettoyer()->Caption(), "Traiter");

    ASSERT_TRUE(c->Close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(main->SegButtWinClDoss()->SegmentSelectedAt(0));
    setState(false); // a movable-modal window, say
    c = WinClDoss::Instance();
    ASSERT_NE(c, nullptr);
    cleaningEnabled(c, false);
    EXPECT_EQ(c->PushButtNettoyer()->Caption(), "Arrêter");
}

// Typing in an option field that starts a pass goes on in that field.
TEST_F(CommandState, TheFocusedFieldGetsTheFocusBackWhenIdleAgain) {
    setState(true);
    main->Show();
    main->Widget()->activateWindow();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return QApplication::activeWindow() == main->Widget(); }));
    main->EditFieldRechTxt()->SetFocus();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return main->EditFieldRechTxt()->HasFocus(); }));
    setState(false);
    EXPECT_FALSE(main->EditFieldRechTxt()->HasFocus());
    setState(true);
    EXPECT_TRUE(main->EditFieldRechTxt()->HasFocus());
}

// The refresh at the end sets the command items: a menu left open shows the
// new state at once.
TEST_F(CommandState, AnOpenMenuFollowsTheNewStateAtOnce) {
    app.TraitEnCours = true;
    setState(false);
    EXPECT_TRUE(FichierStop()->Enabled());
    EXPECT_FALSE(FichierTraiter()->Enabled());
    app.TraitEnCours = false;
    setState(true);
    EXPECT_FALSE(FichierStop()->Enabled());
    EXPECT_TRUE(FichierTraiter()->Enabled());
    EXPECT_TRUE(AideAide()->Enabled());
}

// The loops yield, and a yield delivers timers: one that clears the idle flag
// meanwhile does not leave the windows half in one state, half in the other.
TEST_F(CommandState, OneStateThroughoutWhenTheFlagChangesDuringAYield) {
    main->CheckBoxContDoss()->SetValue(true);
    setState(false);
    Fncts::DrapMenu = true;
    bool fired = false;
    QTimer::singleShot(0, [&] {
        fired = true;
        Fncts::DrapMenu = false;
    });
    QTest::qSleep(30); // the next yield delivers pending events
    app.EnableMenuBoutons();
    ASSERT_TRUE(fired);
    expectEnabled(main, kMainIdle, true);
    expectEnabled(main, kMainContents, true);
    expectEnabled(view, kViewIdle, true);
    EXPECT_EQ(main->PushButtTraiter()->Caption(), "Traiter");
}

} // namespace
