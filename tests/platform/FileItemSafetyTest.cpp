// Faults that would make a file item act on something the user did not name.
#include "platform/files/FileItem.h"
#include "platform/runtime/WorkerThread.h"
#include "platform/runtime/YieldPoint.h"

#include "FileTestHelpers.h"
#include "support/FullDisk.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using filetest::ErrorOf;
using platform::FileItem;
using testsupport::TempTree;

TEST(FileItemSafety, PathWithNulNamesNoItem) {
    // The kernel would stop at the NUL and act on "victim" instead.
    TempTree t;
    t.file("victim", "keep");
    const QString bad = t.abs("victim") + QChar(u'\0') + QStringLiteral("other");
    for (bool follow : {false, true}) {
        EXPECT_TRUE(FileItem::FromPath(bad, follow).IsNull());
        EXPECT_TRUE(FileItem::FromNativePath(QFile::encodeName(bad), follow).IsNull());
        EXPECT_TRUE(
            FileItem::FromUrlPath(QStringLiteral("file://") + t.abs("victim") + "%00x", follow).IsNull());
    }
    EXPECT_NE(ErrorOf([&] { FileItem::FromPath(bad).Remove(); }), 0);
    EXPECT_TRUE(QFile::exists(t.abs("victim")));
}

TEST(FileItemSafety, ListingSeesChangesMadeRightAfterIt) {
    // Folder times move in coarse steps: a change in the same step as the
    // previous listing must still show.
    TempTree t;
    t.dir("box");
    const FileItem box = FileItem::FromPath(t.abs("box"));
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(box.Count(), i);
        box.NativeChild("f" + QByteArray::number(i).rightJustified(3, '0')).CreateFolder();
        ASSERT_EQ(box.Count(), i + 1);
        ASSERT_EQ(box.ChildAt(i).NativeName(), "f" + QByteArray::number(i).rightJustified(3, '0'));
    }
    FileItem first = box.ChildAt(0);
    first.SetName(QStringLiteral("z"));
    EXPECT_EQ(box.ChildAt(199).Name(), "z");
}

TEST(FileItemSafety, FailedCopyLeavesNoPartialFile) {
    // A regular file whose reading fails at once.
    const FileItem source = FileItem::FromPath(QStringLiteral("/proc/self/mem"));
    if (!source.Exists()) GTEST_SKIP() << "no /proc";
    TempTree t;
    t.dir("dest");
    const FileItem dest = FileItem::FromPath(t.abs("dest"));
    EXPECT_NE(ErrorOf([&] { source.CopyTo(dest); }), 0);
    EXPECT_EQ(dest.Count(), 0);
}

TEST(FileItemSafety, RenameOntoAHardLinkOfItselfIsRefusedAndKeepsBothNames) {
    TempTree t;
    t.file("a", "data");
    ASSERT_EQ(::link(QFile::encodeName(t.abs("a")).constData(), QFile::encodeName(t.abs("b")).constData()),
              0);
    FileItem a = FileItem::FromPath(t.abs("a"));
    EXPECT_EQ(ErrorOf([&] { a.SetName(QStringLiteral("b")); }), EEXIST);
    EXPECT_EQ(a.NativePath(), t.abs("a"));
    const QList<FileItem> left = FileItem::FromPath(t.path()).Children();
    ASSERT_EQ(left.size(), 2);
    EXPECT_EQ(left[0].Name(), "a");
    EXPECT_EQ(left[1].Name(), "b");
}

TEST(FileItemSafety, ReadingEveryChildOfAQuietFolderStaysLinearWhateverItsDate) {
    // A folder dated in the future (dates are the user's to set) once it has
    // been quiet for a while.
    TempTree t;
    FileItem box = FileItem::FromPath(t.dir("box"));
    constexpr int kCount = 5000;
    for (int i = 0; i < kCount; ++i)
        box.NativeChild("f" + QByteArray::number(i)).CreateFolder();
    box.SetModificationDate(QDateTime::currentDateTime().addYears(5));
    testsupport::PumpFor(2300);
    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(box.Count(), kCount);
    for (int i = 0; i < kCount; ++i)
        box.ChildAt(i);
    EXPECT_LT(timer.elapsed(), 5000);
}

