// The preview and apply passes on real files in a temporary folder, through
// the real main window offscreen.
#include "app/App.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/AlertDialog.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClipboardText.h"
#include "platform/controls/DialogResponder.h"
#include "platform/controls/KeyboardState.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/RadioButton.h"
#include "platform/controls/SpinArrows.h"
#include "platform/controls/TextEntryField.h"
#include "platform/files/Leftovers.h"
#include "platform/media/SoundClip.h"
#include "platform/runtime/EventTimer.h"
#include "support/FullDisk.h"
#include "support/MainWindowFixture.h"
#include "support/TestSupport.h"
#include "texts/Localisation.h"
#include "util/Fncts.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QTableView>
#include <QTest>
#include <QWidget>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::FileItem;
using testsupport::RawContent;
using testsupport::RawFile;
using testsupport::TempTree;

namespace {

const QString kProblem = QStringLiteral("∆");
const QString kNotAllDone = QStringLiteral(
    "Certains fichiers n'ont pas été traités car soit ils étaient verrouillés, soit il y a eu un "
    "problème d'autorisation, soit il n'y avait pas d'extension correspondante, soit ils n’ont pas "
    "pu être renommés.");

class Passes : public testsupport::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        platform::KeyboardState::Override(false, false, false);
        Fncts::AinitProg = true;
        w->MemButDelList = 0;
        w->MemButResReg = 0;
        w->DateModifFich = platform::DateTimeStamp::FromParts(2001, 2, 3, 4, 5, 6);
    }
    void TearDown() override {
        w->TimerTrait()->SetRunMode(platform::EventTimer::Mode::Off);
        Fncts::detail::SetTickSource({});
        MainWindowFixture::TearDown();
    }

    // A row as the adding run makes it: number, path, and the kind mark.
    int Add(const QString& path, const QString& kind = QString()) {
        const int row = addRow(FileItem::FromPath(path));
        if (!kind.isEmpty()) list->SetCellTextAt(row, 4, kind);
        return row;
    }
    QString Shown(int row, int col) const {
        auto* view = qobject_cast<QTableView*>(list->Widget());
        if (!view) view = list->Widget()->findChild<QTableView*>();
        const QAbstractItemModel* m = view->model();
        return m->data(m->index(row, col), Qt::DisplayRole).toString();
    }
    // Options are set the way the program sets its own: quietly.
    void Quietly(const std::function<void()>& f) {
        Fncts::AinitProg = false;
        f();
        Fncts::AinitProg = true;
    }
    // One run of the passes' timer, driven here in place of the timer.
    void Slice() {
        w->TimerTrait()->SetRunMode(platform::EventTimer::Mode::Off);
        w->TimerTrait_Action(*w->TimerTrait());
    }
    // The find field empty, its replacement "-", the window shown and the
    // focus in the field, for typing.
    void FocusEmptyFindField() {
        Quietly([&] {
            w->CheckBoxRemplTxt()->SetValue(true);
            w->EditFieldRechTxt()->SetText(QString());
            w->EditFieldRemplTxt()->SetText(QStringLiteral("-"));
        });
        w->Show();
        w->EditFieldRechTxt()->SetFocus();
        ASSERT_TRUE(testsupport::PumpUntil(
            [&] { return QApplication::focusWidget() == w->EditFieldRechTxt()->Widget(); }));
    }
    void Preview() {
        w->ChangeReglage();
        waitForRun();
    }
    void Apply() {
        w->ActButtTraiter();
        waitForRun();
    }
    QString Cell(int row, int col) const { return list->CellTextAt(row, col); }
    static QByteArray Content(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
};

TEST_F(Passes, PreviewMarksEachRow) {
    const QDateTime old(QDate(2010, 5, 6), QTime(7, 8, 9));
    const int plain = Add(tree.file(QStringLiteral("p/plain.txt")));
    const int hidden = Add(tree.file(QStringLiteral("p/.cache"), "x", old));
    const int locked = Add(tree.file(QStringLiteral("p/locked.txt"), "x", old, QFile::ReadOwner));
    const int folder = Add(tree.dir(QStringLiteral("p/dossier.d")), QStringLiteral("ƒ"));
    tree.file(QStringLiteral("p/target.txt"));
    const int link = Add(tree.symlink(QStringLiteral("p/lien"), tree.abs(QStringLiteral("p/target.txt"))),
                         QStringLiteral("»"));
    const int chain = Add(tree.symlink(QStringLiteral("p/chaine"), tree.abs(QStringLiteral("p/lien"))),
                          QStringLiteral("»"));
    const int dead = Add(tree.symlink(QStringLiteral("p/mort"), tree.abs(QStringLiteral("p/absent"))),
                         QStringLiteral("»"));
    tree.symlink(QStringLiteral("p/boucle2"), tree.abs(QStringLiteral("p/boucle")));
    const int loop = Add(tree.symlink(QStringLiteral("p/boucle"), tree.abs(QStringLiteral("p/boucle2"))),
                         QStringLiteral("»"));

    // No option: nothing changes, the items' own dates.
    Preview();
    EXPECT_EQ(Cell(plain, 6), QStringLiteral(" "));
    EXPECT_EQ(Cell(plain, 2), QStringLiteral("☐"));
    EXPECT_EQ(Cell(plain, 3), QStringLiteral("plain"));
    EXPECT_EQ(Cell(plain, 4), QStringLiteral(".txt"));
    EXPECT_EQ(Cell(plain, 7), QStringLiteral("plain.txt"));
    EXPECT_EQ(Cell(hidden, 2), QStringLiteral("☐⌷"));
    EXPECT_EQ(Cell(hidden, 6), QString()); // never written for an invisible item
    EXPECT_EQ(Cell(hidden, 5), QStringLiteral("06/05/2010 07:08:09"));
    EXPECT_EQ(Cell(hidden, 8), QString::number(old.toSecsSinceEpoch()));
    EXPECT_EQ(Cell(locked, 2), QStringLiteral("☑"));
    EXPECT_EQ(Cell(locked, 6), QStringLiteral(" "));
    EXPECT_EQ(Cell(folder, 3), QStringLiteral("dossier.d"));
    EXPECT_EQ(Cell(folder, 4), QStringLiteral("ƒ"));
    EXPECT_EQ(Cell(link, 4), QStringLiteral("»"));
    EXPECT_EQ(Cell(chain, 4), QStringLiteral("»"));
    EXPECT_EQ(Cell(dead, 4), QStringLiteral("»!"));
    EXPECT_EQ(Cell(loop, 4), QStringLiteral("»!"));

    // A prefix: every name changes but the invisible one's; the locked one
    // cannot be renamed unless unlocked.
    Quietly([&] {
        w->MemPrefix(QStringLiteral("n_"), -1);
        w->CheckBoxPrefix()->SetValue(true);
    });
    Preview();
    EXPECT_EQ(Cell(plain, 6), QStringLiteral("•"));
    EXPECT_EQ(Cell(plain, 7), QStringLiteral("n_plain.txt"));
    EXPECT_EQ(Cell(hidden, 7), QStringLiteral(".cache"));
    EXPECT_EQ(Cell(locked, 6), kProblem);
    EXPECT_EQ(Cell(folder, 7), QStringLiteral("n_dossier.d"));
    EXPECT_EQ(Cell(folder, 6), QStringLiteral("•"));
    Quietly([&] { w->RadioButtVerrouil(1)->SetValue(true); });
    Preview();
    EXPECT_EQ(Cell(locked, 6), QStringLiteral("•"));

    // A chosen date: a locked item left locked is a problem even unrenamed.
    Quietly([&] {
        w->CheckBoxPrefix()->SetValue(false);
        w->RadioButtVerrouil(0)->SetValue(true);
        w->RadioButtModifDate(1)->SetValue(true);
    });
    Preview();
    EXPECT_EQ(Cell(locked, 6), kProblem);
    EXPECT_EQ(Cell(locked, 5), QStringLiteral("03/02/2001 04:05:06"));
    EXPECT_EQ(Cell(plain, 6), QStringLiteral(" "));
    // Seconds added to the item's own date.
    Quietly([&] {
        w->AjSec = -60;
        w->RadioButtModifDate(2)->SetValue(true);
        w->RadioButtVerrouil(1)->SetValue(true);
    });
    Preview();
    EXPECT_EQ(Cell(locked, 5), QStringLiteral("06/05/2010 07:07:09"));
    EXPECT_EQ(Cell(locked, 8), QString::number(old.toSecsSinceEpoch() - 60));
    EXPECT_EQ(Cell(locked, 6), QStringLiteral(" "));
}

