#include "platform/application/Application.h"
#include "platform/controls/AppWindow.h"
#include "platform/controls/MenuEntry.h"
#include "platform/runtime/EventTimer.h"
#include "platform/runtime/YieldPoint.h"
#include "platform/text/NameBytes.h"
#include "support/EnvGuard.h"
#include "support/FullDisk.h"
#include "support/GlobalState.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using namespace platform;
using testsupport::PumpFor;
using testsupport::PumpUntil;

namespace {

QStringList g_log;
bool g_refuse[3] = {false, false, false};

template <int N> class QuitWin : public AppWindow {
public:
    bool Event_CancelClosing(bool quitting) override {
        g_log << QStringLiteral("%1:%2").arg(N).arg(quitting);
        return g_refuse[N];
    }
};
using W0 = QuitWin<0>;
using W1 = QuitWin<1>;
using W2 = QuitWin<2>;

class TestApp : public ApplicationObject {
public:
    QStringList docs;
    int opening = 0, menuPasses = 0;
    std::function<void()> onMenu;
    void Event_Opening() override { ++opening; }
    bool refuse = false; // busy: every item is refused
    bool Event_DocumentOpened(const FileItem& item) override {
        if (refuse) return false;
        docs << item.NativePath();
        return true;
    }
    void Event_MenuBarSelected() override {
        ++menuPasses;
        if (onMenu) onMenu();
    }
};

void Reap() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST(ApplicationObject, QuitAsksEachWindowFrontToBackAndStopsAtFirstRefusal) {
    TestApp app;
    g_log.clear();
    Instance<W0>();
    Instance<W1>();
    Instance<W2>(); // made last: in front
    ASSERT_EQ(app.WindowCount(), 3);
    EXPECT_EQ(app.Window(0), ExistingInstance<W2>());
    ExistingInstance<W0>()->BringToFront();
    EXPECT_EQ(app.Window(0), ExistingInstance<W0>());

    g_refuse[2] = true;
    EXPECT_FALSE(app.Quit());
    EXPECT_EQ(g_log, QStringList({"0:1", "2:1"})); // W1, behind the refusal, is not asked
    EXPECT_EQ(ExistingInstance<W0>(), nullptr);    // it allowed, so it closed
    EXPECT_NE(ExistingInstance<W2>(), nullptr);
    EXPECT_FALSE(app.IsQuitting());
    EXPECT_FALSE(AppWindow::MakingWindowsStopped());

    g_refuse[2] = false;
    g_log.clear();
    EXPECT_TRUE(app.Quit());
    EXPECT_EQ(g_log, QStringList({"2:1", "1:1"}));
    EXPECT_EQ(app.WindowCount(), 0);
    EXPECT_EQ(Instance<W0>(), nullptr); // nothing is rebuilt once the quit is decided
    AppWindow::StopMakingWindows(false);
    testsupport::ClearQuitRequest();
    Reap();
}

TEST(ApplicationObject, QuitAskedByTheDesktopGoesThroughTheWindows) {
    TestApp app;
    g_log.clear();
    Instance<W1>();
    g_refuse[1] = true;
    QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
    PumpFor(20);
    EXPECT_EQ(g_log, QStringList({"1:1"}));
    EXPECT_NE(ExistingInstance<W1>(), nullptr);
    g_refuse[1] = false;
    ExistingInstance<W1>()->Close();
    Reap();
}

TEST(ApplicationObject, DocumentsAreHeldUntilStartUpIsDone) {
    TestApp app;
    app.OpenDocuments({"/tmp/a", "/tmp/b"});
    PumpFor(30);
    EXPECT_TRUE(app.docs.isEmpty());
    app.StartupDone();
    ASSERT_TRUE(PumpUntil([&] { return app.docs.size() == 2; }));
    EXPECT_EQ(app.docs, QStringList({"/tmp/a", "/tmp/b"}));
    app.OpenDocuments({"/tmp/c"});
    ASSERT_TRUE(PumpUntil([&] { return app.docs.size() == 3; }));
}

TEST(ApplicationObject, CommandLinePathsBecomeAbsoluteNativePaths) {
    struct Case {
        const char* arg;
        QByteArray expected; // empty: skipped
    };
    const QByteArray cwd = QFile::encodeName(QDir::currentPath());
    const Case cases[] = {
        {"/abs/x.txt", "/abs/x.txt"},
        {"rel/y", cwd + "/rel/y"},
        {"file:///tmp/caf%C3%A9%FF", QByteArray("/tmp/caf\xC3\xA9\xFF")},
        {"-psn_0_1", ""},
        {"http://host/file", ""},
        {"file://localhost/tmp/x", "/tmp/x"},
        {"file://fileserver.example/etc/passwd", ""}, // another machine's file
        {"file:///tmp/caf\xE9", "/tmp/caf\xE9"},      // bytes past ASCII are the path's own
        {"file:///tmp/caf\xC3\xA9", "/tmp/caf\xC3\xA9"},
    };
    for (const Case& c : cases) {
        char prog[] = "Rebaptor";
        QByteArray arg(c.arg);
        char* argv[] = {prog, arg.data()};
        QList<QByteArray> got = ApplicationObject::DocumentPaths(2, argv);
        if (c.expected.isEmpty())
            EXPECT_TRUE(got.isEmpty()) << c.arg;
        else
            EXPECT_EQ(got, QList<QByteArray>({c.expected})) << c.arg;
    }
}

namespace {
// Binds and listens on a socket at path as the user uid; the descriptor.
int ListenAs(uid_t uid, const QByteArray& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ::strncpy(addr.sun_path, path.constData(), sizeof addr.sun_path - 1);
    // The listener's credentials are taken when it binds and listens.
    if (::seteuid(uid) != 0) return -1;
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(fd, 4) == 0;
    if (::seteuid(0) != 0 || !ok) {
        ::close(fd);
        return -1;
    }
    return fd;
}
} // namespace

// Another user holding the socket's name gets no paths.
TEST(ApplicationObject, SecondLaunchGivesNothingToAnotherUsersSocket) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs to listen as another user";
    testsupport::TempTree t(testsupport::TempTree::Reach::OtherUsers);
    RB_SKIP_UNLESS_OTHERS_REACH(t);
    const QString key = t.abs("instance.sock");
    ::chmod(QFile::encodeName(t.path()).constData(), 0777);
    const QByteArray path = QFile::encodeName(key);
    const int fd = ListenAs(65534, path);
    ASSERT_GE(fd, 0);
    ::chmod(path.constData(), 0777);

