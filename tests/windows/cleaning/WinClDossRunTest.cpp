// Cleaning runs on real temporary trees: what goes, what stays, the order of
// the confirmations, stops and failures.
#include "windows/cleaning/WinClDoss.h"

#include "app/App.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/AlertDialog.h"
#include "platform/controls/BusyWheel.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/DialogResponder.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/ScreenSize.h"
#include "platform/controls/SegmentBar.h"
#include "platform/files/FileItem.h"
#include "platform/media/SoundClip.h"
#include "platform/runtime/WorkerThread.h"
#include "support/FullDisk.h"
#include "support/ProgramSandbox.h"
#include "support/TestSupport.h"
#include "texts/Localisation.h"
#include "util/Fncts.h"
#include "windows/folderview/WinIcDoss.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::AlertDialog;
using platform::DialogResponder;
using platform::FileItem;

namespace {

class CleaningRun : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ScreenSize::Override(1920, 1080);
        platform::SoundClip::SetSilent(true);
        Fncts::AinitProg = true;
        Fncts::DrapMenu = true;
        Fncts::ArretUrg = false;
        app.WClDossPos = {-1, -1, 0, 0};
        app.DossAnett = FileItem::FromPath(tree.path());
    }
    // Opens the window on these names (all active) and the confirmation choice.
    WinClDoss* Open(const QStringList& active, bool confirm) {
        app.NomsAnettTxt = QStringList{"Icon?", ".DS_Store"} + active;
        app.NomsAnettDrp = {false, false};
        for (qsizetype i = 0; i < active.size(); ++i)
            app.NomsAnettDrp << true;
        app.WinClConfSupp = confirm;
        WinClDoss* w = WinClDoss::Instance();
        EXPECT_NE(w, nullptr);
        return w;
    }
    // Starts a run and waits for the idle state.
    void Run(WinClDoss* w) {
        w->PushButtNettoyer()->Press();
        ASSERT_TRUE(w->NettoiEnCours);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return !w->NettoiEnCours; }, 20000));
        EXPECT_TRUE(Fncts::DrapMenu);
        EXPECT_FALSE(Fncts::ArretUrg);
        EXPECT_FALSE(w->ProgWheelNett()->Visible());
    }
    bool Has(const QString& rel) const {
        return QFileInfo(tree.abs(rel)).exists() || QFileInfo(tree.abs(rel)).isSymLink();
    }
    int ProblemBoxes() const {
        int n = 0;
        for (const auto& s : responder.shown)
            n += s.message == Localisation::Txt_PbNettoyage();
        return n;
    }
    QStringList Asked() const {
        QStringList out;
        for (const auto& s : responder.shown)
            if (s.message == Localisation::Txt_SurEffElt()) out << s.explanation.mid(tree.path().size() + 1);
        return out;
    }

    // The main window, when a test opens it, opens through its start-up.
    testsupport::ProgramSandbox sandbox{testsupport::ProgramSandbox::LaterRun};
    App& app = *sandbox.app;
    DialogResponder responder;
    testsupport::TempTree tree;
};

} // namespace

TEST_F(CleaningRun, DeletesExactlyTheActiveNamesFilesAndWholeFolders) {
    tree.file("Thumbs.db");
    tree.file("thumbs.db");           // differs by case: stays
    tree.file("a/b/Thumbs.db");       // nested
    tree.file("a/.hidden/Thumbs.db"); // in a hidden folder
    tree.file("a/keep.txt");
    tree.file("a/.trash/x/y.txt"); // a matching folder goes whole
    tree.file("a/.TRASH/z.txt");   // not listed
    tree.file("c/Icon\r");
    tree.file("c/Icon\n");
    tree.file("c/Icon"); // not the icon file
    tree.file("c/inactive.txt");
    app.NomsAnettTxt = {"Icon?", ".DS_Store", "Thumbs.db", ".trash", "inactive.txt"};
    app.NomsAnettDrp = {true, false, true, true, false};
    app.WinClConfSupp = false;
    WinClDoss* w = WinClDoss::Instance();
    ASSERT_NE(w, nullptr);
    Run(w);

    for (const char* gone :
         {"Thumbs.db", "a/b/Thumbs.db", "a/.hidden/Thumbs.db", "a/.trash", "c/Icon\r", "c/Icon\n"})
        EXPECT_FALSE(Has(gone)) << gone;
    for (const char* kept :
         {"thumbs.db", "a/keep.txt", "a/b", "a/.hidden", "a/.TRASH/z.txt", "c/Icon", "c/inactive.txt"})
        EXPECT_TRUE(Has(kept)) << kept;
    EXPECT_TRUE(QFileInfo(tree.path()).isDir()); // never the chosen folder itself
    EXPECT_TRUE(responder.shown.isEmpty());
    EXPECT_FALSE(w->CheckBoxConfSupp()->Value());
}