// A fault in a pass's own code is no row that failed: it reaches the
// timer's guarded dispatch.
TEST_F(Passes, AFaultInAPassIsReported) {
    Add(tree.file(QStringLiteral("f/a.txt")));
    testsupport::RecordedFailures failures;
    // Once, in the pass's first slice: the start itself runs in the test.
    bool armed = false;
    const testsupport::InjectedFault fault([&] {
        if (!armed || !app.TraitEnCours) return false;
        armed = false;
        return true;
    });
    w->ChangeReglage();
    armed = true;
    EXPECT_TRUE(
        testsupport::PumpUntil([&] { return testsupport::InjectedFault::Reported(failures); }, 10000));
}

TEST_F(Passes, PreviewRefusesNamesThatCannotBeGiven) {
    tree.file(QStringLiteral("c/A.txt"));
    const int lower = Add(tree.file(QStringLiteral("c/a.txt")));
    const int other = Add(tree.file(QStringLiteral("d/b.txt")));
    Quietly([&] { w->RadioButtCasseNom(2)->SetValue(true); });
    Preview();
    // Another item of that name, letter case aside: a conflict.
    EXPECT_EQ(Cell(lower, 7), QStringLiteral("A.txt"));
    EXPECT_EQ(Cell(lower, 6), kProblem);
    // A case-only change of an item alone in its folder.
    EXPECT_EQ(Cell(other, 6), QStringLiteral("•"));

    // Names the file system refuses.
    Quietly([&] {
        w->RadioButtCasseNom(0)->SetValue(true);
        w->CheckBoxRemplTxt()->SetValue(true);
        w->EditFieldRechTxt()->SetText(QStringLiteral(":"));
        w->EditFieldRemplTxt()->SetText(QStringLiteral("x/y"));
    });
    Preview();
    EXPECT_EQ(Cell(other, 7), QStringLiteral("x/y.txt"));
    EXPECT_EQ(Cell(other, 6), kProblem);
    Quietly([&] {
        w->CheckBoxRemplTxt()->SetValue(false);
        w->MemSuffix(QString(252, QLatin1Char('z')), -1);
        w->CheckBoxSuffix()->SetValue(true);
    });
    Preview();
    EXPECT_EQ(Cell(other, 7).size(), 1 + 252 + 4);
    EXPECT_EQ(Cell(other, 6), kProblem);
    // The root cannot be given a name.
    const int root = Add(QStringLiteral("/"), QStringLiteral("ƒ"));
    Preview();
    EXPECT_EQ(Cell(root, 1), QStringLiteral("/"));
    EXPECT_NE(Cell(root, 7), QStringLiteral("/"));
    EXPECT_EQ(Cell(root, 6), kProblem);
    EXPECT_EQ(platform::SystemBeep::Count(), 4); // each pass with a problem
    EXPECT_TRUE(responder.shown.isEmpty());      // a preview shows no box
}

TEST_F(Passes, ApplyNeverReplacesAnItem) {
    const QString one = tree.file(QStringLiteral("s/1.txt"), "one");
    const QString two = tree.file(QStringLiteral("s/2.txt"), "two");
    // Rows 1 "2.txt" and 2 "1.txt", each to be named after its row.
    const int r1 = Add(two);
    const int r2 = Add(one);
    Quietly([&] {
        w->CheckBoxRemplTxt()->SetValue(true);
        w->EditFieldRechTxt()->SetText(QStringLiteral(":"));
        w->EditFieldRemplTxt()->SetText(QString());
        w->MemPrefix(QStringLiteral(":"), -1);
        w->CheckBoxPrefix()->SetValue(true);
    });
    Preview();
    EXPECT_EQ(Cell(r1, 7), QStringLiteral("1.txt"));
    EXPECT_EQ(Cell(r1, 6), kProblem);
    EXPECT_EQ(Cell(r2, 6), kProblem);
    responder.shown.clear();
    Apply();
    EXPECT_EQ(Cell(r1, 6), kProblem);
    EXPECT_EQ(Cell(r2, 6), kProblem);
    EXPECT_EQ(Content(one), "one");
    EXPECT_EQ(Content(two), "two");
    ASSERT_EQ(responder.shown.size(), 1);

    // Two items made one name: the first gets it, the second fails.
    const QString upper = tree.file(QStringLiteral("t/A.txt"), "upper");
    const QString mixed = tree.file(QStringLiteral("t/a.TXT"), "mixed");
    list->RemoveAllRows();
    w->TabElts.clear();
    w->NoElt = 0;
    const int u = Add(upper);
    const int m = Add(mixed);
    Quietly([&] {
        w->CheckBoxRemplTxt()->SetValue(false);
        w->CheckBoxPrefix()->SetValue(false);
        w->RadioButtCasseNom(1)->SetValue(true);
        w->RadioButtCasseExt(1)->SetValue(true);
    });
    Preview();
    EXPECT_EQ(Cell(u, 6), QStringLiteral("•"));
    EXPECT_EQ(Cell(m, 6), QStringLiteral("•"));
    Apply();
    EXPECT_EQ(Cell(u, 6), QStringLiteral("•"));
    EXPECT_EQ(Cell(m, 6), kProblem);
    EXPECT_EQ(Content(tree.abs(QStringLiteral("t/a.txt"))), "upper");
    EXPECT_EQ(Content(mixed), "mixed");
    EXPECT_FALSE(QFileInfo::exists(upper));
    EXPECT_EQ(Cell(u, 1), tree.abs(QStringLiteral("t/a.txt")));
    EXPECT_EQ(w->TabElts[0].NativePath(), tree.abs(QStringLiteral("t/a.txt")));
}

