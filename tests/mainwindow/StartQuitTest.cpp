// The program's real start-up and quit: the user's folders in a temporary
// folder, the boxes answered by the scripted responder, the update request
// sent to an HTTPS server on loopback.
#include "app/App.h"
#include "mainwindow/UpdateCheck.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/AlertDialog.h"
#include "platform/controls/BusyWheel.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/KeyboardState.h"
#include "platform/controls/MenuEntry.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/RadioButton.h"
#include "platform/controls/ScreenSize.h"
#include "platform/controls/SegmentBar.h"
#include "platform/controls/TextEntryField.h"
#include "platform/media/SoundClip.h"
#include "platform/net/HttpsClient.h"
#include "platform/runtime/EventTimer.h"
#include "platform/runtime/UndoAtEnd.h"
#include "platform/runtime/WorkerThread.h"
#include "support/FullDisk.h"
#include "support/LoopbackHttps.h"
#include "support/MainListDriver.h"
#include "support/ProgramSandbox.h"
#include "texts/Localisation.h"
#include "util/Fncts.h"
#include "windows/cleaning/WinClDoss.h"
#include "windows/folderview/WinIcDoss.h"
#include "wiring/Startup.h"
#include "wiring/WindowReach.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

using platform::AlertDialog;
using testsupport::ProgramSandbox;
using testsupport::PumpFor;
using testsupport::PumpUntil;

namespace {

const char* kUpdatePath = "/prg/Lumafor/Rebaptor_V.txt";

// The program has ended: its quit has closed every window. Qt is then made
// ready for the next test.
bool QuitEnded(ProgramSandbox& sandbox) {
    const bool ended =
        PumpUntil([&] { return sandbox.app->IsQuitting() && platform::AppWindow::OpenCount() == 0; }, 3000);
    testsupport::ClearQuitRequest();
    return ended;
}

void ExpectBox(const platform::DialogResponder::Shown& box, const QString& message, const QString& button,
               AlertDialog::Icon icon) {
    EXPECT_EQ(box.message, message);
    EXPECT_EQ(box.buttons, QStringList{button});
    EXPECT_EQ(box.icon, icon);
}

// Counts the times a file of a folder is written whole (a finished write or
// a replacing rename).
class WriteCounter {
public:
    WriteCounter(const QString& folder, const QString& name) : name_(name.toUtf8()) {
        fd_ = inotify_init1(IN_NONBLOCK);
        inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_CLOSE_WRITE | IN_MOVED_TO);
    }
    ~WriteCounter() { close(fd_); }
    int count() {
        alignas(inotify_event) char buf[8192];
        for (;;) {
            const ssize_t n = read(fd_, buf, sizeof buf);
            if (n <= 0) break;
            for (char* p = buf; p < buf + n;) {
                auto* e = reinterpret_cast<inotify_event*>(p);
                if (e->len && name_ == e->name) ++count_;
                p += sizeof(inotify_event) + e->len;
            }
        }
        return count_;
    }

private:
    int fd_;
    QByteArray name_;
    int count_ = 0;
};

TEST(StartUp, ATooSmallScreenEndsTheStartBeforeAnythingIsMade) {
    struct Screen {
        int width, height;
        bool tooSmall;
    };
    for (const Screen s : {Screen{879, 620, true}, Screen{880, 619, true}, Screen{880, 620, false}}) {
        SCOPED_TRACE(QString("%1 x %2").arg(s.width).arg(s.height).toStdString());
        ProgramSandbox sandbox;
        platform::ScreenSize::Override(s.width, s.height);
        WinMain* w = WinMain::Instance();
        ASSERT_NE(w, nullptr);
        if (!s.tooSmall) {
            EXPECT_TRUE(w->Visible());
            EXPECT_TRUE(Fncts::AinitProg);
            EXPECT_TRUE(QFileInfo(sandbox.dataFolder()).isDir());
            continue;
        }
        EXPECT_FALSE(w->Visible());
        EXPECT_EQ(platform::SystemBeep::Count(), 1);
        ASSERT_EQ(sandbox.responder.shown.size(), 1);
        ExpectBox(sandbox.responder.shown[0],
                  "Error ! Please contact the authors.\n \nThe screen size is too small.", "Quitter",
                  AlertDialog::Icon::Stop);
        EXPECT_TRUE(QDir(sandbox.dataHome()).isEmpty());
        EXPECT_FALSE(Fncts::AinitProg);
        EXPECT_TRUE(QuitEnded(sandbox));
        EXPECT_EQ(sandbox.responder.shown.size(), 1);
        EXPECT_TRUE(QDir(sandbox.dataHome()).isEmpty()); // nothing saved on the way out
    }
}