    ApplicationObject::SetInstanceKey(key);
    EXPECT_FALSE(ApplicationObject::HandOver({"/secret/path"}));
    ApplicationObject::SetInstanceKey(QString());
    const int conn = ::accept4(fd, nullptr, nullptr, SOCK_NONBLOCK);
    if (conn >= 0) {
        PumpFor(50);
        char buf[64];
        EXPECT_LE(::read(conn, buf, sizeof buf), 0); // nothing was sent
        ::close(conn);
    }
    ::close(fd);
}

// Run in a child process only: the second launch, with the paths listed in
// the file $RB_LAUNCH_PATHS, towards the socket $RB_LAUNCH_KEY. Its exit code
// is the launch's: 0 handed over, 1 could not, 2 became a running program.
TEST(SecondLaunchChild, Launch) {
    if (qEnvironmentVariableIsEmpty("RB_LAUNCH_PATHS")) GTEST_SKIP() << "runs as a child of the tests below";
    QFile list(qEnvironmentVariable("RB_LAUNCH_PATHS"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    std::vector<QByteArray> args{"Rebaptor"};
    for (const QByteArray& line : list.readAll().split('\n'))
        if (!line.isEmpty()) args.push_back(line);
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    ApplicationObject::SetInstanceKey(qEnvironmentVariable("RB_LAUNCH_KEY"));
    // Asked to: launched from a folder removed meanwhile.
    const QByteArray gone = qgetenv("RB_LAUNCH_FROM_REMOVED");
    if (!gone.isEmpty()) {
        ASSERT_TRUE(::chdir(gone.constData()) == 0 && ::rmdir(gone.constData()) == 0);
    }
    TestApp launch;
    const bool running = launch.Start(int(argv.size()), argv.data(), {});
    // Asked to stay: runs until it has been given two items (its own and a
    // later launch's) or for that long, then says how many it was given.
    const int stay = qEnvironmentVariableIntValue("RB_LAUNCH_STAY_MS");
    if (running && stay > 0) {
        launch.StartupDone();
        PumpUntil([&] { return launch.docs.size() >= 2; }, stay);
        std::printf("%lld\n", static_cast<long long>(launch.docs.size()));
        std::fflush(stdout);
    }
    std::fflush(stderr);
    std::_Exit(running ? 2 : launch.ExitCode());
}

namespace {
// Starts the second launch with these paths; the caller pumps until it ends.
void StartSecondLaunch(QProcess& child, const QString& key, const QList<QByteArray>& paths,
                       const testsupport::TempTree& t, int stayMs = 0, const QStringList& wrapper = {}) {
    QFile list(t.abs("paths-" + QString::number(qHash(paths.join('\n'))) + ".txt"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    for (const QByteArray& p : paths)
        list.write(p + '\n');
    list.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RB_LAUNCH_PATHS"), list.fileName());
    env.insert(QStringLiteral("RB_LAUNCH_KEY"), key);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (stayMs > 0) env.insert(QStringLiteral("RB_LAUNCH_STAY_MS"), QString::number(stayMs));
    child.setProcessEnvironment(env);
    const QStringList own{QCoreApplication::applicationFilePath(),
                          QStringLiteral("--gtest_filter=SecondLaunchChild.Launch")};
    const QStringList line = wrapper + own;
    child.start(line.first(), line.mid(1));
    ASSERT_TRUE(child.waitForStarted(10000));
}

// A first launch with one item, which it takes once its start-up is done.
void StartWithOneItem(TestApp& running) {
    char prog[] = "Rebaptor";
    char item[] = "/first/item";
    char* argv[] = {prog, item};
    ASSERT_TRUE(running.Start(2, argv, {}));
    EXPECT_EQ(running.ExitCode(), 0);
    running.StartupDone();
    ASSERT_TRUE(PumpUntil([&] { return running.docs.size() == 1; }));
}
} // namespace

// Without a runtime folder the hand-over's socket lives in a folder of the
// user's own under the home. Whatever another user puts at a name of the
// shared temporary folder, the program starts and a later launch hands it its
// item; a folder on the way that is not the user's alone holds no socket, and
// the program still starts.
TEST(ApplicationObject, WithoutARuntimeFolderTheHandOverLivesUnderTheHome) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs to act as another user";
    const uid_t other = 65534;
    testsupport::EnvGuard env;
    env.set("XDG_RUNTIME_DIR", QByteArray());
    enum Squat {
        Nothing,
        File,
        Socket,
        Link,
        Folder,
        TheirCache,
        OpenCache,
        OwnGroupCache,
        SharedGroupCache
    };
    for (const Squat squat :
         {Nothing, File, Socket, Link, Folder, TheirCache, OpenCache, OwnGroupCache, SharedGroupCache}) {
        SCOPED_TRACE(int(squat));
        // The shared temporary folder, which the other user writes in too.
        testsupport::TempTree tmp(testsupport::TempTree::Reach::OtherUsers);
        RB_SKIP_UNLESS_OTHERS_REACH(tmp);
        ::chmod(QFile::encodeName(tmp.path()).constData(), 01777);
        env.set("TMPDIR", QFile::encodeName(tmp.path()));
        env.set("HOME", QFile::encodeName(tmp.dir("home")));
        const QByteArray name =
            QFile::encodeName(tmp.path()) + "/fr.Vesmark.Rebaptor-" + QByteArray::number(getuid());
        const QByteArray cache = QFile::encodeName(tmp.abs("home/.cache"));
        int held = -1;
        switch (squat) {
        case Nothing:
            break;
        case File:
            tmp.file(QFile::decodeName(name.mid(name.lastIndexOf('/') + 1)), "x");
            ASSERT_EQ(::chown(name.constData(), other, other), 0);
            break;
        case Socket:
            held = ListenAs(other, name);
            ASSERT_GE(held, 0);
            break;
        case Link:
            tmp.dir("theirs");
            ASSERT_EQ(::chown(QFile::encodeName(tmp.abs("theirs")).constData(), other, other), 0);
            ASSERT_EQ(::symlink(QFile::encodeName(tmp.abs("theirs")).constData(), name.constData()), 0);
            ASSERT_EQ(::lchown(name.constData(), other, other), 0);
            break;
        case Folder:
            ASSERT_EQ(::mkdir(name.constData(), 0777), 0);
            ASSERT_EQ(::chmod(name.constData(), 0777), 0);
            ASSERT_EQ(::chown(name.constData(), other, other), 0);
            break;
        case TheirCache:
            ASSERT_EQ(::mkdir(cache.constData(), 0755), 0);
            ASSERT_EQ(::chown(cache.constData(), other, other), 0);
            break;
        case OpenCache:
            ASSERT_EQ(::mkdir(cache.constData(), 0777), 0);
            ASSERT_EQ(::chmod(cache.constData(), 0777), 0);
            break;
        case OwnGroupCache:
        case SharedGroupCache:
            // Writable by its group (a umask of 002): root's holds only root;
            // the other group is the primary group of another account.
            ASSERT_EQ(::mkdir(cache.constData(), 0775), 0);
            ASSERT_EQ(::chmod(cache.constData(), 0775), 0);
            ASSERT_EQ(::chown(cache.constData(), 0, squat == OwnGroupCache ? 0 : other), 0);
            break;
        }
        const bool handOver = squat != TheirCache && squat != OpenCache && squat != SharedGroupCache;
        EXPECT_EQ(ApplicationObject::InstanceKey().isEmpty(), !handOver);
        {
            TestApp running;
            ASSERT_NO_FATAL_FAILURE(StartWithOneItem(running));
            if (handOver) {
                // Its own folder: the user's only, and a later launch finds it.
                const QString key = ApplicationObject::InstanceKey();
                EXPECT_EQ(key, tmp.abs("home/.cache/fr.Vesmark.Rebaptor/instance.sock"));
                struct stat st {};
                ASSERT_EQ(::lstat(QFile::encodeName(QFileInfo(key).path()).constData(), &st), 0);
                EXPECT_TRUE(S_ISDIR(st.st_mode));
                EXPECT_EQ(st.st_mode & 0777, 0700u);
                QProcess child;
                StartSecondLaunch(child, key, {"/second/item"}, tmp);
                ASSERT_TRUE(PumpUntil([&] { return child.state() == QProcess::NotRunning; }, 30000));
                EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
                ASSERT_TRUE(PumpUntil([&] { return running.docs.size() == 2; }));
            }
        }
        if (squat >= File && squat <= Folder) {
            // What the other user put there stays theirs.
            struct stat st {};
            ASSERT_EQ(::lstat(name.constData(), &st), 0);
            EXPECT_EQ(st.st_uid, other);
        }
        if (held >= 0) ::close(held);
    }
}

// Two launches at once, as a desktop starts one per item: one becomes the
// running program and the other hands it its item, also where a program that
// ended without its clean-up left its socket. Each launch is held before it
// binds its socket, so that both find none listening before either listens.
TEST(ApplicationObject, TwoLaunchesAtOnceMakeOneRunningProgram) {
    // A container may forbid tracing a child.
    if (QProcess::execute("strace", {"-qq", "-o", "/dev/null", "-e", "inject=bind:delay_enter=1", "true"}) !=
        0) {
        testsupport::FailOnCi("strace cannot run here");
        GTEST_SKIP() << "strace cannot run here";
    }
    for (const bool deadSocket : {false, true}) {
        SCOPED_TRACE(deadSocket);
        testsupport::TempTree t(testsupport::TempTree::Reach::Sockets);
        const QString key = t.abs("instance.sock");
        if (deadSocket) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            ::strncpy(addr.sun_path, QFile::encodeName(key).constData(), sizeof addr.sun_path - 1);
            ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
            ::close(fd);
        }
        const QStringList slowBind{"strace",     "-qq",       "-f",
                                   "-o",         "/dev/null", "-e",
                                   "trace=bind", "-e",        "inject=bind:delay_enter=1500000"};
        QProcess first, second;
        StartSecondLaunch(first, key, {"/first"}, t, 30000, slowBind);
        StartSecondLaunch(second, key, {"/second"}, t, 30000, slowBind);
        ASSERT_TRUE(PumpUntil(
            [&] { return first.state() == QProcess::NotRunning && second.state() == QProcess::NotRunning; },
            60000));
        const QList<int> codes{first.exitCode(), second.exitCode()};
        EXPECT_TRUE(codes == QList<int>({2, 0}) || codes == QList<int>({0, 2}))
            << codes[0] << " " << codes[1] << " " << first.readAllStandardError().toStdString()
            << second.readAllStandardError().toStdString();
        const QByteArray given = (codes[0] == 2 ? first : second).readAllStandardOutput();
        EXPECT_TRUE(given.endsWith("2\n")) << given.toStdString();
    }
}

// The runtime folder is a small file system of its own: with every inode
// taken (a program that made too many files there) or read-only, it holds no
// socket. The program starts all the same, without the hand-over.
TEST(ApplicationObject, ARuntimeFolderThatCanHoldNoSocketNeverStopsTheStart) {
    for (const auto why : {testsupport::ClosedDisk::Why::NoInodes, testsupport::ClosedDisk::Why::ReadOnly}) {
        SCOPED_TRACE(int(why));
        testsupport::TempTree t;
        testsupport::ClosedDisk disk(t.dir("run"), why);
        if (!disk.usable()) GTEST_SKIP() << "no small file system can be mounted here";
        testsupport::EnvGuard env;
        env.set("XDG_RUNTIME_DIR", QFile::encodeName(disk.path()));
        TestApp running;
        ASSERT_NO_FATAL_FAILURE(StartWithOneItem(running));
    }
}

namespace {
// Starts a Python program as the user uid (the test's own when uid is 0).
void StartPython(QProcess& p, uid_t uid, const char* program, const QStringList& args) {
    QStringList line;
    if (uid != 0)
        line << "setpriv"
             << "--reuid=" + QString::number(uid) << "--regid=" + QString::number(uid) << "--clear-groups";
    // The system's own: another user may not reach the test user's.
    line << "/usr/bin/python3"
         << "-c" << QString::fromLatin1(program) << args;
    p.start(line.first(), line.mid(1));
    ASSERT_TRUE(p.waitForStarted(10000));
}

// A plain client: sends the frame given in hex and prints what came back in
// hex, or "refused" when it could not connect. A program that hangs up at
// once may do so before the frame is sent: nothing came back then either.
const char* kRawClient = R"(
import socket, sys
s = socket.socket(socket.AF_UNIX)
try:
    s.connect(sys.argv[1])
except OSError:
    print('refused'); sys.exit(0)
try:
    s.sendall(bytes.fromhex(sys.argv[2]))
    s.settimeout(3)
    print('answer:' + s.recv(64).hex())
except OSError:
    print('answer:')
)";

// Holds a lock on the file, as a launch does, until killed.
const char* kLockHolder = R"(
import fcntl, os, sys, time
fd = os.open(sys.argv[1], os.O_RDWR | os.O_CREAT, 0o600)
fcntl.flock(fd, fcntl.LOCK_EX)
print('held', flush=True)
time.sleep(60)
)";
} // namespace

