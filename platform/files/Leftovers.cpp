#include "platform/files/Leftovers.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr char kPrefix[] = ".rebaptor-";
constexpr int kMaxNameBytes = 255;

// A process's start in clock ticks since the machine started: 0 when no
// such process runs, nullopt when this system cannot tell.
std::optional<uint64_t> StartOf(pid_t pid) {
    const QByteArray path = "/proc/" + QByteArray::number(pid) + "/stat";
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ESRCH) {
            // No such process, or no /proc at all.
            if (::access("/proc/self/stat", R_OK) != 0) return std::nullopt;
            return 0;
        }
        return std::nullopt;
    }
    char buf[1024];
    const ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    if (n <= 0) return n == 0 || errno == ESRCH ? std::optional<uint64_t>(0) : std::nullopt;
    buf[n] = '\0';
    // The command's name, in parentheses, may hold anything: the fields
    // after its last ")" are the third onwards; the start is the 22nd.
    const char* at = std::strrchr(buf, ')');
    if (!at) return std::nullopt;
    ++at;
    for (int field = 3; field < 22; ++field) {
        at = std::strchr(at + 1, ' ');
        if (!at) return std::nullopt;
    }
    char* end = nullptr;
    const unsigned long long start = std::strtoull(at + 1, &end, 10);
    if (end == at + 1) return std::nullopt;
    return uint64_t(start);
}

// Read again in a process made by fork, which starts later than its parent.
uint64_t OwnStart() {
    static pid_t of = 0;
    static uint64_t start = 0;
    if (of != ::getpid()) {
        of = ::getpid();
        start = StartOf(of).value_or(0);
    }
    return start;
}

// The owner's part of every passing name this process gives.
QByteArray OwnPart() {
    return kPrefix + QByteArray::number(::getpid()) + '-' + QByteArray::number(OwnStart()) + '-';
}

struct Passing {
    pid_t pid = 0;
    uint64_t start = 0;
    Leftovers::Kind kind = Leftovers::Kind::Copy;
    QByteArray name; // a renamed item's own
};

// Reads a passing name of this program; false for any other name, those of
// its earlier versions included (they tell nothing that could be checked).
bool Parse(const QByteArray& name, Passing& out) {
    if (!name.startsWith(kPrefix)) return false;
    const char* at = name.constData() + sizeof kPrefix - 1;
    const auto number = [&at](uint64_t& value) {
        const char* from = at;
        value = 0;
        while (*at >= '0' && *at <= '9' && at - from < 20)
            value = value * 10 + uint64_t(*at++ - '0');
        return at > from && *at == '-';
    };
    uint64_t pid = 0;
    if (!number(pid) || pid == 0 || pid > uint64_t(INT32_MAX)) return false;
    ++at;
    if (!number(out.start)) return false;
    ++at;
    out.pid = pid_t(pid);
    switch (*at) {
    case 'c':
    case 't':
        out.kind = Leftovers::Kind(*at);
        return at[1] != '\0';
    case 'r':
        out.kind = Leftovers::Kind::Rename;
        if (at[1] != '-') return false;
        out.name = QByteArray(at + 2);
        return !out.name.isEmpty() && out.name != "." && out.name != "..";
    default:
        return false;
    }
}

// Whether the process that gave the name has ended: a process of that
// number that started at another moment is another one. Where this system
// cannot tell, it is taken as running.
bool MakerGone(const Passing& p) {
    if (p.pid == ::getpid()) return p.start != OwnStart();
    const std::optional<uint64_t> start = StartOf(p.pid);
    return start && *start != p.start;
}

// Removes what has that name in the folder, with all it holds, through the
// handles of the folders inside, never following a link and never entering
// another mount. One folder at a time from a list, so a deep tree costs no
// stack. What cannot go stays, for a later run.
void RemoveTree(const std::shared_ptr<const FolderHandle>& folder, const QByteArray& name,
                const ItemIdentity& identity) {
    if (identity.kind != ItemIdentity::Kind::Folder) {
        folder->RemoveEntry(name, identity, true);
        return;
    }
    struct Level {
        std::shared_ptr<const FolderHandle> in;
        QByteArray name;
        ItemIdentity identity;
        std::shared_ptr<const FolderHandle> self;
        std::vector<QByteArray> names;
        size_t next = 0;
    };
    const auto enter = [](const std::shared_ptr<const FolderHandle>& in, const QByteArray& n,
                          const ItemIdentity& id) {
        Level level{in, n, id, in->Sub(n, id), {}, 0};
        // A copy's folder may have got read-only rights already.
        level.self->AllowChanges();
        level.names = level.self->Names();
        return level;
    };
    std::vector<Level> levels;
    levels.push_back(enter(folder, name, identity));
    while (!levels.empty()) {
        Level& top = levels.back();
        if (top.next == top.names.size()) {
            const Level done = std::move(top);
            levels.pop_back();
            try {
                done.in->RemoveEntry(done.name, done.identity, true);
            } catch (const FileError&) {
                // Something inside stayed.
            }
            continue;
        }
        const QByteArray n = top.names[top.next++];
        try {
            const ItemIdentity id = top.self->Look(n).identity;
            if (id.IsNull()) continue;
            if (id.kind != ItemIdentity::Kind::Folder) {
                top.self->RemoveEntry(n, id, true);
            } else if (!top.self->MountedAt(n)) {
                const std::shared_ptr<const FolderHandle> in = top.self;
                levels.push_back(enter(in, n, id));
            }
        } catch (const FileError&) {
            // Left for a later run.
        }
    }
}