TEST(StartUp, AFileInPlaceOfTheDataFolderEndsTheStartAndStaysWhole) {
    ProgramSandbox sandbox;
    QFile f(sandbox.dataFolder());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a folder");
    f.close();
    WinMain::Instance();
    EXPECT_EQ(platform::SystemBeep::Count(), 1);
    EXPECT_EQ(
        sandbox.messages(),
        QStringList{"Error ! Please contact the authors.\n \nImpossible to create the Preferences folder."});
    EXPECT_TRUE(Fncts::DossierPref.IsNull());
    EXPECT_TRUE(QuitEnded(sandbox));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "not a folder");
    EXPECT_EQ(QDir(sandbox.dataHome()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{"fr.Vesmark.Rebaptor Datas"});
}

// The program as a user starts it for the first time, with an item named on
// its command line.
TEST(StartUp, FirstRunShowsItsCautionThenTakesTheItemsOpenedWithIt) {
    ProgramSandbox sandbox;
    testsupport::LoopbackHttps server;
    updatecheck::SetHost(server.hostAndPort());
    platform::ApplicationObject::SetInstanceKey(sandbox.tree.abs("instance.sock"));
    const QString item = sandbox.tree.file("a.txt", "a");
    QByteArray arg0 = "Rebaptor", arg1 = item.toUtf8();
    char* argv[] = {arg0.data(), arg1.data(), nullptr};

    int itemsDuringTheBox = -1;
    sandbox.responder.WhileShown = [&](const platform::DialogResponder::Shown&) {
        PumpFor(30);
        if (WinMain* w = WinMain::Instance()) itemsDuringTheBox = int(w->EltsDrop.size());
    };
    ASSERT_TRUE(sandbox.app->Start(2, argv, _LateStartup));
    platform::ApplicationObject::SetInstanceKey(QString());
    WinMain* w = WinMain::Instance();
    ASSERT_NE(w, nullptr);

    EXPECT_TRUE(QFileInfo(sandbox.dataFolder()).isDir());
    EXPECT_EQ(platform::SystemBeep::Count(), 1);
    ASSERT_EQ(sandbox.responder.shown.size(), 1);
    ExpectBox(sandbox.responder.shown[0], "ATTENTION !\r \rSoyez prudent en manipulant les extensions.", "Ok",
              AlertDialog::Icon::Caution);
    EXPECT_EQ(itemsDuringTheBox, 0);

    EXPECT_EQ(w->EditFieldRechTxt()->Text(), ":.");
    EXPECT_EQ(w->EditFieldRemplTxt()->Text(), "_");
    EXPECT_EQ(w->EditFieldAjoutExt()->Text(), ".txt");
    EXPECT_EQ(w->TextFieldPSfix()->Text(), "0");
    EXPECT_EQ(w->TextFieldSec()->Text(), "0");
    EXPECT_TRUE(w->Visible());
    EXPECT_TRUE(Fncts::DrapMenu);
    EXPECT_TRUE(Fncts::AinitProg);
    EXPECT_TRUE(Fncts::AlertVerAjour);
    EXPECT_FALSE(sandbox.app->DrapOkQuit);
    EXPECT_FALSE(sandbox.app->LaunchedAdmin);
    EXPECT_EQ(sandbox.app->FenetrFront, w);

    // The item comes once the start-up is over.
    ASSERT_TRUE(PumpUntil([&] { return w->EltsDrop.size() == 1; }));
    EXPECT_EQ(w->EltsDrop[0].NativePath(), item);
    w->TimerOpenDoc()->SetRunMode(platform::EventTimer::Mode::Off);
    PumpFor(100);
    EXPECT_EQ(server.requests, 0);
}