TEST_F(Passes, AFolderAndItsFilesRenamedInOnePass) {
    const int folder = Add(tree.dir(QStringLiteral("f/album")), QStringLiteral("ƒ"));
    const int f1 = Add(tree.file(QStringLiteral("f/album/a.jpg"), "a"));
    const int f2 = Add(tree.file(QStringLiteral("f/album/b.jpg"), "b"));
    Quietly([&] {
        w->MemPrefix(QStringLiteral("x_"), -1);
        w->CheckBoxPrefix()->SetValue(true);
    });
    Preview();
    Apply();
    EXPECT_TRUE(responder.shown.isEmpty());
    EXPECT_EQ(Cell(folder, 1), tree.abs(QStringLiteral("f/x_album")) + QLatin1Char('/'));
    EXPECT_EQ(Content(tree.abs(QStringLiteral("f/x_album/x_a.jpg"))), "a");
    EXPECT_EQ(Content(tree.abs(QStringLiteral("f/x_album/x_b.jpg"))), "b");
    EXPECT_EQ(Cell(f1, 1), tree.abs(QStringLiteral("f/x_album/x_a.jpg")));
    EXPECT_EQ(Cell(f2, 6), QStringLiteral("•"));
    // The next pass finds every row where it now is.
    Quietly([&] { w->CheckBoxPrefix()->SetValue(false); });
    Preview();
    EXPECT_EQ(Cell(f2, 3), QStringLiteral("x_b"));
    EXPECT_FALSE(list->CellItalicAt(f2, 1));
}

// An ordinary user needs a folder's write right to rename what it holds: a
// folder the pass locks at its row must not stop the renames of its rows.
TEST_F(Passes, AFolderThePassLocksStillHasItsContentsRenamed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the super-user to act as another";
    constexpr uid_t kUser = 65534;
    TempTree reached{TempTree::Reach::OtherUsers};
    RB_SKIP_UNLESS_OTHERS_REACH(reached);
    const QString top = reached.dir(QStringLiteral("u/album"));
    const QString inner = reached.dir(QStringLiteral("u/album/sub"));
    const QStringList files = {reached.file(QStringLiteral("u/album/a.jpg"), "a"),
                               reached.file(QStringLiteral("u/album/sub/b.jpg"), "b")};
    for (const QString& p : QStringList{reached.path(), reached.abs("u"), top, inner, files[0], files[1]})
        ASSERT_EQ(::chown(QFile::encodeName(p).constData(), kUser, kUser), 0) << qPrintable(p);
    ::chmod(QFile::encodeName(reached.path()).constData(), 0755);
    const int rows[] = {Add(top, QStringLiteral("ƒ")), Add(files[0]), Add(inner, QStringLiteral("ƒ")),
                        Add(files[1])};
    Quietly([&] {
        w->MemPrefix(QStringLiteral("x_"), -1);
        w->CheckBoxPrefix()->SetValue(true);
        w->RadioButtVerrouil(2)->SetValue(true);
    });
    Preview();
    // The pass acts on the disk with that user's rights, as that user runs it.
    ::setfsgid(kUser);
    ::setfsuid(kUser);
    Apply();
    ::setfsuid(0);
    ::setfsgid(0);
    EXPECT_TRUE(responder.shown.isEmpty());
    for (const int row : rows)
        EXPECT_EQ(Cell(row, 6), QStringLiteral("•")) << row;
    const QStringList made = {"u/x_album", "u/x_album/x_a.jpg", "u/x_album/x_sub", "u/x_album/x_sub/x_b.jpg"};
    for (int i = 0; i < made.size(); ++i) {
        EXPECT_EQ(Cell(rows[i], 1).toStdString(), (reached.abs(made[i]) + (i % 2 ? "" : "/")).toStdString());
        EXPECT_TRUE(FileItem::FromPath(reached.abs(made[i])).Locked()) << qPrintable(made[i]);
    }
}

TEST_F(Passes, TheRowsOfARenamedFolderFollowItAcrossSlices) {
    const int folder = Add(tree.dir(QStringLiteral("g/grand")), QStringLiteral("ƒ"));
    for (int i = 0; i < 600; ++i)
        Add(tree.file(QStringLiteral("g/grand/%1.txt").arg(i, 3, 10, QLatin1Char('0'))));
    const int hidden = Add(tree.file(QStringLiteral("g/grand/.cache")));
    Quietly([&] {
        w->MemPrefix(QStringLiteral("y_"), -1);
        w->CheckBoxPrefix()->SetValue(true);
    });
    Preview();
    // Every look at the clock ends the slice: the folder's rows move in parts.
    int64_t now = 0;
    Fncts::detail::SetTickSource([&now] { return now += 10; });
    w->ActButtTraiter();
    int runs = 0;
    while (app.TraitEnCours && runs < 10000) {
        w->TimerTrait()->SetRunMode(platform::EventTimer::Mode::Off);
        w->TimerTrait_Action(*w->TimerTrait());
        ++runs;
    }
    EXPECT_GT(runs, 602); // one per row, and more for the folder's rows
    EXPECT_TRUE(responder.shown.isEmpty());
    EXPECT_EQ(Cell(folder, 1), tree.abs(QStringLiteral("g/y_grand/")));
    for (int i = 0; i < 600; i += 97)
        EXPECT_TRUE(
            QFileInfo::exists(tree.abs(QStringLiteral("g/y_grand/y_%1.txt").arg(i, 3, 10, QLatin1Char('0')))))
            << i;
    // The invisible item is never applied; it follows its folder all the same.
    EXPECT_TRUE(QFileInfo::exists(tree.abs(QStringLiteral("g/y_grand/.cache"))));
    EXPECT_EQ(Cell(hidden, 1), tree.abs(QStringLiteral("g/y_grand/.cache")));
    EXPECT_EQ(w->EltLigneValide(hidden), FileItem::FromPath(tree.abs(QStringLiteral("g/y_grand/.cache"))));
}

// The view hears of every renamed row's path, slice after slice, so that
// what it paints shows the new paths.
TEST_F(Passes, TheViewHearsOfEveryRenamedPath) {
    for (int i = 0; i < 40; ++i)
        Add(tree.file(QStringLiteral("v/%1.txt").arg(i, 2, 10, QLatin1Char('0'))));
    Quietly([&] {
        w->MemPrefix(QStringLiteral("v_"), -1);
        w->CheckBoxPrefix()->SetValue(true);
    });
    Preview();
    auto* view = qobject_cast<QTableView*>(list->Widget());
    if (!view) view = list->Widget()->findChild<QTableView*>();
    std::vector<std::pair<int, int>> told; // rows of each change of the path column
    QObject::connect(view->model(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& a, const QModelIndex& b) {
                         if (a.column() <= 1 && 1 <= b.column()) told.emplace_back(a.row(), b.row());
                     });
    // A few rows a slice.
    int64_t looks = 0;
    Fncts::detail::SetTickSource([&looks] { return looks++ / 4 * 7; });
    w->ActButtTraiter();
    int slices = 0;
    while (app.TraitEnCours && slices < 1000) {
        Slice();
        ++slices;
    }
    EXPECT_GT(slices, 5);
    for (int row = 0; row < 40; ++row) {
        EXPECT_TRUE(
            QFileInfo::exists(tree.abs(QStringLiteral("v/v_%1.txt").arg(row, 2, 10, QLatin1Char('0')))));
        EXPECT_TRUE(std::any_of(told.begin(), told.end(), [row](auto s) {
            return s.first <= row && row <= s.second;
        })) << row;
    }
}

