// The list's rows against items that change under the program: a row keeps
// describing its own item, and nothing outside the listed items is touched.
#include "app/App.h"
#include "engine/FileListRow.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/AlertDialog.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/DialogResponder.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/RadioButton.h"
#include "platform/controls/TextEntryField.h"
#include "platform/files/ItemIdentity.h"
#include "platform/runtime/EventTimer.h"
#include "platform/runtime/WorkerThread.h"
#include "platform/runtime/YieldPoint.h"
#include "support/FullDisk.h"
#include "support/MainWindowFixture.h"
#include "support/TestSupport.h"
#include "util/Fncts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
using testsupport::PumpUntil;
using testsupport::RawContent;
using testsupport::RawFile;

namespace {

class ListSafety : public testsupport::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        Fncts::AinitProg = false;
        w->PushButtDelList()->Press();
        w->MemButDelList = 0;
        w->MemButResReg = 0;
    }
    void TearDown() override {
        platform::SetYieldProbeForTests({});
        Fncts::ArretUrg = true;
        PumpUntil([&] { return idle(); }, 10000);
        MainWindowFixture::TearDown();
    }
    // The rows previewed with the prefix "p_" (and whatever else set is on).
    void previewPrefix() {
        w->MemPrefix(QStringLiteral("p_"), -1);
        w->CheckBoxPrefix()->SetValue(true);
        Fncts::AinitProg = true;
        w->ChangeReglage();
        waitForRun();
    }
    // Applies; once the first row's item has its new name (done, its path
    // in the tree), the folder swapped is moved to "moved" and a link to
    // target put in its place. Whether the swap was made.
    bool applySwapping(const QString& done, const QString& swapped, const QString& target) {
        bool made = false;
        platform::SetYieldProbeForTests([&] {
            if (made || WorkerThread::Current() || !app.TraitEnCours || !QFile::exists(tree.abs(done)))
                return;
            made =
                QDir().rename(tree.abs(swapped), tree.abs("moved")) && QFile::link(target, tree.abs(swapped));
        });
        w->ActButtTraiter();
        waitForRun();
        platform::SetYieldProbeForTests({});
        return made;
    }
    // Six files listed in "d", which is swapped for a link to a folder of
    // files of the same names outside, after the preview or before it; then
    // the apply: nothing is renamed on either side and every row fails.
    void swapBeforeApplyingAndCheck(bool afterPreview) {
        testsupport::TempTree outside;
        dropBeside("d", outside, "t");
        if (afterPreview) previewPrefix();
        ASSERT_TRUE(QDir().rename(tree.abs("d"), tree.abs("moved")) &&
                    QFile::link(outside.abs("t"), tree.abs("d")));
        if (!afterPreview) previewPrefix();
        w->ActButtTraiter();
        waitForRun();
        const QStringList names{"0.txt", "1.txt", "2.txt", "3.txt", "4.txt", "5.txt"};
        EXPECT_EQ(QDir(outside.abs("t")).entryList(QDir::Files), names);
        EXPECT_EQ(QDir(tree.abs("moved")).entryList(QDir::Files), names);
        for (int row = 0; row < 6; ++row)
            EXPECT_EQ(w->ListBoxFich()->CellTextAt(row, FileListRow::ColStatus), QStringLiteral("∆")) << row;
    }
    // Six files of the user's in the folder mine, dropped on the list, and
    // six others of the same names in the folder there of outside.
    void dropBeside(const QString& mine, testsupport::TempTree& outside, const QString& there) {
        QStringList files;
        for (int i = 0; i < 6; ++i) {
            files << tree.file(QString("%1/%2.txt").arg(mine).arg(i), "mine");
            outside.file(QString("%1/%2.txt").arg(there).arg(i), "precious");
        }
        drop(files);
    }
    void walkOptions(int depth) {
        w->CheckBoxContDoss()->SetValue(true);
        w->EditFieldNivSsDoss()->SetText(QString::number(depth));
        w->CheckBoxListSsDoss()->SetValue(true);
        w->CheckBoxListInvis()->SetValue(true);
        w->CheckBoxAliasOrg()->SetValue(true);
    }
};