// The daily update request of the start-up.
TEST(StartUp, TheUpdateRequestGoesOutOnceADayAndQuietly) {
    const QByteArray same = "Release Notes\nhttps://example.invalid/R.html\nv.1.7.3\n";
    const QByteArray newer = "Release Notes\nhttps://example.invalid/R.html\nv.1.8.0\n-- Mieux\n";
    struct Case {
        const char* name;
        int days; // the previous launch, from today; 0: no date stored
        bool autoCheck;
        QByteArray status, reply;
        int requests;
        bool box;
    };
    const Case cases[] = {
        {"up to date", -2, true, "200 OK", same, 1, false},
        {"not found", -2, true, "404 Not Found", "<html/>", 1, false},
        {"newer", -2, true, "200 OK", newer, 1, true},
        {"a later date", 1, true, "200 OK", newer, 0, false},
        {"the check off", -2, false, "200 OK", newer, 0, false},
        {"no date stored", 0, true, "200 OK", newer, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramSandbox sandbox;
        testsupport::LoopbackHttps server;
        ASSERT_TRUE(server.listening());
        testsupport::TrustTestAuthority();
        updatecheck::SetHost(server.hostAndPort());
        server.set(kUpdatePath, {c.status, c.reply, {}, false, 0});
        QByteArray prefs;
        if (c.days != 0)
            prefs +=
                "Date Launch :@: " +
                platform::DateTimeStamp::Now().AddSeconds(qint64(c.days) * 86400).SqlDateTime().toUtf8() +
                "\n";
        prefs += "Deja Envoye Don 03 :@: True\nAuto Check Update :@: " +
                 QByteArray(c.autoCheck ? "True" : "False") + "\n";
        sandbox.writePrefs(prefs);
        sandbox.responder.DefaultAnswer.button = AlertDialog::Button::Cancel; // "Fermer"

        WinMain* w = WinMain::Instance();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(sandbox.responder.shown.isEmpty());
        EXPECT_EQ(Fncts::AlertVerAjour, c.requests == 0);
        EXPECT_EQ(w->URLCnctVerMaJ()->IsBusy(), c.requests == 1);
        if (c.requests == 1) {
            ASSERT_TRUE(PumpUntil([] { return Fncts::AlertVerAjour; }, 15000));
        }
        PumpFor(100);
        EXPECT_EQ(server.requests, c.requests);
        EXPECT_EQ(sandbox.responder.shown.size(), c.box ? 1 : 0);
        EXPECT_EQ(platform::SystemBeep::Count(), c.box ? 1 : 0);
        if (c.box) {
            EXPECT_EQ(sandbox.responder.shown[0].message, "Une nouvelle mise à jour est disponible.");
        }
    }
}

// The close box while idle: one save, after a reset by the policy, then the end.
TEST(Quit, TheCloseBoxSavesOnceAndEnds) {
    for (int policy : {0, 1, 2}) {
        SCOPED_TRACE(policy);
        ProgramSandbox sandbox;
        sandbox.writePrefs("Deja Envoye Don 03 :@: True\nCasse Nom :@: 2\nReset Reglages :@: " +
                           QByteArray::number(policy) + "\n");
        WinMain* w = WinMain::Instance();
        ASSERT_TRUE(w->RadioButtCasseNom(2)->Value());
        w->CheckBoxPrefix()->SetValue(true);
        WriteCounter writes(sandbox.dataFolder(), "Rebaptor Prefs.txt");

        EXPECT_FALSE(w->Close()); // refused: the quit is deferred
        EXPECT_TRUE(sandbox.app->DrapOkQuit);
        EXPECT_FALSE(Fncts::DrapMenu);
        EXPECT_FALSE(Fncts::AinitProg);
        EXPECT_EQ(w->TimerQuit()->RunMode(), platform::EventTimer::Mode::Single);
        EXPECT_TRUE(QuitEnded(sandbox));
        EXPECT_EQ(writes.count(), 1);
        EXPECT_TRUE(sandbox.responder.shown.isEmpty());

        const QString saved = QString::fromUtf8(sandbox.readPrefs());
        EXPECT_TRUE(saved.contains(policy == 0 ? "\nCasse Nom :@: 2\n" : "\nCasse Nom :@: 0\n"));
        EXPECT_TRUE(saved.contains(policy == 0 ? "\nPrefixer :@: True\n" : "\nPrefixer :@: False\n"));
        EXPECT_TRUE(saved.contains("\nAff F WinClDoss :@: False\n"));
        EXPECT_TRUE(saved.contains("\nReset Reglages :@: " + QString::number(policy) + "\n"));
    }
}

// A second close of the main window before the deferred quit has run: it is
// reported, allowed, and the program still ends, having saved once.
TEST(Quit, ASecondCloseBeforeTheQuitRunsStillEndsTheProgram) {
    ProgramSandbox sandbox(ProgramSandbox::LaterRun);
    WinMain* w = WinMain::Instance();
    WriteCounter writes(sandbox.dataFolder(), "Rebaptor Prefs.txt");
    EXPECT_FALSE(w->Close());
    EXPECT_TRUE(w->Close());
    EXPECT_EQ(sandbox.messages(),
              QStringList{"Error ! Please contact the authors.\nThe application should be quitting!"});
    EXPECT_TRUE(QuitEnded(sandbox));
    EXPECT_EQ(writes.count(), 1);
}

// A window that, in its quitting close, asks for the main window.
class Latecomer : public platform::AppWindow {
public:
    Latecomer() { SetVisibleWhenBuilt(true); }
    bool Event_CancelClosing(bool appQuitting) override {
        asked.push_back(WinMain::Instance());
        return !(appQuitting && App::instance()->DrapOkQuit);
    }
    static std::vector<WinMain*> asked;
};
std::vector<WinMain*> Latecomer::asked;

TEST(Quit, ExitWithAToolWindowInFrontSavesOnceAndEndsEveryWindow) {
    ProgramSandbox sandbox;
    sandbox.writePrefs("Deja Envoye Don 03 :@: True\nAff F WinIcDoss :@: True\n");
    WinMain* w = WinMain::Instance();
    WinIcDoss* ic = platform::ExistingInstance<WinIcDoss>();
    ASSERT_NE(ic, nullptr);
    EXPECT_TRUE(ic->Visible());
    Latecomer::asked.clear();
    platform::Instance<Latecomer>();
    w->BringToFront();
    ic->BringToFront();
    ASSERT_EQ(platform::AppWindow::OpenAt(0), ic);
    ASSERT_EQ(platform::AppWindow::OpenAt(2), platform::ExistingInstance<Latecomer>());
    WriteCounter writes(sandbox.dataFolder(), "Rebaptor Prefs.txt");

    w->FichierQuitter()->Trigger();
    EXPECT_FALSE(sandbox.app->IsQuitting()); // refused by the tool window, silently
    EXPECT_FALSE(sandbox.app->DrapOkQuit);
    EXPECT_TRUE(sandbox.responder.shown.isEmpty());
    EXPECT_TRUE(QuitEnded(sandbox));
    EXPECT_EQ(writes.count(), 1);
    EXPECT_TRUE(sandbox.responder.shown.isEmpty());
    EXPECT_TRUE(QString::fromUtf8(sandbox.readPrefs()).contains("\nAff F WinIcDoss :@: True\n"));
    // Asked after the main window had gone, it got none and no new one was made.
    ASSERT_FALSE(Latecomer::asked.empty());
    EXPECT_EQ(Latecomer::asked.back(), nullptr);
    EXPECT_EQ(platform::AppWindow::OpenCount(), 0);
}

TEST(Quit, ACloseWhileBusyOnlyOffersToStop) {
    ProgramSandbox sandbox;
    sandbox.writePrefs("Deja Envoye Don 03 :@: True\n");
    WinMain* w = WinMain::Instance();
    sandbox.app->TraitEnCours = true;
    Fncts::DrapMenu = false;

    sandbox.responder.PushButton(AlertDialog::Button::Action); // "Continuer"
    EXPECT_FALSE(w->Close());
    EXPECT_FALSE(Fncts::ArretUrg);
    sandbox.responder.PushButton(AlertDialog::Button::Cancel); // "Arrêter"
    platform::SoundClip::ClearPlayLog();
    EXPECT_FALSE(w->Close());
    EXPECT_TRUE(Fncts::ArretUrg);
    EXPECT_EQ(platform::SoundClip::PlayLog(), QStringList{"Zoum.wav"});
    EXPECT_EQ(platform::SystemBeep::Count(), 2);
    ASSERT_EQ(sandbox.responder.shown.size(), 2);
    EXPECT_EQ(sandbox.responder.shown[1].message,
              "Vous ne pouvez pas quitter car un traitement est en cours, souhaitez-vous l'arrêter ?");
    EXPECT_EQ(sandbox.responder.shown[1].buttons, (QStringList{"Continuer", "Arrêter"}));

    // Not idle without a pass (a cleaning run, a dialog): a beep, nothing else.
    sandbox.app->TraitEnCours = false;
    EXPECT_FALSE(w->Close());
    EXPECT_EQ(platform::SystemBeep::Count(), 3);
    EXPECT_EQ(sandbox.responder.shown.size(), 2);
    EXPECT_FALSE(sandbox.app->DrapOkQuit);
    PumpFor(50);
    EXPECT_EQ(WinMain::Instance(), w);
    EXPECT_TRUE(w->Visible());
}

} // namespace

