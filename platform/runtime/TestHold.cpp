#include "platform/runtime/TestHold.h"

#include <QElapsedTimer>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::testhold {

namespace {
// Between reads of the folder while nothing holds: a yield comes at every
// row, so a test's run keeps nearly its usual pace.
constexpr qint64 kReadEveryMs = 2;

struct State {
    QByteArray folder; // empty: off
    bool holding = false;
    Site heldAt = Site::Main;
    int count = 0;
    QElapsedTimer lastRead[2]; // at the main thread's yields, at a worker's
};

State& Get() {
    static State s = [] {
        State st;
        const QByteArray dir = qgetenv("RB_TEST_HOLD");
        struct stat sb {};
        if (dir.startsWith('/') && ::stat(dir.constData(), &sb) == 0 && S_ISDIR(sb.st_mode)) st.folder = dir;
        return st;
    }();
    return s;
}

const char* Name(Site site) {
    switch (site) {
    case Site::Main:
        return "main";
    case Site::Worker:
        return "worker";
    case Site::Slice:
        return "slice";
    }
    return "";
}

QByteArray PathOf(const State& s, const char* name) {
    return s.folder + '/' + name;
}

// The kind of place the test asks to stop at, or empty.
QByteArray Asked(const State& s) {
    const int fd = ::open(PathOf(s, "hold").constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return {};
    char buf[32];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    ::close(fd);
    return n > 0 ? QByteArray(buf, int(n)).trimmed() : QByteArray();
}

void TellHeld(State& s) {
    const QByteArray tmp = PathOf(s, "held.tmp");
    const QByteArray line = QByteArray::number(s.count) + ' ' + Name(s.heldAt) + '\n';
    const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;
    const ssize_t n = ::write(fd, line.constData(), size_t(line.size()));
    ::close(fd);
    // Written whole before it shows under its name.
    if (n == line.size()) ::rename(tmp.constData(), PathOf(s, "held").constData());
}
} // namespace

bool Holds(Site site) {
    State& s = Get();
    if (s.folder.isEmpty()) return false;
    if (s.holding) {
        if (site != s.heldAt) return false;
        if (::unlink(PathOf(s, "go").constData()) == 0) {
            s.holding = false; // on to the next such place
            return false;
        }
        if (Asked(s) != Name(site)) {
            s.holding = false;
            ::unlink(PathOf(s, "held").constData());
            return false;
        }
        return true;
    }
    if (site != Site::Slice) {
        QElapsedTimer& last = s.lastRead[site == Site::Worker ? 1 : 0];
        if (last.isValid() && last.elapsed() < kReadEveryMs) return false;
        last.start();
    }
    if (Asked(s) != Name(site)) return false;
    s.holding = true;
    s.heldAt = site;
    ++s.count;
    TellHeld(s);
    return true;
}

void SetFolderForTests(const QByteArray& folder) {
    State& s = Get();
    s = State();
    s.folder = folder;
}

} // namespace platform::testhold