// Folders below the folder dropped, swapped for links to folders of the
// same names outside once the preview is shown: the apply renames the
// dropped folder first, then nothing through the links, in a second apply
// either, and a delete of every row takes nothing there.
TEST_F(ListSafety, FoldersSwappedForLinksBelowARenamedFolderHaveNothingDoneThroughThem) {
    testsupport::TempTree outside;
    const QStringList inFolder{"a.txt", "b.txt", "c.jpg", "inner/d.txt", "inner/e.txt"};
    tree.file("top/x1.txt", "mine");
    tree.file("top/x2.txt", "mine");
    for (const QString v : {"v1", "v2", "v3"}) {
        for (const QString& name : inFolder) {
            tree.file("top/" + v + "/" + name, "mine");
            outside.file("target_" + v + "/" + name, "theirs");
        }
    }
    const auto namesIn = [&](const QString& folder) {
        QStringList names;
        QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            names << it.next().mid(folder.size() + 1);
        names.sort();
        return names.join(' ').toStdString();
    };
    const std::string theirs = namesIn(outside.abs("target_v1"));
    walkOptions(5);
    drop({tree.abs("top")});
    ASSERT_EQ(list->RowCount(), 1 + 2 + 3 * 7);
    previewPrefix();
    for (const QString v : {"v1", "v2"}) {
        ASSERT_TRUE(QDir().rename(tree.abs("top/" + v), outside.abs("moved_" + v)));
        ASSERT_TRUE(QFile::link(outside.abs("target_" + v), tree.abs("top/" + v)));
    }
    const auto nothingDoneThere = [&](const char* when) {
        SCOPED_TRACE(when);
        for (const QString v : {"v1", "v2"}) {
            EXPECT_EQ(namesIn(outside.abs("target_" + v)), theirs);
            EXPECT_EQ(namesIn(outside.abs("moved_" + v)), theirs);
        }
    };
    for (const char* when : {"first apply", "second apply"}) {
        w->ActButtTraiter();
        waitForRun();
        nothingDoneThere(when);
    }
    EXPECT_TRUE(QFile::exists(tree.abs("p_top/p_v3/p_inner/p_d.txt")));
    for (int r = 0; r < list->RowCount(); ++r) {
        const QString path = list->CellTextAt(r, FileListRow::ColPath);
        if (path.contains("/p_top/v1/") || path.contains("/p_top/v2/")) {
            EXPECT_EQ(list->CellTextAt(r, FileListRow::ColStatus), QStringLiteral("∆")) << path.toStdString();
        }
    }
    list->SelectAll();
    responder.PushButton(AlertDialog::Button::Action);
    w->EltsSelSupp();
    nothingDoneThere("delete");
}

// A folder swapped for a link to another place while the walk lists it: the
// rows made through the folder's handle delete nothing, neither where the
// link leads nor where the folder went.
TEST_F(ListSafety, AFolderSwappedForALinkDuringTheWalkLetsNoDeleteThrough) {
    testsupport::TempTree outside;
    for (int i = 0; i < 10; ++i) {
        tree.file(QString("d/a/x%1").arg(i), "listed");
        outside.file(QString("t/x%1").arg(i), "precious");
    }
    const QString a = tree.abs("d/a");
    int yields = 0;
    // Inside the walk of d/a, after its first items.
    platform::SetYieldProbeForTests([&] {
        if (!WorkerThread::Current() || ++yields != 6) return;
        ASSERT_TRUE(QDir().rename(a, tree.abs("d/moved")));
        ASSERT_TRUE(QFile::link(outside.abs("t"), a));
    });
    walkOptions(5);
    drop({tree.abs("d")});
    platform::SetYieldProbeForTests({});
    ASSERT_EQ(list->RowCount(), 12);
    list->SelectAll();
    list->SetRowSelectedAt(0, false); // d itself
    responder.PushButton(AlertDialog::Button::Action);
    w->EltsSelSupp();
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(QFile::exists(outside.abs(QString("t/x%1").arg(i)))) << i;
        EXPECT_TRUE(QFile::exists(tree.abs(QString("d/moved/x%1").arg(i)))) << i;
    }
    EXPECT_EQ(list->RowCount(), 12);
}
} // namespace

