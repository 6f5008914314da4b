// The tests' removal acts on the tree it was given and on nothing else, at
// any depth: never across a mount, never through a link swapped in while it
// works, never on a flag or a mode of an item it did not open itself.
#include "support/RemoveTree.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using testsupport::RawContent;
using testsupport::RawFile;
using testsupport::RemoveTreeAt;
using testsupport::TempTree;

namespace {

constexpr uid_t kOther = 65534;

std::string Bytes(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

std::string Held(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

QStringList Entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A chain of `levels` folders below `top`, each named `name`, made through
// descriptors, so that its path may be longer than any path call takes; a
// file at each level. The deepest folder, open.
int MakeDeep(const std::string& top, int levels, const std::string& name) {
    int fd = ::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; fd >= 0 && i < levels; ++i) {
        const int file = ::openat(fd, "f", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (file >= 0) ::close(file);
        if (::mkdirat(fd, name.c_str(), 0700) != 0) {
            ::close(fd);
            return -1;
        }
        const int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = next;
    }
    return fd;
}

bool MountRoot(const std::string& path) {
    struct statx sx;
    return ::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &sx) == 0 &&
           (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT);
}

// Mounts on the folder a descriptor holds: a tmpfs (source empty) or a bind
// mount of source. False, and the test is skipped (failed on CI), where
// this machine cannot mount.
bool MountOn(int fd, const std::string& source) {
    const std::string at = Held(fd);
    const int r = source.empty() ? ::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=1m")
                                 : ::mount(source.c_str(), at.c_str(), nullptr, MS_BIND, nullptr);
    if (r == 0) return true;
    testsupport::FailOnCi("nothing can be mounted here: " + std::string(std::strerror(errno)));
    return false;
}

#define RB_SKIP_UNLESS_ROOT()                                                                                \
    if (::geteuid() != 0) GTEST_SKIP() << "only the super-user mounts"

} // namespace

// Deeper than the descriptors a process may open, and longer than any path
// call takes: all goes, with the soft limit of a plain user's session.
TEST(RemoveTree, ATreeDeeperThanTheDescriptorLimitGoes) {
    TempTree box;
    rlimit was{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &was), 0);
    const std::string tree = Bytes(box.abs("tree"));
    ASSERT_EQ(::mkdir(tree.c_str(), 0700), 0);
    const int levels = 400;
    const int deepest = MakeDeep(tree, levels, std::string(24, 'd'));
    ASSERT_GE(deepest, 0);
    ::close(deepest);
    rlimit low = was;
    low.rlim_cur = std::min<rlim_t>(was.rlim_cur, 256);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    const auto left = RemoveTreeAt(tree);
    ::setrlimit(RLIMIT_NOFILE, &was);
    EXPECT_TRUE(left.empty()) << testsupport::Describe(left).substr(0, 2000);
    EXPECT_EQ(Entries(box.path()), QStringList());
}

// A file system left mounted below, and a folder or a file from outside
// bound there, deeper than a path call reaches: each is detached, never
// entered; what they show stays as it was, flags included.
TEST(RemoveTree, WhatIsMountedBelowIsDetachedNotEntered) {
    RB_SKIP_UNLESS_ROOT();
    TempTree outside;
    const std::string shown = Bytes(outside.abs("shown"));
    ASSERT_EQ(::mkdir(shown.c_str(), 0755), 0);
    const QByteArray kept = RawFile(QByteArray::fromStdString(shown + "/kept"));
    const std::string frozen = Bytes(outside.abs("frozen"));
    RawFile(QByteArray::fromStdString(frozen));
    const QByteArray frozenPath = QByteArray::fromStdString(frozen);
    const bool flags = testsupport::SetInodeFlags(frozenPath, FS_IMMUTABLE_FL);

    TempTree box;
    const std::string tree = Bytes(box.abs("tree"));
    ASSERT_EQ(::mkdir(tree.c_str(), 0700), 0);
    const int deep = MakeDeep(tree, 200, std::string(30, 'p'));
    ASSERT_GE(deep, 0);
    for (const char* name : {"tmpfs", "bound", "file"}) {
        const int made = std::string(name) == "file"
                             ? ::openat(deep, name, O_WRONLY | O_CREAT | O_CLOEXEC, 0600)
                             : (::mkdirat(deep, name, 0700), ::openat(deep, name, O_PATH));
        ASSERT_GE(made, 0) << name;
        const std::string what = std::string(name) == "tmpfs"   ? ""
                                 : std::string(name) == "bound" ? shown
                                                                : frozen;
        const bool mounted = MountOn(made, what);
        ::close(made);
        if (!mounted) {
            ::close(deep);
            GTEST_SKIP() << "nothing can be mounted here";
        }
    }
    ::close(deep);

    const auto left = RemoveTreeAt(tree);
    EXPECT_TRUE(left.empty()) << testsupport::Describe(left).substr(0, 2000);
    EXPECT_EQ(Entries(box.path()), QStringList());
    EXPECT_EQ(RawContent(kept), kept);
    EXPECT_EQ(QFileInfo(QString::fromStdString(shown)).permissions() & QFile::ExeOther, QFile::ExeOther)
        << "the outside folder's mode changed";
    if (flags) {
        EXPECT_TRUE(testsupport::InodeFlags(frozenPath) & FS_IMMUTABLE_FL)
            << "the outside file's flag was cleared";
        testsupport::SetInodeFlags(frozenPath, 0);
    }
}