// The box that asks before a deletion names the item on one line: the icon
// file "Icon" with its carriage return must not read as the "Icon" beside it.
TEST_F(CleaningRun, TheConfirmationNamesTheItemOnOneLine) {
    tree.file("c/Icon\r");
    tree.file("c/Icon");
    app.NomsAnettTxt = {"Icon?", ".DS_Store"};
    app.NomsAnettDrp = {true, false};
    app.WinClConfSupp = true;
    WinClDoss* w = WinClDoss::Instance();
    ASSERT_NE(w, nullptr);
    responder.DefaultAnswer = {AlertDialog::Button::Cancel, FileItem()};
    Run(w);
    const QStringList asked = Asked();
    ASSERT_EQ(asked.size(), 1);
    const QString shown = responder.shown.first().explanation;
    EXPECT_FALSE(shown.contains(u'\r') || shown.contains(u'\n')) << shown.toStdString();
    QProcess bash;
    bash.start("bash", {"-c", "printf %s " + shown});
    ASSERT_TRUE(bash.waitForFinished(10000));
    EXPECT_EQ(bash.readAllStandardOutput(), QFile::encodeName(tree.abs("c/Icon\r")));
    EXPECT_TRUE(Has("c/Icon\r"));
}

// A fault in the run's own code is no removal that failed: it reaches the
// worker's report, and the run still comes to its end.
TEST_F(CleaningRun, AFaultInTheRunIsReportedAndTheRunEnds) {
    tree.file("a/Thumbs.db");
    WinClDoss* w = Open({"Thumbs.db"}, false);
    testsupport::RecordedFailures failures;
    {
        const testsupport::InjectedFault fault([] { return platform::WorkerThread::Current() != nullptr; });
        Run(w);
    }
    EXPECT_TRUE(testsupport::InjectedFault::Reported(failures));
}

TEST_F(CleaningRun, LinksAreMatchedByTheirOwnNameAndNeverEntered) {
    testsupport::TempTree outside;
    outside.file("target/Thumbs.db");
    outside.file("target/keep.txt");
    tree.symlink("Thumbs.db", outside.abs("target")); // listed: the link goes, its target stays
    tree.symlink("into", outside.abs("target"));      // not listed: never entered
    WinClDoss* w = Open({"Thumbs.db"}, false);
    Run(w);
    EXPECT_FALSE(Has("Thumbs.db"));
    EXPECT_TRUE(Has("into"));
    EXPECT_TRUE(QFileInfo(outside.abs("target/Thumbs.db")).exists());
    EXPECT_TRUE(QFileInfo(outside.abs("target/keep.txt")).exists());
    EXPECT_EQ(ProblemBoxes(), 0);
}

// A folder mounted inside the folder to clean is another place: never walked
// into, and a matching folder that holds one is not emptied through it.
TEST_F(CleaningRun, NothingIsCleanedThroughAMountPoint) {
    testsupport::TempTree outside;
    const QString walked = outside.file("walked/junk", "keep").section(u'/', 0, -2);
    outside.file("walked/sub/junk", "keep");
    const QString held = outside.file("held/keep.txt", "keep").section(u'/', 0, -2);
    tree.file("x/junk");
    const testsupport::BoundFolder inside(tree.dir("m"), walked);
    const testsupport::BoundFolder below(tree.dir("y/junk/m"), held);
    if (!inside.usable() || !below.usable()) GTEST_SKIP() << "no bind mount here";
    WinClDoss* w = Open({"junk"}, false);
    Run(w);
    EXPECT_FALSE(Has("x/junk"));
    for (const char* kept : {"walked/junk", "walked/sub/junk", "held/keep.txt"})
        EXPECT_TRUE(QFile::exists(outside.abs(kept))) << kept;
    EXPECT_EQ(ProblemBoxes(), 1);
}

