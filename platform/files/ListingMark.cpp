#include "platform/files/ListingMark.h"

#include <QByteArray>
#include <QFile>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

namespace platform {

namespace {

// A change time moves at least once in this time: two seconds on FAT, and a
// clock tick of room.
constexpr qint64 kTimeStepNs = 2100000000;

qint64 Nanoseconds(const timespec& t) {
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The FUSE file system mounted as that device works on a disk of this
// machine (exFAT sticks, NTFS disks), not on another machine (sshfs).
bool FuseOnDisk(dev_t dev) {
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    if (!mounts.open(QIODevice::ReadOnly)) return false;
    const QByteArray number = QByteArray::number(major(dev)) + ':' + QByteArray::number(minor(dev));
    // "36 35 0:52 / /mnt rw - fuseblk /dev/loop0 rw,…"
    for (const QByteArray& line : mounts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 3 || fields[2] != number) continue;
        const qsizetype dash = fields.indexOf("-");
        return dash >= 0 && dash + 1 < fields.size() && fields[dash + 1] == "fuseblk";
    }
    return false;
}

} // namespace

bool KeepsLocalTimes(int fd) {
    struct statfs fs;
    if (::fstatfs(fd, &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case 0xFF534D42: // CIFS
    case 0xFE534D42: // SMB2
    case V9FS_MAGIC:
    case AFS_SUPER_MAGIC:
    case AFS_FS_MAGIC:
    case CEPH_SUPER_MAGIC:
    case CODA_SUPER_MAGIC:
    case NCP_SUPER_MAGIC:
    case 0x01161970: // GFS2
    case 0x7461636f: // OCFS2
        return false;
    case FUSE_SUPER_MAGIC: {
        struct stat st;
        return ::fstat(fd, &st) == 0 && FuseOnDisk(st.st_dev);
    }
    default:
        return true;
    }
}

ListingMark ListingMark::Before(int folderFd) {
    ListingMark mark;
    struct stat st;
    if (::fstat(folderFd, &st) != 0) return mark;
    timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    return Of(st.st_ctim, now, KeepsLocalTimes(folderFd));
}

ListingMark ListingMark::Of(const timespec& changed, const timespec& readAt, bool localClock) {
    ListingMark mark;
    mark.changed_ = changed;
    mark.local_ = localClock;
    // A change after the reading falls in a later step than the last one
    // only when the reading came a whole step after it. A change time ahead
    // of the reading is another clock's: it tells nothing.
    mark.tells_ = localClock && Nanoseconds(readAt) - Nanoseconds(changed) > kTimeStepNs;
    return mark;
}

bool ListingMark::Holds(const timespec& changedNow) const {
    return tells_ && changedNow.tv_sec == changed_.tv_sec && changedNow.tv_nsec == changed_.tv_nsec;
}

} // namespace platform
