// The file list on real temporary trees: the adding run from every door,
// the rows and the item table, sorting, presses, export, renumbering,
// removing and clearing.
#include "app/App.h"
#include "engine/FileListRow.h"
#include "mainwindow/FileListStore.h"
#include "mainwindow/ListRules.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/BusyWheel.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClipboardText.h"
#include "platform/controls/ContextualMenu.h"
#include "platform/controls/DialogResponder.h"
#include "platform/controls/DrawingCanvas.h"
#include "platform/controls/DropItems.h"
#include "platform/controls/KeyboardState.h"
#include "platform/controls/MenuEntry.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/PopupList.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/RadioButton.h"
#include "platform/controls/TextEntryField.h"
#include "platform/media/SoundClip.h"
#include "platform/runtime/EventTimer.h"
#include "platform/runtime/WorkerThread.h"
#include "support/Appearance.h"
#include "support/FullDisk.h"
#include "support/MainListDriver.h"
#include "support/MainWindowFixture.h"
#include "support/TestSupport.h"
#include "texts/Localisation.h"
#include "util/Fncts.h"
#include "wiring/WindowsBinding.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QUrl>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <map>
#include <numeric>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;
using testsupport::PumpUntil;

namespace {

// Takes the desktop's openings of file URLs, so that nothing starts.
class OpenedFiles : public QObject {
    Q_OBJECT
public:
    OpenedFiles() { QDesktopServices::setUrlHandler("file", this, "open"); }
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler("file"); }
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

struct PaintCounter : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++count;
        return false;
    }
};

class FileList : public testsupport::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        Fncts::AinitProg = false;
    }
    void TearDown() override {
        // Never leave a run going for the next test.
        Fncts::ArretUrg = true;
        PumpUntil([&] { return idle(); }, 10000);
        MainWindowFixture::TearDown();
    }

    void options(bool contents, int depth, bool subFolders = false, bool invisible = false,
                 bool keepAliases = true) {
        w->CheckBoxContDoss()->SetValue(contents);
        w->EditFieldNivSsDoss()->SetText(QString::number(depth));
        w->CheckBoxListSsDoss()->SetValue(subFolders);
        w->CheckBoxListInvis()->SetValue(invisible);
        w->CheckBoxAliasOrg()->SetValue(keepAliases);
    }
    QString dir(const QString& rel) { return tree.dir(rel) + "/"; }
    // A folder of n empty files.
    QString manyFiles(int n) {
        const QString folder = tree.dir("many");
        for (int i = 0; i < n; ++i) {
            QFile f(QString("%1/f%2").arg(folder).arg(i, 5, 10, QChar('0')));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        }
        return folder;
    }
    QStringList sounds() const { return SoundClip::PlayLog(); }
};

// ---------------------------------------------------------------------------
// The walk.

TEST_F(FileList, ContentsDepthSubFoldersAndInvisibleItems) {
    tree.file("d/a.txt");
    tree.file("d/.h");
    tree.file("d/s/b.txt");
    tree.file("d/s/t/c.txt");
    const QString d = tree.abs("d");

    options(true, 0);
    drop({d});
    EXPECT_EQ(column(1), QStringList({d + "/", d + "/a.txt"}));
    EXPECT_EQ(column(0), QStringList({"1", "2"}));
    EXPECT_EQ(w->NoElt, 2u);
    EXPECT_TRUE(Fncts::DrapMenu);
    EXPECT_FALSE(w->ProgWheelTt()->Visible());

    w->PushButtDelList()->Press();
    options(true, 1, true);
    drop({d});
    EXPECT_EQ(column(1), QStringList({d + "/", d + "/a.txt", d + "/s/", d + "/s/b.txt", d + "/s/t/"}));

    w->PushButtDelList()->Press();
    options(true, 0, false, true);
    drop({d});
    EXPECT_EQ(column(1), QStringList({d + "/", d + "/.h", d + "/a.txt"}));

    // A folder without its contents, and an invisible file dropped by itself.
    w->PushButtDelList()->Press();
    options(false, 0);
    drop({d, d + "/.h"});
    EXPECT_EQ(column(1), QStringList({d + "/", d + "/.h"}));
}

// Each walked row shows what its item is: kind, lock, invisibility and date,
// and keeps the item's identity; down a deep tree, where the walk comes back
// to each folder after the one inside it, and for a name that is not UTF-8.
TEST_F(FileList, WalkedRowsShowWhatTheirItemsAre) {
    const QDateTime when(QDate(2009, 3, 13), QTime(19, 3, 2));
    tree.file("d/locked.txt", "x", when, QFile::ReadOwner | QFile::ReadGroup);
    tree.file("d/.hidden", "x", when.addDays(1));
    tree.symlink("d/link", tree.abs("d/missing"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(tree.abs("d/pipe")).constData(), 0600), 0);
    const QByteArray odd = QFile::encodeName(tree.abs("d")) + "/\xff.txt";
    ::close(::open(odd.constData(), O_CREAT | O_WRONLY, 0600));
    QString deep = "d";
    for (int i = 0; i < 40; ++i) {
        deep += "/a";
        tree.file(deep + "/z.txt", "x", when.addSecs(i));
    }
    options(true, 9999, true, true, true);
    drop({tree.abs("d")});

    const QStringList paths = column(1);
    ASSERT_EQ(paths.size(), 1 + 40 * 2 + 5);
    auto row = [&](const QString& path) { return int(paths.indexOf(path)); };
    struct Case {
        QString path;
        QString lock, ext;
        QDateTime date;
    };
    const QString d = tree.abs("d");
    std::vector<Case> cases{
        {d + "/locked.txt", "☑", ".txt", when},
        {d + "/.hidden", "☐⌷", "", when.addDays(1)},
        {d + "/link", "☐", "»!", QDateTime()},
        {d + "/pipe", "☐", "", QDateTime()},
        {Fncts::AbsPath_f(FileItem::FromNativePath(odd), false), "☐", ".txt", QDateTime()}};
    deep = d;
    for (int i = 0; i < 40; ++i) {
        deep += "/a";
        cases.push_back({deep + "/", "☐", "ƒ", QDateTime()});
        cases.push_back({deep + "/z.txt", "☐", ".txt", when.addSecs(i)});
    }
    for (const Case& c : cases) {
        const int r = row(c.path);
        ASSERT_GE(r, 0) << c.path.toStdString();
        EXPECT_EQ(list->CellTextAt(r, 2), c.lock) << c.path.toStdString();
        EXPECT_EQ(list->CellTextAt(r, 4), c.ext) << c.path.toStdString();
        if (c.date.isValid()) {
            EXPECT_EQ(list->CellTextAt(r, 8), QString::number(c.date.toSecsSinceEpoch()))
                << c.path.toStdString();
        }
        const int64_t slot = list->CellTextAt(r, 0).toLongLong() - 1;
        const FileItem item = w->TabElts[size_t(slot)];
        EXPECT_FALSE(w->IdentityOfSlot(slot).IsNull()) << c.path.toStdString();
        EXPECT_EQ(w->IdentityOfSlot(slot), platform::ItemIdentity::Of(item)) << c.path.toStdString();
    }
    EXPECT_TRUE(responder.shown.isEmpty()) << messages().join("|").toStdString();
}

