// Faults that would make a file item act on something the user did not name.
#include "platform/FileItem.h"

#include "FileTestHelpers.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <cerrno>
#include <gtest/gtest.h>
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
    EXPECT_LT(timer.elapsed(), 1500);
}
