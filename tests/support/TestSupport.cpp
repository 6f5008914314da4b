/*
 * Implements the helpers that every test program shares. RecordedFailures and InjectedFault swap
 * the platform's failure hook and yield probe for as long as they live. Other helpers pump the
 * event loop, build a temporary tree under the folders TempRoot provides, read and write inode
 * flags and raw file bytes, and run a body in a forked child under a zero process limit.
 * RecordedFailures gives back the hook it replaced when it dies, so nested recorders must end in
 * the reverse order of their making. InjectedFault empties the probe instead of restoring an
 * earlier one.
 */
#include "TestSupport.h"
#include "TempRoot.h"

#include "platform/runtime/YieldPoint.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <pthread.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

RecordedFailures::RecordedFailures() {
    // The lambda captures this, which is why copying is deleted. The hook that SetFailureHook
    // returns is kept so that the destructor can put it back.
    previous_ = platform::SetFailureHook([this](const char* where, const QString& what) {
        list_.append({QString::fromUtf8(where), what});
    });
}

RecordedFailures::~RecordedFailures() {
    platform::SetFailureHook(std::move(previous_));
}

InjectedFault::InjectedFault(std::function<bool()> when) {
    // The probe runs at each yield point. The logic error carries kText so that Reported can tell
    // it from any other failure.
    platform::SetYieldProbeForTests([when = std::move(when)] {
        if (when()) throw std::logic_error(kText);
    });
}

InjectedFault::~InjectedFault() {
    platform::SetYieldProbeForTests({});
}

bool InjectedFault::Reported(const RecordedFailures& failures) {
    // Matches a substring, because the reported text may wrap the exception's message in more
    // words.
    for (const auto& f : failures.list())
        if (f.what.contains(QLatin1String(kText))) return true;
    return false;
}

void FailTestOnReportedFailure(const char* where, const QString& what) {
    // ADD_FAILURE is non-fatal, so the running test goes on after a reported failure.
    ADD_FAILURE() << where << " failed: " << what.toStdString();
}

bool PumpUntil(const std::function<bool()>& pred, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        // On timeout pred() is asked once more, so a condition that the last pump made true still
        // counts as met.
        if (t.elapsed() > timeoutMs) return pred();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Flushes objects queued with deleteLater, which processEvents alone leaves pending here,
        // so a test waiting for an object's end can see it. PumpFor does not flush them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return true;
}