namespace {

// The system ends the session: the program saves and ends as when its window
// is closed. The end leaves the process at once, unwinding nothing, so each
// signal goes to a child of its own, which judges what was saved as it ends.
TEST(Quit, TheEndOfTheSessionSavesAsAQuitDoes) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(sig);
        const auto run = [sig] {
            // Whatever this test was started with: an ignored one stays ignored.
            std::signal(sig, SIG_DFL);
            ProgramSandbox sandbox(ProgramSandbox::LaterRun);
            platform::ApplicationObject::SetInstanceKey(sandbox.tree.abs("instance.sock"));
            QByteArray arg0 = "Rebaptor";
            char* argv[] = {arg0.data(), nullptr};
            if (!sandbox.app->Start(1, argv, _LateStartup)) ::_exit(2);
            platform::ApplicationObject::SetInstanceKey(QString());
            WinMain* w = WinMain::Instance();
            if (!w) ::_exit(3);
            w->MemButResReg = 0; // no reset at the quit
            w->RadioButtCasseExt(2)->SetValue(true);
            WriteCounter writes(sandbox.dataFolder(), "Rebaptor Prefs.txt");
            const platform::UndoAtEnd judge([&] {
                const int count = writes.count();
                const bool saved = QString::fromUtf8(sandbox.readPrefs()).contains("\nCasse Ext :@: 2\n");
                std::fprintf(stderr, "writes %d, saved %d, boxes %d\n", count, int(saved),
                             int(sandbox.responder.shown.size()));
                std::fflush(stderr);
                if (count != 1 || !saved || !sandbox.responder.shown.isEmpty()) ::_exit(4);
            });
            ::kill(::getpid(), sig);
            PumpUntil([] { return false; }, 3000);
            ::_exit(5); // still running
        };
        EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "writes 1, saved 1, boxes 0");
    }
}

} // namespace