std::mutex& LookedLock() {
    static std::mutex m;
    return m;
}

std::set<std::pair<uint64_t, uint64_t>>& Looked() {
    static std::set<std::pair<uint64_t, uint64_t>> looked;
    return looked;
}

std::function<void(Leftovers::Kind)>& MadeProbe() {
    static std::function<void(Leftovers::Kind)> probe;
    return probe;
}

} // namespace

QByteArray Leftovers::PassingName(Kind kind) {
    return OwnPart() + char(kind) + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

QByteArray Leftovers::RenamingName(const QByteArray& name) {
    const QByteArray passing = OwnPart() + "r-" + name;
    return passing.size() <= kMaxNameBytes ? passing : QByteArray();
}

int Leftovers::CreateUnnamed(int dir, mode_t mode) {
    // Named later through /proc: without it, it could never be named.
    if (::access("/proc/self/fd", X_OK) != 0) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return ::openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

bool Leftovers::UnnamedRefused(int error) {
    // EISDIR: a kernel that knows no O_TMPFILE takes it for O_DIRECTORY.
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOSYS;
}

int Leftovers::NameUnnamed(int fd, int dir, const QByteArray& name) {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    return ::linkat(AT_FDCWD, self.constData(), dir, name.constData(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

bool Leftovers::InPath(QByteArrayView path) {
    // Asked for every row of an apply: a plain byte search.
    static constexpr char kPart[] = "/.rebaptor-";
    static_assert(sizeof kPart == sizeof kPrefix + 1);
    return ::memmem(path.data(), size_t(path.size()), kPart, sizeof kPart - 1) != nullptr;
}

bool Leftovers::AnyPassing(const std::vector<QByteArray>& names) {
    const auto it = std::lower_bound(names.begin(), names.end(), QByteArray(kPrefix));
    return it != names.end() && it->startsWith(kPrefix);
}

std::vector<Leftovers::Kept> Leftovers::TidyListed(const FolderHandle& folder,
                                                   std::vector<QByteArray>& names) {
    std::vector<Kept> kept;
    if (!AnyPassing(names)) return kept;
    const std::shared_ptr<const FolderHandle> held = folder.shared_from_this();
    std::vector<QByteArray> removed, added;
    for (auto it = std::lower_bound(names.begin(), names.end(), QByteArray(kPrefix));
         it != names.end() && it->startsWith(kPrefix); ++it) {
        Passing p;
        if (!Parse(*it, p) || !MakerGone(p)) continue;
        try {
            struct stat st;
            if (::fstatat(folder.Fd(), it->constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
            if (p.kind == Kind::Rename) {
                // Whoever owns it: it is the user's item, under its own name again.
                if (const int err = RenameNoReplaceAt(folder.Fd(), *it, p.name)) {
                    if (err == EEXIST) kept.push_back({*it, p.name});
                    continue;
                }
                removed.push_back(*it);
                added.push_back(p.name);
                continue;
            }
            // Only what this user could have made: another's is not touched.
            if (st.st_uid != ::geteuid()) continue;
            if (p.kind == Kind::Text && !S_ISREG(st.st_mode)) continue;
            RemoveTree(held, *it, ItemIdentity::Of(st));
            removed.push_back(*it);
        } catch (const FileError&) {
            // Left for a later run.
        }
    }
    for (const QByteArray& n : removed)
        names.erase(std::lower_bound(names.begin(), names.end(), n));
    for (const QByteArray& n : added)
        names.insert(std::lower_bound(names.begin(), names.end(), n), n);
    return kept;
}

std::vector<Leftovers::Kept> Leftovers::TidyOnce(const FolderHandle& folder) {
    {
        const ItemIdentity& id = folder.Identity();
        const std::lock_guard lock(LookedLock());
        if (!Looked().insert({id.device, id.inode}).second) return {};
    }
    try {
        std::vector<QByteArray> names = folder.Names();
        return TidyListed(folder, names);
    } catch (const FileError&) {
        // A folder that cannot be read is left as it is.
        return {};
    }
}

void Leftovers::NewRun() {
    const std::lock_guard lock(LookedLock());
    Looked().clear();
}

void Leftovers::Made(Kind kind) {
    if (const auto& probe = MadeProbe()) probe(kind);
}

void Leftovers::SetMadeProbeForTests(std::function<void(Kind)> probe) {
    MadeProbe() = std::move(probe);
}

} // namespace platform