// Names whose bytes are not UTF-8, beside names that show the same: through
// the walk, sorts, the apply and a delete, each row keeps its own item.
TEST_F(ListSafety, NamesNotUtf8ThroughWalkSortApplyDelete) {
    const QByteArray folder = QFile::encodeName(tree.dir("n"));
    const QList<QByteArray> names{"caf\xE9.txt", "caf\xE8.txt", "caf\xC3\xA9.txt", "caf\xEF\xBF\xBD.txt",
                                  "zz.txt"};
    for (const QByteArray& n : names)
        RawFile(folder + "/" + n);
    walkOptions(1);
    drop({tree.abs("n")});
    ASSERT_EQ(list->RowCount(), 6);
    w->RadioButtCasseExt(2)->SetValue(true);
    Fncts::AinitProg = true;
    w->ChangeReglage();
    waitForRun();
    for (int col : {3, 1, 1, 7, 0, 3}) {
        list->headerClicked(col);
        for (int r = 0; r < list->RowCount(); ++r) {
            const int64_t slot = list->CellTextAt(r, 0).toLongLong() - 1;
            const FileItem item = w->TabElts[size_t(slot)];
            ASSERT_EQ(w->EltLigneValide(r), item) << r;
            if (list->CellTextAt(r, 4) == QStringLiteral("ƒ")) continue;
            EXPECT_EQ(list->CellTextAt(r, 7), item.Name().chopped(4) + ".TXT") << r;
            EXPECT_EQ(w->IdentityOfSlot(slot), ItemIdentity::Of(item));
        }
    }
    list->DeselectAll();
    for (int r = 0; r < list->RowCount(); ++r)
        if (list->CellTextAt(r, 4) == QStringLiteral("ƒ")) list->SetRowSelectedAt(r, true);
    w->PushButtDelElt()->Press();
    w->ActButtTraiter();
    waitForRun();
    EXPECT_TRUE(responder.shown.isEmpty()) << messages().join("|").toStdString();
    for (const QByteArray& n : names)
        EXPECT_EQ(RawContent(folder + "/" + n.chopped(4) + ".TXT"), folder + "/" + n) << n.toStdString();
    // The row of caf\xE8 alone goes.
    list->DeselectAll();
    for (int r = 0; r < list->RowCount(); ++r) {
        const int64_t slot = list->CellTextAt(r, 0).toLongLong() - 1;
        if (w->TabElts[size_t(slot)].NativePathBytes() == folder + "/caf\xE8.TXT")
            list->SetRowSelectedAt(r, true);
    }
    ASSERT_EQ(list->SelectedRowCount(), 1);
    responder.PushButton(AlertDialog::Button::Action);
    w->EltsSelSupp();
    EXPECT_EQ(list->RowCount(), 4);
    for (const QByteArray& n : names)
        EXPECT_EQ(::access((folder + "/" + n.chopped(4) + ".TXT").constData(), F_OK) == 0, n != "caf\xE8.txt")
            << n.toStdString();
    // The temporary folder's own removal reads names as text.
    for (const QByteArray& n : names)
        ::unlink((folder + "/" + n.chopped(4) + ".TXT").constData());
}