TEST_F(Passes, ALockedItemIsRenamedOnlyOnceUnlocked) {
    const QString path = tree.file(QStringLiteral("l/ro.txt"), "ro", QDateTime(), QFile::ReadOwner);
    const int row = Add(path);
    Quietly([&] {
        w->MemSuffix(QStringLiteral("_v"), -1);
        w->CheckBoxSuffix()->SetValue(true);
    });
    Preview();
    Apply();
    EXPECT_EQ(Cell(row, 6), kProblem);
    EXPECT_TRUE(QFileInfo::exists(path));
    ASSERT_EQ(responder.shown.size(), 1);
    EXPECT_EQ(responder.shown.first().message, kNotAllDone);

    Quietly([&] { w->RadioButtVerrouil(1)->SetValue(true); });
    Preview();
    Apply();
    const QString renamed = tree.abs(QStringLiteral("l/ro_v.txt"));
    EXPECT_EQ(Content(renamed), "ro");
    EXPECT_TRUE(QFileInfo(renamed).permissions() & QFile::WriteOwner);
    EXPECT_EQ(Cell(row, 2), QStringLiteral("☐"));

    // Locking, then unlocking the same row.
    Quietly([&] {
        w->CheckBoxSuffix()->SetValue(false);
        w->RadioButtVerrouil(2)->SetValue(true);
    });
    Preview();
    Apply();
    EXPECT_FALSE(QFileInfo(renamed).permissions() & QFile::WriteOwner);
    EXPECT_EQ(Cell(row, 2), QStringLiteral("☑"));
    Quietly([&] { w->RadioButtVerrouil(1)->SetValue(true); });
    Preview();
    Apply();
    EXPECT_TRUE(QFileInfo(renamed).permissions() & QFile::WriteOwner);
}

// A memory card or USB stick (exFAT, FAT) may keep no lock: the system takes
// the change of rights and keeps none (FAT does so for a folder). The row
// fails and shows the item as it is.
TEST_F(Passes, ALockTheFileSystemCannotKeepIsAFailure) {
    const QString stick = tree.dir("stick");
    testsupport::RightlessDisk disk(stick, tree.path());
    if (!disk.usable()) GTEST_SKIP() << "no exFAT file system can be mounted here";
    const QString path = tree.file("stick/photo.jpg", "p");
    ASSERT_FALSE(FileItem::FromPath(path).Locked());
    const int row = Add(path);
    Quietly([&] { w->RadioButtVerrouil(2)->SetValue(true); });
    Preview();
    Apply();
    EXPECT_FALSE(FileItem::FromPath(path).Locked());
    EXPECT_EQ(Cell(row, 6), kProblem);
    EXPECT_EQ(Cell(row, 2), QStringLiteral("☐"));
    ASSERT_EQ(responder.shown.size(), 1);
    EXPECT_EQ(responder.shown.first().message, kNotAllDone);
}

// A memory card or USB stick (exFAT) takes "photo.jpg" and "PHOTO.JPG" for
// one name: the preview tells the names the stick will refuse, and the
// item's own name in another case is no conflict.
TEST_F(Passes, NamesOnAStickThatIgnoresLetterCase) {
    const QString stick = tree.dir("stick");
    testsupport::RightlessDisk disk(stick, tree.path());
    if (!disk.usable()) GTEST_SKIP() << "no exFAT file system can be mounted here";
    const QString photo = tree.file("stick/photo.JPG", "p");
    const QString a = tree.file("stick/a.txt", "a");
    const QString b = tree.file("stick/b.txt", "b");
    Quietly([&] {
        w->RadioButtCasseExt(1)->SetValue(true);
        w->CheckBoxRemplTxt()->SetValue(true);
        w->EditFieldRechTxt()->SetText(QStringLiteral("a"));
        w->EditFieldRemplTxt()->SetText(QStringLiteral("B"));
    });
    // Previewed as they are added, then by a pass.
    drop({photo, a});
    const int rPhoto = column(1).indexOf(photo);
    const int rA = column(1).indexOf(a);
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) Preview();
        EXPECT_EQ(Cell(rPhoto, 7), QStringLiteral("photo.jpg"));
        EXPECT_EQ(Cell(rPhoto, 6), QStringLiteral("•")) << pass;
        EXPECT_EQ(Cell(rA, 7), QStringLiteral("B.txt"));
        EXPECT_EQ(Cell(rA, 6), kProblem) << pass;
    }
    Apply();
    EXPECT_EQ(Cell(rPhoto, 6), QStringLiteral("•"));
    EXPECT_EQ(Cell(rA, 6), kProblem);
    const QStringList names = QDir(stick).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(names, QStringList({"a.txt", "b.txt", "photo.jpg"}));
    EXPECT_EQ(Content(stick + "/photo.jpg"), "p");
    EXPECT_EQ(Content(a), "a");
    EXPECT_EQ(Content(b), "b");
}

