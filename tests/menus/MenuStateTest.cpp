// The command items follow the shared flags each time a menu opens or a
// shortcut is typed; the Window menu's check marks follow the front window.
#include "menus/MenuState.h"
#include "app/App.h"
#include "mainwindow/MenuBar1.h"
#include "mainwindow/UpdateCheck.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/DialogResponder.h"
#include "platform/controls/MenuEntry.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/SegmentBar.h"
#include "platform/media/SoundClip.h"
#include "support/ProgramSandbox.h"
#include "support/TestSupport.h"
#include "util/Fncts.h"
#include "windows/cleaning/WinClDoss.h"
#include "windows/folderview/WinIcDoss.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

using menus::Item;
using platform::AlertDialog;

namespace {

// The items enabled in the idle state.
const std::vector<Item> kIdleItems = {
    menus::FichierAddFich,    menus::FichierAddDoss,  menus::FichierTraiter,  menus::FichierCopiSelElts,
    menus::FichierEffSelElts, menus::FichierCopiFile, menus::FichierCopiDoss, menus::FichierEffFich,
    menus::FichierEffDoss,    menus::ApplePrefs,      menus::AideAide,        menus::AppleApropos,
    menus::AppleDon,          menus::AppleVMaJ};
const std::vector<Item> kWindowItems = {menus::WinTteFenPplan, menus::WinProgMenu, menus::WinClDossMenu};
const std::vector<Item> kNeverItems = {
    menus::FichierAliasSelElts, menus::FichierS_LinkSelElts, menus::FichierInvVisSelElts,
    menus::FichierAliasFich,    menus::FichierAliasDoss,     menus::FichierS_LinkFich,
    menus::FichierS_LinkDoss,   menus::FichierVisiblFile,    menus::FichierVisiblDoss};

// What the table says: the idle items, Stop, the Window items; the others never.
struct Expected {
    bool idleItems, stop, windowItems;
};

void expectStates(const std::array<bool, menus::ItemCount>& got, const Expected& want) {
    for (Item i : kIdleItems)
        EXPECT_EQ(got[i], want.idleItems) << "item " << i;
    EXPECT_EQ(got[menus::FichierStop], want.stop);
    for (Item i : kWindowItems)
        EXPECT_EQ(got[i], want.windowItems) << "item " << i;
    for (Item i : kNeverItems)
        EXPECT_FALSE(got[i]) << "item " << i;
    EXPECT_EQ(kIdleItems.size() + 1 + kWindowItems.size() + kNeverItems.size(), size_t(menus::ItemCount));
}

TEST(MenuStateRules, EveryCombinationOfTheFlags) {
    struct Case {
        bool idle, dialog, pass, running;
        Expected want;
    };
    const Case cases[] = {
        // idle
        {true, false, false, false, {true, false, true}},
        // a pass or an adding run
        {false, false, true, true, {false, true, true}},
        // a cleaning run, its window open: Stop is the cleaning window's own
        {false, false, false, true, {false, false, true}},
        // a movable-modal window: nothing, the Window items included
        {false, false, false, false, {false, false, false}},
        // one of the program's dialogs during a pass, or while idle
        {false, true, true, true, {false, false, false}},
        {false, true, false, false, {false, false, false}},
        {false, true, false, true, {false, false, false}},
        // a dialog flag without the busy flag: the idle items, no Window items
        {true, true, false, false, {true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.idle << c.dialog << c.pass << c.running);
        menus::StateFlags f;
        f.idle = c.idle;
        f.dialogUp = c.dialog;
        f.passRunning = c.pass;
        f.running = c.running;
        f.donationPage = true;
        const menus::ItemStates s = menus::StateOf(f);
        expectStates(s.enabled, c.want);
        EXPECT_EQ(s.windowRule, c.want.windowItems);
        EXPECT_EQ(menus::StopRule(f), c.want.stop);
        // A build that names no donation page: that item never, the rest alike.
        f.donationPage = false;
        menus::ItemStates without = menus::StateOf(f);
        EXPECT_FALSE(without.enabled[menus::AppleDon]);
        without.enabled[menus::AppleDon] = s.enabled[menus::AppleDon];
        EXPECT_EQ(without.enabled, s.enabled);
    }
}

class MenuPass : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SoundClip::SetSilent(true);
        // A build that names its pages: the donation item follows the flags.
        updatecheck::SetHost(QStringLiteral("maker.test"));
        _ApplicationAddMenuHandlers();
        main = WinMain::Instance();
        ASSERT_NE(main, nullptr);
        view = platform::Instance<WinIcDoss>();
        main->Show();
        activate(main);
        Fncts::AinitProg = true;
        setIdle();
        responder.DefaultAnswer = {AlertDialog::Button::Cancel, platform::FileItem()};
    }
    void TearDown() override {
        for (QMenu* m : openMenus())
            m->hide();
    }