// Rows sorted, thinned and renumbered keep their items: the numbered names go
// to the items the rows show.
TEST_F(ListSafety, SortRemoveRenumberThenApplyNumberedNames) {
    QStringList files;
    for (const char* n : {"e.txt", "b.txt", "d.txt", "a.txt", "c.txt", "f.txt"})
        files << tree.file(QString("s/") + n, n);
    drop(files);
    list->headerClicked(1);
    ASSERT_EQ(list->CellTextAt(0, 1), tree.abs("s/a.txt"));
    list->DeselectAll();
    list->SetRowSelectedAt(1, true); // b
    list->SetRowSelectedAt(4, true); // e
    w->PushButtDelElt()->Press();
    list->headerClicked(1); // descending: f d c a
    w->PushButtReordNoList()->Press();
    waitForRun();
    w->MemPrefix(QStringLiteral(":_"), -1);
    w->CheckBoxPrefix()->SetValue(true);
    Fncts::AinitProg = true;
    w->ChangeReglage();
    waitForRun();
    EXPECT_EQ(column(7), QStringList({"1_f.txt", "2_d.txt", "3_c.txt", "4_a.txt"}));
    w->ActButtTraiter();
    waitForRun();
    EXPECT_TRUE(responder.shown.isEmpty()) << messages().join("|").toStdString();
    QStringList got;
    for (const QString& n : QDir(tree.abs("s")).entryList(QDir::Files, QDir::Name)) {
        QFile f(tree.abs("s/" + n));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        got << n + " " + QString::fromUtf8(f.readAll());
    }
    EXPECT_EQ(got, QStringList({"1_f.txt f.txt", "2_d.txt d.txt", "3_c.txt c.txt", "4_a.txt a.txt",
                                "b.txt b.txt", "e.txt e.txt"}));
}

// A name taken after the preview: the apply never replaces the item there.
TEST_F(ListSafety, ANameTakenBetweenPreviewAndApplyIsNeverReplaced) {
    QStringList files;
    for (int i = 0; i < 6; ++i)
        files << tree.file(QString("t/%1.txt").arg(i), "mine");
    drop(files);
    previewPrefix();
    for (int r = 0; r < 6; ++r)
        ASSERT_EQ(list->CellTextAt(r, 6), QStringLiteral("•"));
    tree.file("t/p_0.txt", "other");
    // The others appear while the apply runs, after the first row.
    bool made = false;
    platform::SetYieldProbeForTests([&] {
        if (made || WorkerThread::Current() || !app.TraitEnCours) return;
        made = true;
        for (int i = 1; i < 6; ++i)
            tree.file(QString("t/p_%1.txt").arg(i), "other");
    });
    w->ActButtTraiter();
    waitForRun();
    platform::SetYieldProbeForTests({});
    ASSERT_TRUE(made);
    for (int i = 0; i < 6; ++i) {
        QFile o(tree.abs(QString("t/p_%1.txt").arg(i)));
        ASSERT_TRUE(o.open(QIODevice::ReadOnly));
        EXPECT_EQ(o.readAll(), "other") << i;
    }
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(QFile::exists(tree.abs(QString("t/%1.txt").arg(i)))) << i;
    EXPECT_EQ(column(6), QStringList(6, QStringLiteral("∆")));
}