namespace {

// The cleaning window open at the quit hands its state over, is closed before
// the save, and comes back at the next start.
TEST(Quit, TheCleaningWindowOpenAtTheQuitComesBackAtTheNextStart) {
    QByteArray saved;
    {
        ProgramSandbox sandbox(ProgramSandbox::LaterRun);
        WinMain* w = WinMain::Instance();
        w->MemButResReg = 0;
        platform::SegmentBar* bar = w->SegButtWinClDoss();
        bar->SetSegmentSelectedAt(0, true);
        w->SegButtWinClDoss_Pressed(*bar, 0);
        ASSERT_TRUE(reach::CleaningWindowShown());
        EXPECT_FALSE(w->Close());
        EXPECT_FALSE(reach::CleaningWindowShown()); // closed before the save
        EXPECT_TRUE(QuitEnded(sandbox));
        saved = sandbox.readPrefs();
        EXPECT_TRUE(saved.contains("\nAff F WinClDoss :@: True\n"));
        EXPECT_TRUE(sandbox.responder.shown.isEmpty());
    }
    ProgramSandbox next;
    next.writePrefs(saved);
    WinMain* w = WinMain::Instance();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(reach::CleaningWindowShown());
    EXPECT_TRUE(w->SegButtWinClDoss()->SegmentSelectedAt(0));
    // Closed by its toggle, it stays closed.
    w->SegButtWinClDoss()->SetSegmentSelectedAt(0, false);
    w->SegButtWinClDoss_Pressed(*w->SegButtWinClDoss(), 0);
    EXPECT_FALSE(reach::CleaningWindowShown());
}

} // namespace

