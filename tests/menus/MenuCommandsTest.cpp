// Each menu command reaches its routine when its item is enabled, and does
// nothing when it is not.
#include "app/App.h"
#include "mainwindow/MenuBar1.h"
#include "mainwindow/UpdateCheck.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/DialogResponder.h"
#include "platform/controls/MenuEntry.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/SegmentBar.h"
#include "platform/media/SoundClip.h"
#include "platform/net/HttpsClient.h"
#include "platform/net/UrlLauncher.h"
#include "platform/runtime/EventTimer.h"
#include "support/LoopbackHttps.h"
#include "support/ProgramSandbox.h"
#include "support/TestSupport.h"
#include "util/Fncts.h"
#include "windows/cleaning/WinClDoss.h"
#include "windows/folderview/WinIcDoss.h"

#include <QApplication>
#include <QStringList>
#include <gtest/gtest.h>

using platform::AlertDialog;

namespace {

class MenuCommands : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SoundClip::SetSilent(true);
        app.SetVersion(QStringLiteral("1.7.3"));
        _ApplicationAddMenuHandlers();
        main = WinMain::Instance();
        ASSERT_NE(main, nullptr);
        app.DejaDonne = false; // the sandbox's later run had it chosen
        Fncts::AinitProg = true;
        Fncts::DrapMenu = true;
        app.EnableMenuBoutons();
        updatecheck::SetHost(QStringLiteral("maker.test"));
        platform::UrlLauncher::SetOpenerForTests([this](const QString& url) {
            opened << url;
            return openerTakes;
        });
        beeps0 = platform::SystemBeep::Count();
    }
    void TearDown() override { platform::UrlLauncher::SetOpenerForTests(nullptr); }
    int beeps() const { return platform::SystemBeep::Count() - beeps0; }
    // Chooses the item as the user does: the layer runs the state pass, then
    // the item's handler if it is enabled.
    static void choose(platform::MenuEntry* item) {
        MenuBar1::Instance()->RunStatePass();
        item->Trigger();
    }

    // The main window opens through its start-up, as at a later run.
    testsupport::ProgramSandbox sandbox{testsupport::ProgramSandbox::LaterRun};
    platform::DialogResponder responder;
    App& app = *sandbox.app;
    WinMain* main = nullptr;
    QStringList opened;
    bool openerTakes = true;
    int beeps0 = 0;
};

TEST_F(MenuCommands, TheHelpBoxSaysWhereToReadAndOffersTheFaq) {
    responder.PushButton(AlertDialog::Button::Cancel);
    choose(AideAide());
    ASSERT_EQ(responder.shown.size(), 1);
    const auto& box = responder.shown[0];
    EXPECT_EQ(box.kind, "AlertDialog");
    EXPECT_EQ(box.message, QStringLiteral("L'aide n'est pas disponible pour Rebaptor.\rVeuillez lire "
                                          "“À propos de Rebaptor”.\r \rCette version a été compilée pour ") +
                               Fncts::TypeCompil() + QStringLiteral("."));
    EXPECT_TRUE(box.explanation.isEmpty());
    EXPECT_EQ(box.buttons, QStringList({"Lire À propos", "Fermer", "FAQ"}));
    EXPECT_EQ(box.icon, AlertDialog::Icon::Note);
    // "Fermer": nothing more.
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(beeps(), 0);
    EXPECT_TRUE(Fncts::DrapMenu);

    responder.PushButton(AlertDialog::Button::Alternate);
    choose(AideAide());
    EXPECT_EQ(opened, QStringList({"https://maker.test/prg/Lumafor/Rebaptor_FAQ.html"}));
    EXPECT_EQ(beeps(), 0);

    // A desktop that opens nothing: one beep.
    openerTakes = false;
    responder.PushButton(AlertDialog::Button::Alternate);
    choose(AideAide());
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(beeps(), 1);
}

TEST_F(MenuCommands, TheDonationIsNotedWhateverTheDesktopDoes) {
    choose(AppleDon());
    EXPECT_TRUE(app.DejaDonne);
    EXPECT_EQ(opened, QStringList({"https://maker.test/site/PayPage.html?Rebaptor"}));
    EXPECT_EQ(beeps(), 0);

    app.DejaDonne = false;
    openerTakes = false;
    choose(AppleDon());
    EXPECT_TRUE(app.DejaDonne);
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(beeps(), 1);
}

// A build that names no host has neither page: the donation item is disabled
// and the help box offers no FAQ button.
TEST_F(MenuCommands, WithoutAHostNeitherPageIsOffered) {
    updatecheck::SetHost(QString());
    choose(AppleDon());
    EXPECT_FALSE(AppleDon()->Enabled());
    EXPECT_FALSE(app.DejaDonne);

    responder.PushButton(AlertDialog::Button::Cancel);
    choose(AideAide());
    ASSERT_EQ(responder.shown.size(), 1);
    EXPECT_EQ(responder.shown[0].buttons, QStringList({"Lire À propos", "Fermer"}));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(beeps(), 0);
}