    static void activate(platform::AppWindow* w) {
        w->BringToFront();
        testsupport::PumpUntil([&] { return QApplication::activeWindow() == w->Widget(); }, 2000);
    }
    static QList<QMenu*> openMenus() {
        QList<QMenu*> l;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) l << m;
        return l;
    }
    // The File menu of the main window's bar, opened as the user opens it.
    QMenu* openFileMenu() {
        auto* bar = main->Widget()->findChild<QMenuBar*>();
        EXPECT_NE(bar, nullptr);
        QMenu* m = bar->actions().at(0)->menu();
        m->popup(main->Widget()->mapToGlobal(QPoint(10, 10)));
        return m;
    }
    QAction* actionOf(QMenu* m, platform::MenuEntry* item) {
        for (QAction* a : m->actions())
            if (a == item->ActionObject()) return a;
        return nullptr;
    }
    std::array<bool, menus::ItemCount> itemStates() {
        std::array<bool, menus::ItemCount> s{};
        int i = 0;
#define RB_READ(name) s[size_t(i++)] = name()->Enabled();
        RB_COMMAND_ITEMS(RB_READ)
#undef RB_READ
        return s;
    }
    void setIdle() {
        app.TraitEnCours = false;
        Fncts::DrapMenu = true;
        app.EnableMenuBoutons();
    }
    void setPass() {
        Fncts::DrapMenu = false;
        app.EnableMenuBoutons();
        app.TraitEnCours = true;
    }
    // A menu opens: the pass as the layer runs it.
    void menuOpens() {
        MenuBar1::Instance()->RunStatePass();
    }

    // The main window opens through its start-up, as at a later run.
    testsupport::ProgramSandbox sandbox{testsupport::ProgramSandbox::LaterRun};
    platform::DialogResponder responder;
    App& app = *sandbox.app;
    WinMain* main = nullptr;
    WinIcDoss* view = nullptr;
};

TEST_F(MenuPass, ItemsFollowTheFlagsAsTheTransitionsSetThem) {
    // Every item disabled first, so that the pass is seen setting each one.
    auto scramble = [] {
#define RB_OFF(name) name()->SetEnabled(false);
        RB_COMMAND_ITEMS(RB_OFF)
#undef RB_OFF
    };
    scramble();
    menuOpens();
    expectStates(itemStates(), {true, false, true});

    setPass();
    scramble();
    menuOpens();
    expectStates(itemStates(), {false, true, true});

    // A movable-modal window: the idle flag cleared, nothing running.
    setIdle();
    Fncts::DrapMenu = false;
    menuOpens();
    expectStates(itemStates(), {false, false, false});

    // Under the program's message box, during a pass: nothing at all.
    setPass();
    std::array<bool, menus::ItemCount> underBox{};
    responder.WhileShown = [&](const platform::DialogResponder::Shown&) {
        menuOpens();
        underBox = itemStates();
    };
    Fncts::MyDialogBox("?", "", "Ok", "", "", 0, nullptr);
    expectStates(underBox, {false, false, false});
    // And after it, the pass's state again.
    menuOpens();
    expectStates(itemStates(), {false, true, true});
}

