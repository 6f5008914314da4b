/*
 * Mounts small file systems made for one test, running mount, mke2fs and mkfs.exfat through Run;
 * each constructor tries its recipe and stores the outcome in mounted_. usable() reports it,
 * calling FailOnCi when false, and the MountedDisk destructor unmounts only what was mounted.
 * Image files go in the folder the caller gives.
 */
#include "FullDisk.h"
#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace testsupport {

namespace {
bool Run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // Success means finished within 30 s, a normal exit and code 0; a tool that cannot start
    // counts as failure.
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
} // namespace

bool MountedDisk::usable() const {
    if (!mounted_) FailOnCi("nothing could be mounted on " + at_.toStdString());
    return mounted_;
}

MountedDisk::~MountedDisk() {
    if (mounted_) Run(QStringLiteral("umount"), {at_});
}

FullDisk::FullDisk(const QString& at, const QString& imageDir) : MountedDisk(at) {
    // A 256 KiB tmpfs first; where mounting one is refused, the 1 MiB ext2 image is tried.
    mounted_ = Run(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=256k,mode=0755", "tmpfs", at});
    if (mounted_) return;
    const QString image = imageDir + QStringLiteral("/full-disk.img");
    // -m 0 reserves no blocks for root, so the super-user fills it too.
    mounted_ = Run(QStringLiteral("mke2fs"), {"-q", "-t", "ext2", "-m", "0", image, "1M"}) &&
               Run(QStringLiteral("mount"), {"-o", "loop", image, at});
}

bool FullDisk::fill() {
    const QByteArray path = QFile::encodeName(at_ + QStringLiteral("/filler"));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0) return false;
    // Whole blocks first, then single bytes for what a block leaves.
    const QByteArray block(4096, 'x');
    bool full = false;
    // 4096-byte writes until one fails, then 1-byte writes for the rest.
    for (qsizetype size : {block.size(), qsizetype(1)}) {
        for (;;) {
            const ssize_t n = ::write(fd, block.constData(), size_t(size));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                // Any error but EINTR ends a pass; full keeps the last pass's result, so only
                // ENOSPC on the single-byte writes makes fill() true.
                full = errno == ENOSPC;
                break;
            }
        }
    }
    ::close(fd);
    return full;
}

BoundFolder::BoundFolder(const QString& at, const QString& source) : MountedDisk(at) {
    mounted_ = Run(QStringLiteral("mount"), {"--bind", source, at});
}

ClosedDisk::ClosedDisk(const QString& at, Why why) : MountedDisk(at) {
    // Its root folder takes the one inode.
    const QString options = why == Why::NoInodes ? QStringLiteral("size=1m,nr_inodes=1,mode=0700")
                                                 : QStringLiteral("ro,size=1m,mode=0700");
    // Both kinds are 1 MiB tmpfs mounts with mode 0700; only the options differ.
    mounted_ = Run(QStringLiteral("mount"), {"-t", "tmpfs", "-o", options, "tmpfs", at});
}

KindlessDisk::KindlessDisk(const QString& at, const QString& imageDir) : MountedDisk(at) {
    const QString image = imageDir + QStringLiteral("/kindless.img");
    // -F writes to a plain file without asking; ^filetype turns the file-type feature off.
    mounted_ = Run(QStringLiteral("mke2fs"), {"-q", "-F", "-t", "ext2", "-O", "^filetype", image, "4M"}) &&
               Run(QStringLiteral("mount"), {"-o", "loop", image, at});
}

namespace {
// A new exFAT image of 16 MiB in that folder; its path, or none.
QString ExfatImage(const QString& imageDir, const QString& name) {
    const QString image = imageDir + QLatin1Char('/') + name;
    QFile f(image);
    // 16 << 20 is 16777216 bytes. Any failure gives an empty path, which the callers take as
    // nothing mounted.
    if (!f.open(QIODevice::WriteOnly) || !f.resize(16 << 20)) return {};
    f.close();
    return Run(QStringLiteral("mkfs.exfat"), {image}) ? image : QString();
}
} // namespace

RightlessDisk::RightlessDisk(const QString& at, const QString& imageDir) : MountedDisk(at) {
    const QString image = ExfatImage(imageDir, QStringLiteral("rightless.img"));
    // The kernel's driver where there is one, else the FUSE one.
    mounted_ =
        !image.isEmpty() && (Run(QStringLiteral("mount"), {"-o", "loop", "-t", "exfat", image, at}) ||
                             Run(QStringLiteral("mount"), {"-o", "loop", "-t", "exfat-fuse", image, at}));
}

FuseDisk::FuseDisk(const QString& at, const QString& imageDir) : MountedDisk(at) {
    const QString image = ExfatImage(imageDir, QStringLiteral("fuse.img"));
    // Only the FUSE driver is tried here.
    mounted_ =
        !image.isEmpty() && Run(QStringLiteral("mount"), {"-o", "loop", "-t", "exfat-fuse", image, at});
}

Ext4Disk::Ext4Disk(const QString& at, const QString& imageDir) : MountedDisk(at) {
    // -I 256 sets the inode size; ShortDatesDisk uses 128.
    const QString image = imageDir + QStringLiteral("/ext4.img");
    // Inodes large enough to hold a birth time, as on any disk of a size.
    mounted_ = Run(QStringLiteral("mke2fs"), {"-q", "-F", "-t", "ext4", "-I", "256", image, "8M"}) &&
               Run(QStringLiteral("mount"), {"-o", "loop", image, at});
}

LoopImage::LoopImage(const QString& at, const QString& image) : MountedDisk(at) {
    mounted_ = Run(QStringLiteral("mount"), {"-o", "loop", image, at});
}

ShortDatesDisk::ShortDatesDisk(const QString& at, const QString& imageDir) : MountedDisk(at) {
    const QString image = imageDir + QStringLiteral("/short-dates.img");
    mounted_ = Run(QStringLiteral("mke2fs"), {"-q", "-F", "-t", "ext2", "-I", "128", image, "4M"}) &&
               Run(QStringLiteral("mount"), {"-o", "loop", image, at});
}

bool ForgetUnusedItems() {
    ::sync();
    QFile forget(QStringLiteral("/proc/sys/vm/drop_caches"));
    // Writing 2 frees the kernel's dentry and inode caches; it needs root, and both bytes must be
    // written and flushed.
    const bool forgot = forget.open(QIODevice::WriteOnly) && forget.write("2\n") == 2 && forget.flush();
    if (!forgot) FailOnCi("the kernel's caches cannot be dropped");
    return forgot;
}

} // namespace testsupport