// On such a stick a change of case alone is told by the folder's listing:
// it is read once for the folder, not once for each row.
TEST_F(Passes, ACaseRuleOnAStickListsEachFolderOnce) {
    const QString stick = tree.dir("stick");
    testsupport::RightlessDisk disk(stick, tree.path());
    if (!disk.usable()) GTEST_SKIP() << "no exFAT file system can be mounted here";
    constexpr int kFiles = 300;
    QStringList paths;
    for (int i = 0; i < kFiles; ++i)
        paths << tree.file(QStringLiteral("stick/f%1.JPG").arg(i, 3, 10, QLatin1Char('0')),
                           QByteArray::number(i));
    Quietly([&] { w->RadioButtCasseExt(1)->SetValue(true); });
    const int64_t before = FileItem::FolderReads();
    drop(paths);
    const int64_t added = FileItem::FolderReads();
    ASSERT_EQ(list->RowCount(), kFiles);
    for (int r = 0; r < kFiles; ++r)
        ASSERT_EQ(Cell(r, 6), QStringLiteral("•")) << r;
    EXPECT_LT(added - before, 10);
    Apply();
    EXPECT_LT(FileItem::FolderReads() - added, 10);
    const QStringList names = QDir(stick).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(names.size(), kFiles);
    for (int i = 0; i < kFiles; ++i) {
        EXPECT_EQ(names[i], QStringLiteral("f%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
        EXPECT_EQ(Content(stick + "/" + names[i]), QByteArray::number(i));
    }
}

// After a pass, adding a renamed item again is refused as a duplicate, and
// an item at a renamed row's old path is new: for a few rows and for a long
// list whose rows were nearly all renamed.
TEST_F(Passes, RenamedRowsAreDuplicatesUnderTheirNewPaths) {
    Quietly([&] {
        w->MemPrefix(QStringLiteral("r_"), -1);
        w->CheckBoxPrefix()->SetValue(true);
    });
    for (const int files : {3, 1500}) {
        SCOPED_TRACE(files);
        const QString folder = tree.dir(QStringLiteral("d%1").arg(files));
        QStringList paths;
        for (int i = 0; i < files; ++i)
            paths << tree.file(QStringLiteral("d%1/%2.txt").arg(files).arg(i, 4, 10, QLatin1Char('0')));
        const int64_t before = list->RowCount();
        drop(paths);
        ASSERT_EQ(list->RowCount(), before + files);
        Apply();
        ASSERT_TRUE(responder.shown.isEmpty()) << messages().join('|').toStdString();
        const QString name = QStringLiteral("%1.txt").arg(files - 1, 4, 10, QLatin1Char('0'));
        const QString renamed = folder + QStringLiteral("/r_") + name;
        EXPECT_EQ(column(1).count(renamed), 1);
        ASSERT_TRUE(QFileInfo::exists(renamed)) << renamed.toStdString();
        ASSERT_NE(renamed, paths.last());
        // Back at the old path: a new item.
        tree.file(QStringLiteral("d%1/").arg(files) + name);
        drop({renamed, paths.last()});
        EXPECT_EQ(list->RowCount(), before + files + 1);
        EXPECT_EQ(column(1).count(renamed), 1);
        EXPECT_EQ(column(1).count(paths.last()), 1);
        ASSERT_EQ(responder.shown.size(), 1);
        EXPECT_TRUE(responder.shown[0].message.startsWith(Localisation::Txt_CertainsFichEnDouble()));
        responder.shown.clear();
    }
}

TEST_F(Passes, DatesAreSetOnTheItemItself) {
    const QDateTime targetDate(QDate(2015, 1, 1), QTime(12, 0, 0));
    const QString target = tree.file(QStringLiteral("d/target.txt"), "t", targetDate);
    const QString file = tree.file(QStringLiteral("d/file.txt"), "f", targetDate);
    const int link = Add(tree.symlink(QStringLiteral("d/lien"), target), QStringLiteral("»"));
    Add(file);
    Quietly([&] { w->RadioButtModifDate(1)->SetValue(true); });
    Preview();
    Apply();
    EXPECT_TRUE(responder.shown.isEmpty());
    struct stat st;
    ASSERT_EQ(::lstat(QFile::encodeName(tree.abs(QStringLiteral("d/lien"))).constData(), &st), 0);
    EXPECT_EQ(st.st_mtime, w->DateModifFich.WholeSecondsSince1970());
    EXPECT_EQ(QFileInfo(target).lastModified(), targetDate);
    EXPECT_EQ(Cell(link, 6), QStringLiteral(" "));

    // Seconds added, read back to the second.
    Quietly([&] {
        w->AjSec = -60;
        w->RadioButtModifDate(2)->SetValue(true);
    });
    Preview();
    Apply();
    EXPECT_EQ(QFileInfo(file).lastModified(),
              QDateTime::fromSecsSinceEpoch(w->DateModifFich.WholeSecondsSince1970() - 60));

    // A link cannot be locked.
    Quietly([&] {
        w->RadioButtModifDate(0)->SetValue(true);
        w->RadioButtVerrouil(2)->SetValue(true);
    });
    Preview();
    Apply();
    EXPECT_EQ(Cell(link, 6), kProblem);
}

TEST_F(Passes, AStopAfterOneSliceLeavesTheOtherRowsUntouched) {
    for (int i = 0; i < 4; ++i)
        Add(tree.file(QStringLiteral("s/%1.txt").arg(i)));
    Quietly([&] {
        w->MemPrefix(QStringLiteral("n"), -1);
        w->CheckBoxPrefix()->SetValue(true);
    });
    Preview();
    // Each row now takes longer than a slice.
    int64_t now = 0;
    Fncts::detail::SetTickSource([&now] { return now += 10; });
    w->ActButtTraiter();
    w->TimerTrait_Action(*w->TimerTrait());
    EXPECT_EQ(w->TimerTrait()->RunMode(), platform::EventTimer::Mode::Single);
    responder.DefaultAnswer.button = platform::AlertDialog::Button::Action;
    // A stop request; the pass may end while the stop sound plays.
    w->ActButtTraiter();
    waitForRun();
    EXPECT_FALSE(Fncts::ArretUrg);
    EXPECT_TRUE(QFileInfo::exists(tree.abs(QStringLiteral("s/n0.txt"))));
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(QFileInfo::exists(tree.abs(QStringLiteral("s/%1.txt").arg(i)))) << i;
    ASSERT_EQ(responder.shown.size(), 1);
    EXPECT_EQ(responder.shown.first().message,
              QStringLiteral("L'opération a été annulée en cours de traitement."));
    EXPECT_EQ(responder.shown.first().buttons,
              (QStringList{QStringLiteral("Ok"), QStringLiteral("Réinitialiser les réglages")}));
    EXPECT_TRUE(w->DrapTraitFich);
    EXPECT_TRUE(Fncts::DrapMenu);

    // A stopped preview marks the rows it did not reach.
    responder.shown.clear();
    w->ChangeReglage();
    w->TimerTrait_Action(*w->TimerTrait());
    w->ActButtTraiter();
    waitForRun();
    EXPECT_EQ(Cell(0, 6), QStringLiteral("•"));
    for (int r = 1; r < 4; ++r) {
        EXPECT_EQ(Cell(r, 6), kProblem) << r;
        EXPECT_EQ(Cell(r, 7), QStringLiteral("##########")) << r;
    }
    EXPECT_TRUE(responder.shown.isEmpty());
}

// A preview stopped before its first slice marks every row, across the
// blocks its marks are written in.
TEST_F(Passes, APreviewStoppedAtOnceMarksEveryRow) {
    constexpr int kRows = 9000;
    for (int i = 0; i < kRows; ++i)
        Add(tree.abs(QStringLiteral("gone/%1.txt").arg(i)));
    w->ChangeReglage();
    w->ActButtTraiter();
    waitForRun();
    EXPECT_FALSE(Fncts::ArretUrg);
    int unmarked = 0;
    for (int r = 0; r < kRows; ++r)
        unmarked += Cell(r, 6) != kProblem || Cell(r, 7) != QStringLiteral("##########");
    EXPECT_EQ(unmarked, 0);
}

TEST_F(Passes, AnItemRemovedBeforeTheApplyIsMarkedMissing) {
    const QString gone = tree.file(QStringLiteral("m/gone.txt"));
    const int row = Add(gone);
    const int kept = Add(tree.file(QStringLiteral("m/kept.txt")));
    Quietly([&] {
        w->MemPrefix(QStringLiteral("k_"), -1);
        w->CheckBoxPrefix()->SetValue(true);
    });
    Preview();
    QFile::remove(gone);
    Apply();
    EXPECT_TRUE(list->CellItalicAt(row, 1));
    const QStringList marks{
        QStringLiteral("?"),          QStringLiteral("##########"), QString(), QString(), kProblem,
        QStringLiteral("##########"), QStringLiteral("0")};
    for (int c = 2; c <= 8; ++c)
        EXPECT_EQ(Cell(row, c), marks.at(c - 2)) << c;
    EXPECT_TRUE(QFileInfo::exists(tree.abs(QStringLiteral("m/k_kept.txt"))));
    EXPECT_EQ(Cell(kept, 6), QStringLiteral("•"));
    ASSERT_EQ(responder.shown.size(), 1);
    EXPECT_EQ(responder.shown.first().buttons, QStringList{QStringLiteral("Ok")});
    EXPECT_EQ(responder.shown.first().message, kNotAllDone);
    EXPECT_TRUE(w->DrapTraitFich);
    // An option changed over the results: a preview clears them.
    w->CheckBoxPrefix()->SetValue(false);
    waitForRun();
    EXPECT_FALSE(w->DrapTraitFich);
}

TEST_F(Passes, TypingGoesOnInTheFieldWhoseKeysStartPasses) {
    const int row = Add(tree.file(QStringLiteral("k/xabcx.txt")));
    ASSERT_NO_FATAL_FAILURE(FocusEmptyFindField());
    for (char c : {'a', 'b', 'c'}) {
        QTest::keyClick(QApplication::focusWidget(), c);
        waitForRun();
    }
    EXPECT_EQ(w->EditFieldRechTxt()->Text(), QStringLiteral("abc"));
    EXPECT_EQ(w->MemTextArech, QStringLiteral("abc"));
    EXPECT_EQ(Cell(row, 7), QStringLiteral("x-x.txt"));
}

TEST_F(Passes, KeysTypedWhileAPreviewRunsReachTheFieldAndStartItOver) {
    for (int i = 0; i < 3; ++i)
        Add(tree.file(QStringLiteral("t/xabcx_%1.txt").arg(i)));
    ASSERT_NO_FATAL_FAILURE(FocusEmptyFindField());
    // Each row takes longer than a slice: one row per run of the timer.
    int64_t now = 0;
    Fncts::detail::SetTickSource([&now] { return now += 10; });
    QTest::keyClick(w->EditFieldRechTxt()->Widget(), 'a');
    ASSERT_TRUE(w->PreviewPassRunning());
    Slice();
    EXPECT_EQ(Cell(0, 7), QStringLiteral("x-bcx_0.txt"));
    EXPECT_TRUE(w->EditFieldRechTxt()->Enabled());
    EXPECT_FALSE(w->PushButtAddFich()->Enabled());
    // The next key starts the pass over from the first row.
    QTest::keyClick(w->EditFieldRechTxt()->Widget(), 'b');
    Slice();
    EXPECT_EQ(Cell(0, 7), QStringLiteral("x-cx_0.txt"));
    EXPECT_NE(Cell(1, 7), QStringLiteral("x-cx_1.txt"));
    QTest::keyClick(w->EditFieldRechTxt()->Widget(), 'c');
    waitForRun();
    EXPECT_EQ(w->EditFieldRechTxt()->Text(), QStringLiteral("abc"));
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(Cell(r, 7), QStringLiteral("x-x_%1.txt").arg(r)) << r;
    // No consistency message: the change met a pass under way as designed.
    EXPECT_TRUE(responder.shown.isEmpty());
    EXPECT_TRUE(Fncts::DrapMenu);
    EXPECT_TRUE(w->PushButtAddFich()->Enabled());
}

TEST_F(Passes, TheArrowsStepTheirNumberWhileAPreviewRuns) {
    for (int i = 0; i < 2; ++i)
        Add(tree.file(QStringLiteral("a/%1.txt").arg(i)));
    Quietly([&] {
        w->MemPrefix(QStringLiteral("n::_"), -1);
        w->CheckBoxPrefix()->SetValue(true);
    });
    int64_t now = 0;
    Fncts::detail::SetTickSource([&now] { return now += 10; });
    w->ChangeReglage();
    Slice();
    ASSERT_TRUE(w->PreviewPassRunning());
    w->UpDwnArrPSfix()->PressUp();
    EXPECT_EQ(w->TextFieldPSfix()->Text(), QStringLiteral("1"));
    waitForRun();
    EXPECT_EQ(w->AjPSfix, 1);
    EXPECT_EQ(Cell(0, 7), QStringLiteral("n02_0.txt"));
}

TEST_F(Passes, AnAddingRunAfterAPreviewDisablesTheOptions) {
    Add(tree.file(QStringLiteral("h/un.txt")));
    Preview();
    // Items waiting over apply results: the preview that clears them hands
    // them to an adding run.
    w->DrapTraitFich = true;
    w->EltsDrop.push_back(FileItem::FromPath(tree.file(QStringLiteral("h/deux.txt"))));
    w->ChangeReglage();
    while (w->PreviewPassRunning())
        Slice();
    EXPECT_TRUE(app.TraitEnCours);
    EXPECT_FALSE(w->EditFieldRechTxt()->Enabled());
    EXPECT_FALSE(w->CheckBoxPrefix()->Enabled());
    waitForRun();
    EXPECT_EQ(list->RowCount(), 2);
    EXPECT_TRUE(w->EditFieldRechTxt()->Enabled());
}

TEST_F(Passes, TraiterWithAnEmptyListOnlyBeeps) {
    w->ActButtTraiter();
    EXPECT_EQ(platform::SystemBeep::Count(), 1);
    EXPECT_FALSE(app.TraitEnCours);
    EXPECT_FALSE(w->DrapTraitFich);
}

} // namespace

// Names that are not UTF-8: what no option changes keeps its bytes and two
// such names never meet; the list shows U+FFFD; the exports name the item.
TEST_F(Passes, NamesThatAreNotUtf8KeepTheirBytes) {
    const QByteArray folder = QFile::encodeName(tree.dir(QStringLiteral("n")));
    const QByteArray e9 = RawFile(folder + "/caf\xE9"
                                           "b.txt");
    const QByteArray e8 = RawFile(folder + "/caf\xE8"
                                           "b.txt");
    const int r9 = addRow(FileItem::FromNativePath(e9));
    const int r8 = addRow(FileItem::FromNativePath(e8));
    EXPECT_EQ(Shown(r9, 1), QString::fromUtf8(folder) + QStringLiteral("/caf\uFFFDb.txt"));
    Quietly([&] { w->RadioButtCasseExt(2)->SetValue(true); });
    Preview();
    EXPECT_EQ(Cell(r9, 6), QStringLiteral("•"));
    EXPECT_EQ(Cell(r8, 6), QStringLiteral("•"));
    EXPECT_EQ(Shown(r9, 7), QStringLiteral("caf\uFFFDb.TXT"));
    EXPECT_NE(Cell(r9, 7), Cell(r8, 7));
    Apply();
    EXPECT_TRUE(responder.shown.isEmpty());
    const QByteArray n9 = folder + "/caf\xE9"
                                   "b.TXT";
    const QByteArray n8 = folder + "/caf\xE8"
                                   "b.TXT";
    EXPECT_EQ(RawContent(n9), e9);
    EXPECT_EQ(RawContent(n8), e8);
    EXPECT_EQ(Cell(r9, 6), QStringLiteral("•"));
    EXPECT_EQ(Cell(r8, 6), QStringLiteral("•"));
    ASSERT_EQ(w->TabElts.size(), 2u);
    EXPECT_EQ(w->TabElts[0].NativePathBytes(), n9);

    // The native path on the clipboard is the item's bytes; the shell path
    // is a word a shell reads back as them.
    list->SetSelectedRowIndex(r9);
    platform::KeyboardState::Override(true, false, true);
    w->PushButtPressPapList_Pressed(*w->PushButtPressPapList());
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->data(QStringLiteral("text/plain")), n9);
    platform::KeyboardState::Override(true, false, false);
    w->PushButtPressPapList_Pressed(*w->PushButtPressPapList());
    QProcess sh;
    sh.start(QStringLiteral("bash"),
             {QStringLiteral("-c"), QStringLiteral("printf %s ") + platform::ClipboardText::Text()});
    ASSERT_TRUE(sh.waitForFinished(10000));
    EXPECT_EQ(sh.readAllStandardOutput(), n9);
}