TEST_F(CleaningRun, ConfirmationsComeFolderByFolderBeforeTheSubfolders) {
    tree.file("A.junk");
    tree.file("B/X.junk");
    tree.file("B/Y.junk");
    tree.file("D.junk/inner.txt");
    WinClDoss* w = Open({"A.junk", "D.junk", "X.junk", "Y.junk"}, true);
    responder.PushButton(AlertDialog::Button::Action); // A
    responder.PushButton(AlertDialog::Button::Action); // D
    responder.PushButton(AlertDialog::Button::Cancel); // B/X: "Ne pas supprimer"
    responder.PushButton(AlertDialog::Button::Action); // B/Y
    QStringList goneWhenBAsked;
    responder.WhileShown = [&](const DialogResponder::Shown& s) {
        if (s.explanation.endsWith("B/X.junk")) {
            if (!Has("A.junk")) goneWhenBAsked << "A";
            if (!Has("D.junk")) goneWhenBAsked << "D";
        }
    };
    Run(w);
    EXPECT_EQ(Asked(), (QStringList{"A.junk", "D.junk/", "B/X.junk", "B/Y.junk"}));
    EXPECT_EQ(goneWhenBAsked, (QStringList{"A", "D"}));
    const auto& first = responder.shown.first();
    EXPECT_EQ(first.buttons, (QStringList{"Supprimer", "Ne pas supprimer", "Arrêter"}));
    EXPECT_FALSE(Has("A.junk"));
    EXPECT_FALSE(Has("D.junk"));
    EXPECT_TRUE(Has("B/X.junk"));
    EXPECT_FALSE(Has("B/Y.junk"));
    EXPECT_EQ(ProblemBoxes(), 0);
}

TEST_F(CleaningRun, StopAnswerEndsTheRunWithoutAProblemBox) {
    tree.file("a.junk");
    tree.file("b.junk");
    tree.file("c.junk");
    tree.file("sub/d.junk");
    WinClDoss* w = Open({"a.junk", "b.junk", "c.junk", "d.junk"}, true);
    responder.PushButton(AlertDialog::Button::Action);    // a: accepted, then kept by the stop
    responder.PushButton(AlertDialog::Button::Alternate); // b: "Arrêter"
    Run(w);
    EXPECT_EQ(Asked(), (QStringList{"a.junk", "b.junk"}));
    for (const char* kept : {"a.junk", "b.junk", "c.junk", "sub/d.junk"})
        EXPECT_TRUE(Has(kept)) << kept;
    EXPECT_EQ(ProblemBoxes(), 0);
}

TEST_F(CleaningRun, ALockedMatchFailsTheRunAndNothingMoreIsAskedOrDeleted) {
    tree.file("a.junk", "x", QDateTime::currentDateTime(), QFile::ReadOwner | QFile::ReadGroup);
    tree.file("b.junk");
    tree.file("sub/c.junk");
    ASSERT_TRUE(FileItem::FromPath(tree.abs("a.junk")).Locked());
    WinClDoss* w = Open({"a.junk", "b.junk", "c.junk"}, true);
    responder.DefaultAnswer = {AlertDialog::Button::Action, FileItem()};
    Run(w);
    // Both of the folder's matches are asked before its deletions; the
    // failed removal stops the rest: no box for the subfolder's match.
    EXPECT_EQ(Asked(), (QStringList{"a.junk", "b.junk"}));
    EXPECT_TRUE(Has("a.junk"));
    EXPECT_TRUE(Has("b.junk"));
    EXPECT_TRUE(Has("sub/c.junk"));
    EXPECT_EQ(ProblemBoxes(), 1);
    EXPECT_EQ(responder.shown.last().message, Localisation::Txt_PbNettoyage());
}

TEST_F(CleaningRun, ALockedMatchWithoutConfirmationFailsTheRun) {
    tree.file("m/a.junk", "x", QDateTime::currentDateTime(), QFile::ReadOwner);
    tree.file("n/b.junk");
    WinClDoss* w = Open({"a.junk", "b.junk"}, false);
    Run(w);
    EXPECT_TRUE(Has("m/a.junk"));
    EXPECT_TRUE(Has("n/b.junk")); // nothing more after the failure
    EXPECT_EQ(ProblemBoxes(), 1);
}