// Only a process of the same user hands items to the running program: one of
// another user is stopped by the socket's rights, and where those let it
// through (a socket open to all) the program hangs up on it untaken.
TEST(ApplicationObject, AnotherUserCannotHandItemsToTheRunningProgram) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs to act as another user";
    testsupport::TempTree t(testsupport::TempTree::Reach::OtherUsers);
    RB_SKIP_UNLESS_OTHERS_REACH(t);
    ::chmod(QFile::encodeName(t.path()).constData(), 0755);
    const QString key = t.abs("instance.sock");
    ApplicationObject::SetInstanceKey(key);
    {
        TestApp running;
        char prog[] = "Rebaptor";
        char* argv[] = {prog};
        ASSERT_TRUE(running.Start(1, argv, {}));
        running.StartupDone();
        const QString frame =
            QString::fromLatin1(ApplicationObject::HandOverFrameBytes({"/injected"}).toHex());
        struct Case {
            const char* what;
            uid_t uid;
            bool openToAll;
            QByteArray said;
            int taken;
        };
        const Case cases[] = {
            {"another user", 65534, false, "refused", 0},
            {"another user, socket open to all", 65534, true, "answer:", 0},
            {"the same user", 0, false, "answer:06", 1},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            running.docs.clear();
            if (c.openToAll) {
                ASSERT_EQ(::chmod(QFile::encodeName(key).constData(), 0777), 0);
            }
            QProcess client;
            ASSERT_NO_FATAL_FAILURE(StartPython(client, c.uid, kRawClient, {key, frame}));
            ASSERT_TRUE(PumpUntil([&] { return client.state() == QProcess::NotRunning; }, 30000));
            EXPECT_EQ(client.readAllStandardOutput().trimmed(), c.said)
                << client.readAllStandardError().toStdString();
            PumpFor(100);
            EXPECT_EQ(running.docs.size(), c.taken);
        }
    }
    ApplicationObject::SetInstanceKey(QString());
}