void PumpFor(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

void ClearQuitRequest() {
    // The application's own loop clears the request when it ends.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

TempTree::TempTree(Reach reach) {
    QString base = QDir::tempPath();
    if (reach == Reach::OtherUsers) {
        const QString open = FolderOthersReach();
        // For a user other than the super-user, FolderOthersReach returns the temporary folder,
        // which is never empty, so othersReach_ is true. For the super-user, an empty answer keeps
        // the default base and leaves othersReach_ false.
        othersReach_ = !open.isEmpty();
        if (othersReach_) base = open;
    } else if (reach == Reach::Sockets) {
        base = FolderForSockets();
    }
    // Never in the current folder: a temporary folder that is no absolute
    // path is a fault of the run.
    if (!QDir::isAbsolutePath(base)) throw std::runtime_error("the temporary folder is not an absolute path");
    // mkdtemp replaces the six X's in place: with base "/tmp" this gives "/tmp/t-" followed by six
    // random characters.
    QByteArray made = QFile::encodeName(base) + "/t-XXXXXX";
    // Never a path of nothing: the test would write at the root.
    if (!::mkdtemp(made.data()))
        throw std::runtime_error("no folder can be made in " + base.toStdString() + ": " +
                                 std::strerror(errno));
    path_ = QFile::decodeName(made);
}

TempTree::~TempTree() {
    // A leftover fails the test without throwing, which a destructor must not do.
    if (!RemoveTree(QFile::encodeName(path_)))
        ADD_FAILURE() << "the test's folder " << path_.toStdString() << " stays";
}

QString TempTree::abs(const QString& rel) const {
    return rel.isEmpty() ? path() : path() + "/" + rel;
}

QString TempTree::file(const QString& rel, const QByteArray& content) {
    const QString p = abs(rel);
    // The parent folders are made first. If the open then fails, nothing is written, but the path
    // is still returned.
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(content);
    return p;
}

QString TempTree::file(const QString& rel, const QByteArray& content, const QDateTime& mtime,
                       QFile::Permissions perms) {
    const QString p = file(rel, content);
    if (mtime.isValid()) setMtime(p, mtime);
    // A default (zero) permission set leaves the permissions that the file was created with.
    if (perms) QFile::setPermissions(p, perms);
    return p;
}

QString TempTree::dir(const QString& rel) {
    const QString p = abs(rel);
    QDir().mkpath(p);
    return p;
}

QString TempTree::symlink(const QString& rel, const QString& target) {
    const QString p = abs(rel);
    QDir().mkpath(QFileInfo(p).absolutePath());
    ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(p).constData());
    return p;
}

bool TempTree::setMtime(const QString& absPath, const QDateTime& when) {
    const qint64 ms = when.toMSecsSinceEpoch();
    struct timespec ts[2];
    // Splits milliseconds into seconds and nanoseconds: 1500 ms gives 1 s and 500000000 ns. The
    // same value is used for both the access and the modification time.
    ts[0].tv_sec = ms / 1000;
    ts[0].tv_nsec = (ms % 1000) * 1000000;
    ts[1] = ts[0];
    return ::utimensat(AT_FDCWD, QFile::encodeName(absPath).constData(), ts, AT_SYMLINK_NOFOLLOW) == 0;
}

namespace {
int OpenForFlags(const QByteArray& path) {
    // O_NOFOLLOW makes the open fail on a symbolic link instead of touching its target. O_NONBLOCK
    // keeps a FIFO from blocking the open.
    return ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
}
} // namespace

int InodeFlags(const QByteArray& path) {
    const int fd = OpenForFlags(path);
    int flags = -1;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) flags = -1;
    if (fd >= 0) ::close(fd);
    return flags;
}

bool SetInodeFlags(const QByteArray& path, int flags) {
    const int fd = OpenForFlags(path);
    const bool set = fd >= 0 && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0) ::close(fd);
    return set;
}

QByteArray RawFile(const QByteArray& path) {
    // O_EXCL makes this fail if anything already stands at the path. The path is returned whether
    // or not the file was made.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    EXPECT_GE(fd, 0) << path.toStdString();
    if (fd >= 0) {
        EXPECT_EQ(::write(fd, path.constData(), size_t(path.size())), path.size());
        ::close(fd);
    }
    return path;
}

QByteArray RawContent(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0) return "<none>";
    QByteArray b(4096, '\0');
    // A single read, so at most 4096 bytes, and possibly fewer on a short read.
    const ssize_t n = ::read(fd, b.data(), size_t(b.size()));
    ::close(fd);
    return b.left(n < 0 ? 0 : n);
}

long long ProcStatusKiB(const QByteArray& field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

void FailOnCi(const std::string& why) {
    if (!qEnvironmentVariableIsEmpty("CI"))
        ADD_FAILURE() << "CI is set and " << why << ": the test would be skipped";
}

int ExitCodeWithoutNewThreads(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        // The limit binds an ordinary user only: root's threads ignore it,
        // so the super-user's child becomes one.
        const rlimit none{0, 0};
        // The child drops to nobody before lowering its limit. The exit code 76 marks a child that
        // could drop neither its rights nor its limit.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
                                 ::setresuid(65534, 65534, 65534) != 0))
            ::_exit(76);
        if (::setrlimit(RLIMIT_NPROC, &none) != 0) ::_exit(76);
        pthread_t thread;
        // A thread that still starts makes the child exit 77 before body runs, so body never runs
        // where the limit does not hold.
        if (::pthread_create(
                &thread, nullptr, [](void*) -> void* { return nullptr; }, nullptr) == 0)
            ::_exit(77);
        int code = 2;
        try {
            code = body();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "raised: %s\n", e.what());
        }
        // _exit skips stdio's flush and the static destructors of the forked copy, so standard
        // error is flushed by hand.
        std::fflush(stderr);
        ::_exit(code);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    // A child ended by a signal yields -1.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 77) FailOnCi("threads start in spite of the limit here");
    return code;
}

} // namespace testsupport