// A heading pressed between two slices of an apply moves no row under it:
// every row is applied once, none is passed over, and the run's end sorts
// the rows by the heading pressed.
TEST_F(ListSafety, AHeadingPressedDuringTheApplyMovesNoRowUnderIt) {
    const QDateTime old(QDate(2020, 1, 1), QTime(0, 0));
    const QStringList names{"a", "b", "c", "d", "e", "f"};
    for (const QString& n : names)
        drop({tree.file("h/" + n + ".txt", n.toUtf8(), old)});
    list->headerClicked(1);
    list->headerClicked(1);
    ASSERT_EQ(column(0), QStringList({"6", "5", "4", "3", "2", "1"}));
    w->MemPrefix(QStringLiteral("x"), -1);
    w->CheckBoxPrefix()->SetValue(true);
    w->AjSec = 3600;
    w->RadioButtModifDate(2)->SetValue(true);
    Fncts::AinitProg = true;
    w->ChangeReglage();
    waitForRun();
    // One row a slice.
    int64_t now = 0;
    Fncts::detail::SetTickSource([&now] { return now += 10; });
    w->ActButtTraiter();
    w->TimerTrait_Action(*w->TimerTrait());
    w->TimerTrait_Action(*w->TimerTrait());
    list->headerClicked(3);
    waitForRun();
    Fncts::detail::SetTickSource({});
    EXPECT_TRUE(responder.shown.isEmpty()) << messages().join("|").toStdString();
    for (const QString& n : names) {
        const QFileInfo f(tree.abs("h/x" + n + ".txt"));
        EXPECT_TRUE(f.exists()) << n.toStdString();
        EXPECT_EQ(f.lastModified(), old.addSecs(3600)) << n.toStdString();
    }
    EXPECT_EQ(column(0), QStringList({"1", "2", "3", "4", "5", "6"}));
}

// A name taken between two slices of a preview, after its folder was first
// looked in: the row that would take it shows the problem mark, also when the
// folder's date was put back after (as copying and syncing tools do).
TEST_F(ListSafety, ANameTakenDuringThePreviewIsSeenByTheRowsAfter) {
    for (bool dateBack : {false, true}) {
        SCOPED_TRACE(dateBack ? "date put back" : "date left");
        w->PushButtDelList()->Press();
        const QString u = tree.dir(dateBack ? "v" : "u");
        drop({tree.file(u.mid(tree.path().size() + 1) + "/a.txt"),
              tree.file(u.mid(tree.path().size() + 1) + "/b.txt"),
              tree.file(u.mid(tree.path().size() + 1) + "/c.txt")});
        const QByteArray folder = QFile::encodeName(u);
        const struct timespec old[2] = {{1577836800, 0}, {1577836800, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, folder.constData(), old, 0), 0);
        Fncts::AinitProg = false;
        w->MemPrefix(QStringLiteral("p_"), -1);
        w->CheckBoxPrefix()->SetValue(true);
        Fncts::AinitProg = true;
        // One row a slice.
        int64_t now = 0;
        Fncts::detail::SetTickSource([&now] { return now += 10; });
        w->ChangeReglage();
        w->TimerTrait_Action(*w->TimerTrait());
        tree.file(u.mid(tree.path().size() + 1) + "/p_b.txt", "other");
        if (dateBack) {
            ASSERT_EQ(::utimensat(AT_FDCWD, folder.constData(), old, 0), 0);
        }
        waitForRun();
        Fncts::detail::SetTickSource({});
        EXPECT_EQ(column(6), QStringList({"•", "∆", "•"}));
        Fncts::AinitProg = false;
        w->CheckBoxPrefix()->SetValue(false);
    }
}

// The folder of the rows swapped for a link to another folder, which holds
// items under the new names, while the apply goes: each row's item is renamed,
// dated and locked in the folder it was looked at in, and nothing where the
// link leads.
TEST_F(ListSafety, AFolderSwappedForALinkDuringTheApplyHasNothingDatedOrLockedThroughIt) {
    testsupport::TempTree outside;
    const QDateTime old(QDate(2015, 1, 1), QTime(12, 0, 0));
    QStringList files;
    for (int i = 0; i < 6; ++i) {
        files << tree.file(QString("d/%1.txt").arg(i), "mine");
        outside.file(QString("t/p_%1.txt").arg(i), "precious", old);
    }
    drop(files);
    w->DateModifFich = platform::DateTimeStamp::FromParts(2001, 2, 3, 4, 5, 6);
    w->RadioButtModifDate(1)->SetValue(true);
    w->RadioButtVerrouil(2)->SetValue(true);
    previewPrefix();
    ASSERT_TRUE(applySwapping("d/p_0.txt", "d", outside.abs("t")));
    const qint64 chosen = w->DateModifFich.WholeSecondsSince1970();
    for (int i = 0; i < 6; ++i) {
        const QFileInfo there(outside.abs(QString("t/p_%1.txt").arg(i)));
        EXPECT_EQ(there.lastModified(), old) << i;
        EXPECT_TRUE(there.permissions() & QFile::WriteOwner) << i;
        const QFileInfo own(tree.abs(QString("moved/p_%1.txt").arg(i)));
        EXPECT_EQ(own.lastModified().toSecsSinceEpoch(), chosen) << i;
        EXPECT_FALSE(own.permissions() & QFile::WriteOwner) << i;
    }
    for (int i = 0; i < 6; ++i)
        ::chmod(QFile::encodeName(tree.abs(QString("moved/p_%1.txt").arg(i))).constData(), 0644);
}