TEST_F(MenuCommands, AHandlerWhoseItemIsDisabledDoesNothing) {
    Fncts::DrapMenu = false; // a movable-modal window is open
    MenuBar1::Instance()->RunStatePass();
    EXPECT_TRUE(app._AppleDon_Action());
    EXPECT_TRUE(app._AideAide_Action());
    EXPECT_TRUE(app._WinProgMenu_Action());
    EXPECT_TRUE(app._FichierStop_Action());
    EXPECT_FALSE(app.DejaDonne);
    EXPECT_TRUE(responder.shown.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    // Every one of the 27 answers "handled", and none shows anything.
    for (const char* name : {"AppleApropos",
                             "AideAide",
                             "AppleVMaJ",
                             "FichierAddFich",
                             "FichierStop",
                             "FichierTraiter",
                             "FichierAddDoss",
                             "ApplePrefs",
                             "AppleDon",
                             "FichierCopiDoss",
                             "FichierCopiFile",
                             "FichierEffFich",
                             "FichierEffDoss",
                             "FichierAliasDoss",
                             "FichierAliasFich",
                             "FichierS_LinkDoss",
                             "FichierS_LinkFich",
                             "FichierAliasSelElts",
                             "FichierCopiSelElts",
                             "FichierEffSelElts",
                             "FichierS_LinkSelElts",
                             "FichierVisiblFile",
                             "FichierVisiblDoss",
                             "WinProgMenu",
                             "WinClDossMenu",
                             "FichierInvVisSelElts",
                             "WinTteFenPplan"}) {
        platform::MenuEntry* item = MenuBar1::Instance()->FindItem(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        ASSERT_TRUE(item->Action) << name << " is bound";
        EXPECT_FALSE(item->Enabled()) << name;
        EXPECT_TRUE(item->Action(*item)) << name;
    }
    EXPECT_TRUE(responder.shown.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(app.DejaDonne);
}

TEST_F(MenuCommands, TheProgramsNameBringsTheMainWindowInFrontOfTheFolderViewWindow) {
    auto* view = platform::Instance<WinIcDoss>();
    main->Show();
    view->Show();
    // The pass itself brings the main window forward when a menu opens: the
    // command is chosen here with the folder view window in front.
    MenuBar1::Instance()->RunStatePass();
    view->BringToFront();
    ASSERT_EQ(platform::AppWindow::OpenAt(0), view);
    WinProgMenu()->Trigger();
    EXPECT_EQ(platform::AppWindow::OpenAt(0), main);
    EXPECT_EQ(platform::AppWindow::OpenAt(1), view);
    EXPECT_TRUE(view->Visible());

    // Hidden, it stays hidden.
    view->Hide();
    WinProgMenu()->Trigger();
    EXPECT_FALSE(view->Visible());
    EXPECT_EQ(platform::AppWindow::OpenAt(0), main);
}

// The menu's check asks the update host and reports that this version is up
// to date; asked while the start-up's quiet request is under way, it sends
// nothing more and that request's outcome is reported.
TEST_F(MenuCommands, TheUpdateCheckAsksTheServerAndReportsEveryOutcome) {
    ASSERT_TRUE(testsupport::Certificates().error.isEmpty())
        << testsupport::Certificates().error.toStdString();
    testsupport::LoopbackHttps server;
    ASSERT_TRUE(server.listening());
    main->URLCnctVerMaJ()->AddCaCertificates({testsupport::Certificates().ca});
    updatecheck::SetHost(server.hostAndPort());
    const QByteArray path = "/prg/Lumafor/Rebaptor_V.txt";
    server.set(path,
               {"200 OK", "Release Notes\nhttps://example.invalid/Rebaptor.html\nv.1.7.3\n", {}, false, 0});
    Fncts::AlertVerAjour = true;

    choose(AppleVMaJ());
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !responder.shown.isEmpty(); }, 15000));
    EXPECT_EQ(server.paths, QList<QByteArray>{path});
    EXPECT_EQ(responder.shown[0].message, "Cette version est à jour.")
        << responder.shown[0].explanation.toStdString();

    // The start-up's request, still under way when the menu's check is chosen.
    responder.shown.clear();
    server.set(path,
               {"200 OK", "Release Notes\nhttps://example.invalid/Rebaptor.html\nv.1.7.3\n", {}, false, 400});
    Fncts::AlertVerAjour = false;
    ASSERT_TRUE(main->EnvoiVerMaJ(false));
    choose(AppleVMaJ());
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !responder.shown.isEmpty(); }, 15000));
    testsupport::PumpFor(300);
    EXPECT_EQ(server.requests, 2);
    ASSERT_EQ(responder.shown.size(), 1);
    EXPECT_EQ(responder.shown[0].message, "Cette version est à jour.");

    // Busy: the item is disabled and nothing is sent.
    responder.shown.clear();
    Fncts::DrapMenu = false;
    choose(AppleVMaJ());
    testsupport::PumpFor(200);
    EXPECT_EQ(server.requests, 2);
    EXPECT_TRUE(responder.shown.isEmpty());
}