TEST_F(MenuPass, TheMainWindowIsTickedAndComesForwardOnlyWhenAMenuOpens) {
    view->Show();
    activate(view);
    app.FenetrFront = view;
    WinProgMenu()->SetHasCheckMark(false);
    WinClDossMenu()->SetHasCheckMark(true);

    // A shortcut typed in the folder view window leaves it in front.
    QTest::keyClick(view->Widget(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(platform::AppWindow::OpenAt(0), view);
    EXPECT_TRUE(WinProgMenu()->HasCheckMark());
    EXPECT_FALSE(WinClDossMenu()->HasCheckMark());

    WinProgMenu()->SetHasCheckMark(false);
    QMenu* m = openFileMenu();
    EXPECT_EQ(platform::AppWindow::OpenAt(0), main);
    EXPECT_TRUE(WinProgMenu()->HasCheckMark());
    EXPECT_FALSE(WinClDossMenu()->HasCheckMark());
    m->hide();
}

TEST_F(MenuPass, CheckMarksWaitForTheEndOfStartUpAndForTheWindowRule) {
    app.FenetrFront = view;
    WinProgMenu()->SetHasCheckMark(false);
    WinClDossMenu()->SetHasCheckMark(true);
    Fncts::AinitProg = false;
    menuOpens();
    EXPECT_FALSE(WinProgMenu()->HasCheckMark());
    EXPECT_TRUE(WinClDossMenu()->HasCheckMark());
    Fncts::AinitProg = true;
    Fncts::DrapMenu = false; // a movable-modal window: the marks keep their state
    menuOpens();
    EXPECT_FALSE(WinProgMenu()->HasCheckMark());
    Fncts::DrapMenu = true;
    menuOpens();
    EXPECT_TRUE(WinProgMenu()->HasCheckMark());
    EXPECT_FALSE(WinClDossMenu()->HasCheckMark());
}

// A window remembered as the front one that has closed since is no longer
// taken for it, even when a new window takes its place in memory.
TEST_F(MenuPass, AClosedWindowIsNeverTheFrontWindow) {
    auto* other = new platform::AppWindow();
    other->Show();
    app.FenetrFront = other;
    EXPECT_EQ(static_cast<platform::AppWindow*>(app.FenetrFront), other);
    other->Close();
    EXPECT_EQ(static_cast<platform::AppWindow*>(app.FenetrFront), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // now it is gone
    EXPECT_EQ(static_cast<platform::AppWindow*>(app.FenetrFront), nullptr);
    view->Show();
    activate(view);
    menuOpens();
    EXPECT_EQ(platform::AppWindow::OpenAt(0), main);
    EXPECT_TRUE(WinProgMenu()->HasCheckMark());
}

TEST_F(MenuPass, ShortcutsFollowTheStateWithoutAMenuOpened) {
    setPass();
    QTest::keyClick(main->Widget(), Qt::Key_Question, Qt::ControlModifier);
    EXPECT_TRUE(responder.shown.isEmpty());
    setIdle();
    QTest::keyClick(main->Widget(), Qt::Key_Question, Qt::ControlModifier);
    ASSERT_EQ(responder.shown.size(), 1);
    EXPECT_TRUE(responder.shown[0].message.startsWith("L'aide n'est pas disponible pour Rebaptor"));
}

TEST_F(MenuPass, AFileMenuOpenWhenThePassEndsNoLongerOffersStop) {
    const int beeps = platform::SystemBeep::Count();
    setPass();
    QMenu* m = openFileMenu();
    QAction* stop = actionOf(m, FichierStop());
    ASSERT_NE(stop, nullptr);
    EXPECT_TRUE(stop->isEnabled());
    EXPECT_FALSE(actionOf(m, FichierTraiter())->isEnabled());

    setIdle(); // the pass ends while the menu is open
    EXPECT_TRUE(m->isVisible());
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_TRUE(actionOf(m, FichierTraiter())->isEnabled());
    stop->trigger();
    EXPECT_TRUE(app._FichierStop_Action());
    // Even an item left enabled starts nothing once the pass is over.
    FichierStop()->SetEnabled(true);
    EXPECT_TRUE(app._FichierStop_Action());
    EXPECT_TRUE(Fncts::DrapMenu);
    EXPECT_FALSE(app.TraitEnCours);
    EXPECT_FALSE(Fncts::ArretUrg);
    EXPECT_EQ(platform::SystemBeep::Count(), beeps);
    EXPECT_TRUE(responder.shown.isEmpty());
    m->hide();

    // And Traiter, left enabled from before a pass began, stops nothing.
    setPass();
    FichierTraiter()->SetEnabled(true);
    EXPECT_TRUE(app._FichierTraiter_Action());
    EXPECT_FALSE(Fncts::ArretUrg);
}

// A cleaning run, started from its window as the user starts it: only the
// Window items are offered (it is stopped from its own window), and with that
// window activated last its item carries the mark and it stays in front.
TEST_F(MenuPass, ACleaningRunOffersOnlyTheWindowItemsAndItsWindowIsTicked) {
    testsupport::TempTree tree;
    tree.file("a/.DS_Store", "x");
    app.DossAnett = platform::FileItem::FromPath(tree.path());
    app.NomsAnettTxt = {"Icon?", ".DS_Store"};
    app.NomsAnettDrp = {false, true};
    app.WinClConfSupp = false;
    WinClDoss* cleaning = WinClDoss::Instance();
    ASSERT_NE(cleaning, nullptr);
    ASSERT_TRUE(main->SegButtWinClDoss()->SegmentSelectedAt(0));
    cleaning->BringToFront();
    app.FenetrFront = cleaning;

    cleaning->PushButtNettoyer()->Press();
    ASSERT_TRUE(cleaning->NettoiEnCours);
    menuOpens();
    expectStates(itemStates(), {false, false, true});
    EXPECT_TRUE(WinClDossMenu()->HasCheckMark());
    EXPECT_FALSE(WinProgMenu()->HasCheckMark());
    EXPECT_EQ(platform::AppWindow::OpenAt(0), cleaning);
    EXPECT_EQ(main->PushButtTraiter()->Caption(), "Arrêter");

    ASSERT_TRUE(testsupport::PumpUntil([&] { return !cleaning->NettoiEnCours; }, 20000));
    EXPECT_FALSE(QFileInfo::exists(tree.abs("a/.DS_Store")));
    menuOpens();
    expectStates(itemStates(), {true, false, true});
    EXPECT_TRUE(WinClDossMenu()->HasCheckMark());

    // The main window activated last: the marks change over.
    app.FenetrFront = main;
    menuOpens();
    EXPECT_TRUE(WinProgMenu()->HasCheckMark());
    EXPECT_FALSE(WinClDossMenu()->HasCheckMark());
}

} // namespace