// A folder swapped for a link between two slices of the apply: the next
// slice finds another folder at the rows' path; nothing is renamed where the
// link leads, and the rows left fail.
TEST_F(ListSafety, AFolderSwappedForALinkBetweenSlicesOfTheApplyHasNothingRenamedThere) {
    testsupport::TempTree outside;
    dropBeside("d", outside, "t");
    previewPrefix();
    // Every look at the clock ends the slice: one row a slice.
    int64_t now = 0;
    Fncts::detail::SetTickSource([&now] { return now += 10; });
    w->ActButtTraiter();
    const auto slice = [&] {
        w->TimerTrait()->SetRunMode(platform::EventTimer::Mode::Off);
        w->TimerTrait_Action(*w->TimerTrait());
    };
    slice();
    ASSERT_TRUE(QFile::exists(tree.abs("d/p_0.txt")));
    ASSERT_TRUE(QDir().rename(tree.abs("d"), tree.abs("moved")) &&
                QFile::link(outside.abs("t"), tree.abs("d")));
    for (int runs = 0; app.TraitEnCours && runs < 100; ++runs)
        slice();
    Fncts::detail::SetTickSource({});
    EXPECT_FALSE(app.TraitEnCours);
    EXPECT_EQ(QDir(outside.abs("t")).entryList(QDir::Files),
              QStringList({"0.txt", "1.txt", "2.txt", "3.txt", "4.txt", "5.txt"}));
    EXPECT_EQ(QDir(tree.abs("moved")).entryList(QDir::Files),
              QStringList({"1.txt", "2.txt", "3.txt", "4.txt", "5.txt", "p_0.txt"}));
    for (int row = 1; row < 6; ++row)
        EXPECT_EQ(w->ListBoxFich()->CellTextAt(row, FileListRow::ColStatus), QStringLiteral("∆")) << row;
}

// The same swap between the preview and the apply, or between the listing
// and the first preview: the apply meets another folder at the rows' path
// than the one the rows were listed from and the preview looked in.
TEST_F(ListSafety, AFolderSwappedForALinkAfterThePreviewHasNothingRenamedThere) {
    swapBeforeApplyingAndCheck(true);
}

TEST_F(ListSafety, AFolderSwappedForALinkAfterTheListingHasNothingRenamedThere) {
    swapBeforeApplyingAndCheck(false);
}

// The same swap in a list of more folders than the pass holds at once: the
// folder met first is still known to the apply.
TEST_F(ListSafety, AFolderSwappedForALinkAfterThePreviewOfManyFoldersHasNothingRenamedThere) {
    testsupport::TempTree outside;
    outside.file("t/0.txt", "precious");
    QStringList files;
    for (int i = 0; i < 300; ++i)
        files << tree.file(QString("d%1/0.txt").arg(i, 3, 10, QLatin1Char('0')), "mine");
    drop(files);
    previewPrefix();
    ASSERT_TRUE(QDir().rename(tree.abs("d000"), tree.abs("moved")) &&
                QFile::link(outside.abs("t"), tree.abs("d000")));
    w->ActButtTraiter();
    waitForRun();
    EXPECT_EQ(QDir(outside.abs("t")).entryList(QDir::Files), QStringList({"0.txt"}));
    EXPECT_EQ(QDir(tree.abs("moved")).entryList(QDir::Files), QStringList({"0.txt"}));
    EXPECT_EQ(w->ListBoxFich()->CellTextAt(0, FileListRow::ColStatus), QStringLiteral("∆"));
    EXPECT_EQ(QDir(tree.abs("d299")).entryList(QDir::Files), QStringList({"p_0.txt"}));
}

