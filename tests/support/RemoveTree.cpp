#include "RemoveTree.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <poll.h>
#include <set>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

// Folder descriptors kept open at once below the top's parent: deeper trees
// close the shallowest and come back up through "..", checked.
constexpr size_t kHeld = 32;
// An entry that changes under the walk is looked at again, and a folder
// listed again for what came meanwhile, this many times.
constexpr int kTries = 3;
// File systems stacked on one name, detached one after the other.
constexpr int kDetaches = 16;

struct Identity {
    dev_t dev = 0;
    ino_t ino = 0;
    unsigned long long mnt = 0; // 0 where the kernel does not tell
    mode_t mode = 0;
    bool mountRoot = false;
};

bool Examine(int dirfd, const char* name, int flags, Identity& id) {
    struct statx sx;
    if (::statx(dirfd, name, flags | AT_NO_AUTOMOUNT, STATX_TYPE | STATX_MODE | STATX_INO | STATX_MNT_ID,
                &sx) != 0)
        return false;
    id.dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    id.ino = sx.stx_ino;
    id.mode = sx.stx_mode;
    id.mnt = (sx.stx_mask & STATX_MNT_ID) ? sx.stx_mnt_id : 0;
    id.mountRoot =
        (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) && (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT);
    return true;
}

bool Examine(int fd, Identity& id) {
    return Examine(fd, "", AT_EMPTY_PATH, id);
}

bool Same(const Identity& a, const Identity& b) {
    return a.dev == b.dev && a.ino == b.ino && a.mnt == b.mnt;
}

// The path of what a descriptor holds, for the calls that take no descriptor:
// the kernel leads it to that very item, whatever its name is now.
std::string Held(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

void Unfreeze(int fd) {
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 || !(flags & (FS_IMMUTABLE_FL | FS_APPEND_FL))) return;
    flags &= ~(FS_IMMUTABLE_FL | FS_APPEND_FL);
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
}

struct Frame {
    int fd = -1; // -1 while closed to spare descriptors
    Identity id;
    std::string name; // in the folder above
    std::vector<std::string> names;
    size_t next = 0;
    int listings = 0;
    std::set<std::string> failed; // stays, and is not listed again
    bool keeps = false;           // something below stays, so the folder does
};

class Removal {
public:
    Removal(std::string base, const RemovalHook& hook) : base_(std::move(base)), hook_(hook) {}

    ~Removal() {
        for (Frame& f : stack_)
            if (f.fd >= 0) ::close(f.fd);
    }

    std::vector<Leftover> Run(int parent, const std::string& name) {
        Frame top;
        top.fd = parent;
        if (!Examine(parent, top.id)) {
            ::close(parent);
            return {{base_, std::string("its folder cannot be examined: ") + std::strerror(errno)}};
        }
        fs_ = top.id;
        stack_.push_back(std::move(top));
        Entry(name);
        while (!stopped_ && stack_.size() > 1) {
            Frame& f = stack_.back();
            if (f.next < f.names.size()) {
                const std::string n = f.names[f.next++];
                Entry(n);
            } else if (f.listings < kTries && List(f) && !f.names.empty()) {
                continue;
            } else {
                Leave();
            }
        }
        return std::move(left_);
    }

private:
    Frame& Top() { return stack_.back(); }

    // The path of the deepest folder held.
    std::string Here() const {
        std::string p = base_;
        for (size_t i = 1; i < stack_.size(); ++i)
            p += "/" + stack_[i].name;
        return p;
    }
    std::string PathOf(const std::string& name) const { return Here() + "/" + name; }

    void Fail(const std::string& name, const std::string& why) {
        left_.push_back({PathOf(name), why});
        Top().failed.insert(name);
        Top().keeps = true;
    }

    // Another file system, or the root of another mount of this one: never entered.
    bool Foreign(const Identity& id) const { return id.dev != fs_.dev || id.mnt != fs_.mnt || id.mountRoot; }