// A folder on the way moved off and replaced by a link to an outside folder
// while a deletion is being confirmed: nothing is removed, neither where the
// link leads nor in the folder moved off, and the run fails.
TEST_F(CleaningRun, AFolderSwappedForALinkWhileTheBoxIsUpRemovesNothing) {
    testsupport::TempTree outside;
    struct Case {
        QString junk;    // the match, under the folder to clean
        QString swapped; // the folder on its way that is replaced
    };
    const Case cases[] = {{"a/junk", "a"}, {"a/b/junk", "a"}};
    int i = 0;
    for (const Case& c : cases) {
        const QString top = QStringLiteral("case%1").arg(++i);
        tree.file(top + "/" + c.junk + "/inner.txt");
        const QString away = outside.abs(top + "/away");
        const QString target = outside.abs(top + "/target");
        const QString precious = target + c.junk.mid(c.swapped.size()) + "/precious.txt";
        outside.file(precious.mid(outside.path().size() + 1), "keep");
        outside.dir(top);
        app.DossAnett = FileItem::FromPath(tree.abs(top));
        WinClDoss* w = Open({"junk"}, true);
        app.DossAnett = FileItem::FromPath(tree.abs(top));
        responder.shown.clear();
        responder.DefaultAnswer = {AlertDialog::Button::Action, FileItem()};
        responder.WhileShown = [&](const DialogResponder::Shown& s) {
            if (s.message != Localisation::Txt_SurEffElt()) return;
            const QString swapped = tree.abs(top + "/" + c.swapped);
            ASSERT_TRUE(QDir().rename(swapped, away));
            ASSERT_TRUE(QFile::link(target, swapped));
        };
        Run(w);
        responder.WhileShown = nullptr;
        EXPECT_EQ(Asked(), QStringList{top + "/" + c.junk + "/"}) << c.junk.toStdString();
        EXPECT_TRUE(QFile::exists(precious)) << c.junk.toStdString();
        EXPECT_TRUE(QFile::exists(away + c.junk.mid(c.swapped.size()) + "/inner.txt"))
            << c.junk.toStdString();
        EXPECT_EQ(ProblemBoxes(), 1) << c.junk.toStdString();
    }
}

// On exFAT through FUSE an item takes a new number each time the kernel has
// let go of it: a match confirmed after a long question is deleted all the
// same, and one made anew while its question is up never is.
TEST_F(CleaningRun, OnAStickThatRenumbersItsItemsAMatchConfirmedLateIsDeleted) {
    const QString stick = tree.dir("stick");
    testsupport::FuseDisk disk(stick, tree.path());
    if (!disk.usable()) GTEST_SKIP() << "no exFAT file system can be mounted through FUSE here";
    if (!testsupport::ForgetUnusedItems()) GTEST_SKIP() << "the kernel's caches cannot be dropped here";
    tree.file("stick/a.junk", "listed");
    tree.file("stick/b.junk/inner.txt", "listed");
    tree.file("stick/z.junk", "listed");
    app.DossAnett = FileItem::FromPath(stick);
    WinClDoss* w = Open({"a.junk", "b.junk", "z.junk"}, true);
    app.DossAnett = FileItem::FromPath(stick);
    responder.DefaultAnswer = {AlertDialog::Button::Action, FileItem()};
    responder.WhileShown = [&](const DialogResponder::Shown& s) {
        if (s.message != Localisation::Txt_SurEffElt()) return;
        if (s.explanation.endsWith("z.junk")) {
            QFile::remove(tree.abs("stick/z.junk"));
            tree.file("stick/z.junk", "made anew");
        }
        testsupport::ForgetUnusedItems();
    };
    Run(w);
    responder.WhileShown = nullptr;
    EXPECT_EQ(Asked(), (QStringList{"stick/a.junk", "stick/b.junk/", "stick/z.junk"}));
    EXPECT_FALSE(Has("stick/a.junk"));
    EXPECT_FALSE(Has("stick/b.junk"));
    QFile z(tree.abs("stick/z.junk"));
    ASSERT_TRUE(z.open(QIODevice::ReadOnly));
    EXPECT_EQ(z.readAll(), "made anew");
    EXPECT_EQ(ProblemBoxes(), 1);
}

TEST_F(CleaningRun, TheChosenFolderRemovedAfterThePressEndsTheRun) {
    tree.file("sub/deep/a.junk");
    const QString chosen = tree.dir("chosen");
    tree.file("chosen/x/a.junk");
    app.DossAnett = FileItem::FromPath(chosen);
    WinClDoss* w = Open({"a.junk"}, false);
    app.DossAnett = FileItem::FromPath(chosen);
    w->PushButtNettoyer()->Press();
    ASSERT_TRUE(QDir(chosen).removeRecursively());
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !w->NettoiEnCours; }, 20000));
    EXPECT_TRUE(Fncts::DrapMenu);
    EXPECT_FALSE(Fncts::ArretUrg);
    EXPECT_TRUE(Has("sub/deep/a.junk"));
    // Pressed again: no folder any more, a beep and no run.
    platform::SystemBeep::ResetCount();
    w->PushButtNettoyer()->Press();
    EXPECT_FALSE(w->NettoiEnCours);
    EXPECT_EQ(platform::SystemBeep::Count(), 1);
}