// What another program does to the items between the preview and the apply
// is seen by the apply: an item locked, one made anew locked, one locked
// through its other name in another folder keep their names; the others
// are renamed.
TEST_F(ListSafety, ItemsLockedByAnotherProgramAfterThePreviewKeepTheirNames) {
    const QStringList names{"anew.txt", "linked.txt", "locked.txt", "plain.txt"};
    QStringList files;
    for (const QString& n : names)
        files << tree.file("p/" + n, "x");
    tree.dir("elsewhere");
    const auto native = [&](const QString& rel) { return QFile::encodeName(tree.abs(rel)); };
    ASSERT_EQ(::link(native("p/linked.txt").constData(), native("elsewhere/other.txt").constData()), 0);
    drop(files);
    previewPrefix();
    const pid_t child = ::fork();
    if (child == 0) {
        const bool done = ::chmod(native("p/locked.txt").constData(), 0444) == 0 &&
                          ::unlink(native("p/anew.txt").constData()) == 0 &&
                          ::close(::open(native("p/anew.txt").constData(), O_CREAT | O_WRONLY, 0444)) == 0 &&
                          ::chmod(native("elsewhere/other.txt").constData(), 0444) == 0;
        ::_exit(done ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(status, 0);
    w->ActButtTraiter();
    waitForRun();
    EXPECT_EQ(QDir(tree.abs("p")).entryList(QDir::Files),
              QStringList({"anew.txt", "linked.txt", "locked.txt", "p_plain.txt"}));
    EXPECT_EQ(column(FileListRow::ColStatus).count(QStringLiteral("∆")), 3);
    for (const char* rel : {"p/locked.txt", "p/anew.txt", "p/linked.txt"})
        ::chmod(native(rel).constData(), 0644);
}

// On exFAT through FUSE a folder the kernel forgot between two slices comes
// back under another number: it is the same folder at the same path, and its
// rows are renamed.
TEST_F(ListSafety, AFolderThatComesBackUnderAnotherNumberBetweenSlicesIsTheSame) {
    const QString stick = tree.dir("x/stick");
    testsupport::FuseDisk disk(stick, tree.path());
    if (!disk.usable()) GTEST_SKIP() << "no exFAT file system can be mounted through FUSE here";
    if (!testsupport::ForgetUnusedItems()) GTEST_SKIP() << "the kernel's caches cannot be dropped here";
    QStringList files;
    for (int i = 0; i < 6; ++i)
        files << tree.file(QString("x/stick/sub/%1.txt").arg(i), "mine");
    drop(files);
    previewPrefix();
    // Every look at the clock ends the slice: one row a slice.
    int64_t now = 0;
    Fncts::detail::SetTickSource([&now] { return now += 10; });
    w->ActButtTraiter();
    const platform::ItemIdentity first =
        platform::ItemIdentity::Of(FileItem::FromPath(tree.abs("x/stick/sub")));
    bool renumbered = false;
    for (int runs = 0; app.TraitEnCours && runs < 100; ++runs) {
        w->TimerTrait()->SetRunMode(platform::EventTimer::Mode::Off);
        w->TimerTrait_Action(*w->TimerTrait());
        testsupport::ForgetUnusedItems();
        renumbered =
            renumbered || platform::ItemIdentity::Of(FileItem::FromPath(tree.abs("x/stick/sub"))) != first;
    }
    Fncts::detail::SetTickSource({});
    const QStringList own = QDir(tree.abs("x/stick/sub")).entryList(QDir::Files);
    if (!renumbered) GTEST_SKIP() << "this file system kept the folder's number";
    EXPECT_EQ(own, QStringList({"p_0.txt", "p_1.txt", "p_2.txt", "p_3.txt", "p_4.txt", "p_5.txt"}));
    EXPECT_TRUE(responder.shown.isEmpty());
}

// On a disk whose renames take no flag (exFAT through FUSE), a rename that
// must not replace is a look, then a rename: it too goes through the handle
// of the folder the item was looked at in, so a folder above swapped for a
// link during the apply sends no rename where the link leads.
TEST_F(ListSafety, OnADiskWithoutSafeRenamesAFolderSwappedForALinkSendsNoRenameThere) {
    testsupport::TempTree outside;
    const QString stick = tree.dir("x/stick");
    testsupport::FuseDisk disk(stick, tree.path());
    if (!disk.usable()) GTEST_SKIP() << "no exFAT file system can be mounted through FUSE here";
    dropBeside("x/stick/sub", outside, "t/stick/sub");
    previewPrefix();
    const bool swapped = applySwapping("x/stick/sub/p_0.txt", "x", outside.abs("t"));
    const QStringList there = QDir(outside.abs("t/stick/sub")).entryList(QDir::Files);
    const QStringList own = QDir(tree.abs("moved/stick/sub")).entryList(QDir::Files);
    // The disk goes back to its place to be let go.
    if (swapped) {
        QFile::remove(tree.abs("x"));
        QDir().rename(tree.abs("moved"), tree.abs("x"));
    }
    ASSERT_TRUE(swapped);
    EXPECT_EQ(there, QStringList({"0.txt", "1.txt", "2.txt", "3.txt", "4.txt", "5.txt"}));
    EXPECT_EQ(own, QStringList({"p_0.txt", "p_1.txt", "p_2.txt", "p_3.txt", "p_4.txt", "p_5.txt"}));
}

// A folder dated by the apply keeps its date as its items are renamed after
// it; with a folder above swapped for a link during the pass, the date is
// put back on that folder through its handle, never on a folder of the same
// name where the link leads.
TEST_F(ListSafety, AFolderDatedKeepsItsDateThroughItsHandleWhenAFolderAboveIsSwapped) {
    testsupport::TempTree outside;
    const QDateTime old(QDate(2015, 1, 1), QTime(12, 0, 0));
    QStringList files{tree.dir("x/D")};
    for (int i = 0; i < 6; ++i)
        files << tree.file(QString("x/D/a%1.txt").arg(i), "mine");
    outside.dir("t/p_D");
    ASSERT_TRUE(testsupport::TempTree::setMtime(outside.abs("t/p_D"), old));
    drop(files);
    w->DateModifFich = platform::DateTimeStamp::FromParts(2001, 2, 3, 4, 5, 6);
    w->RadioButtModifDate(1)->SetValue(true);
    previewPrefix();
    // Once the folder's first item is renamed, its handle held by the pass.
    ASSERT_TRUE(applySwapping("x/p_D/p_a0.txt", "x", outside.abs("t")));
    EXPECT_EQ(QDir(tree.abs("moved/p_D")).entryList(QDir::Files),
              QStringList({"p_a0.txt", "p_a1.txt", "p_a2.txt", "p_a3.txt", "p_a4.txt", "p_a5.txt"}));
    EXPECT_EQ(QFileInfo(outside.abs("t/p_D")).lastModified(), old);
    EXPECT_EQ(QFileInfo(tree.abs("moved/p_D")).lastModified().toSecsSinceEpoch(),
              w->DateModifFich.WholeSecondsSince1970());
    EXPECT_EQ(column(6), QStringList(7, QStringLiteral("•")));
}