namespace {

// A full disk at the quit: the old preferences stay whole, the failure is
// shown with the file's name, and the program still ends.
TEST(Quit, AFullDiskKeepsTheOldPreferencesAndSaysSo) {
    ProgramSandbox sandbox;
    QDir().mkpath(sandbox.dataFolder());
    testsupport::FullDisk disk(sandbox.dataFolder(), sandbox.tree.path());
    if (!disk.usable()) GTEST_SKIP() << "no small file system can be mounted here";
    const QByteArray old = "Deja Envoye Don 03 :@: True\nCasse Nom :@: 2\n";
    sandbox.writePrefs(old);
    WinMain* w = WinMain::Instance();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(sandbox.messages().isEmpty());
    ASSERT_TRUE(disk.fill());

    EXPECT_FALSE(w->Close());
    EXPECT_TRUE(QuitEnded(sandbox));
    EXPECT_EQ(sandbox.readPrefs(), old);
    EXPECT_EQ(QDir(sandbox.dataFolder()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"filler", "Rebaptor Prefs.txt"}));
    EXPECT_EQ(platform::SystemBeep::Count(), 3);
    ASSERT_EQ(sandbox.messages().size(), 1);
    const QString box = sandbox.messages()[0];
    EXPECT_TRUE(
        box.startsWith("Error ! Please contact the authors.\nPrefsSauver, problem while writing file!\n"))
        << box.toStdString();
    EXPECT_TRUE(box.contains(sandbox.prefsPath())) << box.toStdString();
}

} // namespace