TEST_F(CleaningRun, TheStartButtonStopsARun) {
    tree.file("a.junk");
    tree.file("sub/b.junk");
    WinClDoss* w = Open({"a.junk", "b.junk"}, true);
    responder.WhileShown = [&](const DialogResponder::Shown& s) {
        if (s.message == Localisation::Txt_SurEffElt()) w->PushButtNettoyer()->Press();
    };
    responder.DefaultAnswer = {AlertDialog::Button::Action, FileItem()};
    Run(w);
    EXPECT_EQ(Asked(), (QStringList{"a.junk"}));
    EXPECT_TRUE(Has("a.junk")); // accepted, kept by the stop: no failure
    EXPECT_TRUE(Has("sub/b.junk"));
    EXPECT_EQ(ProblemBoxes(), 0);
}

TEST_F(CleaningRun, EscapeInTheFolderViewWindowStopsARun) {
    WinMain* main = WinMain::Instance();
    ASSERT_NE(main, nullptr);
    app.DossAnett = FileItem::FromPath(tree.path()); // the start-up's load put its own
    app.WClDossPos = {-1, -1, 0, 0};
    WinIcDoss* view = platform::Instance<WinIcDoss>();
    ASSERT_NE(view, nullptr);
    tree.file("a.junk");
    tree.file("sub/b.junk");
    WinClDoss* w = Open({"a.junk", "b.junk"}, true);
    ASSERT_TRUE(main->SegButtWinClDoss()->SegmentSelectedAt(0));
    bool stopped = false;
    responder.WhileShown = [&](const DialogResponder::Shown& s) {
        if (s.message != Localisation::Txt_SurEffElt()) return;
        EXPECT_EQ(w->PushButtNettoyer()->Caption(), "Arrêter");
        EXPECT_FALSE(w->ListboxNoms()->Enabled());
        view->Event_KeyDown(QStringLiteral("\x1b"));
        stopped = Fncts::ArretUrg;
    };
    responder.DefaultAnswer = {AlertDialog::Button::Action, FileItem()};
    Run(w);
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(Has("a.junk"));
    EXPECT_TRUE(Has("sub/b.junk"));
    EXPECT_EQ(ProblemBoxes(), 0);
    EXPECT_EQ(w->PushButtNettoyer()->Caption(), "Traiter");
    EXPECT_TRUE(w->ListboxNoms()->Enabled());
}

// The walk goes as deep as absolute paths can: nearly 2,000 levels, and a
// match as deep goes whole, within a small allowance of open files.
TEST_F(CleaningRun, AVeryDeepTreeIsWalkedToTheBottom) {
    QString rel = QStringLiteral("d");
    while (tree.path().size() + rel.size() + 16 < 4000)
        rel += QStringLiteral("/d");
    ASSERT_TRUE(QDir().mkpath(tree.abs(rel)));
    tree.file(rel + "/a.junk");
    tree.file(rel + "/b.txt");
    tree.file("x.junk/" + rel.left(1199) + "c.txt");
    WinClDoss* w = Open({"a.junk", "x.junk"}, false);
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 256;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &small), 0);
    Run(w);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_FALSE(Has(rel + "/a.junk"));
    EXPECT_TRUE(Has(rel + "/b.txt"));
    EXPECT_FALSE(Has("x.junk"));
    EXPECT_EQ(ProblemBoxes(), 0);
}

// Deeper than a path can name: each match asked for as what it is, a folder
// with its final "/", and removed.
TEST_F(CleaningRun, ATreeDeeperThanAPathCanNameIsCleanedWithItsConfirmations) {
    int fd = ::open(QFile::encodeName(tree.path()).constData(), O_RDONLY | O_DIRECTORY);
    const QByteArray name(200, 'n');
    for (int i = 0; i < 30; ++i) {
        ASSERT_EQ(::mkdirat(fd, name.constData(), 0755), 0);
        const int next = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
    }
    ::close(::openat(fd, "a.junk", O_CREAT | O_WRONLY, 0644));
    ASSERT_EQ(::mkdirat(fd, "x.junk", 0755), 0);
    WinClDoss* w = Open({"a.junk", "x.junk"}, true);
    responder.DefaultAnswer = {AlertDialog::Button::Action, FileItem()};
    Run(w);
    const QStringList asked = Asked();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[0].endsWith(name + "/a.junk"));
    EXPECT_TRUE(asked[1].endsWith(name + "/x.junk/"));
    struct stat st;
    EXPECT_NE(::fstatat(fd, "a.junk", &st, AT_SYMLINK_NOFOLLOW), 0);
    EXPECT_NE(::fstatat(fd, "x.junk", &st, AT_SYMLINK_NOFOLLOW), 0);
    ::close(fd);
    EXPECT_EQ(ProblemBoxes(), 0);
    // Too deep for the temporary folder's own removal.
    EXPECT_FALSE(Fncts::RemoveFileOrFolder(FileItem::FromPath(tree.abs(QString(name))), false));
}

