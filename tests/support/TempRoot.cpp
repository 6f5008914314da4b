#include "TempRoot.h"
#include "RemoveTree.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testsupport {

namespace {

constexpr const char* kRootVar = "RB_TEST_ROOT";       // the private folder, set for every child
constexpr const char* kBaseVar = "RB_TEST_BASE";       // the temporary folder the run was given
constexpr const char* kOpenVar = "RB_TEST_OPEN";       // the folder others reach, once made
constexpr const char* kSocketsVar = "RB_TEST_SOCKETS"; // the folder with room for sockets, once made
constexpr uid_t kOther = 65534;

// Names further folders for the watcher to remove; -1 in a child program.
int watcherPipe = -1;

// The folders this program made, removed at its end (and by the watcher,
// however it ends).
std::vector<QByteArray>& Made() {
    static std::vector<QByteArray> made;
    return made;
}

[[noreturn]] void Refuse(const char* why, const QByteArray& what) {
    std::fprintf(stderr, why, what.constData());
    std::fputc('\n', stderr);
    std::exit(2);
}

// Whether nobody (65534) can pass through every folder of the path: asked of
// a child that becomes that user (the super-user's alone can).
bool OthersTraverse(const QByteArray& path) {
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kOther, kOther, kOther) != 0 ||
            ::setresuid(kOther, kOther, kOther) != 0)
            ::_exit(2);
        ::_exit(::access(path.constData(), X_OK) == 0 ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

bool RemoveTree(const QByteArray& path) {
    return RemoveAndTell(path.toStdString());
}

void EnterPrivateTemp() {
    const QByteArray given = qgetenv(kRootVar);
    if (!given.isEmpty()) {
        // A child of a test program, or a program that a script started in a
        // folder it removes itself: its TMPDIR and HOME lie in that folder,
        // or in one made for other users or for sockets. Set anywhere else, it would
        // leave the user's own folders to the tests.
        const QByteArray open = qgetenv(kOpenVar);
        const QByteArray sockets = qgetenv(kSocketsVar);
        const auto inside = [&](const QByteArray& path) {
            for (const QByteArray& f : {given, open, sockets})
                if (!f.isEmpty() && (path == f || path.startsWith(f + '/'))) return true;
            return false;
        };
        struct stat st;
        const bool gone = ::stat(given.constData(), &st) != 0 && errno == ENOENT;
        if (gone || !inside(qgetenv("TMPDIR")) || !inside(qgetenv("HOME")))
            Refuse("RB_TEST_ROOT names %s, but TMPDIR and HOME do not lie in that folder: the tests would "
                   "work in "
                   "the user's own folders. Unset RB_TEST_ROOT.",
                   given);
        return;
    }
    const QByteArray named = qgetenv("TMPDIR");
    struct stat st;
    if (!named.isEmpty() && (::stat(named.constData(), &st) != 0 || !S_ISDIR(st.st_mode)))
        Refuse("TMPDIR names %s, which is no folder: the tests make nothing anywhere else.", named);
    const QByteArray base = QFile::encodeName(QDir::tempPath());
    if (!base.startsWith('/')) Refuse("the temporary folder %s is not an absolute path.", base);
    QByteArray root = base + "/rb-XXXXXX";
    int fds[2];
    if (!::mkdtemp(root.data()))
        Refuse("no folder of the tests' own can be made in %s: they make nothing anywhere else.", base);
    Made().push_back(root);
    const QByteArray run = root + "/run";
    const QByteArray home = root + "/home";
    if (::mkdir(run.constData(), 0700) != 0 || ::mkdir(home.constData(), 0700) != 0 ||
        ::pipe2(fds, O_CLOEXEC) != 0) {
        RemoveTree(root);
        Refuse("the tests' own folder in %s cannot be laid out.", base);
    }
    // Taken before the fork, so that it can only ever name this program.
    const int program = int(::syscall(SYS_pidfd_open, ::getpid(), 0));
    // Out of the program's session and process tree: a Ctrl-C or a time-out
    // that kills the program and its children leaves it.
    const bool watched = StartWatcher(program, fds[0], {root.toStdString()});
    ::close(fds[0]);
    if (program >= 0) ::close(program);
    if (watched) {
        watcherPipe = fds[1];
    } else {
        ::close(fds[1]);
        std::perror("the tests' folder is left to them: no watcher could start");
    }
    qputenv(kBaseVar, base);
    qputenv(kRootVar, root);
    qputenv("TMPDIR", root);
    qputenv("XDG_RUNTIME_DIR", run);
    // The toolkit's file chooser history, a session bus's address: nothing of
    // the tests goes to the user's own home.
    qputenv("HOME", home);
    for (const char* own : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qunsetenv(own);
}

namespace {

// Room below a folder for a tree, a home in it and the hand-over's socket
// there: a socket's path holds 106 bytes at most.
constexpr qsizetype kRoom = 80;

// A folder of this program's in the first place that leaves that room below
// it and, for others, that nobody can pass through; removed as the private
// folder is. Empty where there is none.
QByteArray MakeWithRoom(bool forOthers) {
    QByteArray given = qgetenv(kBaseVar);
    if (given.isEmpty()) given = QFile::encodeName(QDir::tempPath());
    for (const QByteArray& place :
         {given, QByteArray("/tmp"), QByteArray("/var/tmp"), QByteArray("/dev/shm")}) {
        if (place.size() + kRoom > 106 || (forOthers && !OthersTraverse(place))) continue;
        // Named for the CI step that runs the tests, which looks for it.
        const QByteArray step = qgetenv("RB_STEP_TAG");
        QByteArray made = place + "/rb-" + (step.isEmpty() ? QByteArray() : step.left(8) + '-') + "XXXXXX";
        if (!::mkdtemp(made.data())) continue;
        // Others pass through it to what a test opens to them; they list nothing.
        if (forOthers) ::chmod(made.constData(), 0711);
        if (watcherPipe >= 0) {
            const QByteArray line = made + '\n';
            if (::write(watcherPipe, line.constData(), size_t(line.size())) != line.size()) {
                RemoveTree(made);
                continue;
            }
        }
        Made().push_back(made);
        return made;
    }
    return QByteArray();
}

// The folder of that kind named by the variable, made once.
QString MadeOnce(const char* var, bool forOthers) {
    QByteArray made = qgetenv(var);
    if (made.isEmpty()) {
        made = MakeWithRoom(forOthers);
        if (!made.isEmpty()) qputenv(var, made);
    }
    return QFile::decodeName(made);
}

} // namespace

QString FolderOthersReach() {
    if (::geteuid() != 0) return QDir::tempPath();
    return MadeOnce(kOpenVar, true);
}

QString FolderForSockets() {
    const QString temp = QDir::tempPath();
    if (QFile::encodeName(temp).size() + kRoom <= 106) return temp;
    const QString made = MadeOnce(kSocketsVar, false);
    return made.isEmpty() ? temp : made;
}

int LeavePrivateTemp(int status) {
    bool gone = true;
    for (const QByteArray& f : Made())
        gone = RemoveTree(f) && gone;
    Made().clear();
    return status != 0 || gone ? status : 1;
}

} // namespace testsupport
