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
#include <sys/stat.h>
#include <unistd.h>

using testsupport::PumpUntil;
using testsupport::RawFile;
using testsupport::TempTree;

namespace {

QStringList Entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Adds an inode flag (chattr); false where the file system refuses it.
bool SetFlag(const QByteArray& path, int flag) {
    const int flags = testsupport::InodeFlags(path);
    return flags >= 0 && testsupport::SetInodeFlags(path, flags | flag);
}

// The test program started again with the temporary folder and the home
// given, and none of a test program's own variables.
struct Child {
    int code = -1;
    QString out, err;
};
QProcessEnvironment ChildEnv(const QMap<QString, QString>& set) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* own :
         {"RB_TEST_ROOT", "RB_TEST_BASE", "RB_TEST_OPEN", "RB_TEST_SOCKETS", "XDG_RUNTIME_DIR"})
        env.remove(QString::fromLatin1(own));
    env.insert(QStringLiteral("RB_TEST_CHILD"), QStringLiteral("1"));
    for (auto it = set.begin(); it != set.end(); ++it)
        env.insert(it.key(), it.value());
    return env;
}

Child RunChild(const QString& filter, const QMap<QString, QString>& set, const QString& cwd = {}) {
    QProcess child;
    child.setProcessEnvironment(ChildEnv(set));
    if (!cwd.isEmpty()) child.setWorkingDirectory(cwd);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
    Child got;
    if (!child.waitForStarted(10000)) return got;
    child.closeWriteChannel();
    PumpUntil([&] { return child.state() == QProcess::NotRunning; }, 120000);
    got.code = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    got.out = QString::fromLocal8Bit(child.readAllStandardOutput());
    got.err = QString::fromLocal8Bit(child.readAllStandardError());
    return got;
}

QStringList MadeAtTheRoot() {
    return QDir(QStringLiteral("/")).entryList({QStringLiteral("rb-*")}, QDir::AllEntries | QDir::Hidden);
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
    const Child run = RunChild(QStringLiteral("TempRootChild.MakesATreeAndIsKilled"),
                               {{"TMPDIR", given.path()}, {"RB_TEST_KILLED", "1"}});
    EXPECT_EQ(run.code, -1) << "not killed";
    const QString made = run.out.trimmed().split(u'\n').last();
    EXPECT_TRUE(made.startsWith(given.path() + u'/')) << made.toStdString();
    EXPECT_TRUE(PumpUntil([&] { return Entries(given.path()).isEmpty(); }, 30000))
        << Entries(given.path()).join(u' ').toStdString();
}

// Run in a child process only.
TEST(TempRootChild, Passes) {
    if (qEnvironmentVariableIsEmpty("RB_TEST_CHILD")) GTEST_SKIP() << "runs as a child of the tests below";
    std::printf("ran\n");
}

// Where the tests cannot have a folder of their own, the program says why
// and ends before any test, making nothing anywhere: not in the current
// folder, not at the root, not in the folders a stale variable names.
TEST(TempRoot, WithoutAFolderOfItsOwnTheProgramEndsAndMakesNothing) {
    TempTree given, cwd, stale;
    given.dir(QStringLiteral("home"));
    const QString home = given.abs(QStringLiteral("home"));
    const struct {
        const char* what;
        QMap<QString, QString> env;
        const char* said;
    } cases[] = {
        {"TMPDIR names no folder", {{"TMPDIR", given.abs("missing")}, {"HOME", home}}, "TMPDIR"},
        {"RB_TEST_ROOT left from a gone run",
         {{"TMPDIR", given.path()}, {"HOME", home}, {"RB_TEST_ROOT", given.abs("rb-gone")}},
         "RB_TEST_ROOT"},
        {"RB_TEST_ROOT beside the user's own folders",
         {{"TMPDIR", given.path()}, {"HOME", home}, {"RB_TEST_ROOT", stale.path()}},
         "RB_TEST_ROOT"},
    };
    const QStringList atRoot = MadeAtTheRoot();
    for (const auto& c : cases) {
        const Child run = RunChild(QStringLiteral("TempRootChild.Passes"), c.env, cwd.path());
        EXPECT_EQ(run.code, 2) << c.what << "\n" << run.out.toStdString() << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.said))) << c.what << ": " << run.err.toStdString();
        EXPECT_FALSE(run.out.contains(QLatin1String("ran"))) << c.what;
        EXPECT_EQ(Entries(cwd.path()), QStringList()) << c.what;
        EXPECT_EQ(Entries(given.path()), QStringList{"home"}) << c.what;
        EXPECT_EQ(Entries(home), QStringList()) << c.what;
        EXPECT_EQ(Entries(stale.path()), QStringList()) << c.what;
    }
    EXPECT_EQ(MadeAtTheRoot(), atRoot);
}