namespace {

// Renaming an item changes its folder's date: a folder dated by the pass
// before its items were renamed keeps the date it was given.
TEST_F(Passes, AFolderKeepsTheDateGivenWhenItsItemsAreRenamedAfter) {
    const QDateTime old(QDate(2010, 5, 6), QTime(7, 8, 9));
    const int album = Add(tree.dir(QStringLiteral("f/album")), QStringLiteral("ƒ"));
    const int sub = Add(tree.dir(QStringLiteral("f/album/sub")), QStringLiteral("ƒ"));
    const int file = Add(tree.file(QStringLiteral("f/album/sub/a.jpg"), "a"));
    const auto mtime = [&](const QString& rel) {
        struct stat st {};
        ::stat(QFile::encodeName(tree.abs(rel)).constData(), &st);
        return int64_t(st.st_mtime);
    };
    const auto date = [&](const QString& rel, const QDateTime& when) {
        FileItem::FromPath(tree.abs(rel)).SetModificationDate(when);
    };
    const int64_t chosen = w->DateModifFich.WholeSecondsSince1970();
    struct Case {
        const char* prefix;
        int dateMode;
        QString album, sub;
        int64_t want;
    };
    const Case cases[] = {
        {"x_", 1, QStringLiteral("f/x_album"), QStringLiteral("f/x_album/x_sub"), chosen},
        {"y_", 2, QStringLiteral("f/y_x_album"), QStringLiteral("f/y_x_album/y_x_sub"),
         old.toSecsSinceEpoch() + 60},
    };
    QString at[] = {QStringLiteral("f/album"), QStringLiteral("f/album/sub")};
    for (const Case& c : cases) {
        date(at[0], old);
        date(at[1], old);
        Quietly([&] {
            w->AjSec = 60;
            w->MemPrefix(QString::fromLatin1(c.prefix), -1);
            w->CheckBoxPrefix()->SetValue(true);
            w->RadioButtModifDate(c.dateMode)->SetValue(true);
        });
        Preview();
        Apply();
        EXPECT_TRUE(responder.shown.isEmpty()) << c.dateMode;
        EXPECT_EQ(mtime(c.album), c.want) << c.dateMode;
        EXPECT_EQ(mtime(c.sub), c.want) << c.dateMode;
        for (int row : {album, sub, file})
            EXPECT_EQ(Cell(row, 6), QStringLiteral("•")) << c.dateMode << " " << row;
        at[0] = c.album;
        at[1] = c.sub;
    }
}

// A date the disk cannot hold is not cut to one nobody chose: the file keeps
// its own date and its row fails.
TEST_F(Passes, ADateTheDiskCannotHoldLeavesTheFilesOwnDate) {
    const QString disk = tree.dir(QStringLiteral("old"));
    testsupport::ShortDatesDisk mounted(disk, tree.path());
    if (!mounted.usable()) GTEST_SKIP() << "no ext2 image can be mounted here";
    const QDateTime own(QDate(2038, 1, 18), QTime(12, 0, 0), Qt::UTC);
    const QDateTime late(QDate(2039, 6, 1), QTime(10, 0, 0));
    struct Case {
        int dateMode;
        int32_t addSeconds;
    };
    for (const Case c : {Case{1, 0}, Case{2, 2 * 86400}}) {
        SCOPED_TRACE(c.dateMode);
        const QString path = tree.file(QStringLiteral("old/f%1.jpg").arg(c.dateMode), "f", own);
        w->PushButtDelList()->Press();
        responder.shown.clear();
        const int row = Add(path);
        Quietly([&] {
            w->DateModifFich = platform::DateTimeStamp::FromQDateTime(late);
            w->AjSec = c.addSeconds;
            w->RadioButtModifDate(c.dateMode)->SetValue(true);
        });
        Preview();
        Apply();
        EXPECT_EQ(QFileInfo(path).lastModified().toSecsSinceEpoch(), own.toSecsSinceEpoch());
        EXPECT_EQ(Cell(row, 6), kProblem);
        ASSERT_EQ(responder.shown.size(), 1);
        EXPECT_EQ(responder.shown.first().message, kNotAllDone);
    }
}

// A renamed and re-dated item is still known as the row's own afterwards (a
// delete asks), also on a disk that keeps no birth time, where the item is
// told by its times.
TEST_F(Passes, AnAppliedRowStillKnowsItsItem) {
    const QString disk = tree.dir(QStringLiteral("nobirth"));
    testsupport::ShortDatesDisk mounted(disk, tree.path());
    QStringList folders{tree.dir(QStringLiteral("plain"))};
    if (mounted.usable()) folders << disk;
    Quietly([&] {
        w->MemPrefix(QStringLiteral("n_"), -1);
        w->CheckBoxPrefix()->SetValue(true);
        w->RadioButtModifDate(1)->SetValue(true);
    });
    for (const QString& folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        w->PushButtDelList()->Press();
        const QString path = tree.file(QFileInfo(folder).fileName() + QStringLiteral("/a.jpg"), "a");
        const int row = Add(path);
        Preview();
        Apply();
        const FileItem renamed = FileItem::FromPath(folder + QStringLiteral("/n_a.jpg"));
        ASSERT_TRUE(renamed.Exists());
        EXPECT_EQ(Cell(row, 6), QStringLiteral("•"));
        const int64_t slot = Cell(row, 0).toLongLong() - 1;
        EXPECT_TRUE(w->IdentityOfSlot(slot).Still(platform::ItemIdentity::Of(renamed), true));
    }
}

// Rows in another order (a list sorted the other way): the items are renamed
// before their folder's row, and a shift still starts from the folder's own
// date, not from the time the renames gave it.
TEST_F(Passes, AShiftedFolderDateStartsFromItsOwnWhenItsItemsComeFirst) {
    const QDateTime old(QDate(2010, 5, 6), QTime(7, 8, 9));
    const QString folder = tree.dir(QStringLiteral("r/album"));
    const int file = Add(tree.file(QStringLiteral("r/album/a.jpg"), "a"));
    const int row = Add(folder, QStringLiteral("ƒ"));
    FileItem::FromPath(folder).SetModificationDate(old);
    Quietly([&] {
        w->AjSec = 60;
        w->MemPrefix(QStringLiteral("x_"), -1);
        w->CheckBoxPrefix()->SetValue(true);
        w->RadioButtModifDate(2)->SetValue(true);
    });
    Preview();
    Apply();
    EXPECT_TRUE(responder.shown.isEmpty());
    EXPECT_EQ(QFileInfo(tree.abs(QStringLiteral("r/x_album"))).lastModified().toSecsSinceEpoch(),
              old.toSecsSinceEpoch() + 60);
    EXPECT_EQ(Cell(row, 6), QStringLiteral("•"));
    EXPECT_EQ(Cell(file, 6), QStringLiteral("•"));
}

// Seconds added move a date by whole seconds: its part below the second
// stays, on the file shifted and on the folder whose date is put back after
// its file's rename, before 1970 and after 2038 alike.
TEST_F(Passes, ShiftedAndKeptDatesKeepTheirNanoseconds) {
    const auto stamp = [&](const QString& path) {
        struct stat st {};
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
        return std::pair<int64_t, long>(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    };
    const auto setStamp = [&](const QString& path, int64_t sec, long nsec) {
        const struct timespec ts[2] = {{0, UTIME_OMIT}, {time_t(sec), nsec}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), ts, AT_SYMLINK_NOFOLLOW), 0);
    };
    struct Case {
        int64_t sec;
        long nsec;
    };
    const Case cases[] = {{1236967382, 123456789}, {-2, 999999999}, {0, 1}, {2240611200, 987654321}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sec);
        const QString folder = tree.dir(QStringLiteral("ns%1/album").arg(n));
        const QString file = tree.file(QStringLiteral("ns%1/album/a.jpg").arg(n), "a");
        ++n;
        w->PushButtDelList()->Press();
        const int folderRow = Add(folder, QStringLiteral("ƒ"));
        const int fileRow = Add(file);
        setStamp(file, c.sec, c.nsec);
        setStamp(folder, c.sec, c.nsec);
        Quietly([&] {
            w->AjSec = 60;
            w->MemPrefix(QStringLiteral("x_"), -1);
            w->CheckBoxPrefix()->SetValue(true);
            w->RadioButtModifDate(2)->SetValue(true);
        });
        Preview();
        Apply();
        const QString renamed = QFileInfo(folder).path() + QStringLiteral("/x_album");
        const std::pair<int64_t, long> want(c.sec + 60, c.nsec);
        EXPECT_EQ(stamp(renamed), want);
        EXPECT_EQ(stamp(renamed + QStringLiteral("/x_a.jpg")), want);
        EXPECT_EQ(Cell(folderRow, 6), QStringLiteral("•"));
        EXPECT_EQ(Cell(fileRow, 6), QStringLiteral("•"));
    }
}

} // namespace

