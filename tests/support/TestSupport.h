#pragma once
// Helpers shared by every test program.
#include "platform/runtime/Guarded.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QList>
#include <QString>
#include <functional>
#include <string>

namespace testsupport {

// Runs the event loop until pred() holds or timeoutMs passes; returns pred().
bool PumpUntil(const std::function<bool()>& pred, int timeoutMs = 5000);
// Runs the event loop for ms milliseconds.
void PumpFor(int ms);

// A decided quit leaves Qt refusing every later event loop of the process
// (modal dialogs return at once); tests that quit call this to go on.
void ClearQuitRequest();

// Every test program fails the running test on a failure that the guarded
// dispatch reports. While one of these lives, such failures are recorded
// instead: for tests whose handlers fail on purpose.
class RecordedFailures {
public:
    struct Failure {
        QString where, what;
    };
    RecordedFailures();
    ~RecordedFailures();
    RecordedFailures(const RecordedFailures&) = delete;
    RecordedFailures& operator=(const RecordedFailures&) = delete;
    const QList<Failure>& list() const { return list_; }

private:
    QList<Failure> list_;
    platform::FailureHook previous_;
};

// While one lives, a yield point throws a logic error (kText) whenever when()
// says so: a fault in a long run's own code, not a failure it expects.
class InjectedFault {
public:
    static constexpr const char* kText = "injected fault";
    explicit InjectedFault(std::function<bool()> when);
    ~InjectedFault();
    InjectedFault(const InjectedFault&) = delete;
    InjectedFault& operator=(const InjectedFault&) = delete;
    // Whether a recorded failure is the injected one.
    static bool Reported(const RecordedFailures& failures);
};

// The hook every test program installs: it fails the running test.
void FailTestOnReportedFailure(const char* where, const QString& what);

// A temporary folder, removed with its content at the end of the test,
// whatever names and rights it then holds.
class TempTree {
public:
    // OtherUsers: a test that acts as another user opens the folder to it;
    // the folder then lies where that user can reach it, whatever the
    // temporary folder is (see FolderOthersReach).
    // Sockets: the tree holds a socket, whose path must stay short whatever
    // the temporary folder is (see FolderForSockets).
    enum class Reach { Owner, OtherUsers, Sockets };
    explicit TempTree(Reach reach = Reach::Owner);
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;
    // Made for OtherUsers, whether another user can reach it: false where
    // nothing of this machine lets one (the test is then skipped).
    bool othersReach() const { return othersReach_; }
    QString path() const { return path_; } // absolute, no trailing "/"
    QString abs(const QString& rel) const;
    // Creates a file (and its parent folders) with the given content.
    QString file(const QString& rel, const QByteArray& content = QByteArray());
    // Same, with a modification date and permissions.
    QString file(const QString& rel, const QByteArray& content, const QDateTime& mtime,
                 QFile::Permissions perms = QFile::Permissions());
    QString dir(const QString& rel);
    QString symlink(const QString& rel, const QString& target);
    static bool setMtime(const QString& absPath, const QDateTime& when);

private:
    QString path_;
    bool othersReach_ = false;
};

// Skips the running test where its tree, made for other users, cannot be
// reached by them; fails it as well where CI is set.
#define RB_SKIP_UNLESS_OTHERS_REACH(tree)                                                                    \
    if (!(tree).othersReach()) {                                                                             \
        testsupport::FailOnCi("no folder of this machine is reached by another user");                       \
        GTEST_SKIP() << "no folder of this machine is reached by another user";                              \
    }

// An item's inode flags (chattr's: FS_IMMUTABLE_FL, FS_APPEND_FL...), -1
// where they cannot be read; and setting them, false where the file system
// or the user's rights refuse it.
int InodeFlags(const QByteArray& path);
bool SetInodeFlags(const QByteArray& path, int flags);

// A new file at that path (given as bytes), its own path as content.
QByteArray RawFile(const QByteArray& path);
// Up to 4 KiB of a file's content; "<none>" when it cannot be opened.
QByteArray RawContent(const QByteArray& path);
// A figure of this process's /proc status in KiB ("VmPeak:", "VmHWM:"); -1
// when it cannot be read.
long long ProcStatusKiB(const QByteArray& field);

// For a test about to be skipped for what this machine lacks (a tool that
// cannot run, a file system that cannot be mounted): on a CI machine (CI set)
// fails it as well, so that a machine which could not check never passes for
// one that did.
void FailOnCi(const std::string& why);

// Runs body in a child process of an ordinary user (nobody, when the tests
// run as the super-user) who may start no thread,
// as when the user's limit of processes is reached; the child's exit code
// (body's answer, 2 when it raised), 77 when a thread could still be started
// (which fails the test where CI is set), -1 when the child did not end by
// itself.
int ExitCodeWithoutNewThreads(const std::function<int()>& body);

} // namespace testsupport