// Run in a child process only: hands over its folder, and passes once the
// line that says it was filled comes.
TEST(TempRootChild, PassesWithItsFolderFilled) {
    if (qEnvironmentVariableIsEmpty("RB_TEST_CHILD")) GTEST_SKIP() << "runs as a child of the test below";
    std::printf("%s\n", qgetenv("TMPDIR").constData());
    std::fflush(stdout);
    char line[16];
    EXPECT_NE(std::fgets(line, sizeof line, stdin), nullptr);
}

// What stays of a test program's folder fails its run, named, though its
// tests passed: an ordinary user's run, with an item it cannot remove.
TEST(TempRoot, WhatStaysOfTheFolderFailsTheRunAndIsNamed) {
    if (::geteuid() != 0) GTEST_SKIP() << "the super-user puts there what the test program cannot remove";
    TempTree given(TempTree::Reach::OtherUsers);
    RB_SKIP_UNLESS_OTHERS_REACH(given);
    constexpr uid_t kOther = 65534;
    ASSERT_EQ(::chown(QFile::encodeName(given.path()).constData(), kOther, kOther), 0);
    const QString copy = given.dir(QStringLiteral("program"));
    QProcess copying;
    copying.start(QStringLiteral("bash"),
                  {QStringLiteral(RB_SOURCE_DIR "/tools/copy_for_user.sh"), QString::number(kOther), copy,
                   QCoreApplication::applicationFilePath()});
    ASSERT_TRUE(copying.waitForFinished(60000) && copying.exitCode() == 0)
        << copying.readAllStandardError().data();
    const QString launcher = QString::fromLocal8Bit(copying.readAllStandardOutput()).trimmed();
    const QString tmp = given.dir(QStringLiteral("tmp"));
    ASSERT_EQ(::chown(QFile::encodeName(tmp).constData(), kOther, kOther), 0);

    QProcess child;
    child.setProcessEnvironment(ChildEnv({{"TMPDIR", tmp}, {"HOME", tmp}}));
    child.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                 QStringLiteral("--clear-groups"), launcher,
                 QStringLiteral("--gtest_filter=TempRootChild.PassesWithItsFolderFilled")});
    ASSERT_TRUE(child.waitForStarted(10000));
    ASSERT_TRUE(
        PumpUntil([&] { return child.canReadLine() || child.state() == QProcess::NotRunning; }, 60000));
    QByteArray folder;
    while (child.canReadLine() && !folder.startsWith(QFile::encodeName(tmp)))
        folder = child.readLine().trimmed();
    ASSERT_TRUE(folder.startsWith(QFile::encodeName(tmp) + '/')) << folder.data();
    // The super-user's folder and file, which that user can neither empty nor remove.
    ASSERT_EQ(::mkdir(folder + "/theirs", 0755), 0);
    RawFile(folder + "/theirs/held.txt");
    child.write("filled\n");
    child.closeWriteChannel();
    ASSERT_TRUE(PumpUntil([&] { return child.state() == QProcess::NotRunning; }, 60000));
    const QString err = QString::fromLocal8Bit(child.readAllStandardError());
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QLatin1String("[  PASSED  ] 1 test"))) << out.toStdString();
    EXPECT_EQ(child.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains(QFile::decodeName(folder) + QStringLiteral("/theirs/held.txt")))
        << err.toStdString();
}
