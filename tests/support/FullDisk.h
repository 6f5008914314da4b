#pragma once
// Small file systems of their own, mounted on a folder for one test and
// unmounted after it. Where none can be mounted, usable() is false and the
// test is skipped; on a CI machine (CI set) that fails the test as well, so
// that a machine which could not check never passes for one that did.
#include <QByteArray>
#include <QString>

namespace testsupport {

class MountedDisk {
public:
    ~MountedDisk();
    MountedDisk(const MountedDisk&) = delete;
    MountedDisk& operator=(const MountedDisk&) = delete;

    bool usable() const;
    QString path() const { return at_; }

protected:
    // Mounted on the folder `at`, which must exist and be empty.
    explicit MountedDisk(const QString& at) : at_(at) {}
    QString at_;
    bool mounted_ = false;
};

// A folder mounted on another place (a bind mount): the same file system
// seen a second time, whose items keep their device number.
class BoundFolder : public MountedDisk {
public:
    BoundFolder(const QString& at, const QString& source);
};

// One that can be filled to its last block: where a write fails for lack of
// room, for the super-user too. A tmpfs where mounting one is allowed, else
// an ext2 image on a loop device, held in `imageDir`.
class FullDisk : public MountedDisk {
public:
    FullDisk(const QString& at, const QString& imageDir);
    // Takes every free block with one filler file; true when a write then
    // fails for lack of room.
    bool fill();
};

// A tmpfs where nothing new can be made, for the super-user too: every inode
// it has is taken, or it is mounted read-only.
class ClosedDisk : public MountedDisk {
public:
    enum class Why { NoInodes, ReadOnly };
    ClosedDisk(const QString& at, Why why);
};

// An ext2 image without the file-type feature on a loop device: its
// listings never tell what a name is, as those of some file systems do not.
class KindlessDisk : public MountedDisk {
public:
    KindlessDisk(const QString& at, const QString& imageDir);
};

// An exFAT image on a loop device, as most memory cards and USB sticks come:
// it holds no owner and refuses the setuid, setgid and sticky bits.
class RightlessDisk : public MountedDisk {
public:
    RightlessDisk(const QString& at, const QString& imageDir);
};

// An exFAT image through FUSE, as some desktops mount sticks: a rename there
// takes no flag, so one that must not replace is a look, then a rename.
class FuseDisk : public MountedDisk {
public:
    FuseDisk(const QString& at, const QString& imageDir);
};

// An ext4 image on a loop device, as most Linux disks are made: a file
// deleted gives its inode number to the next one made, at once.
class Ext4Disk : public MountedDisk {
public:
    Ext4Disk(const QString& at, const QString& imageDir);
};

// An image the test made, on a loop device.
class LoopImage : public MountedDisk {
public:
    LoopImage(const QString& at, const QString& image);
};

// An ext2 image with small inodes on a loop device, as older disks are made:
// its times are whole seconds, its dates end on 2038-01-19 03:14:07 UTC, and
// the system cuts a later one to that without a word.
class ShortDatesDisk : public MountedDisk {
public:
    ShortDatesDisk(const QString& at, const QString& imageDir);
};

// Has the kernel let go of the items it holds unused, as memory pressure
// does: through FUSE they come back under other numbers. False where its
// caches cannot be dropped here, which fails the test where CI is set.
bool ForgetUnusedItems();

} // namespace testsupport
