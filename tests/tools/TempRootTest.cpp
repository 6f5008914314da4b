// What the tests make in the temporary folder goes when they end, whatever
// names and rights it holds and however the test program ended.
#include "support/TempRoot.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::PumpUntil;
using testsupport::RawFile;
using testsupport::TempTree;

namespace {

QStringList Entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Sets an inode flag (chattr); false where the file system refuses it.
bool SetFlag(const QByteArray& path, int flag) {
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    int flags = 0;
    const bool set = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                     (flags |= flag, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (fd >= 0) ::close(fd);
    return set;
}

} // namespace

// Names that are not UTF-8, folders closed or locked, a pipe, locked and
// append-only files: all go; what a link leads to stays.
TEST(TempRoot, ATreeGoesWhateverItHolds) {
    TempTree outside;
    const QByteArray kept = RawFile(QFile::encodeName(outside.abs("kept.txt")));
    TempTree box;
    QByteArray tree = QFile::encodeName(box.abs("tree"));
    ASSERT_EQ(::mkdir(tree.constData(), 0700), 0);
    RawFile(tree + "/caf\xE9.txt");
    ASSERT_EQ(::mkdir(tree + "/d\xC3", 0700), 0);
    RawFile(tree + "/d\xC3/\xFF\xFE");
    ASSERT_EQ(::mkdir(tree + "/closed", 0700), 0);
    RawFile(tree + "/closed/inside");
    ASSERT_EQ(::chmod(tree + "/closed", 0), 0);
    ASSERT_EQ(::mkdir(tree + "/locked", 0700), 0);
    RawFile(tree + "/locked/inside");
    ASSERT_EQ(::chmod(tree + "/locked/inside", 0444), 0);
    ASSERT_EQ(::chmod(tree + "/locked", 0555), 0);
    ASSERT_EQ(::mkfifo(tree + "/pipe", 0600), 0);
    ASSERT_EQ(::symlink(kept.constData(), tree + "/link"), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(outside.path()).constData(), tree + "/folder-link"), 0);
    // The super-user alone sets these, where the file system keeps them.
    const bool frozen = SetFlag(RawFile(tree + "/frozen"), FS_IMMUTABLE_FL) &&
                        SetFlag(RawFile(tree + "/appended"), FS_APPEND_FL);
    if (!frozen) std::printf("no immutable or append-only flag here: left out\n");

    EXPECT_TRUE(testsupport::RemoveTree(tree));
    EXPECT_EQ(Entries(box.path()), QStringList());
    EXPECT_EQ(testsupport::RawContent(kept), kept);
    EXPECT_EQ(Entries(outside.path()), QStringList{"kept.txt"});
    EXPECT_TRUE(testsupport::RemoveTree(tree)) << "nothing there is no failure";
}

// Run in a child process only: makes a tree and is killed.
TEST(TempRootChild, MakesATreeAndIsKilled) {
    if (qEnvironmentVariableIsEmpty("RB_TEST_KILLED")) GTEST_SKIP() << "runs as a child of the test below";
    TempTree t;
    t.file("inside/a.txt", "a");
    std::printf("%s\n", qPrintable(t.path()));
    std::fflush(stdout);
    ::kill(::getpid(), SIGKILL);
}

// A test program killed in the middle of a test leaves nothing in the
// temporary folder it was given: its watcher removes its folder.
TEST(TempRoot, AKilledTestProgramLeavesNothingInTheTemporaryFolder) {
    TempTree given;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* own : {"RB_TEST_ROOT", "RB_TEST_BASE", "RB_TEST_OPEN", "XDG_RUNTIME_DIR"})
        env.remove(QString::fromLatin1(own));
    env.insert(QStringLiteral("TMPDIR"), given.path());
    env.insert(QStringLiteral("RB_TEST_KILLED"), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=TempRootChild.MakesATreeAndIsKilled")});
    ASSERT_TRUE(child.waitForStarted(10000));
    ASSERT_TRUE(PumpUntil([&] { return child.state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    const QString made = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed().split(u'\n').last();
    EXPECT_TRUE(made.startsWith(given.path() + u'/')) << made.toStdString();
    EXPECT_TRUE(PumpUntil([&] { return Entries(given.path()).isEmpty(); }, 30000))
        << Entries(given.path()).join(u' ').toStdString();
}