namespace {

// A fault in a run's own code, once, at a yield of the run on the main
// thread: it is reported once, and the run still comes to its designed end,
// idle again, from where the window quits.
TEST(Quit, ARunEndedByAFaultLeavesTheWindowFreeToQuit) {
    // ApplyStart and AddingStart: at the start's yields, before a first
    // slice is armed.
    enum class Run { Preview, Apply, ApplyStart, Adding, AddingStart, CleaningStart, CleaningEnd, Deletion };
    for (const Run run : {Run::Preview, Run::Apply, Run::ApplyStart, Run::Adding, Run::AddingStart,
                          Run::CleaningStart, Run::CleaningEnd, Run::Deletion}) {
        SCOPED_TRACE(int(run));
        ProgramSandbox sandbox(ProgramSandbox::LaterRun);
        platform::SoundClip::SetSilent(true);
        platform::KeyboardState::Override(false, false, false);
        WinMain* w = WinMain::Instance();
        App& app = *sandbox.app;
        for (const char* name : {"f/a.txt", "f/b.txt", "f/Thumbs.db", "f/g/Thumbs.db"})
            sandbox.tree.file(name);
        const platform::FileItem folder = platform::FileItem::FromPath(sandbox.tree.abs("f"));
        WinClDoss* cleaning = nullptr;
        const auto ended = [&] {
            return !app.TraitEnCours && Fncts::DrapMenu && !Fncts::ArretUrg && !w->ProgWheelTt()->Visible() &&
                   testsupport::MainListIdle(*w) &&
                   (!cleaning || (!cleaning->NettoiEnCours && !cleaning->ProgWheelNett()->Visible()));
        };
        const bool cleans = run == Run::CleaningStart || run == Run::CleaningEnd;
        const bool adds = run == Run::Adding || run == Run::AddingStart;
        if (!adds && !cleans) {
            w->CheckBoxContDoss()->SetValue(true);
            w->ActButtAddDoss(folder);
            ASSERT_TRUE(PumpUntil(ended, 20000));
            ASSERT_GE(w->ListBoxFich()->RowCount(), 3);
            // The deletion's rows are files: each row's removal is one step.
            for (int64_t r = 0; r < w->ListBoxFich()->RowCount(); ++r)
                w->ListBoxFich()->SetRowSelectedAt(r, !w->ListBoxFich()->CellTextAt(r, 1).endsWith(u'/'));
        }
        if (cleans) {
            app.DossAnett = folder;
            app.NomsAnettTxt = {"Icon?", ".DS_Store", "Thumbs.db"};
            app.NomsAnettDrp = {false, false, true};
            app.WinClConfSupp = false;
            cleaning = WinClDoss::Instance();
            ASSERT_NE(cleaning, nullptr);
        }
        testsupport::RecordedFailures failures;
        bool armed = true, going = false, workerYielded = false;
        {
            // On the main thread, in the run's own steps: the slices of the
            // passes and of the adding run's drain once its walk has ended;
            // the cleaning run's start and its end; the deletion once it is
            // confirmed.
            const testsupport::InjectedFault fault([&] {
                if (platform::WorkerThread::Current()) {
                    workerYielded = true;
                    return false;
                }
                if (!armed || !going) return false;
                switch (run) {
                case Run::Preview:
                case Run::Apply:
                    if (!app.TraitEnCours) return false;
                    break;
                case Run::Adding:
                    if (w->ThreadDropElts()->IsRunning() || w->ListBoxFich()->RowCount() == 0) return false;
                    break;
                case Run::ApplyStart:
                case Run::AddingStart:
                    if (Fncts::DrapMenu) return false;
                    break;
                case Run::CleaningStart:
                    if (cleaning->NettoiEnCours) return false;
                    break;
                case Run::CleaningEnd:
                    if (!workerYielded || !cleaning->NettoiEnCours || cleaning->ThreadNettoi()->IsRunning() ||
                        cleaning->ProgWheelNett()->Visible())
                        return false;
                    break;
                case Run::Deletion:
                    if (sandbox.responder.shown.isEmpty()) return false;
                    break;
                }
                armed = false;
                return true;
            });
            // A timer-driven run's first slice comes once its start returns.
            going = run != Run::Preview && run != Run::Apply && run != Run::Adding;
            switch (run) {
            case Run::Preview:
                w->ChangeReglage();
                break;
            case Run::Apply:
                w->ActButtTraiter();
                break;
            case Run::ApplyStart:
                // As its button's guarded dispatch runs it.
                platform::Guarded("PushButtTraiter", [&] { w->ActButtTraiter(); });
                break;
            case Run::Adding:
                w->ActButtAddDoss(folder);
                break;
            case Run::AddingStart:
                platform::Guarded("PushButtAddDoss", [&] { w->ActButtAddDoss(folder); });
                break;
            case Run::CleaningStart:
            case Run::CleaningEnd:
                cleaning->PushButtNettoyer()->Press();
                break;
            case Run::Deletion:
                sandbox.responder.PushButton(platform::AlertDialog::Button::Action);
                // As its menu item's guarded dispatch runs it.
                platform::Guarded("FichierEffSelElts", [&] { w->EltsSelSupp(); });
                break;
            }
            going = true;
            EXPECT_TRUE(PumpUntil(ended, 20000));
        }
        EXPECT_FALSE(armed);
        ASSERT_EQ(failures.list().size(), 1);
        EXPECT_TRUE(testsupport::InjectedFault::Reported(failures));
        EXPECT_EQ(w->PushButtTraiter()->Caption(), "Traiter");
        EXPECT_TRUE(w->PushButtAddFich()->Enabled());
        // As after a stop: the apply pass says it was cancelled; the
        // adding run leaves the list empty.
        if (run == Run::Apply || run == Run::ApplyStart) {
            EXPECT_EQ(sandbox.messages(), QStringList{Localisation::Txt_Process_annule()});
        }
        if (adds) {
            EXPECT_EQ(w->ListBoxFich()->RowCount(), 0);
        }
        // The rows of the items a deletion took have left the list.
        for (const QString& path : testsupport::ColumnTexts(*w->ListBoxFich(), 1))
            EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();

        EXPECT_FALSE(w->Close());
        EXPECT_TRUE(app.DrapOkQuit);
        EXPECT_TRUE(QuitEnded(sandbox));
    }
}

} // namespace
