#include "TempRoot.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testsupport {

namespace {

constexpr const char* kRootVar = "RB_TEST_ROOT"; // the private folder, set for every child
constexpr const char* kBaseVar = "RB_TEST_BASE"; // the temporary folder the run was given
constexpr const char* kOpenVar = "RB_TEST_OPEN"; // the folder others reach, once made
constexpr uid_t kOther = 65534;

// Names further folders for the watcher to remove; -1 in a child program.
int watcherPipe = -1;

void Unfreeze(int fd) {
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 || !(flags & (FS_IMMUTABLE_FL | FS_APPEND_FL))) return;
    flags &= ~(FS_IMMUTABLE_FL | FS_APPEND_FL);
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
}

bool RemoveAt(int parent, const std::string& name, const std::string& path);

// Whatever fails here is told by the folder's own removal after it.
void EmptyFolder(int fd, const std::string& path) {
    const int listing = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (listing < 0) return;
    DIR* d = ::fdopendir(listing);
    if (!d) {
        ::close(listing);
        return;
    }
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    ::closedir(d);
    for (const std::string& n : names)
        RemoveAt(fd, n, path + "/" + n);
}

bool RemoveAt(int parent, const std::string& name, const std::string& path) {
    struct stat st;
    if (::fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    if (S_ISDIR(st.st_mode)) {
        // A test that ended before it unmounted leaves its file system here.
        if (::geteuid() == 0)
            while (::umount2(path.c_str(), MNT_DETACH | UMOUNT_NOFOLLOW) == 0) {
            }
        const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        int fd = ::openat(parent, name.c_str(), flags);
        if (fd < 0 && errno == EACCES && ::fchmodat(parent, name.c_str(), 0700, 0) == 0)
            fd = ::openat(parent, name.c_str(), flags);
        if (fd < 0) return errno == ENOENT;
        Unfreeze(fd);
        ::fchmod(fd, 0700);
        EmptyFolder(fd, path);
        ::close(fd);
        return ::unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT;
    }
    if (::unlinkat(parent, name.c_str(), 0) == 0 || errno == ENOENT) return true;
    if (S_ISREG(st.st_mode)) {
        const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            Unfreeze(fd);
            ::close(fd);
        }
    }
    return ::unlinkat(parent, name.c_str(), 0) == 0 || errno == ENOENT;
}

// The watcher: takes the folders named on `in` until the program that
// started it has ended (its pidfd, else the pipe's end), then removes them.
[[noreturn]] void Watch(int in, int program, std::vector<std::string> folders) {
    std::string named;
    char buf[4096];
    for (;;) {
        pollfd fds[2] = {{in, POLLIN, 0}, {program, POLLIN, 0}};
        if (::poll(fds, program >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[0].revents != 0) {
            const ssize_t n = ::read(in, buf, sizeof buf);
            if (n > 0) named.append(buf, size_t(n));
            if (n > 0 || (n < 0 && errno == EINTR)) continue;
            break;
        }
        if (program >= 0 && fds[1].revents != 0) {
            // The program gone, what it wrote last is still read: a child it
            // forked may hold the pipe open.
            ::fcntl(in, F_SETFL, O_NONBLOCK);
            for (ssize_t n; (n = ::read(in, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR);)
                if (n > 0) named.append(buf, size_t(n));
            break;
        }
    }
    for (size_t at = 0, end; (end = named.find('\n', at)) != std::string::npos; at = end + 1)
        folders.push_back(named.substr(at, end - at));
    for (const std::string& f : folders)
        if (!RemoveTree(QByteArray::fromStdString(f)))
            std::fprintf(stderr, "the tests' folder %s could not be removed\n", f.c_str());
    ::_exit(0);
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
    std::string p = path.toStdString();
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    const size_t slash = p.rfind('/');
    if (slash == std::string::npos || p == "/") return false;
    const std::string parentPath = slash == 0 ? "/" : p.substr(0, slash);
    const int parent = ::open(parentPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) return errno == ENOENT;
    const bool gone = RemoveAt(parent, p.substr(slash + 1), p);
    ::close(parent);
    return gone;
}

void EnterPrivateTemp() {
    if (!qEnvironmentVariableIsEmpty(kRootVar)) return;
    const QByteArray base = QFile::encodeName(QDir::tempPath());
    QByteArray root = base + "/rb-XXXXXX";
    int fds[2];
    if (!::mkdtemp(root.data())) {
        std::perror("the tests run in the temporary folder itself: no folder of their own can be made there");
        return;
    }
    const QByteArray run = root + "/run";
    const QByteArray home = root + "/home";
    if (::mkdir(run.constData(), 0700) != 0 || ::mkdir(home.constData(), 0700) != 0 ||
        ::pipe2(fds, O_CLOEXEC) != 0) {
        RemoveTree(root);
        std::perror("the tests run in the temporary folder itself");
        return;
    }
    // Taken before the fork, so that it can only ever name this program.
    const int program = int(::syscall(SYS_pidfd_open, ::getpid(), 0));
    const pid_t first = ::fork();
    if (first == 0) {
        // Out of the program's session and process tree: a Ctrl-C or a
        // time-out that kills the program and its children leaves it.
        ::setsid();
        if (::fork() != 0) ::_exit(0);
        ::close(fds[1]);
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
            ::signal(sig, SIG_IGN);
        const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        // Its standard error stays: whoever reads the program's output waits
        // for the folder to be gone, and hears when it could not be.
        ::dup2(null, 0);
        ::dup2(null, 1);
        Watch(fds[0], program, {root.toStdString()});
    }
    ::close(fds[0]);
    if (program >= 0) ::close(program);
    if (first > 0) {
        while (::waitpid(first, nullptr, 0) < 0 && errno == EINTR) {
        }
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

QString FolderOthersReach() {
    if (::geteuid() != 0) return QDir::tempPath();
    const QByteArray made = qgetenv(kOpenVar);
    if (!made.isEmpty()) return QFile::decodeName(made);
    QByteArray given = qgetenv(kBaseVar);
    if (given.isEmpty()) given = QFile::encodeName(QDir::tempPath());
    // Room below it for a tree, a home in it and the hand-over's socket
    // there: a socket's path holds 107 bytes at most.
    constexpr qsizetype kRoom = 80;
    for (const QByteArray& place :
         {given, QByteArray("/tmp"), QByteArray("/var/tmp"), QByteArray("/dev/shm")}) {
        if (place.size() + kRoom > 107 || !OthersTraverse(place)) continue;
        QByteArray open = place + "/rb-XXXXXX";
        if (!::mkdtemp(open.data())) continue;
        // Others pass through it to what a test opens to them; they list nothing.
        ::chmod(open.constData(), 0711);
        if (watcherPipe >= 0) {
            const QByteArray line = open + '\n';
            if (::write(watcherPipe, line.constData(), size_t(line.size())) != line.size()) {
                RemoveTree(open);
                continue;
            }
        }
        qputenv(kOpenVar, open);
        return QFile::decodeName(open);
    }
    return QString();
}

} // namespace testsupport