// Bytes that are not UTF-8 apart, brought together by a rule, make a
// character: the item renamed under it is a success, and a name taken beside
// it in that character is a conflict.
TEST_F(Passes, CarriedBytesThatMeetAsACharacter) {
    const QByteArray folder = QFile::encodeName(tree.dir(QStringLiteral("q")));
    const QByteArray free = RawFile(folder + "/d\xC3x\xA9.txt");
    const QByteArray taken = RawFile(folder + "/caf\xC3x\xA9.txt");
    const QByteArray other = RawFile(folder + "/caf\xC3\xA9.txt");
    const int rFree = addRow(FileItem::FromNativePath(free));
    const int rTaken = addRow(FileItem::FromNativePath(taken));
    Quietly([&] {
        w->CheckBoxRemplTxt()->SetValue(true);
        w->EditFieldRechTxt()->SetText(QStringLiteral("x"));
        w->EditFieldRemplTxt()->SetText(QString());
    });
    Preview();
    EXPECT_EQ(Cell(rFree, 6), QStringLiteral("•"));
    EXPECT_EQ(Cell(rFree, 7), QStringLiteral("dé.txt"));
    EXPECT_EQ(Cell(rTaken, 6), QStringLiteral("∆"));
    Apply();
    EXPECT_EQ(Cell(rFree, 6), QStringLiteral("•"));
    EXPECT_EQ(Cell(rTaken, 6), QStringLiteral("∆"));
    EXPECT_EQ(RawContent(folder + "/d\xC3\xA9.txt"), free);
    EXPECT_EQ(RawContent(taken), taken);
    EXPECT_EQ(RawContent(other), other);
    ::unlink(taken.constData());
}