// The Add commands ask for an item; a cancelled chooser changes nothing, a
// chosen file joins the list through an adding run, during which only Stop
// and the Window items are offered.
TEST_F(MenuCommands, TheAddCommandsReachTheFileList) {
    testsupport::TempTree tree;
    const QString path = tree.file("a.txt", "a");
    choose(FichierAddDoss());
    choose(FichierAddFich());
    ASSERT_EQ(responder.shown.size(), 2);
    EXPECT_EQ(responder.shown[0].kind, "FolderChooser");
    EXPECT_EQ(responder.shown[1].kind, "FileChooser");
    EXPECT_TRUE(Fncts::DrapMenu);
    EXPECT_EQ(main->ListBoxFich()->RowCount(), 0);

    responder.PushItem(platform::FileItem::FromPath(path));
    choose(FichierAddFich());
    ASSERT_FALSE(Fncts::DrapMenu);
    MenuBar1::Instance()->RunStatePass();
    EXPECT_TRUE(app.TraitEnCours);
    EXPECT_TRUE(FichierStop()->Enabled());
    EXPECT_FALSE(FichierAddFich()->Enabled());
    EXPECT_FALSE(AideAide()->Enabled());
    EXPECT_TRUE(WinProgMenu()->Enabled());
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Fncts::DrapMenu; }, 10000));
    EXPECT_EQ(main->ListBoxFich()->RowCount(), 1);
    // Back to idle: the items are already set for a menu left open.
    EXPECT_FALSE(FichierStop()->Enabled());
    EXPECT_TRUE(FichierAddFich()->Enabled());
}

// Traiter starts the apply pass on the list; Stop, offered during it, asks
// the pass to stop.
TEST_F(MenuCommands, TraiterStartsTheApplyPassAndStopStopsIt) {
    testsupport::TempTree tree;
    const QString path = tree.file("a.txt", "a");
    main->ActButtAddFich(platform::FileItem::FromPath(path));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Fncts::DrapMenu; }, 10000));
    ASSERT_EQ(main->ListBoxFich()->RowCount(), 1);

    choose(FichierStop()); // idle: not offered
    EXPECT_FALSE(Fncts::ArretUrg);
    EXPECT_TRUE(Fncts::DrapMenu);

    choose(FichierTraiter());
    EXPECT_FALSE(Fncts::DrapMenu);
    EXPECT_TRUE(app.TraitEnCours);
    EXPECT_EQ(main->PushButtTraiter()->Caption(), "Arrêter");
    // The pass's slices are held, so that its one row cannot end it before
    // the stop below, however slow the machine.
    platform::EventTimer* slices = main->TimerTrait();
    ASSERT_NE(slices->RunMode(), platform::EventTimer::Mode::Off);
    slices->SetRunMode(platform::EventTimer::Mode::Off);
    choose(FichierTraiter()); // busy: not offered, so it stops nothing
    EXPECT_FALSE(Fncts::ArretUrg);
    // The stop request plays its sound and waits for its end.
    platform::SoundClip::ClearPlayLog();
    choose(FichierStop());
    EXPECT_TRUE(platform::SoundClip::PlayLog().contains("Zoum.wav"));
    EXPECT_TRUE(Fncts::ArretUrg);
    EXPECT_TRUE(app.TraitEnCours);
    // The slices go on and the pass takes the request: it ends at once.
    slices->SetRunMode(platform::EventTimer::Mode::Single);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Fncts::DrapMenu && !app.TraitEnCours; }, 10000));
    EXPECT_FALSE(Fncts::ArretUrg);
}

// The cleaning window's item opens it when it is closed and only brings it
// forward when it is open.
TEST_F(MenuCommands, TheCleaningItemOpensItsWindowOrBringsItForward) {
    ASSERT_EQ(platform::ExistingInstance<WinClDoss>(), nullptr);
    choose(WinClDossMenu());
    WinClDoss* cleaning = platform::ExistingInstance<WinClDoss>();
    ASSERT_NE(cleaning, nullptr);
    EXPECT_TRUE(cleaning->Visible());
    EXPECT_TRUE(main->SegButtWinClDoss()->SegmentSelectedAt(0));
    EXPECT_EQ(platform::AppWindow::OpenAt(0), cleaning);

    main->BringToFront();
    const int open = platform::AppWindow::OpenCount();
    WinClDossMenu()->Trigger();
    EXPECT_EQ(platform::ExistingInstance<WinClDoss>(), cleaning);
    EXPECT_EQ(platform::AppWindow::OpenCount(), open);
    EXPECT_EQ(platform::AppWindow::OpenAt(0), cleaning);
}

} // namespace