// The decided quit may destroy the window during a run: the walk ends there.
TEST_F(CleaningRun, TheWindowDestroyedDuringARunEndsItsWalk) {
    for (int d = 0; d < 20; ++d)
        for (int f = 0; f < 50; ++f)
            tree.file(QStringLiteral("d%1/f%2.junk").arg(d).arg(f));
    QStringList names;
    for (int f = 0; f < 50; f += 2)
        names << QStringLiteral("f%1.junk").arg(f);
    WinClDoss* w = Open(names, false);
    w->PushButtNettoyer()->Press();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !Has("d0/f0.junk"); }, 10000));
    delete w;
    testsupport::PumpFor(50);
    EXPECT_EQ(platform::ExistingInstance<WinClDoss>(), nullptr);
    EXPECT_TRUE(Has("d0/f1.junk"));
}

// An item opened with the program as a run starts, while the run reads its
// names list back: refused as during the run, never added by an adding run
// going beside it.
TEST_F(CleaningRun, AnItemOpenedAsARunStartsIsRefusedNotAddedBesideIt) {
    WinMain* main = WinMain::Instance();
    ASSERT_NE(main, nullptr);
    app.DossAnett = FileItem::FromPath(tree.path()); // the start-up's load put its own
    app.WClDossPos = {-1, -1, 0, 0};
    for (int i = 0; i < 300; ++i)
        tree.file(QString("d%1/Thumbs.db").arg(i));
    const QString opened = tree.file("opened.txt");
    WinClDoss* w = Open({"Thumbs.db"}, false);
    app.StartupDone(); // as the program does once it has opened
    platform::SystemBeep::ResetCount();
    QString overlap;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (w->NettoiEnCours && (app.TraitEnCours || Fncts::DrapMenu))
            overlap = "the program left the cleaning run's busy state during it";
    });
    watch.start(0);
    app.OpenDocuments({QFile::encodeName(opened)});
    QThread::msleep(10); // the last yield long past, as when the press comes
    Run(w);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !app.TraitEnCours && Fncts::DrapMenu; }, 20000));
    watch.stop();
    EXPECT_EQ(overlap.toStdString(), "");
    EXPECT_EQ(main->ListBoxFich()->RowCount(), 0);
    EXPECT_EQ(platform::SystemBeep::Count(), 1);
    EXPECT_FALSE(Has("d299/Thumbs.db"));
}

// Items opened with the program are collected for their adding run, the
// program busy and the start button captioned "Arrêter". Pressed then, it
// finds nothing to stop and starts no cleaning run.
TEST_F(CleaningRun, TheStopButtonPressedWhileOpenedItemsWaitCleansNothing) {
    WinMain* main = WinMain::Instance();
    ASSERT_NE(main, nullptr);
    app.DossAnett = FileItem::FromPath(tree.path()); // the start-up's load put its own
    app.WClDossPos = {-1, -1, 0, 0};
    tree.file("a/Thumbs.db");
    const QString opened = tree.file("opened.txt");
    WinClDoss* w = Open({"Thumbs.db"}, false);
    ASSERT_TRUE(app.Event_DocumentOpened(FileItem::FromPath(opened)));
    ASSERT_EQ(w->PushButtNettoyer()->Caption(), "Arrêter");
    platform::SystemBeep::ResetCount();
    w->PushButtNettoyer()->Press();
    EXPECT_FALSE(w->NettoiEnCours);
    EXPECT_EQ(platform::SystemBeep::Count(), 1);
    ASSERT_TRUE(testsupport::PumpUntil(
        [&] { return !app.TraitEnCours && Fncts::DrapMenu && main->ListBoxFich()->RowCount() == 1; }, 20000));
    EXPECT_TRUE(Has("a/Thumbs.db"));
}