// A program ended between the two renames of a case-only rename on a stick
// left the user's file under a passing name: the next pass in its folder
// gives the file its name back, or, where another item took the name
// meanwhile, leaves it so and fails its row.
TEST_F(Passes, AFileLeftBetweenTheTwoRenamesOfACaseChangeGetsItsNameBack) {
    const QString stick = tree.dir("stick");
    testsupport::RightlessDisk disk(stick, tree.path());
    if (!disk.usable()) GTEST_SKIP() << "no exFAT file system can be mounted here";
    const QString notes = tree.file("stick/free/notes.txt", "n");
    const QString report = tree.file("stick/free/report.txt", "mine");
    tree.file("stick/taken/report.txt", "mine too");
    // Its row is on the list, after a row of its folder.
    const int rNotes = Add(notes);
    const int rReport = Add(report);
    for (const QString& folder : {stick + "/free", stick + "/taken"}) {
        const pid_t child = ::fork();
        if (child == 0) {
            platform::Leftovers::SetMadeProbeForTests([](platform::Leftovers::Kind) { ::raise(SIGKILL); });
            FileItem item = FileItem::FromPath(folder + "/report.txt");
            item.SetName(QStringLiteral("Report.txt"));
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    const QStringList left = QDir(stick + "/taken").entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(left.size(), 1);
    ASSERT_TRUE(left[0].startsWith(".rebaptor-")) << left[0].toStdString();
    tree.file("stick/taken/REPORT.TXT", "theirs");
    const QString passing = stick + "/taken/" + left[0];
    const int rPassing = Add(passing);
    Quietly([&] {
        w->CheckBoxRemplTxt()->SetValue(true);
        w->EditFieldRechTxt()->SetText(QStringLiteral("n"));
        w->EditFieldRemplTxt()->SetText(QStringLiteral("N"));
    });
    Preview();
    EXPECT_EQ(QDir(stick + "/free").entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({"notes.txt", "report.txt"}));
    EXPECT_EQ(Content(stick + "/free/report.txt"), "mine");
    EXPECT_EQ(Cell(rNotes, 7), QStringLiteral("Notes.txt"));
    EXPECT_NE(Cell(rNotes, 6), kProblem);
    // The row of the file given its name back finds it.
    EXPECT_EQ(Cell(rReport, 7), QStringLiteral("report.txt"));
    EXPECT_NE(Cell(rReport, 6), kProblem);
    EXPECT_EQ(Content(passing), "mine too");
    EXPECT_EQ(Content(stick + "/taken/REPORT.TXT"), "theirs");
    EXPECT_EQ(Cell(rPassing, 6), kProblem);
}