// Where the folder's listing does not say what each name is, the walk looks:
// folders are walked, invisible items and links are told apart as anywhere.
TEST_F(FileList, AWalkWhereListingsGiveNoKinds) {
    testsupport::KindlessDisk disk(tree.dir("disk"), tree.path());
    if (!disk.usable()) GTEST_SKIP() << "no loop device";
    const QString k = disk.path() + "/k";
    const QString outside = tree.file("outside.txt");
    for (const char* f : {"/a.txt", "/.h", "/s/b.txt", "/s/.in/c.txt"}) {
        QDir().mkpath(QFileInfo(k + f).path());
        QFile file(k + f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(outside, k + "/toA"));
    ASSERT_TRUE(QFile::link(".h", k + "/toH"));
    ASSERT_TRUE(QFile::link("s", k + "/toS"));
    for (const auto& l : FolderHandle::Open(FileItem::FromPath(k))->List())
        ASSERT_EQ(int(l.kind), int(ItemIdentity::Kind::None)) << "the listing tells kinds here";

    const struct {
        bool keepLinks, invisible;
        QStringList rows;
    } cases[] = {
        {true, false, {k + "/", k + "/a.txt", k + "/s/", k + "/s/b.txt", k + "/toA", k + "/toH", k + "/toS"}},
        // Followed: the hidden target is left out, the folder already walked is not walked again.
        {false, false, {k + "/", k + "/a.txt", k + "/s/", k + "/s/b.txt", outside}},
        {true,
         true,
         {k + "/", k + "/.h", k + "/a.txt", k + "/s/", k + "/s/.in/", k + "/s/b.txt", k + "/toA", k + "/toH",
          k + "/toS"}},
    };
    for (const auto& c : cases) {
        w->PushButtDelList()->Press();
        options(true, 1, true, c.invisible, c.keepLinks);
        drop({k});
        EXPECT_EQ(column(1), c.rows) << c.keepLinks << c.invisible;
    }
    EXPECT_EQ(column(4), QStringList({"ƒ", "", ".txt", "ƒ", "ƒ", ".txt", "»", "»", "»"}));
    EXPECT_TRUE(responder.shown.isEmpty()) << messages().join("|").toStdString();
}

// A fault in the adding run's own code is no entry that failed: it reaches
// the worker's report, and the run still comes to its end.
TEST_F(FileList, AFaultInTheAddingRunIsReportedAndTheRunEnds) {
    tree.file("d/a.txt");
    options(true, 0);
    testsupport::RecordedFailures failures;
    {
        const testsupport::InjectedFault fault([] { return WorkerThread::Current() != nullptr; });
        drop({tree.abs("d")});
    }
    EXPECT_TRUE(testsupport::InjectedFault::Reported(failures));
    EXPECT_TRUE(idle());
}

// A folder that its user cannot read costs its own walk only: a beep and the
// general line, and its neighbours are still listed. The super-user reads
// every folder, so the run goes on as an ordinary user in a child process.
TEST_F(FileList, AnUnreadableSubFolderLeavesItsNeighboursListed) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testsupport::TempTree reached{testsupport::TempTree::Reach::OtherUsers};
    RB_SKIP_UNLESS_OTHERS_REACH(reached);
    reached.file("walk/a_first.txt");
    reached.file("walk/later/inner.txt");
    reached.file("walk/ok.txt");
    reached.file("walk/zz.txt");
    const QString d = reached.abs("walk");
    const QString locked = reached.dir("walk/locked");
    ASSERT_TRUE(QFile::setPermissions(reached.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                          QFile::ReadOther | QFile::ExeOther));
    ASSERT_TRUE(QFile::setPermissions(locked, {}));
    options(true, 10);
    auto run = [&] {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
        if (!testsupport::DropOnMainList(*w, {d})) _exit(11);
        const QStringList expected{d + "/", d + "/a_first.txt", d + "/later/inner.txt", d + "/ok.txt",
                                   d + "/zz.txt"};
        if (column(1) != expected) {
            std::fprintf(stderr, "rows: %s\n", qPrintable(column(1).join('|')));
            _exit(12);
        }
        if (messages() != QStringList{listrules::AddingSummary(false, false, true)}) _exit(13);
        if (beeps() < 1) _exit(14);
        _exit(0);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

TEST_F(FileList, LinksFollowedWhenAliasesAreNotKept) {
    const QString a = tree.file("a.txt");
    const QString toA = tree.symlink("toA", a);
    const QString nowhere = tree.symlink("nowhere", tree.abs("missing.txt"));
    tree.file("loop/x.txt");
    tree.symlink("loop/self", tree.abs("loop"));
    tree.symlink("loop/again", tree.abs("loop"));
    tree.symlink("loop/gone", tree.abs("loop/missing"));
    const QString loop = tree.abs("loop");

    options(true, 9999, true, false, false);
    drop({toA, nowhere, loop});
    // The link gives its target's row; the dangling one and the walked
    // dangling one give none; the links back up are never walked again.
    EXPECT_EQ(column(1), QStringList({a, loop + "/", loop + "/x.txt"}));
    ASSERT_EQ(responder.shown.size(), 1);
    EXPECT_TRUE(responder.shown[0].message.startsWith(Localisation::Txt_CertainsFichAliasVide()))
        << responder.shown[0].message.toStdString();
}

TEST_F(FileList, AddFolderAndOpenedDocumentWalkALinkedFoldersTarget) {
    tree.file("real/in.txt");
    const QString real = tree.abs("real");
    const QString link = tree.symlink("link", real);
    options(true, 0, false, false, false);

    w->ActButtAddDoss(FileItem::FromPath(link));
    ASSERT_TRUE(PumpUntil([&] { return idle(); }, 10000));
    EXPECT_EQ(column(1), QStringList({real + "/", real + "/in.txt"}));

    w->PushButtDelList()->Press();
    WindowsBinding binding;
    app.SetDocumentWindow(&binding);
    Fncts::AinitProg = true;
    app.Event_DocumentOpened(FileItem::FromPath(link));
    EXPECT_FALSE(Fncts::DrapMenu);
    ASSERT_TRUE(PumpUntil([&] { return idle() && list->RowCount() > 0; }, 10000));
    EXPECT_EQ(column(1), QStringList({real + "/", real + "/in.txt"}));
}

// The boxes of an item listed twice and of a link that leads nowhere, asked
// with Control held, name the item on one line: "notes" with a carriage return
// must not read as the "notes" beside it.
TEST_F(FileList, TheAddingBoxesNameTheItemOnOneLine) {
    tree.file("notes");
    const QString odd = tree.file("notes\r");
    const QString link = tree.symlink("notes\rlink", tree.abs("missing"));
    const struct {
        QString message, path;
        QStringList dropped;
        bool keepAliases;
    } cases[] = {
        {Localisation::Txt_AlertFichEnDouble(), odd, {odd, odd}, true},
        {Localisation::Txt_AlertAliasVide(), link, {link}, false},
    };
    for (const auto& c : cases) {
        w->PushButtDelList()->Press();
        responder.shown.clear();
        options(false, 0, false, false, c.keepAliases);
        KeyboardState::Override(false, true, false);
        MainWindowFixture::drop(c.dropped);
        KeyboardState::ClearOverride();
        QString shown;
        for (const auto& s : responder.shown)
            if (s.message == c.message) shown = s.explanation;
        ASSERT_FALSE(shown.isEmpty()) << messages().join("|").toStdString();
        EXPECT_FALSE(shown.contains(u'\r') || shown.contains(u'\n')) << shown.toStdString();
        QProcess bash;
        bash.start("bash", {"-c", "printf %s " + shown});
        ASSERT_TRUE(bash.waitForFinished(10000));
        EXPECT_EQ(bash.readAllStandardOutput(), QFile::encodeName(c.path));
    }
}

TEST_F(FileList, KeptLinksAreListedAsThemselves) {
    const QString a = tree.file("a.txt");
    const QString toA = tree.symlink("toA", a);
    const QString chain = tree.symlink("chain", toA);
    const QString nowhere = tree.symlink("nowhere", tree.abs("missing"));
    const QString toDir = tree.symlink("toDir", tree.dir("dir"));
    options(true, 0, false, false, true);
    drop({toA, chain, nowhere, toDir});
    EXPECT_EQ(column(1), QStringList({toA, chain, nowhere, toDir}));
}

TEST_F(FileList, DuplicatesAreExactPaths) {
    const QString a = tree.file("a.txt");
    const QString upper = tree.file("A.txt");
    drop({a, a});
    EXPECT_EQ(column(1), QStringList({a}));
    EXPECT_EQ(w->NoElt, 1u);
    ASSERT_EQ(responder.shown.size(), 1);
    EXPECT_TRUE(responder.shown[0].message.startsWith(Localisation::Txt_CertainsFichEnDouble()));

    drop({upper});
    EXPECT_EQ(column(1), QStringList({a, upper}));
    EXPECT_EQ(column(0), QStringList({"1", "2"}));
}

TEST_F(FileList, DropRefusals) {
    const QString a = tree.file("a.txt");
    // Busy: only a beep.
    Fncts::DrapMenu = false;
    list->DropObject(*list, DropItems({QFile::encodeName(a)}), DropActionCopy);
    EXPECT_EQ(beeps(), 1);
    EXPECT_EQ(list->RowCount(), 0);
    EXPECT_TRUE(w->EltsDrop.empty());
    Fncts::DrapMenu = true;

    // An entry that is no item is reported once; the others are added.
    drop({tree.abs("gone.txt"), a});
    EXPECT_EQ(column(1), QStringList({a}));
    ASSERT_GE(responder.shown.size(), 1);
    EXPECT_EQ(responder.shown[0].message, Localisation::Txt_CertainsDropPasTraites());
}

TEST_F(FileList, StopDuringAWalkEmptiesTheList) {
    const QString first = tree.file("first.txt");
    drop({first});
    ASSERT_EQ(list->RowCount(), 1);
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 50; ++j)
            tree.file(QString("big/f%1/x%2.txt").arg(i).arg(j));
    options(true, 5);
    QList<QByteArray> native{QFile::encodeName(tree.abs("big"))};
    list->DropObject(*list, DropItems(native), DropActionCopy);
    ASSERT_TRUE(w->ThreadDropElts()->IsRunning());
    Fncts::ArretUrg = true;
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(PumpUntil([&] { return idle(); }, 10000));
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_EQ(list->RowCount(), 0);
    EXPECT_EQ(w->NoElt, 0u);
    EXPECT_FALSE(Fncts::ArretUrg);
    EXPECT_FALSE(w->ProgWheelTt()->Visible());
}

// ---------------------------------------------------------------------------
// Rows and item table.

TEST_F(FileList, RemoveRenumberAndAddAgain) {
    QStringList files;
    for (int i = 1; i <= 5; ++i)
        files << tree.file(QString("f%1.txt").arg(i));
    drop(files);
    ASSERT_EQ(column(0), QStringList({"1", "2", "3", "4", "5"}));

    list->SetRowSelectedAt(1, true);
    list->SetRowSelectedAt(3, true);
    SoundClip::ClearPlayLog();
    w->PushButtDelElt()->Press();
    EXPECT_EQ(column(0), QStringList({"1", "3", "5"}));
    EXPECT_EQ(sounds(), QStringList({"Whit.wav"}));
    EXPECT_EQ(list->SelectedRowIndex(), 2); // the row after the last removed one: 5

    w->PushButtReordNoList()->Press();
    EXPECT_EQ(column(0), QStringList({"1", "2", "3"}));
    // Renumbering previews the rows again: the list is busy until it ends.
    ASSERT_TRUE(PumpUntil([&] { return idle(); }));
    EXPECT_EQ(column(1), QStringList({files[0], files[2], files[4]}));
    EXPECT_EQ(list->SortingColumn(), 0);
    // Every row still designates its own item.
    for (int64_t r = 0; r < list->RowCount(); ++r)
        EXPECT_EQ(w->EltLigneValide(r), FileItem::FromPath(files[2 * r]));

    // The item of a removed row comes back, numbered after the highest given.
    list->SetSelectedRowIndex(2);
    w->PushButtDelElt()->Press();
    responder.shown.clear();
    drop({files[4]});
    EXPECT_EQ(column(0), QStringList({"1", "2", "6"}));
    EXPECT_FALSE(messages().join("").contains(Localisation::Txt_CertainsFichEnDouble()));
    EXPECT_EQ(w->EltLigneValide(2), FileItem::FromPath(files[4]));

    // Nothing selected: a beep only.
    list->DeselectAll();
    const int b = beeps();
    w->PushButtDelElt()->Press();
    EXPECT_EQ(beeps(), b + 1);
    EXPECT_EQ(list->RowCount(), 3);

    // Removing every row starts the numbers again.
    list->SelectAll();
    w->PushButtDelElt()->Press();
    EXPECT_EQ(list->RowCount(), 0);
    drop({files[0]});
    EXPECT_EQ(column(0), QStringList({"1"}));
}

// While an adding run fills the list, the list is painted about ten times a
// second, however many rows arrive; at its end, at once with every row.
TEST_F(FileList, AnAddingRunPaintsTheListAboutTenTimesASecond) {
    const QString folder = manyFiles(20000);
    options(true, 1);
    QWidget* viewport = static_cast<QTableView*>(list->Widget())->viewport();
    PaintCounter paints;
    viewport->installEventFilter(&paints);
    QElapsedTimer t;
    t.start();
    drop({folder});
    const qint64 ms = t.elapsed();
    EXPECT_LE(paints.count, 3 + ms / 80) << paints.count << " paints in " << ms << " ms";
    EXPECT_EQ(list->RowCount(), 20001);
    paints.count = 0;
    list->SetScrollPosition(list->RowCount());
    ASSERT_TRUE(PumpUntil([&] { return paints.count > 0; }));
    viewport->removeEventFilter(&paints);
}

// A large run keeps no room once its rows are gone: neither the hand-over
// between the walk and the list nor the item tables hold on to it.
TEST_F(FileList, AnEmptiedListGivesTheRunsRoomBack) {
    options(true, 1);
    auto heapInUse = [] {
        const struct mallinfo2 m = ::mallinfo2();
        return int64_t(m.uordblks + m.hblkhd);
    };
    drop({tree.file("warm/a.txt")}); // a first run warms what stays (fonts, caches)
    w->PushButtDelList()->Press();
    QApplication::processEvents();
    const int64_t before = heapInUse();
    const QString folder = manyFiles(20000);
    drop({folder});
    ASSERT_EQ(list->RowCount(), 20001);
    w->PushButtDelList()->Press();
    QApplication::processEvents();
    EXPECT_LT(heapInUse() - before, 512 * 1024) << heapInUse() - before;
}

// Removing a large selection costs one pass over the rows, whatever their
// number: 49,950 of 50,001 rows go at once, the others keep their order,
// their items and their numbers.
TEST_F(FileList, RemovingMostOfALargeListAtOnce) {
    const QString folder = manyFiles(50000);
    options(true, 1);
    drop({folder});
    ASSERT_EQ(list->RowCount(), 50001);
    list->SelectAll();
    QStringList kept, keptPaths;
    for (int64_t r = 0; r < list->RowCount(); r += 1000) {
        list->SetRowSelectedAt(r, false);
        kept << QString::number(r + 1);
        keptPaths << list->CellTextAt(r, 1);
    }
    const QString removedPath = list->CellTextAt(5, 1);
    QElapsedTimer t;
    t.start();
    w->PushButtDelElt()->Press();
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_EQ(column(0), kept);
    EXPECT_EQ(column(1), keptPaths);
    EXPECT_EQ(list->SelectedRowIndex(), 50); // the row after the last removed one
    EXPECT_EQ(list->SelectedRowCount(), 1);
    for (int64_t r = 0; r < list->RowCount(); ++r)
        EXPECT_FALSE(w->EltLigneValide(r).IsNull()) << r;
    // A removed row's item may come back.
    drop({removedPath});
    EXPECT_EQ(list->RowCount(), 52);
    EXPECT_EQ(list->CellTextAt(51, 0), "50002");
}

TEST_F(FileList, ValidityAndMissingItemMarking) {
    const QString a = tree.file("a.txt");
    const QString d = tree.dir("d");
    drop({a, d});
    EXPECT_EQ(w->EltLigneValide(0), FileItem::FromPath(a));
    EXPECT_EQ(w->EltLigneValide(1), FileItem::FromPath(d));
    EXPECT_EQ(list->CellTextAt(1, 1), d + "/");
    EXPECT_TRUE(w->EltLigneValide(2).IsNull());

    // Paths compare exactly: a text differing in case names another item.
    list->SetCellTextAt(0, 1, tree.abs("A.txt"));
    EXPECT_TRUE(w->EltLigneValide(0).IsNull());
    list->SetCellTextAt(0, 1, a);
    QFile::rename(a, tree.abs("b.txt"));
    EXPECT_TRUE(w->EltLigneValide(0).IsNull());
    w->MarqueEltManquant(0);
    EXPECT_TRUE(list->CellItalicAt(0, 1));
    QStringList cells;
    for (int c = 2; c <= 8; ++c)
        cells << list->CellTextAt(0, c);
    EXPECT_EQ(cells, QStringList({"?", "##########", "", "", "∆", "##########", "0"}));
    QFile::rename(tree.abs("b.txt"), a);
    EXPECT_EQ(w->EltLigneValide(0), FileItem::FromPath(a));
}

TEST_F(FileList, ClearingEmptiesTheListAndResetsTheSortEvenWithoutSound) {
    const QString a = tree.file("a.txt");
    drop({a});
    list->SetSortingColumn(3);
    w->DrapTraitFich = true;
    SoundClip::ClearPlayLog();
    w->PushButtDelList()->Press();
    EXPECT_EQ(list->RowCount(), 0);
    EXPECT_EQ(w->NoElt, 0u);
    EXPECT_FALSE(w->DrapTraitFich);
    EXPECT_EQ(list->SortingColumn(), 0);
    EXPECT_EQ(list->ColumnSortDirectionAt(0), MultiColumnList::SortAscending);
    EXPECT_EQ(sounds(), QStringList({"Zoum.wav"}));
}

TEST_F(FileList, ClearButtonMenuSetsTheResetPolicy) {
    int shown = 0;
    QStringList texts;
    QList<bool> checks;
    ContextualMenu::SetChooser([&](MenuEntry& base) -> MenuEntry* {
        ++shown;
        texts.clear();
        checks.clear();
        for (int64_t i = 0; i < base.Count(); ++i) {
            texts << base.At(i)->Text();
            checks << base.At(i)->HasCheckMark();
        }
        return base.At(1);
    });
    w->MemButDelList = 0;
    w->PushButtDelList()->ContextualClick(3, 3);
    ContextualMenu::SetChooser({});
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(texts, QStringList({"Sur demande uniquement", "Après traitement"}));
    EXPECT_EQ(checks, QList<bool>({true, false}));
    EXPECT_EQ(w->MemButDelList, 1);
}

// ---------------------------------------------------------------------------
// Display and sorting.

TEST_F(FileList, SortByColumnsWithTiesByNumberAndNoMoveWhileBusy) {
    const QString x = tree.file("x/abc"), y = tree.file("y/ABC"), z = tree.file("z/abd");
    drop({x, y, z});
    // Names and dates as a preview would show them.
    const char* names[] = {"abd", "ABC", "abc"};
    const char* secs[] = {"1609459200", "1577836800", "1577836800"}; // 2021, 2020, 2020
    const char* dates[] = {"01/01/2021 00:00:00", "01/01/2020 00:00:00", "01/01/2020 00:00:00"};
    for (int r = 0; r < 3; ++r) {
        list->SetCellTextAt(r, 3, names[r]);
        list->SetCellTextAt(r, 5, dates[r]);
        list->SetCellTextAt(r, 8, secs[r]);
    }
    auto sortBy = [&](int col, MultiColumnList::SortDirection dir) {
        list->SetColumnSortDirectionAt(col, dir);
        list->SetSortingColumn(col);
        list->Sort();
        return column(0);
    };
    EXPECT_EQ(sortBy(3, MultiColumnList::SortAscending), QStringList({"2", "3", "1"}));
    EXPECT_EQ(sortBy(3, MultiColumnList::SortDescending), QStringList({"1", "3", "2"}));
    EXPECT_EQ(sortBy(5, MultiColumnList::SortAscending), QStringList({"2", "3", "1"}));
    EXPECT_EQ(sortBy(0, MultiColumnList::SortDescending), QStringList({"3", "2", "1"}));
    // While a run goes the rows keep their places, which its slices go through.
    Fncts::DrapMenu = false;
    EXPECT_EQ(sortBy(3, MultiColumnList::SortDescending), QStringList({"3", "2", "1"}));
    EXPECT_EQ(sortBy(5, MultiColumnList::SortAscending), QStringList({"3", "2", "1"}));
    Fncts::DrapMenu = true;
}

// A row's numbers are read from the row store as its cells read: seconds not
// written yet as none, a missing item's as its mark's 0, a text that is not
// plainly a number as far as it reads as one; a date sort and the row
// comparison order them so. The item a row finds again is the one at its exact
// path: a file, a folder with its mark, a link to a folder as itself.
TEST_F(FileList, RowNumbersAndItemsAreReadFromTheRowStore) {
    using enum FileListRow::Column;
    const QString a = tree.file("a.txt"), b = tree.file("b.txt"), c = tree.file("c.txt");
    const QString d = tree.dir("d"), toD = tree.symlink("toD", d);
    drop({a, b, c, d, toD});
    ASSERT_EQ(list->RowCount(), 5);
    for (int64_t r = 0; r < 5; ++r)
        EXPECT_EQ(w->EltLigneRetrouvee(r), w->EltLigneValide(r)) << r;
    EXPECT_EQ(w->EltLigneRetrouvee(3), FileItem::FromPath(d));
    EXPECT_EQ(list->CellTextAt(3, ColPath), d + "/");
    EXPECT_EQ(w->EltLigneRetrouvee(4), FileItem::FromPath(toD));
    EXPECT_TRUE(w->EltLigneRetrouvee(5).IsNull());

    list->SetCellTextAt(0, ColSeconds, "1609459200");
    list->SetCellTextAt(1, ColSeconds, "");
    QFile::remove(c);
    EXPECT_TRUE(w->EltLigneRetrouvee(2).IsNull());
    w->MarqueEltManquant(2);
    list->SetCellTextAt(3, ColSeconds, "007");
    list->SetCellTextAt(4, ColSeconds, "-12 s");
    const int64_t seconds[] = {1609459200, 0, 0, 7, -12};
    for (int64_t r = 0; r < 5; ++r) {
        EXPECT_EQ(ListCellNumber(*list, r, ColSeconds), seconds[r]) << r;
        EXPECT_EQ(ListRowSlot(*list, r), r) << r;
    }
    int64_t result = 0;
    ASSERT_TRUE(w->ListBoxFich_RowComparison(*list, 1, 3, ColDate, result));
    EXPECT_EQ(result, -1);
    ASSERT_TRUE(w->ListBoxFich_RowComparison(*list, 4, 1, ColDate, result));
    EXPECT_EQ(result, -1);
    list->SetColumnSortDirectionAt(ColDate, MultiColumnList::SortAscending);
    list->SetSortingColumn(ColDate);
    list->Sort();
    EXPECT_EQ(column(ColNumber), QStringList({"5", "2", "3", "4", "1"}));
    list->SetColumnSortDirectionAt(ColDate, MultiColumnList::SortDescending);
    list->Sort();
    EXPECT_EQ(column(ColNumber), QStringList({"1", "4", "3", "2", "5"}));
}

// Every column, both ways, from a shuffled order: texts in the order
// QString::compare ignoring case gives, equal ones by number, the date by its
// seconds, whatever form each text takes (short, long, beyond Latin-1, beyond
// 16 bits, bytes that do not decode, paths sharing folders); the selection and
// the current row stay on their rows.
TEST_F(FileList, SortByEveryColumnWhateverTheTexts) {
    using enum FileListRow::Column;
    const QChar carried(char16_t(0xDCE9));
    const QStringList texts = {"",
                               "a",
                               "A",
                               "ab",
                               "abc",
                               "ABC",
                               "fichier",
                               "fichier_0001",
                               "Fichier_0001",
                               "fichier_00010",
                               "\u00E9t\u00E9",
                               "\u00C9T\u00C9",
                               "ete",
                               "\u00DF",
                               "SS",
                               "\u00B5", // micro sign, folds beyond Latin-1 with the Greek mu
                               "\u039C",
                               "\u03BC",
                               "\u00FF",
                               "\u0178",
                               "\u00D7",
                               "\u00F7",
                               "\u03A3",
                               "\u03C3",
                               "\u65E5\u672C",
                               "\U00010400",
                               "\U00010428",
                               QString("a") + carried,
                               QString("A") + carried + "b",
                               "13/03/2009 19:03:02",
                               "13/03/2009 19:03:0x",
                               "1234567",
                               "12345678",
                               rowmark::Folder,
                               rowmark::DeadAlias,
                               rowmark::LockCell(false, true),
                               rowmark::Change,
                               " ",
                               "##########",
                               "a b",
                               "a\tb",
                               "~",
                               QString(256, QChar(0xE9)) + "b",
                               QString(256, QChar(0xC9)) + "A",
                               QString(600, QChar(0xE9)) + "z"};
    const QStringList paths = {"/",
                               "/a",
                               "/A",
                               "/a/",
                               "/a/b",
                               "/a/B",
                               "/a/b/",
                               "/a/b/c",
                               "/a/bc",
                               "/a/b-",
                               "/a/b.txt",
                               "/a/\u00E9",
                               "/a/\u00C9.txt",
                               "/A/b",
                               "/tmp/dossier_001/fichier_0001.txt",
                               "/tmp/dossier_001/Fichier_0001.TXT",
                               "/tmp/dossier_010/fichier_0001.txt",
                               "/tmp/dossier_001/",
                               QString("/tmp/x") + carried + "/y",
                               QString("/tmp/") + carried,
                               QString("/tmp/") + carried + "/",
                               "/tmp/\u65E5\u672C/\u540D\u524D.txt",
                               "/tmp/\u00E9t\u00E9/x",
                               "/tmp/\u00C9T\u00C9/x",
                               "/tmp/\U00010400/z",
                               "/tmp/ab/c",
                               "/tmp/ab/C"};
    const int n = 3 * int(texts.size());
    std::vector<int> numbers(static_cast<size_t>(n));
    std::iota(numbers.begin(), numbers.end(), 1);
    std::shuffle(numbers.begin(), numbers.end(), std::mt19937(26));
    for (int i = 0; i < n; ++i) {
        QStringList cells(FileListRow::ColumnCount);
        cells[ColNumber] = QString::number(numbers[size_t(i)]);
        cells[ColPath] = paths[(i * 7) % paths.size()];
        for (int c : {ColLock, ColBase, ColExt, ColDate, ColStatus, ColNewName, ColUnused})
            cells[c] = texts[(i + 7 * c) % texts.size()];
        cells[ColSeconds] = QString::number(int64_t(i % 5 - 2) * 1'000'000'007);
        list->AddRow(cells);
    }
    auto* view = static_cast<QTableView*>(list->Widget());
    for (int col = 0; col < FileListRow::ColumnCount; ++col)
        for (const auto dir : {MultiColumnList::SortAscending, MultiColumnList::SortDescending}) {
            SCOPED_TRACE(testing::Message() << "column " << col << (dir > 0 ? " up" : " down"));
            // What each row is, by its number, before the sort moves it.
            std::map<int64_t, QStringList> rowOf;
            for (int64_t r = 0; r < n; ++r) {
                QStringList cells;
                for (int c = 0; c < FileListRow::ColumnCount; ++c)
                    cells << list->CellTextAt(r, c);
                rowOf[cells[ColNumber].toLongLong()] = cells;
                list->SetRowSelectedAt(r, cells[ColNumber].toInt() % 3 == 0);
            }
            view->selectionModel()->setCurrentIndex(view->model()->index(int(n / 2), ColBase),
                                                    QItemSelectionModel::NoUpdate);
            const QString current = list->CellTextAt(n / 2, ColNumber);

            std::vector<int64_t> expected;
            for (const auto& [number, cells] : rowOf)
                expected.push_back(number);
            std::stable_sort(expected.begin(), expected.end(), [&](int64_t a, int64_t b) {
                const QStringList &x = rowOf[a], &y = rowOf[b];
                if (col == ColDate && x[ColSeconds] != y[ColSeconds])
                    return x[ColSeconds].toLongLong() < y[ColSeconds].toLongLong();
                if (col == ColNumber || col == ColDate) return a < b;
                const int c = QString::compare(x[col], y[col], Qt::CaseInsensitive);
                return c != 0 ? c < 0 : a < b;
            });
            if (dir == MultiColumnList::SortDescending) std::reverse(expected.begin(), expected.end());

            list->SetColumnSortDirectionAt(col, dir);
            list->SetSortingColumn(col);
            list->Sort();
            std::vector<int64_t> got;
            for (int64_t r = 0; r < n; ++r) {
                got.push_back(list->CellTextAt(r, ColNumber).toLongLong());
                EXPECT_EQ(list->RowSelectedAt(r), got.back() % 3 == 0) << r;
                for (int c = 0; c < FileListRow::ColumnCount; ++c)
                    ASSERT_EQ(list->CellTextAt(r, c), rowOf[got.back()][c]) << r << " " << c;
            }
            EXPECT_EQ(got, expected);
            EXPECT_EQ(list->CellTextAt(view->selectionModel()->currentIndex().row(), ColNumber), current);
        }
}

// A press on a heading of 100,000 rows costs about what sorting their texts
// alone costs: each row's key is read once, not at every comparison.
TEST_F(FileList, AHeadingPressOnALargeListCostsAboutASortOfItsTexts) {
    const int n = 100000;
    std::vector<QString> names;
    for (int i = 0; i < n; ++i) {
        names.push_back(QString("Nom_%1").arg((i * 7919) % n, 6, 10, QChar('0')));
        list->AddRow({QString::number(i + 1), "/p", "", names.back(), "", "", "", "", QString::number(i)});
    }
    QElapsedTimer t;
    t.start();
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    const qint64 texts = std::max<qint64>(t.elapsed(), 10);
    // Under the address sanitizer our key code is instrumented and Qt's compare is not.
#if defined(__SANITIZE_ADDRESS__)
    constexpr int bound = 16;
#else
    constexpr int bound = 6;
#endif
    auto* header = static_cast<QTableView*>(list->Widget())->horizontalHeader();
    for (int col : {3, 5}) {
        t.restart();
        emit header->sectionClicked(col);
        const qint64 sorted = t.elapsed();
        EXPECT_LT(sorted, bound * texts)
            << "column " << col << ": " << sorted << " ms, texts alone " << texts << " ms";
    }
    EXPECT_EQ(list->CellTextAt(0, 8), QString::number(0)); // by the date's seconds
    t.restart();
    emit header->sectionClicked(3);
    EXPECT_EQ(list->CellTextAt(0, 3), "Nom_000000");
    EXPECT_EQ(list->CellTextAt(n - 1, 3), QString("Nom_%1").arg(n - 1, 6, 10, QChar('0')));
    list->RemoveAllRows();
}

TEST_F(FileList, TextSizeKeepsTheTopRowInProportion) {
    QStringList files;
    for (int i = 0; i < 40; ++i)
        files << tree.file(QString("f%1.txt").arg(i, 2, 10, QChar('0')));
    drop(files);
    list->SetFontSize(11);
    list->SetScrollPosition(10);
    ASSERT_EQ(list->ScrollPosition(), 10);
    w->PopupTailleTextListe()->SetSelectedRowIndex(7); // "16"
    EXPECT_EQ(list->FontSize(), 16);
    EXPECT_EQ(list->ScrollPosition(), 15); // 10 x 16 / 11, rounded
}

TEST_F(FileList, DropFrameCoversTheListWhileDraggedOver) {
    DrawingCanvas* canvas = w->CanvDrag();
    list->DragEnter(*list, DropItems(), DropActionCopy);
    EXPECT_TRUE(canvas->Visible());
    EXPECT_EQ(canvas->Left(), list->Left());
    EXPECT_EQ(canvas->Width(), list->Width());
    list->DragExit(*list, DropItems(), DropActionCopy);
    EXPECT_FALSE(canvas->Visible());
    EXPECT_EQ(canvas->Left(), w->ProgWheelTt()->Left() - 30);
    EXPECT_EQ(canvas->Width(), 20);
}

// ---------------------------------------------------------------------------
// Export and presses.

TEST_F(FileList, ExportModes) {
    const QString a = tree.file("it's a.txt");
    const QString d = tree.dir("dd");
    const QString gone = tree.file("gone.txt");
    drop({a, d, gone});
    list->SetCellTextAt(0, 3, "new");
    list->SetCellTextAt(0, 4, ".md");
    list->SetCellTextAt(1, 3, "folder");
    list->SetCellTextAt(1, 4, "ƒ");
    QFile::remove(gone);
    list->SelectAll();
    const QString shellA = "'" + tree.abs("it'\\''s a.txt") + "'";
    // The folder's path as a shell reads it: whole where the temporary
    // folder's path holds nothing a shell would read otherwise.
    const QString shellD = FileItem::FromPath(d).ShellPath();
    const struct {
        bool alt, control, shift, contextual;
        QString text;
    } cases[] = {
        {false, false, false, false, a + "\n" + d + "/"}, {true, false, false, false, shellA + "\n" + shellD},
        {true, false, true, false, a + "\n" + d},         {false, true, true, false, "new\nfolder"},
        {false, true, false, false, "new.md\nfolder"},    {false, false, false, true, ".md\n"},
    };
    for (const auto& c : cases) {
        KeyboardState::Override(c.alt, c.control, c.shift);
        ContextualMenu::OverrideContextualClick(c.contextual);
        SoundClip::ClearPlayLog();
        w->PushButtPressPapList_Pressed(*w->PushButtPressPapList());
        EXPECT_EQ(ClipboardText::Text(), c.text) << c.alt << c.control << c.shift << c.contextual;
        EXPECT_EQ(sounds(), QStringList({"Bip.wav"}));
    }
    KeyboardState::ClearOverride();
    ContextualMenu::ClearContextualClickOverride();

    // A right press with one folder row selected: one empty line, cut.
    list->SetSelectedRowIndex(1);
    QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(3, 3), QPoint(3, 3));
    SoundClip::ClearPlayLog();
    QApplication::sendEvent(w->PushButtPressPapList()->Widget(), &right);
    EXPECT_EQ(ClipboardText::Text(), "");
    EXPECT_EQ(sounds(), QStringList({"Bip.wav"}));

    // Nothing valid: Whit, the clipboard kept.
    ClipboardText::SetText("kept");
    list->SetSelectedRowIndex(2);
    SoundClip::ClearPlayLog();
    w->PushButtPressPapList()->Press();
    EXPECT_EQ(ClipboardText::Text(), "kept");
    EXPECT_EQ(sounds(), QStringList({"Whit.wav"}));
}

// A name may hold a line end: its row stays one line of the export, a word
// that a shell reads back as the row's text, so that no row reads as two.
TEST_F(FileList, ExportKeepsOneLinePerRowWhateverTheNames) {
    const QByteArray dir = QFile::encodeName(tree.dir("n"));
    const QList<QByteArray> names{"a\nb.txt", "c\rd.txt",
                                  "e\xE2\x80\xA8"
                                  "f.txt",
                                  "g\x0Bh\xE9.txt", "plain.txt"};
    QList<QByteArray> paths;
    for (const QByteArray& n : names)
        paths << testsupport::RawFile(dir + "/" + n);
    list->DropObject(*list, DropItems(paths), DropActionCopy);
    ASSERT_TRUE(PumpUntil([&] { return idle(); }, 60000));
    ASSERT_EQ(list->RowCount(), names.size());
    list->SelectAll();
    const auto readBack = [](const QByteArray& line) {
        if (!line.startsWith("$'") && !line.startsWith("'")) return line;
        QProcess bash;
        bash.start("bash", {"-c", "printf %s " + QString::fromLatin1(line)});
        bash.waitForFinished(10000);
        return bash.readAllStandardOutput();
    };
    const struct {
        bool alt, control, shift;
        std::function<QByteArray(const QByteArray&)> line;
    } modes[] = {
        {false, false, false, [&](const QByteArray& n) { return dir + "/" + n; }},
        {true, false, false, [&](const QByteArray& n) { return dir + "/" + n; }},
        {false, true, true, [](const QByteArray& n) { return n.chopped(4); }},
        {false, true, false, [](const QByteArray& n) { return n; }},
    };
    for (const auto& m : modes) {
        KeyboardState::Override(m.alt, m.control, m.shift);
        w->PushButtPressPapList_Pressed(*w->PushButtPressPapList());
        const QByteArray text = QGuiApplication::clipboard()->mimeData()->data("text/plain");
        const QList<QByteArray> lines = text.split('\n');
        ASSERT_EQ(lines.size(), names.size()) << text.toStdString();
        for (qsizetype r = 0; r < lines.size(); ++r) {
            const QByteArray item = w->TabElts[size_t(r)].NativeName();
            EXPECT_EQ(readBack(lines[r]), m.line(item)) << lines[r].toStdString();
            for (const char* end : {"\r", "\x0B", "\xE2\x80\xA8"})
                EXPECT_FALSE(lines[r].contains(end)) << lines[r].toStdString();
        }
        // A plain name is left as it is: only the temporary folder's path
        // may need a shell's quotes.
        const QByteArray plain = m.line("plain.txt");
        EXPECT_EQ(lines.last(), m.alt ? FileItem::FromNativePath(plain).ShellPath().toUtf8() : plain);
    }
    KeyboardState::ClearOverride();
    for (const QByteArray& p : paths)
        ::unlink(p.constData());
}

TEST_F(FileList, CellPresses) {
    const QString a = tree.file("a.txt", "x", QDateTime(QDate(2019, 5, 6), QTime(7, 8, 9)));
    const QString d = tree.dir("d");
    drop({a, d});
    auto* view = static_cast<QTableView*>(list->Widget());
    auto press = [&](int row, int col, Qt::MouseButton button, Qt::KeyboardModifiers keys) {
        KeyboardState::Override(keys & Qt::AltModifier, keys & Qt::ControlModifier, keys & Qt::ShiftModifier);
        const QPoint at = view->visualRect(view->model()->index(row, col)).center();
        QTest::mousePress(view->viewport(), button, {}, at);
        QTest::mouseRelease(view->viewport(), button, {}, at);
        KeyboardState::ClearOverride();
    };
    list->SetColumnWidths("40,200,40,100,60,140,20,0,0,0");
    QApplication::processEvents();

    ClipboardText::SetText("before");
    SoundClip::ClearPlayLog();
    press(1, 1, Qt::RightButton, {});
    EXPECT_EQ(ClipboardText::Text(), d + "/");
    EXPECT_EQ(sounds(), QStringList({"Bip.wav"}));
    press(0, 1, Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(ClipboardText::Text(), FileItem::FromPath(a).ShellPath());

    // No modifier, or another column: nothing.
    ClipboardText::SetText("kept");
    press(0, 1, Qt::LeftButton, {});
    press(0, 3, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(ClipboardText::Text(), "kept");

    {
        OpenedFiles opened;
        press(0, 1, Qt::LeftButton, Qt::AltModifier);
        EXPECT_EQ(ClipboardText::Text(), "kept");
        // Without a file manager on the bus, the item's folder is opened.
        if (PumpUntil([&] { return !opened.urls.isEmpty(); }, 3000)) {
            EXPECT_EQ(opened.urls[0].toLocalFile(), tree.path() + "/");
        }
    }

    // The date of the row becomes the chosen date, to the nanosecond, so
    // that the items given it get the very date of this one.
    const qint64 own = QDateTime(QDate(2019, 5, 6), QTime(7, 8, 9)).toSecsSinceEpoch();
    const timespec fine[2] = {{0, UTIME_OMIT}, {time_t(own), 123456789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(a).constData(), fine, AT_SYMLINK_NOFOLLOW), 0);
    w->DateModifFich = DateTimeStamp::FromParts(2001, 1, 1);
    press(0, 5, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(w->DateModifFich, DateTimeStamp::FromSecondsSince1970(own, 123456789));

    // Under "Date et heure" the date field shows it and one preview runs.
    w->RadioButtModifDate(1)->SetValue(true);
    w->DateModifFich = DateTimeStamp::FromParts(2001, 1, 1);
    press(0, 5, Qt::RightButton, {});
    EXPECT_EQ(w->TextFieldDateH()->Text(), "06/05/2019 07:08:09");
    EXPECT_FALSE(Fncts::DrapMenu); // the preview pass
    ASSERT_TRUE(PumpUntil([&] { return idle() && !App::instance()->TraitEnCours; }, 10000));
    EXPECT_EQ(list->CellTextAt(0, 8), QString::number(w->DateModifFich.WholeSecondsSince1970()));

    // Busy: nothing of its own.
    w->DateModifFich = DateTimeStamp::FromParts(2001, 1, 1);
    Fncts::DrapMenu = false;
    press(0, 5, Qt::RightButton, {});
    press(0, 1, Qt::RightButton, {});
    Fncts::DrapMenu = true;
    EXPECT_EQ(w->DateModifFich.Year(), 2001);
    EXPECT_EQ(ClipboardText::Text(), "kept");

    // A row whose item went away: nothing either.
    QFile::remove(a);
    press(0, 1, Qt::RightButton, {});
    press(0, 5, Qt::RightButton, {});
    EXPECT_EQ(ClipboardText::Text(), "kept");
    EXPECT_EQ(w->DateModifFich.Year(), 2001);
}

// ---------------------------------------------------------------------------
// With the row preview.

TEST_F(FileList, RowsArePreviewedWithTheirMarks) {
    const QString a = tree.file("a.txt");
    const QString d = tree.dir("d");
    const QString toA = tree.symlink("toA", a);
    const QString chain = tree.symlink("chain", toA);
    const QString nowhere = tree.symlink("nowhere", tree.abs("missing"));
    options(false, 0, false, false, true);
    drop({a, d, toA, chain, nowhere});
    EXPECT_EQ(column(4), QStringList({".txt", "ƒ", "»", "»", "»!"}));
    EXPECT_EQ(column(2).first(), "☐");
    EXPECT_TRUE(responder.shown.isEmpty()) << messages().join("|").toStdString();
}

TEST_F(FileList, OneFileTwiceGivesOneRowAndTheDuplicatesSummary) {
    const QString a = tree.file("a.txt");
    drop({a, a});
    EXPECT_EQ(column(1), QStringList({a}));
    EXPECT_EQ(w->NoElt, 1u);
    ASSERT_EQ(responder.shown.size(), 1);
    EXPECT_EQ(responder.shown[0].message,
              QString("Certains fichiers n'ont pas été traités car leur nom existait "
                      "déjà.\n \n") +
                  Localisation::Txt_TipsErrChqElt());
}

TEST_F(FileList, ItemsDroppedOnApplyResultsWaitForThePreview) {
    const QString a = tree.file("a.txt"), b = tree.file("b.txt");
    drop({a});
    w->DrapTraitFich = true; // the list shows an apply pass's results
    drop({b});
    EXPECT_EQ(column(1), QStringList({a, b}));
    EXPECT_FALSE(w->DrapTraitFich);

    // Stopped, the preview discards them.
    const QString c = tree.file("c.txt");
    w->DrapTraitFich = true;
    list->DropObject(*list, DropItems({QFile::encodeName(c)}), DropActionCopy);
    Fncts::ArretUrg = true;
    ASSERT_TRUE(PumpUntil([&] { return idle() && !App::instance()->TraitEnCours; }, 10000));
    EXPECT_EQ(column(1), QStringList({a, b}));
    EXPECT_TRUE(w->EltsDrop.empty());

    // Nothing acceptable: one box, not two.
    responder.shown.clear();
    w->DrapTraitFich = true;
    drop({tree.abs("gone.txt")});
    ASSERT_TRUE(PumpUntil([&] { return idle() && !App::instance()->TraitEnCours; }, 10000));
    EXPECT_EQ(messages(), QStringList({Localisation::Txt_CertainsDropPasTraites()}));

    // Apply results on a list with no row left: the run starts at once.
    w->PushButtDelList()->Press();
    w->DrapTraitFich = true;
    drop({a});
    EXPECT_EQ(column(1), QStringList({a}));
    EXPECT_FALSE(w->DrapTraitFich);
}

TEST_F(FileList, ADropDuringAPassOnlyBeeps) {
    const QString a = tree.file("a.txt"), b = tree.file("b.txt");
    drop({a});
    w->ChangeReglage();
    ASSERT_FALSE(Fncts::DrapMenu);
    const int before = beeps();
    list->DropObject(*list, DropItems({QFile::encodeName(b)}), DropActionCopy);
    EXPECT_EQ(beeps(), before + 1);
    ASSERT_TRUE(PumpUntil([&] { return idle() && !App::instance()->TraitEnCours; }, 10000));
    EXPECT_EQ(column(1), QStringList({a}));
}

// ---------------------------------------------------------------------------
// What the columns show.

// Cut texts: the room the style gives a cell's text (its text rect less the
// margin it keeps on each side), against the font's measure of the text,
// upright and in italics. Empty when all fit.
std::string CutCells(const MultiColumnList& list, int row, const QList<int>& columns) {
    auto* view = static_cast<QTableView*>(list.Widget());
    QString cut;
    for (int col : columns) {
        const QModelIndex index = view->model()->index(row, col);
        QStyleOptionViewItem opt;
        opt.initFrom(view);
        opt.rect = view->visualRect(index);
        opt.features = QStyleOptionViewItem::HasDisplay;
        opt.text = index.data().toString();
        QFont font = view->font();
        for (bool italic : {false, true}) {
            font.setItalic(italic);
            opt.font = font;
            opt.fontMetrics = QFontMetrics(font);
            const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
            const int room =
                view->style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, view).width() - 2 * margin;
            const double need = QFontMetricsF(font).horizontalAdvance(opt.text);
            if (need > room)
                cut += QStringLiteral("%1 \"%2\" %3 in %4%5; ")
                           .arg(col)
                           .arg(opt.text)
                           .arg(need)
                           .arg(room)
                           .arg(italic ? " italic" : "");
        }
    }
    return cut.toStdString();
}

// A seven-digit row number and a date with its seconds show whole at the
// designed widths, at every text size of the list; the columns wide enough
// by design keep their width, and together the columns stay inside the list.
TEST_F(FileList, RowNumbersAndDatesShowWhole) {
    drop({tree.file("a.txt")});
    ASSERT_EQ(list->RowCount(), 1);
    ASSERT_EQ(list->CellTextAt(0, FileListRow::ColDate).size(), 19); // "13/03/2009 19:03:02"
    list->SetCellTextAt(0, FileListRow::ColNumber, QStringLiteral("9999999"));
    auto* view = static_cast<QTableView*>(list->Widget());
    PopupList* sizes = w->PopupTailleTextListe();
    for (int64_t size : {int64_t(-1), sizes->LastRowIndex()}) {
        if (size >= 0) sizes->SetSelectedRowIndex(size);
        SCOPED_TRACE(list->FontSize());
        EXPECT_EQ(CutCells(*list, 0, {FileListRow::ColNumber, FileListRow::ColDate}), "");
        int total = 0;
        for (int c = 0; c < list->ColumnCount(); ++c)
            total += int(list->ColumnWidthActual(c));
        EXPECT_LE(total, view->viewport()->width());
    }
    sizes->SetSelectedRowIndex(0);
    EXPECT_EQ(list->ColumnWidthActual(FileListRow::ColLock), 40);
    EXPECT_EQ(list->ColumnWidthActual(FileListRow::ColExt), 60);
}

// Reached by the keyboard, the list shows that it has the focus; the first
// Down there selects the first row.
TEST_F(FileList, KeyboardFocusShowsAndTheFirstDownSelectsTheFirstRow) {
    drop({tree.file("a.txt"), tree.file("b.txt"), tree.file("c.txt")});
    ASSERT_EQ(list->RowCount(), 3);
    list->DeselectAll();
    auto* view = static_cast<QTableView*>(list->Widget());
    ASSERT_TRUE(testsupport::TabTo(*w->PushButtTraiter()));
    const QImage away = view->viewport()->grab().toImage();
    ASSERT_TRUE(testsupport::TabTo(*list));
    EXPECT_NE(view->viewport()->grab().toImage(), away);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(list->SelectedRowIndex(), 0);
    EXPECT_EQ(list->SelectedRowCount(), 1);
}

// A path longer than the "Chemin" column loses the middle of its folders: the
// item's own name, which the user looks for, shows whole, and the cell's
// tooltip gives the whole path.
TEST_F(FileList, ALongPathKeepsItsNameWholeAndShowsInFullAsTheTooltip) {
    const QString name = "photo de vacances.jpg";
    drop({tree.file("Un dossier assez long/encore un autre dossier/et un troisième dossier/" + name),
          tree.file("court.txt")});
    ASSERT_EQ(list->RowCount(), 2);
    auto* view = static_cast<QTableView*>(list->Widget());
    const int row = list->CellTextAt(0, FileListRow::ColPath).endsWith(name) ? 0 : 1;
    const QString full = list->CellTextAt(row, FileListRow::ColPath);
    const QFontMetrics fm(view->font());
    // The column as wide as the short path needs, however long the temporary
    // folder's path is: the long one is that and three folders more.
    QStringList widths = list->ColumnWidths().split(u',');
    widths[FileListRow::ColPath] =
        QString::number(fm.horizontalAdvance(list->CellTextAt(1 - row, FileListRow::ColPath)) + 40);
    list->SetColumnWidths(widths.join(u','));
    ASSERT_GT(fm.horizontalAdvance(full), list->ColumnWidthActual(FileListRow::ColPath));

    const QStringList drawn = testsupport::DrawnTexts(view);
    QStringList paths;
    for (const QString& t : drawn)
        if (t.startsWith(u'/')) paths << t;
    ASSERT_EQ(paths.size(), 2) << drawn.join(" | ").toStdString();
    const QString shown = paths.filter(name).value(0);
    EXPECT_TRUE(shown.endsWith(u'/' + name)) << paths.join(" | ").toStdString();
    EXPECT_TRUE(shown.contains(u'…')) << shown.toStdString();
    EXPECT_TRUE(paths.contains(list->CellTextAt(1 - row, FileListRow::ColPath)))
        << "a short path shows whole";

    // The tooltip, as hovering the cell brings it.
    const QRect cell = view->visualRect(view->model()->index(row, FileListRow::ColPath));
    QHelpEvent hover(QEvent::ToolTip, cell.center(), view->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(view->viewport(), &hover);
    EXPECT_TRUE(PumpUntil([] { return QToolTip::isVisible(); }, 2000));
    EXPECT_EQ(QToolTip::text(), full);
    QToolTip::hideText();
    const QByteArray dir = qgetenv("REBAPTOR_SHOTS");
    if (!dir.isEmpty()) {
        EXPECT_TRUE(view->grab().save(QString::fromLocal8Bit(dir) + "/FileList-paths.png"));
    }
}

} // namespace

#include "FileListTest.moc"