TEST(FileItemSafety, PastTheEndOfAFolderThatShrankIsNoChild) {
    TempTree t;
    for (const char* n : {"a", "b", "c"})
        t.file(n);
    const FileItem box = FileItem::FromPath(t.path());
    ASSERT_EQ(box.Count(), 3);
    QFile::remove(t.abs("b"));
    QFile::remove(t.abs("c"));
    for (bool follow : {false, true}) {
        EXPECT_EQ(box.ChildAt(0, follow).Name(), "a");
        EXPECT_TRUE(box.ChildAt(1, follow).IsNull());
        EXPECT_TRUE(box.ChildAt(2, follow).IsNull());
    }
}

namespace {
// Reads every child by index; false when that took longer than limitMs, so
// that a quadratic walk ends early.
bool WalkWithin(const FileItem& box, int expected, qint64 limitMs) {
    QElapsedTimer timer;
    timer.start();
    const int n = box.Count();
    EXPECT_EQ(n, expected);
    for (int i = 0; i < n; ++i) {
        if (box.ChildAt(i).IsNull()) ADD_FAILURE() << "no child at " << i;
        if (timer.elapsed() > limitMs) return false;
    }
    return true;
}

bool RunTool(const QStringList& args) {
    QProcess p;
    p.start(args.first(), args.mid(1));
    return p.waitForFinished(240000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
} // namespace

TEST(FileItemSafety, AFolderChangedJustNowIsWalkedInOneListingAndChangesStillShow) {
    TempTree t;
    FileItem box = FileItem::FromPath(t.dir("box"));
    constexpr int kCount = 10000;
    for (int i = 0; i < kCount; ++i) {
        QFile f(t.abs("box/f" + QString::number(i)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    box.SetModificationDate(QDateTime::currentDateTime().addYears(5));
    EXPECT_TRUE(WalkWithin(box, kCount, 5000));

    // A walk that changes the folder it walks (each child removed in turn).
    QElapsedTimer timer;
    timer.start();
    for (int left = kCount; left > kCount / 2 && timer.elapsed() < 10000; --left) {
        ASSERT_EQ(box.Count(), left);
        box.ChildAt(0).Remove();
    }
    EXPECT_LT(timer.elapsed(), 10000);
    // Changes made behind the item's back, right after it was listed.
    const int n = box.Count();
    t.dir("box/0000");
    EXPECT_EQ(box.Count(), n + 1);
    EXPECT_EQ(box.ChildAt(0).Name(), "0000");
    ASSERT_TRUE(QDir(t.abs("box/0000")).rename(t.abs("box/0000"), t.abs("box/~")));
    EXPECT_EQ(box.ChildAt(n).Name(), "~");
    EXPECT_EQ(box.Count(), n + 1);
}

TEST(FileItemSafety, AFolderWhoseChangeTimeIsAheadOfTheClockIsWalkedInOneListing) {
    // Only a file system image can carry a change time in the future: a folder
    // of 10,000 entries, its change time set to 2030, mounted through a loop
    // device.
    TempTree t;
    const QString src = t.dir("src/box");
    for (int i = 0; i < 10000; ++i) {
        QFile f(src + "/f" + QString::number(i));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString img = t.abs("image"), mnt = t.dir("mnt");
    ASSERT_TRUE(RunTool({"mke2fs", "-q", "-t", "ext2", "-N", "12000", "-d", t.abs("src"), img, "32M"}));
    ASSERT_TRUE(RunTool({"debugfs", "-w", "-R", "sif /box ctime 20300101000000", img}));
    testsupport::LoopImage disk(mnt, img);
    if (!disk.usable()) GTEST_SKIP() << "no loop mount here";
    const FileItem box = FileItem::FromPath(mnt + "/box");
    struct stat st;
    ASSERT_EQ(::lstat(QFile::encodeName(mnt + "/box").constData(), &st), 0);
    ASSERT_GT(st.st_ctim.tv_sec, QDateTime::currentSecsSinceEpoch() + 86400);
    EXPECT_TRUE(WalkWithin(box, 10000, 5000));
    // Still sees a change made after it was listed.
    QFile f(mnt + "/box/new");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(box.Count(), 10001);
}

TEST(FileItemSafety, LinksResolveAgainstTheRealFolderThatHoldsThem) {
    // x/lnk leads to real/deep/dir, whose child is a link to "../sibling":
    // through x/lnk it still means real/deep/sibling, never x/sibling.
    TempTree t;
    t.file("real/deep/sibling", "right");
    t.file("x/sibling", "wrong");
    t.dir("real/deep/dir");
    t.symlink("real/deep/dir/child", "../sibling");
    t.symlink("x/lnk", "../real/deep/dir");
    t.symlink("x/chain1", "chain2");               // a chain of relative hops
    t.symlink("x/chain2", "../x/./lnk/../dir");    // ".." after a link, inside a target
    t.symlink("x/absolute", t.abs("x/lnk/child")); // an absolute target through a link
    t.symlink("x/dangling", "lnk/../nowhere");     // the last hop leads nowhere
    t.symlink("x/loop1", "loop2");
    t.symlink("x/loop2", "loop1");
    t.symlink("x/self", "self");
    const QString right = t.abs("real/deep/sibling");

    struct Case {
        const char* path;
        bool follow;
        QString expected;
    };
    const Case cases[] = {
        {"x/lnk/child", true, right},
        {"x/lnk/../sibling", false, right},
        {"x/lnk/../sibling", true, right},
        {"x/chain1/child", true, right},
        {"x/chain1", true, t.abs("real/deep/dir")},
        {"x/absolute", true, right},
        {"x/dangling", true, t.abs("real/deep/nowhere")},
        {"x/loop1", true, t.abs("x/loop1")}, // a loop: the link itself
        {"x/self", true, t.abs("x/self")},
        {"x/lnk/child", false, t.abs("x/lnk/child")}, // not followed: the link itself
        {"x/sibling", true, t.abs("x/sibling")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.follow ? " followed" : ""));
        EXPECT_EQ(FileItem::FromPath(t.abs(c.path), c.follow).NativePath().toStdString(),
                  c.expected.toStdString());
    }
    // The same through a folder item reached by the link.
    const FileItem box = FileItem::FromPath(t.abs("x/lnk"), true);
    EXPECT_EQ(box.Child(QStringLiteral("child"), true).NativePath(), right);
    EXPECT_EQ(FileItem::FromPath(t.abs("x/lnk")).Child(QStringLiteral("child"), true).NativePath(), right);
    EXPECT_EQ(box.ChildAt(0, true).NativePath(), right);
}

TEST(FileItemSafety, AFailedFolderCopyRemovesWhatItMade) {
    // The named pipe deep inside stops the copy after a read-only folder,
    // files and a link were made: none of them may stay.
    TempTree t;
    t.file("src/a", "A");
    t.file("src/ro/f", "F");
    ASSERT_TRUE(QFile::setPermissions(t.abs("src/ro"), QFile::ReadOwner | QFile::ExeOwner));
    t.file("src/sub/b", "B");
    t.symlink("src/sub/link", "b");
    ASSERT_EQ(::mkfifo(QFile::encodeName(t.abs("src/sub/pipe")).constData(), 0600), 0);
    t.file("src/sub/z", "Z");
    const FileItem dest = FileItem::FromPath(t.dir("dest"));
    EXPECT_EQ(ErrorOf([&] { FileItem::FromPath(t.abs("src")).CopyTo(dest); }), ENOTSUP);
    EXPECT_FALSE(QFileInfo::exists(t.abs("dest/src")));
    EXPECT_EQ(dest.Count(), 0);
    ASSERT_TRUE(
        QFile::setPermissions(t.abs("src/ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

TEST(FileItemSafety, AFailedCopyTakesBackOnlyWhatItMade) {
    // While the copy runs, the folder it made is moved off and replaced by a
    // link to an outside folder that holds an item of the same name: taking
    // the copy back leaves that folder, its item and its rights alone.
    TempTree t;
    t.file("src/d/big.bin", QByteArray(32 << 20, 'b'));
    ASSERT_EQ(::mkfifo(QFile::encodeName(t.abs("src/d/zpipe")).constData(), 0600), 0);
    const QString precious = t.file("outside/big.bin", "keep");
    const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;
    ASSERT_TRUE(QFile::setPermissions(t.abs("outside"), readOnly));
    const FileItem dest = FileItem::FromPath(t.dir("dest"));
    bool swapped = false;
    QString made; // whatever name the copy's folder has while it is made
    QTimer::singleShot(0, [&] {
        const QStringList in =
            QDir(t.abs("dest")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        made = t.abs("dest/" + in.value(0));
        swapped = in.size() == 1 && QDir().rename(made, t.abs("away")) && QFile::link(t.abs("outside"), made);
    });
    EXPECT_EQ(ErrorOf([&] { FileItem::FromPath(t.abs("src/d")).CopyTo(dest); }), ENOTSUP);
    ASSERT_TRUE(swapped);
    EXPECT_TRUE(QFile::exists(precious));
    EXPECT_EQ(QFileInfo(t.abs("outside")).permissions() & 0x7077, readOnly);
    EXPECT_TRUE(QFileInfo(made).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(t.abs("dest/d")));
}

TEST(FileItemSafety, AFolderOfTheCopySwappedForALinkWhileAFileIsCopiedSendsNothingOutside) {
    // While the copy waits inside a large file, the folder it made for that
    // file's folder is moved off and a link to an outside folder put in its
    // place: the next file and the folder's rights must not go through it.
    TempTree t;
    t.file("src/d/sub/big.bin", QByteArray(16 << 20, 'b'));
    t.file("src/d/sub/next.txt", "next");
    ASSERT_EQ(::chmod(QFile::encodeName(t.abs("src/d/sub")).constData(), 0700), 0);
    const QString outside = t.dir("outside");
    ASSERT_EQ(::chmod(QFile::encodeName(outside).constData(), 0755), 0);
    const FileItem dest = FileItem::FromPath(t.dir("dest"));
    bool swapped = false;
    platform::SetYieldProbeForTests([&] {
        if (swapped) return;
        const QStringList in =
            QDir(t.abs("dest")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        if (in.size() != 1 || !QFileInfo::exists(t.abs("dest/" + in[0] + "/sub/big.bin"))) return;
        const QString sub = t.abs("dest/" + in[0] + "/sub");
        swapped = QDir().rename(sub, t.abs("away")) && QFile::link(outside, sub);
    });
    const int error = ErrorOf([&] { FileItem::FromPath(t.abs("src/d")).CopyTo(dest); });
    platform::SetYieldProbeForTests({});
    ASSERT_TRUE(swapped);
    EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(outside).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    // The copy is not whole: it fails and leaves nothing under its name.
    EXPECT_NE(error, 0);
    EXPECT_FALSE(QFileInfo::exists(t.abs("dest/d")));
}

TEST(FileItemSafety, ADestinationMovedIntoTheFolderCopiedEndsTheCopy) {
    // While the copy waits inside a file, the folder it copies into is moved
    // into a folder of the source not yet copied: the copy would meet its own
    // copy there, and copy it into itself without end.
    TempTree t;
    t.file("src/a/big.bin", QByteArray((2 << 20) + 1, 'b'));
    t.dir("src/zz");
    const FileItem dest = FileItem::FromPath(t.dir("dest"));
    bool moved = false;
    int after = 0;
    platform::SetYieldProbeForTests([&] {
        if (moved) {
            if (++after > 300) throw std::runtime_error("the copy goes on without end");
            return;
        }
        if (!QDir(t.abs("dest")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
            moved = QDir().rename(t.abs("dest"), t.abs("src/zz/dest"));
    });
    int error = 0;
    EXPECT_NO_THROW(error = ErrorOf([&] { FileItem::FromPath(t.abs("src")).CopyTo(dest); }));
    platform::SetYieldProbeForTests({});
    ASSERT_TRUE(moved);
    EXPECT_EQ(error, ELOOP);
    // What it made is taken back.
    EXPECT_EQ(QDir(t.abs("src/zz/dest")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

TEST(FileItemSafety, AFolderMetTwiceInACopyIsAnError) {
    // A bind mount of a folder inside itself: the copy would go on without end,
    // or leave that folder out and call itself done.
    TempTree t;
    t.file("src/a", "A");
    const QString loop = t.dir("src/loop");
    testsupport::BoundFolder bound(loop, t.abs("src"));
    if (!bound.usable()) GTEST_SKIP() << "no bind mount here";
    const FileItem dest = FileItem::FromPath(t.dir("dest"));
    EXPECT_EQ(ErrorOf([&] { FileItem::FromPath(t.abs("src")).CopyTo(dest); }), ELOOP);
    EXPECT_EQ(dest.Count(), 0);
}

TEST(FileItemSafety, ADeepTreeIsCopiedWithinASmallWorkerStack) {
    // 600 nested folders, copied by a worker of 64 KiB stack: the copy's
    // depth costs it no stack.
    TempTree t;
    QByteArray deep = QFile::encodeName(t.dir("src"));
    for (int i = 0; i < 600; ++i) {
        deep += "/d";
        ASSERT_EQ(::mkdir(deep.constData(), 0700), 0);
    }
    const FileItem dest = FileItem::FromPath(t.dir("dest"));
    int error = -1;
    platform::WorkerThread worker(
        [&] { error = ErrorOf([&] { FileItem::FromPath(t.abs("src")).CopyTo(dest); }); });
    worker.SetStackSize(64 * 1024);
    worker.Start();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !worker.IsRunning(); }, 60000));
    EXPECT_EQ(error, 0);
    QByteArray copied = QFile::encodeName(t.abs("dest/src")) + QByteArray("/d").repeated(600);
    struct stat st;
    EXPECT_EQ(::lstat(copied.constData(), &st), 0);
}

TEST(FileItemSafety, ANameWithALoneSurrogateIsRefused) {
    // Encoding would put U+FFFD in its place in silence.
    TempTree t;
    t.file("f", "x");
    FileItem f = FileItem::FromPath(t.abs("f"));
    const QString lone = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b");
    const QString reversed = QStringLiteral("a") + QChar(0xDC00) + QChar(0xD800);
    for (const QString& bad : {lone, reversed, QString(QChar(0xDFFF))}) {
        EXPECT_EQ(ErrorOf([&] { f.SetName(bad); }), EILSEQ);
        EXPECT_EQ(ErrorOf([&] { f.MoveTo(FileItem::FromPath(t.path()), bad); }), EILSEQ);
        EXPECT_EQ(ErrorOf([&] { FileItem::FromPath(t.path()).Child(bad); }), EILSEQ);
        EXPECT_TRUE(FileItem::FromPath(t.abs(bad)).IsNull());
    }
    EXPECT_EQ(f.Name(), "f");
    EXPECT_EQ(FileItem::FromPath(t.path()).Count(), 1);
    // A whole pair is a character like any other.
    f.SetName(QStringLiteral("a") + QChar(0xD83D) + QChar(0xDE00));
    EXPECT_EQ(f.NativeName(), QByteArray("a\xF0\x9F\x98\x80"));
}