// A folder of the tree swapped for a link to outside while the removal is
// inside it: the mount there stays, and what the link leads to too.
TEST(RemoveTree, AFolderSwappedForALinkMidWalkLeadsNowhere) {
    RB_SKIP_UNLESS_ROOT();
    TempTree outside;
    const std::string y = Bytes(outside.abs("y"));
    ASSERT_EQ(::mkdir(y.c_str(), 0755), 0);
    const int at = ::open(y.c_str(), O_PATH | O_CLOEXEC);
    const bool mounted = MountOn(at, "");
    ::close(at);
    if (!mounted) GTEST_SKIP() << "nothing can be mounted here";
    const QByteArray data = RawFile(QByteArray::fromStdString(y + "/data"));

    TempTree box;
    box.file("tree/x/y/z/f.txt", "f");
    box.file("tree/x/g.txt", "g");
    const std::string tree = Bytes(box.abs("tree"));
    bool swapped = false;
    const auto left = RemoveTreeAt(tree, [&](const std::string& path) {
        if (swapped || path != tree + "/x/y") return;
        swapped = ::rename((tree + "/x").c_str(), (tree + "/x-moved").c_str()) == 0 &&
                  ::symlink(Bytes(outside.path()).c_str(), (tree + "/x").c_str()) == 0;
    });
    ASSERT_TRUE(swapped);
    EXPECT_TRUE(MountRoot(y)) << "the outside mount was detached";
    EXPECT_EQ(RawContent(data), data);
    EXPECT_TRUE(left.empty()) << testsupport::Describe(left);
    EXPECT_EQ(Entries(box.path()), QStringList());
    ::umount2(y.c_str(), MNT_DETACH);
}

// Whoever cannot detach a mount leaves it, and says so: an ordinary user's
// removal of its own tree, with an outside folder of its own bound inside.
TEST(RemoveTree, AMountNoOneDetachesIsLeftAndNamed) {
    RB_SKIP_UNLESS_ROOT();
    TempTree outside(TempTree::Reach::OtherUsers);
    TempTree box(TempTree::Reach::OtherUsers);
    RB_SKIP_UNLESS_OTHERS_REACH(box);
    RB_SKIP_UNLESS_OTHERS_REACH(outside);
    const QString src = outside.dir(QStringLiteral("theirs"));
    const QByteArray kept = RawFile(QFile::encodeName(src + QStringLiteral("/kept")));
    box.file("tree/m/.keep");
    box.file("tree/other/o.txt", "o");
    const std::string tree = Bytes(box.abs("tree"));
    for (const QString& p :
         {src, src + QStringLiteral("/kept"), box.path(), box.abs("tree"), box.abs("tree/m"),
          box.abs("tree/m/.keep"), box.abs("tree/other"), box.abs("tree/other/o.txt")})
        ASSERT_EQ(::chown(QFile::encodeName(p).constData(), kOther, kOther), 0);
    const int m = ::open((tree + "/m").c_str(), O_PATH | O_CLOEXEC);
    const bool mounted = MountOn(m, Bytes(src));
    ::close(m);
    if (!mounted) GTEST_SKIP() << "nothing can be mounted here";

    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kOther, kOther, kOther) != 0 ||
            ::setresuid(kOther, kOther, kOther) != 0)
            ::_exit(2);
        const std::string report = testsupport::Describe(RemoveTreeAt(tree));
        (void)!::write(out[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(out[1]);
    std::string report;
    char buf[4096];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        report.append(buf, size_t(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ::umount2((tree + "/m").c_str(), MNT_DETACH);
    EXPECT_EQ(RawContent(kept), kept);
    EXPECT_EQ(report, "  " + tree + "/m: another file system is mounted there\n");
    EXPECT_EQ(Entries(box.abs("tree")), QStringList{"m"});
}