// A runtime folder that is not the user's alone (another user's, or open to
// others, or holding another user's lock or socket left while it was open)
// holds no socket of the program: another user there could hold the launch's
// lock for ever or answer at the socket's name. The program starts all the
// same and a later launch of the user finds it.
TEST(ApplicationObject, ARuntimeFolderNotTheUsersAloneIsNotUsed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs to act as another user";
    const uid_t other = 65534;
    struct Case {
        const char* what;
        uid_t owner;
        mode_t mode;
        bool squatSocket;
        mode_t closedTo = 0; // the mode it gets once the other user's entry is made
    };
    const Case cases[] = {
        {"another user's, lock held", other, 0700, false},
        {"open to all, lock held", 0, 01777, false},
        {"another user's, socket taken", other, 0700, true},
        {"the user's again, another user's lock held in it", 0, 0777, false, 0700},
        {"the user's again, another user's socket in it", 0, 0777, true, 0700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempTree t(testsupport::TempTree::Reach::OtherUsers);
        RB_SKIP_UNLESS_OTHERS_REACH(t);
        ::chmod(QFile::encodeName(t.path()).constData(), 0755);
        const QString run = t.dir("run");
        ASSERT_EQ(::chown(QFile::encodeName(run).constData(), c.owner, c.owner), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(run).constData(), c.mode), 0);
        testsupport::EnvGuard env;
        env.set("XDG_RUNTIME_DIR", QFile::encodeName(run));
        env.set("HOME", QFile::encodeName(t.dir("home")));
        const QByteArray theirs = QFile::encodeName(run) + "/fr.Vesmark.Rebaptor.sock";
        QProcess holder;
        int held = -1;
        if (c.squatSocket) {
            held = ListenAs(other, theirs);
            ASSERT_GE(held, 0);
        } else {
            ASSERT_NO_FATAL_FAILURE(
                StartPython(holder, other, kLockHolder, {QFile::decodeName(theirs + ".lock")}));
            ASSERT_TRUE(PumpUntil([&] { return holder.canReadLine(); }, 10000));
        }
        if (c.closedTo != 0) {
            ASSERT_EQ(::chmod(QFile::encodeName(run).constData(), c.closedTo), 0);
        }
        QProcess first;
        StartSecondLaunch(first, QString(), {"/first"}, t, 30000);
        // Once the first listens, under the home.
        ASSERT_TRUE(PumpUntil(
            [&] { return QFile::exists(t.abs("home/.cache/fr.Vesmark.Rebaptor/instance.sock")); }, 30000));
        QProcess second;
        StartSecondLaunch(second, QString(), {"/second"}, t);
        ASSERT_TRUE(PumpUntil([&] { return second.state() == QProcess::NotRunning; }, 60000));
        ASSERT_TRUE(PumpUntil([&] { return first.state() == QProcess::NotRunning; }, 60000));
        EXPECT_EQ(first.exitCode(), 2) << first.readAllStandardError().toStdString();
        const QByteArray given = first.readAllStandardOutput();
        EXPECT_TRUE(given.endsWith("2\n")) << given.toStdString();
        EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
        if (first.state() != QProcess::NotRunning) first.kill();
        if (second.state() != QProcess::NotRunning) second.kill();
        holder.kill();
        holder.waitForFinished(5000);
        if (held >= 0) ::close(held);
        first.waitForFinished(5000);
        second.waitForFinished(5000);
    }
}