    bool List(Frame& f) {
        ++f.listings;
        f.names.clear();
        f.next = 0;
        const int listing = ::fcntl(f.fd, F_DUPFD_CLOEXEC, 0);
        DIR* d = listing >= 0 ? ::fdopendir(listing) : nullptr;
        if (!d) {
            if (listing >= 0) ::close(listing);
            return false;
        }
        ::rewinddir(d);
        while (const dirent* e = ::readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != ".." && !f.failed.count(n)) f.names.push_back(n);
        }
        ::closedir(d);
        return true;
    }

    void Entry(const std::string& name) {
        int detached = 0;
        for (int changes = 0;;) {
            if (hook_) hook_(PathOf(name));
            Identity id;
            if (!Examine(Top().fd, name.c_str(), AT_SYMLINK_NOFOLLOW, id)) {
                if (errno != ENOENT) Fail(name, std::strerror(errno));
                return;
            }
            Outcome o;
            if (Foreign(id))
                o = ++detached > kDetaches ? Refuse("file systems stay mounted there") : Detach(name, id);
            else if (S_ISDIR(id.mode))
                o = Enter(name, id);
            else
                o = RemoveFile(name, id);
            if (o.what == Outcome::Done) return;
            if (o.what == Outcome::Failed) return Fail(name, o.why);
            if (o.what == Outcome::Changed && ++changes >= kTries)
                return Fail(name, "it kept changing while it was removed");
        }
    }

    struct Outcome {
        enum What { Done, Again, Changed, Failed } what;
        std::string why;
    };
    static Outcome Refuse(const std::string& why) { return {Outcome::Failed, why}; }
    static Outcome FailErrno(const char* what) {
        return {Outcome::Failed, std::string(what) + std::strerror(errno)};
    }

    // A file system left mounted there, by a test that ended before it
    // unmounted: detached through the mount opened here, never by its path.
    Outcome Detach(const std::string& name, const Identity& id) {
        if (::geteuid() != 0) return Refuse("another file system is mounted there");
        const int held = ::openat(Top().fd, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (held < 0)
            return errno == ENOENT ? Outcome{Outcome::Changed, {}} : FailErrno("cannot be opened: ");
        Identity got;
        Outcome o{Outcome::Again, {}};
        if (!Examine(held, got) || !Same(got, id))
            o = {Outcome::Changed, {}};
        else if (!got.mountRoot && got.mnt == fs_.mnt)
            o = Refuse("another file system without a mount of its own");
        else if (::umount2(Held(held).c_str(), MNT_DETACH) != 0)
            o = FailErrno("another file system is mounted there and cannot be detached: ");
        ::close(held);
        return o;
    }

    Outcome RemoveFile(const std::string& name, const Identity& id) {
        const int parent = Top().fd;
        if (::unlinkat(parent, name.c_str(), 0) == 0 || errno == ENOENT) return {Outcome::Done, {}};
        if (errno == EISDIR) return {Outcome::Changed, {}};
        if ((errno == EPERM || errno == EACCES) && S_ISREG(id.mode)) {
            // Immutable or append-only: cleared through the file opened
            // here, the one examined.
            const int held = ::openat(parent, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
            Identity got;
            if (held >= 0 && Examine(held, got) && Same(got, id) && !Foreign(got)) {
                const int fd = ::open(Held(held).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
                if (fd >= 0) {
                    Unfreeze(fd);
                    ::close(fd);
                }
            }
            if (held >= 0) ::close(held);
            if (::unlinkat(parent, name.c_str(), 0) == 0 || errno == ENOENT) return {Outcome::Done, {}};
        }
        return FailErrno("");
    }

    // Opens the folder examined and goes down into it.
    Outcome Enter(const std::string& name, const Identity& id) {
        const int parent = Top().fd;
        int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno == EACCES) {
            // Closed to its owner: opened to it through the folder held.
            const int held = ::openat(parent, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            Identity got;
            if (held >= 0 && Examine(held, got) && Same(got, id) && ::chmod(Held(held).c_str(), 0700) == 0)
                fd = ::open(Held(held).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            else if (held >= 0)
                errno = EACCES;
            if (held >= 0) {
                const int err = errno;
                ::close(held);
                errno = err;
            }
        }
        if (fd < 0) {
            if (errno == ENOENT || errno == ELOOP || errno == ENOTDIR) return {Outcome::Changed, {}};
            return FailErrno("cannot be opened: ");
        }
        Identity got;
        if (!Examine(fd, got) || !Same(got, id) || Foreign(got)) {
            ::close(fd);
            return {Outcome::Changed, {}};
        }
        Unfreeze(fd);
        ::fchmod(fd, 0700);
        Frame f;
        f.fd = fd;
        f.id = got;
        f.name = name;
        stack_.push_back(std::move(f));
        if (stack_.size() - firstOpen_ > kHeld) {
            ::close(stack_[firstOpen_].fd);
            stack_[firstOpen_++].fd = -1;
        }
        if (!List(Top())) {
            const std::string why = std::string("cannot be listed: ") + std::strerror(errno);
            Leave();
            Fail(name, why);
        }
        return {Outcome::Done, {}};
    }

    // Comes back up from the deepest folder, and removes it unless something
    // below it stays.
    void Leave() {
        const size_t up = stack_.size() - 2;
        Frame& below = stack_.back();
        if (stack_[up].fd < 0) {
            const int fd = ::openat(below.fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            Identity got;
            if (fd < 0 || !Examine(fd, got) || !Same(got, stack_[up].id)) {
                if (fd >= 0) ::close(fd);
                left_.push_back(
                    {Here(), "it was moved while its tree was removed: the removal stopped there"});
                stopped_ = true;
                return;
            }
            stack_[up].fd = fd;
            firstOpen_ = up;
        }
        ::close(below.fd);
        const Frame f = std::move(below);
        stack_.pop_back();
        Frame& parent = Top();
        if (f.keeps) {
            parent.failed.insert(f.name);
            parent.keeps = true;
            return;
        }
        if (::unlinkat(parent.fd, f.name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT) return;
        // What took its name, or came into it, is met by the next listing.
        if ((errno == ENOTEMPTY || errno == ENOTDIR) && parent.listings < kTries && stack_.size() > 1) return;
        Fail(f.name, std::strerror(errno));
    }

    const std::string base_;
    const RemovalHook& hook_;
    std::vector<Frame> stack_; // [0]: the folder that holds the top
    size_t firstOpen_ = 1;
    Identity fs_;
    bool stopped_ = false;
    std::vector<Leftover> left_;
};

} // namespace

std::vector<Leftover> RemoveTreeAt(const std::string& path, const RemovalHook& hook) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    const size_t slash = p.rfind('/');
    if (slash == std::string::npos || p == "/") return {{path, "not an absolute path below the root"}};
    const std::string name = p.substr(slash + 1);
    if (name == "." || name == "..") return {{path, "not a name of its own"}};
    const std::string parentPath = slash == 0 ? "/" : p.substr(0, slash);
    const int parent = ::open(parentPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) {
        if (errno == ENOENT) return {};
        return {{path, std::string("its folder cannot be opened: ") + std::strerror(errno)}};
    }
    return Removal(slash == 0 ? "" : parentPath, hook).Run(parent, name);
}

std::string Describe(const std::vector<Leftover>& left) {
    std::string text;
    for (const Leftover& l : left)
        text += "  " + l.path + ": " + l.why + "\n";
    return text;
}

bool RemoveAndTell(const std::string& path) {
    const std::vector<Leftover> left = RemoveTreeAt(path);
    if (!left.empty())
        std::fprintf(stderr, "%s could not be removed; left:\n%s", path.c_str(), Describe(left).c_str());
    return left.empty();
}

namespace {

[[noreturn]] void Watch(int program, int names, std::vector<std::string> folders) {
    std::string named;
    char buf[4096];
    for (;;) {
        pollfd fds[2] = {{program, POLLIN, 0}, {names, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (program >= 0 && fds[0].revents != 0) {
            // The program gone, what it wrote last is still read: a child it
            // forked may hold the pipe open.
            if (names >= 0) ::fcntl(names, F_SETFL, O_NONBLOCK);
            for (ssize_t n;
                 names >= 0 && ((n = ::read(names, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR));)
                if (n > 0) named.append(buf, size_t(n));
            break;
        }
        if (fds[1].revents != 0) {
            const ssize_t n = ::read(names, buf, sizeof buf);
            if (n > 0) named.append(buf, size_t(n));
            if (n > 0 || (n < 0 && errno == EINTR)) continue;
            // Every writer gone: with no pidfd, the program's end.
            if (program < 0) break;
            names = -1;
        }
    }
    for (size_t at = 0, end; (end = named.find('\n', at)) != std::string::npos; at = end + 1)
        folders.push_back(named.substr(at, end - at));
    bool gone = true;
    for (const std::string& f : folders)
        gone = RemoveAndTell(f) && gone;
    ::_exit(gone ? 0 : 1);
}

} // namespace

bool StartWatcher(int program, int names, std::vector<std::string> folders) {
    const pid_t first = ::fork();
    if (first < 0) return false;
    if (first == 0) {
        ::setsid();
        if (::fork() != 0) ::_exit(0);
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
            ::signal(sig, SIG_IGN);
        // Its standard error stays: whoever reads the process's output waits
        // for the folders to be gone, and hears when they could not be. It
        // holds nothing else of the process's open.
        const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        ::dup2(null, 0);
        ::dup2(null, 1);
        const int p = program >= 0 ? ::fcntl(program, F_DUPFD, 100) : -1;
        const int n = names >= 0 ? ::fcntl(names, F_DUPFD, 100) : -1;
        ::close_range(3, 99, 0);
        if (p >= 0) ::dup2(p, 3);
        if (n >= 0) ::dup2(n, 4);
        ::close_range(5, ~0U, 0);
        Watch(p >= 0 ? 3 : -1, n >= 0 ? 4 : -1, std::move(folders));
    }
    int status = 0;
    while (::waitpid(first, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace testsupport