namespace {
// A launch with this runtime folder and home, which becomes the running
// program: the lines its stderr says the hand-over is off with.
QStringList HandOverOffLines(const QString& run, const QString& home, const testsupport::TempTree& t) {
    testsupport::EnvGuard env;
    env.set("XDG_RUNTIME_DIR", QFile::encodeName(run));
    env.set("HOME", QFile::encodeName(home));
    env.set("LC_ALL", "C");
    QProcess launch;
    StartSecondLaunch(launch, QString(), {"/only"}, t);
    EXPECT_TRUE(PumpUntil([&] { return launch.state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(launch.exitCode(), 2);
    QStringList said;
    for (const QString& line : QString::fromUtf8(launch.readAllStandardError()).split(u'\n'))
        if (line.startsWith(u"Rebaptor : aucune transmission")) said << line;
    return said;
}
} // namespace

// Where neither the runtime folder nor the home can hold the socket, the
// launch says once each place it refused, with its own reason, and starts.
TEST(ApplicationObject, ALaunchWithNoPlaceForTheHandOverSaysEachPlaceAndWhy) {
    struct Case {
        bool folder;
        const char* runWhy;
    };
    const Case cases[] = {
        {true, " est ouvert à d'autres utilisateurs"},
        {false, " n'est pas un dossier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runWhy);
        testsupport::TempTree t;
        const QString run = c.folder ? t.dir("run") : t.file("run");
        ASSERT_EQ(::chmod(QFile::encodeName(run).constData(), 0755), 0);
        const QString home = t.dir("home");
        t.file("home/.cache", "a file");
        const QStringList said = HandOverOffLines(run, home, t);
        ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
        const QString both = run + QString::fromUtf8(c.runWhy) + QStringLiteral(" ; ") + home +
                             QStringLiteral("/.cache n'est pas un dossier.");
        EXPECT_TRUE(said[0].endsWith(QStringLiteral(" : ") + both)) << said[0].toStdString();
    }
}

// A socket's path holds 106 bytes at most. Under a home whose hand-over path
// is longer, a launch whose runtime folder was refused says both reasons,
// and starts.
TEST(ApplicationObject, AHomeTooLongForTheSocketIsSaidBesideTheRuntimeFolder) {
    const QString tail = QStringLiteral("/.cache/fr.Vesmark.Rebaptor/instance.sock");
    bool boundaryChecked = false;
    for (const int length : {106, 107}) {
        SCOPED_TRACE(length);
        testsupport::TempTree t;
        const QString run = t.file("run");
        // A home of one more byte makes a path of one more byte.
        const int pad = length - int(QFile::encodeName(t.path() + tail).size()) - 1;
        if (pad < 1 && length == 106) continue;
        const QString home = t.dir(QString(std::max(pad, 1), u'h'));
        const QStringList said = HandOverOffLines(run, home, t);
        if (length == 106) {
            EXPECT_EQ(QFile::encodeName(home + tail).size(), 106);
            EXPECT_TRUE(said.isEmpty()) << said.join(u'|').toStdString();
            boundaryChecked = true;
            continue;
        }
        ASSERT_EQ(said.size(), 1);
        const QString both = QStringLiteral(" : ") + run + QStringLiteral(" n'est pas un dossier ; ") + home +
                             tail + QStringLiteral(" ne peut pas être créé (");
        EXPECT_TRUE(said[0].contains(both)) << said[0].toStdString();
    }
    if (!boundaryChecked) GTEST_SKIP() << "the temporary folder leaves no room for a home path that short";
}

TEST(ApplicationObject, SecondLaunchHandsEveryPathToABusyRunningProgram) {
    testsupport::TempTree t(testsupport::TempTree::Reach::Sockets);
    const QString key = t.abs("instance.sock");
    ApplicationObject::SetInstanceKey(key);
    EXPECT_FALSE(ApplicationObject::HandOver({"/nobody/listens"}));
    {
        TestApp running;
        bool late = false;
        char prog[] = "Rebaptor";
        char first[] = "/first/item";
        char* argv[] = {prog, first};
        ASSERT_TRUE(running.Start(2, argv, [&] { late = true; }));
        EXPECT_EQ(running.opening, 1);
        EXPECT_TRUE(late);

        // 20,000 paths, one of them not UTF-8, while the running program is
        // busy for three seconds without a yield.
        QList<QByteArray> paths;
        for (int i = 0; i < 20000; ++i)
            paths << "/second/item " + QByteArray::number(i);
        paths[7] = QByteArray("/second/caf\xC3\xA9\xFF");
        QProcess child;
        StartSecondLaunch(child, key, paths, t);
        QElapsedTimer busy;
        busy.start();
        while (busy.elapsed() < 3000) {
        }
        ASSERT_TRUE(PumpUntil([&] { return child.state() == QProcess::NotRunning; }, 30000));
        EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();

        PumpFor(50);
        EXPECT_TRUE(running.docs.isEmpty()); // still held: start-up not done
        running.StartupDone();
        ASSERT_TRUE(PumpUntil([&] { return running.docs.size() == 20001; }));
        EXPECT_EQ(running.docs[0], "/first/item");
        EXPECT_EQ(running.docs[8], NameBytes::Text(paths[7])); // the stray byte kept
        EXPECT_EQ(running.docs[20000], "/second/item 19999");
    }
    ApplicationObject::SetInstanceKey(QString());
}

// A running program that refuses the items (it is busy) makes the second
// launch say so and fail; one that takes them lets it end well. A path that
// holds a NUL byte in a frame names no item and is dropped on receipt.
TEST(ApplicationObject, TheSecondLaunchEndsAsTheRunningProgramTookItsPaths) {
    testsupport::TempTree t(testsupport::TempTree::Reach::Sockets);
    const QString key = t.abs("instance.sock");
    ApplicationObject::SetInstanceKey(key);
    {
        TestApp running;
        char prog[] = "Rebaptor";
        char* argv[] = {prog};
        ASSERT_TRUE(running.Start(1, argv, {}));
        running.StartupDone();

        running.refuse = true;
        QProcess child;
        StartSecondLaunch(child, key, {"/a", "/b"}, t);
        ASSERT_TRUE(PumpUntil([&] { return child.state() == QProcess::NotRunning; }, 30000));
        EXPECT_EQ(child.exitCode(), 1);
        EXPECT_THAT(child.readAllStandardError().toStdString(),
                    ::testing::HasSubstr("2 élément(s) refusé(s) par le programme déjà ouvert"));

        running.refuse = false;
        QProcess again;
        StartSecondLaunch(again, key, {"/c"}, t);
        ASSERT_TRUE(PumpUntil([&] { return again.state() == QProcess::NotRunning; }, 30000));
        EXPECT_EQ(again.exitCode(), 0) << again.readAllStandardError().toStdString();
        EXPECT_EQ(running.docs, QStringList({"/c"}));

        // Ordinary names, but a path the system takes from no one: refused
        // as no item's, from the longest it takes on.
        const auto pathOf = [](qsizetype bytes) {
            QByteArray path;
            while (path.size() < bytes)
                path += "/dossier";
            path.truncate(bytes);
            return path;
        };
        QProcess tooLong;
        StartSecondLaunch(tooLong, key, {pathOf(PATH_MAX - 1), pathOf(PATH_MAX), pathOf(5000)}, t);
        ASSERT_TRUE(PumpUntil([&] { return tooLong.state() == QProcess::NotRunning; }, 30000));
        EXPECT_EQ(tooLong.exitCode(), 1);
        const std::string said = tooLong.readAllStandardError().toStdString();
        EXPECT_THAT(said, ::testing::HasSubstr(
                              "2 élément(s) refusé(s) par le programme déjà ouvert : nom trop long"));
        EXPECT_THAT(said, ::testing::Not(::testing::HasSubstr("occupé")));
        ASSERT_EQ(running.docs.size(), 2);
        EXPECT_TRUE(running.docs[1] == QString::fromLatin1(pathOf(PATH_MAX - 1))); // whole, not printed
        running.docs = {"/c"};

        // A peer's own frame: only the absolute path without NUL is opened.
        QByteArray payload, frame;
        {
            QDataStream out(&payload, QIODevice::WriteOnly);
            out << QList<QByteArray>({QByteArray("/x\0/etc/passwd", 15), "relative", "/d"});
        }
        QDataStream(&frame, QIODevice::WriteOnly) << quint64(payload.size());
        QLocalSocket peer;
        peer.connectToServer(key);
        ASSERT_TRUE(peer.waitForConnected(2000));
        peer.write(frame + payload);
        ASSERT_TRUE(PumpUntil([&] { return peer.bytesAvailable() > 0; }, 5000));
        EXPECT_EQ(peer.readAll(), QByteArray(1, '\x06'));
        EXPECT_EQ(running.docs, QStringList({"/c", "/d"}));
    }
    ApplicationObject::SetInstanceKey(QString());
}

TEST(ApplicationObject, ALaunchWhosePathsAreNotTakenSaysSoAndFails) {
    // The running program's socket closes every connection without taking
    // anything.
    testsupport::TempTree t(testsupport::TempTree::Reach::Sockets);
    const QString key = t.abs("instance.sock");
    QLocalServer refusing;
    ASSERT_TRUE(refusing.listen(key));
    int refused = 0;
    QObject::connect(&refusing, &QLocalServer::newConnection, [&] {
        while (QLocalSocket* s = refusing.nextPendingConnection()) {
            ++refused;
            s->abort();
            s->deleteLater();
        }
    });
    QProcess child;
    StartSecondLaunch(child, key, {"/a", "/b"}, t);
    ASSERT_TRUE(PumpUntil([&] { return child.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(child.exitCode(), 1);
    EXPECT_THAT(child.readAllStandardError().toStdString(),
                ::testing::HasSubstr("2 élément(s) n'ont pas pu"));
    EXPECT_GE(refused, 1);
}

TEST(ApplicationObject, MenuPassRunsBeforeAShortcutAndTheQuitItemQuits) {
    testsupport::GlobalStateGuard guard; // Ctrl stays held after the click
    TestApp app;
    MenuEntry bar;
    MenuEntry* file = bar.AddMenu(new MenuEntry("File", "File"));
    MenuEntry* item = file->AddMenu(new MenuEntry("Do", "Do"));
    MenuEntry* quit = file->AddMenu(new MenuEntry("Quit", "Quit", MenuEntry::QuitMenuItem));
    item->SetShortcut("Ctrl+K");
    item->SetAutoEnabled(false);
    item->SetEnabled(false); // only the application's pass enables it
    int done = 0;
    item->Action = [&](MenuEntry&) { return ++done, true; };
    app.onMenu = [&] { item->SetEnabled(true); };

    W0* w = Instance<W0>();
    w->SetMenuBarWidget(bar.MakeMenuBar());
    w->Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->Widget()));
    // The key goes to a button inside two levels of panes, and on to each
    // parent in turn: one pass for the one key event.
    auto* pane = new QWidget(new QWidget(w->Widget()));
    auto* button = new QPushButton(QStringLiteral("b"), pane);
    pane->parentWidget()->show();
    button->setFocus();
    ASSERT_TRUE(PumpUntil([&] { return QApplication::focusWidget() == button; }));
    QTest::keyClick(button, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(app.menuPasses, 1);
    EXPECT_EQ(done, 1);
    QTest::keyClick(button, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(app.menuPasses, 2);
    EXPECT_EQ(done, 2);

    g_log.clear();
    g_refuse[0] = true;
    quit->Trigger();
    EXPECT_EQ(g_log, QStringList({"0:1"})); // the quit asked the window
    g_refuse[0] = false;
    quit->Trigger();
    EXPECT_EQ(ExistingInstance<W0>(), nullptr);
    AppWindow::StopMakingWindows(false);
    testsupport::ClearQuitRequest();
    Reap();
}

TEST(ApplicationObject, CloseRequestWaitsWhileAMainYieldDeliversEvents) {
    TestApp app;
    g_log.clear();
    W0* w = Instance<W0>();
    QWidget* widget = w->Widget();
    bool closedInside = false;
    EventTimer closer(
        [&] {
            widget->close(); // arrives while the handler below is still running
            closedInside = ExistingInstance<W0>() == nullptr;
        },
        1, EventTimer::Mode::Single);
    // A long handler that yields until the timer has run at one of its yields
    // (bounded, so that a timer that never runs fails instead of hanging).
    QElapsedTimer t;
    t.start();
    while (closer.RunMode() != EventTimer::Mode::Off && t.elapsed() < 10000)
        YieldPoint();
    EXPECT_EQ(closer.RunMode(), EventTimer::Mode::Off); // the timer did run at a yield
    YieldPoint();                                       // and one more yield after it: the close still waits
    EXPECT_FALSE(closedInside);
    EXPECT_TRUE(g_log.isEmpty());
    ASSERT_TRUE(PumpUntil([] { return ExistingInstance<W0>() == nullptr; }));
    EXPECT_EQ(g_log, QStringList({"0:0"}));
    Reap();
}

// A relative runtime folder, which the XDG rules ignore, names a folder of
// whatever folder the program was started from: neither the launch's lock nor
// the socket goes there.
TEST(ApplicationObject, ARelativeRuntimeFolderIsNotUsed) {
    testsupport::TempTree t;
    ASSERT_EQ(::chmod(QFile::encodeName(t.dir("here/run")).constData(), 0700), 0);
    testsupport::EnvGuard env;
    env.set("XDG_RUNTIME_DIR", "run");
    env.set("HOME", QFile::encodeName(t.dir("home")));
    const QString was = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(t.abs("here")));
    const QString key = ApplicationObject::InstanceKey();
    QDir::setCurrent(was);
    EXPECT_TRUE(key.startsWith(t.abs("home") + "/")) << key.toStdString();
}

// A second end signal while the main thread is held outside the event loop
// (a disk that hangs): the process still ends by that signal, soon.
TEST(ApplicationObject, ASecondSignalEndsAMainThreadHeldOutsideTheEventLoop) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testsupport::TempTree t;
    const auto run = [&] {
        std::signal(SIGTERM, SIG_DFL);
        TestApp app;
        ApplicationObject::SetInstanceKey(t.abs("instance.sock"));
        QByteArray arg0 = "Rebaptor";
        char* argv[] = {arg0.data(), nullptr};
        if (!app.Start(1, argv, {})) ::_exit(2);
        ::kill(::getpid(), SIGTERM);
        PumpFor(100);
        ::kill(::getpid(), SIGTERM);
        // Held: only the signal ends it before this.
        for (int i = 0; i < 100; ++i)
            ::usleep(100000);
        ::_exit(3);
    };
    EXPECT_EXIT(run(), ::testing::KilledBySignal(SIGTERM), "");
}

// Twelve bytes that claim 268 million paths: the running program refuses
// them without reserving gigabytes for them, and takes the next launch's paths.
TEST(ApplicationObject, AFrameClaimingMorePathsThanItsBytesIsRefused) {
    // The most address space the process ever held, in KiB.
    const auto peak = [] { return testsupport::ProcStatusKiB("VmPeak:"); };
    testsupport::TempTree t(testsupport::TempTree::Reach::Sockets);
    ApplicationObject::SetInstanceKey(t.abs("instance.sock"));
    {
        TestApp running;
        char prog[] = "Rebaptor";
        char* argv[] = {prog};
        ASSERT_TRUE(running.Start(1, argv, {}));
        running.StartupDone();
        const long long before = peak();
        QLocalSocket sender;
        sender.connectToServer(ApplicationObject::InstanceKey());
        ASSERT_TRUE(sender.waitForConnected(1000));
        sender.write(QByteArray("\0\0\0\0\0\0\0\4\x10\0\0\0", 12));
        sender.flush();
        EXPECT_TRUE(PumpUntil([&] { return sender.state() == QLocalSocket::UnconnectedState; }, 10000));
        EXPECT_LT(peak() - before, 1024LL * 1024) << "KiB";
        EXPECT_TRUE(running.docs.isEmpty());
        QProcess child;
        StartSecondLaunch(child, ApplicationObject::InstanceKey(), {"/after/refusal"}, t);
        ASSERT_TRUE(PumpUntil([&] { return child.state() == QProcess::NotRunning; }, 30000));
        EXPECT_EQ(child.exitCode(), 0);
        ASSERT_TRUE(PumpUntil([&] { return running.docs.size() == 1; }));
        EXPECT_EQ(running.docs[0], "/after/refusal");
    }
    ApplicationObject::SetInstanceKey(QString());
}

namespace {
// Once told to on its input, opens argv[2] connections to the socket argv[1]
// and keeps them open, until one is refused; each sends the frame given in
// hex as argv[3], if any, and reads nothing.
const char* kFlood = R"(
import socket, sys, time
sys.stdin.readline()
held = []
for i in range(int(sys.argv[2])):
    s = socket.socket(socket.AF_UNIX)
    try:
        s.connect(sys.argv[1])
    except OSError:
        break
    if len(sys.argv) > 3:
        s.sendall(bytes.fromhex(sys.argv[3]))
    held.append(s)
print('held', flush=True)
time.sleep(60)
)";
} // namespace

// A process of the user's that opens connection after connection and keeps
// them (silent, or once answered) leaves the running program its descriptors
// and its socket: a later launch still hands its item over. The program runs
// with the descriptor limit of a desktop session, here a few hundred above
// what it uses.
TEST(ApplicationObject, AFloodOfConnectionsKeptOpenLeavesTheHandOverWorking) {
    testsupport::TempTree t(testsupport::TempTree::Reach::Sockets);
    ApplicationObject::SetInstanceKey(t.abs("instance.sock"));
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    const rlim_t inUse = rlim_t(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot).size());
    const QString emptyFrame = QString::fromLatin1(ApplicationObject::HandOverFrameBytes({}).toHex());
    for (const QString& frame : {QString(), emptyFrame}) {
        SCOPED_TRACE(frame.isEmpty() ? "silent" : "answered, then kept open");
        TestApp running;
        char prog[] = "Rebaptor";
        char* argv[] = {prog};
        ASSERT_TRUE(running.Start(1, argv, {}));
        running.StartupDone();
        QProcess flood;
        QStringList args{ApplicationObject::InstanceKey(), QStringLiteral("1000")};
        if (!frame.isEmpty()) args << frame;
        ASSERT_NO_FATAL_FAILURE(StartPython(flood, 0, kFlood, args));
        rlimit low = saved;
        low.rlim_cur = std::min<rlim_t>(saved.rlim_max, inUse + 300);
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
        flood.write("go\n");
        const bool held = PumpUntil([&] { return flood.canReadLine(); }, 30000);
        ::setrlimit(RLIMIT_NOFILE, &saved);
        ASSERT_TRUE(held) << flood.readAllStandardError().toStdString();

        QProcess child;
        StartSecondLaunch(child, ApplicationObject::InstanceKey(), {"/after/flood"}, t);
        ASSERT_TRUE(PumpUntil([&] { return child.state() == QProcess::NotRunning; }, 30000));
        EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
        EXPECT_TRUE(PumpUntil([&] { return running.docs.size() == 1; }));
        flood.kill();
        flood.waitForFinished(5000);
    }
    ApplicationObject::SetInstanceKey(QString());
}

// A launch from a folder removed meanwhile (a terminal left in it) has no
// current folder: a relative name there names no item, where it was read from
// the root and opened another item, "/etc" for "etc".
TEST(ApplicationObject, ARelativeNameWithoutACurrentFolderNamesNoItem) {
    testsupport::TempTree t;
    t.file("item", "x");
    const QString gone = t.dir("gone");
    // The name as seen from the root: the item itself, were it read from there.
    const QByteArray fromRoot = QFile::encodeName(t.abs("item")).mid(1);
    testsupport::EnvGuard env;
    env.set("RB_LAUNCH_FROM_REMOVED", QFile::encodeName(gone));
    QProcess launch;
    StartSecondLaunch(launch, t.abs("instance.sock"), {fromRoot}, t, 500);
    ASSERT_TRUE(PumpUntil([&] { return launch.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(launch.exitCode(), 2) << launch.readAllStandardError().toStdString();
    const QByteArray given = launch.readAllStandardOutput();
    EXPECT_TRUE(given.endsWith("\n0\n")) << given.toStdString(); // how many items it was given
}
