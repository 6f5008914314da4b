/*
 * Keeps handles on folders and reaches items by name relative to them, checking by identity that
 * each is still the item listed. ItemIdentity holds device, inode, kind and a stamp read through
 * statx; Still and Untouched compare a new reading with a kept one, trusting inode numbers only
 * where the file system keeps them. Open, Held and OpenParentOf make a handle with a descriptor at
 * once, while Sub only records parent, name and identity, and Fd opens it on first use from the
 * nearest open folder above, checking every level. Listing, lookups, dating, locking and removal
 * all go through Fd, and failures become FileError with the errno and the item's path.
 */
#include "platform/files/FolderHandle.h"

#include "platform/files/DirStream.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// The message is the action, the quoted native path (empty for none) and the system's text for
// err; err itself becomes the error number.
[[noreturn]] void Fail(int err, const QString& what, const FileItem& item) {
    const QString shown = item.IsNull() ? QString() : item.NativePath();
    throw FileError(err, what + QStringLiteral(" \"") + shown + QStringLiteral("\": ") +
                             QString::fromLocal8Bit(std::strerror(err)));
}

// FUSE drivers, FAT and exFAT number an item anew each time the kernel
// has let go of it.
bool NumbersKeptBy(const struct statfs& fs) {
    switch (uint64_t(fs.f_type)) {
    case FUSE_SUPER_MAGIC:
    case MSDOS_SUPER_MAGIC:
    case EXFAT_SUPER_MAGIC:
        return false;
    default:
        return true;
    }
}

ItemIdentity::Kind KindOfMode(unsigned mode) {
    return S_ISREG(mode)   ? ItemIdentity::Kind::File
           : S_ISDIR(mode) ? ItemIdentity::Kind::Folder
           : S_ISLNK(mode) ? ItemIdentity::Kind::Link
                           : ItemIdentity::Kind::Other;
}

} // namespace

ItemIdentity ItemIdentity::Of(const struct ::stat& st) {
    ItemIdentity id;
    id.device = uint64_t(st.st_dev);
    id.inode = uint64_t(st.st_ino);
    id.kind = KindOfMode(st.st_mode);
    return id;
}

ItemIdentity ItemIdentity::Of(const struct ::statx& sx) {
    const auto ns = [](const struct statx_timestamp& t) {
        // Whole nanoseconds since the epoch, e.g. 2 s and 5 ns give 2000000005.
        return uint64_t(t.tv_sec) * 1000000000u + t.tv_nsec;
    };
    ItemIdentity id;
    id.device = uint64_t(makedev(sx.stx_dev_major, sx.stx_dev_minor));
    id.inode = uint64_t(sx.stx_ino);
    id.kind = KindOfMode(sx.stx_mode);
    id.timed = true;
    // A birth time, when reported, fixes the item for its whole life, so it alone makes the stamp.
    id.born = (sx.stx_mask & STATX_BTIME) != 0;
    if (id.born) {
        id.stamp = ns(sx.stx_btime);
    } else {
        // Change times of whole seconds (exFAT through FUSE, small ext2
        // inodes) would let a file made again within the second pass.
        id.stamp = ns(sx.stx_ctime) ^ (ns(sx.stx_mtime) * 0x9E3779B97F4A7C15u) ^
                   (uint64_t(sx.stx_size) * 0xC2B2AE3D27D4EB4Fu);
    }
    return id;
}

bool ItemIdentity::Still(const ItemIdentity& now, bool numbered) const {
    // A null identity, another kind or another device can never be the same item.
    if (IsNull() || kind != now.kind || device != now.device) return false;
    // Without kept numbers the inode proves nothing, as such a file system may give the same item
    // a new one.
    if (numbered && inode != now.inode) return false;
    // A reading from plain stat has no stamp, so identity rests on the tests above.
    if (!timed || !now.timed) return true;
    // Birth times decide alone, and must be present on both sides.
    if (born || now.born) return born == now.born && stamp == now.stamp;
    // A folder's change and modification times move with every entry added or removed, so its
    // mixed stamp is not compared here; a file's is.
    return kind == Kind::Folder || stamp == now.stamp;
}

// Stricter than Still: for a folder without kept numbers or birth time, the mixed stamp must also
// be unchanged, so any change to its entries fails.
bool ItemIdentity::Untouched(const ItemIdentity& now, bool numbered) const {
    if (!Still(now, numbered)) return false;
    // Nothing else tells such a folder from one made in its place.
    if (kind == Kind::Folder && !numbered && !born && timed && now.timed) return stamp == now.stamp;
    return true;
}

bool ItemIdentity::NumbersKept(int fd) {
    struct statfs fs;
    // When the file system type cannot be read, numbers count as kept, so Still compares inodes.
    if (::fstatfs(fd, &fs) != 0) return true;
    return NumbersKeptBy(fs);
}

bool ItemIdentity::NumbersKeptAt(const FileItem& item) {
    struct statfs fs;
    if (item.IsNull() || ::statfs(item.NativePathBytes().constData(), &fs) != 0) return true;
    return NumbersKeptBy(fs);
}

namespace {

// The item of that name in the folder open as dir, links not followed, or
// dir itself when name is empty; 0 or the error.
int LookAtName(int dir, const char* name, struct statx& sx) {
    // AT_EMPTY_PATH lets an empty name stand for dir itself; AT_NO_AUTOMOUNT keeps a look at a
    // mount point from triggering the mount.
    const int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | (*name ? 0 : AT_EMPTY_PATH);
    return ::statx(dir, name, flags, STATX_BASIC_STATS | STATX_BTIME, &sx) == 0 ? 0 : errno;
}

ItemIdentity IdentityOf(const struct statx& sx) {
    return ItemIdentity::Of(sx);
}

bool IsLocked(unsigned mode) {
    // A link's mode bits carry no meaning, so a link is never locked.
    return !S_ISLNK(mode) && (mode & S_IWUSR) == 0;
}

FolderHandle::Entry EntryOf(const struct statx& sx) {
    return {IdentityOf(sx), IsLocked(sx.stx_mode),
            DateTimeStamp::FromSecondsSince1970(qint64(sx.stx_mtime.tv_sec), qint32(sx.stx_mtime.tv_nsec))};
}

ItemIdentity::Kind KindOf(unsigned char type) {
    switch (type) {
    case DT_REG:
        return ItemIdentity::Kind::File;
    case DT_DIR:
        return ItemIdentity::Kind::Folder;
    case DT_LNK:
        return ItemIdentity::Kind::Link;
    // The listing gave no type, so the kind stays None rather than Other.
    case DT_UNKNOWN:
        return ItemIdentity::Kind::None;
    default:
        return ItemIdentity::Kind::Other;
    }
}

// A handle closed when it goes out of scope, unless it is taken.
class ScopedFd {
public:
    explicit ScopedFd(int fd = -1) : fd_(fd) {}
    ~ScopedFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    ScopedFd(const ScopedFd&) = delete;
    ScopedFd& operator=(const ScopedFd&) = delete;
    int get() const { return fd_; }
    int take() { return std::exchange(fd_, -1); }
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// The folder of that name in the folder open as at, never through a link,
// and only when it is the folder listed.
int OpenListedFolder(int at, const QByteArray& name, const ItemIdentity& listed, const FileItem& shown) {
    // O_NOFOLLOW refuses a link in the folder's place and O_DIRECTORY a file.
    const int fd = ::openat(at, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // A link or a file where the folder was: another item.
        const int err = errno == ELOOP || errno == ENOTDIR ? ESTALE : errno;
        Fail(err, QStringLiteral("Ouverture impossible du dossier"), shown);
    }
    struct statx sx;
    if (const int err = LookAtName(fd, "", sx)) {
        ::close(fd);
        Fail(err, QStringLiteral("Lecture impossible de"), shown);
    }
    // The opened folder itself is read, so the check covers what was opened even if the name
    // changed between the two steps.
    if (!listed.Still(IdentityOf(sx), ItemIdentity::NumbersKept(fd))) {
        ::close(fd);
        Fail(ESTALE, QStringLiteral("Ce n'est plus le dossier listé :"), shown);
    }
    return fd;
}

} // namespace

ItemIdentity ItemIdentity::Of(const FileItem& item) {
    struct statx sx;
    // A missing or unreadable item gives a null identity, which Still never matches.
    if (item.IsNull() || LookAtName(AT_FDCWD, item.NativePathBytes().constData(), sx) != 0) return {};
    return IdentityOf(sx);
}

FolderHandle::~FolderHandle() {
    if (fd_ >= 0) ::close(fd_);
    // The folders above that go with this one are let go one after the
    // other, not each within the last one's end: a deep tree's chain would
    // take stack for each level.
    std::shared_ptr<const FolderHandle> up = std::move(parent_);
    // Only while this chain holds the last reference: a folder still shared elsewhere is left to
    // its other owners.
    while (up && up.use_count() == 1) {
        // Every handle is made by this class, never const itself.
        std::shared_ptr<const FolderHandle> next = std::move(const_cast<FolderHandle&>(*up).parent_);
        // Replacing up destroys the old handle, whose parent_ is already moved out, so its
        // destructor only closes its descriptor.
        up = std::move(next);
    }
}

std::shared_ptr<const FolderHandle> FolderHandle::Open(const FileItem& folder) {
    if (folder.IsNull()) throw FileError(EINVAL, QStringLiteral("Aucun élément"));
    // The handle owns the descriptor once stored, so a Fail below closes it through the
    // destructor.
    std::shared_ptr<FolderHandle> h(new FolderHandle);
    h->item_ = folder;
    // A link at the path's last part is refused; links earlier in the path are followed.
    h->fd_ = ::open(folder.NativePathBytes().constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (h->fd_ < 0) Fail(errno, QStringLiteral("Ouverture impossible du dossier"), folder);
    struct statx sx;
    if (const int err = LookAtName(h->fd_, "", sx))
        Fail(err, QStringLiteral("Lecture impossible de"), folder);
    h->identity_ = IdentityOf(sx);
    return h;
}

std::shared_ptr<const FolderHandle> FolderHandle::Held(int fd, const FileItem& folder) {
    if (folder.IsNull()) throw FileError(EINVAL, QStringLiteral("Aucun élément"));
    std::shared_ptr<FolderHandle> h(new FolderHandle);
    h->item_ = folder;
    // The caller's descriptor is duplicated, not taken: it stays the caller's to close.
    h->fd_ = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (h->fd_ < 0) Fail(errno, QStringLiteral("Ouverture impossible du dossier"), folder);
    struct statx sx;
    if (const int err = LookAtName(h->fd_, "", sx))
        Fail(err, QStringLiteral("Lecture impossible de"), folder);
    h->identity_ = IdentityOf(sx);
    return h;
}

std::shared_ptr<const FolderHandle> FolderHandle::OpenParentOf(const FileItem& item) {
    if (item.IsNull()) throw FileError(EINVAL, QStringLiteral("Aucun élément"));
    const FileItem parent = item.Parent();
    // The root has no folder holding it and is refused as busy.
    if (parent.IsNull()) Fail(EBUSY, QStringLiteral("Suppression impossible de"), item);
    std::shared_ptr<FolderHandle> h(new FolderHandle);
    h->item_ = parent;
    // The folders on the way lead on as the path does; what the caller acts
    // on inside is checked by its identity.
    h->fd_ = ::open(parent.NativePathBytes().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (h->fd_ < 0) Fail(errno, QStringLiteral("Ouverture impossible du dossier"), parent);
    struct statx sx;
    if (const int err = LookAtName(h->fd_, "", sx))
        Fail(err, QStringLiteral("Lecture impossible de"), parent);
    h->identity_ = IdentityOf(sx);
    return h;
}

std::shared_ptr<const FolderHandle> FolderHandle::Sub(const QByteArray& name,
                                                      const ItemIdentity& identity) const {
    std::shared_ptr<FolderHandle> h(new FolderHandle);
    // No descriptor is set here; Fd opens one on first use, and parent_ keeps the folders above
    // alive for that walk.
    h->parent_ = shared_from_this();
    h->name_ = name;
    h->item_ = item_.NativeChild(name);
    // The caller's reading from the listing, which every later open of this handle must match.
    h->identity_ = identity;
    h->depth_ = depth_ + 1;
    return h;
}

int FolderHandle::Fd() const {
    if (fd_ >= 0) return fd_;
    // Down from the nearest folder above whose handle is open.
    std::vector<const FolderHandle*> down{this};
    // Collects the handles without a descriptor, upward from this one; the last sits directly
    // under an open folder.
    while (down.back()->parent_->fd_ < 0)
        down.push_back(down.back()->parent_.get());
    ScopedFd passing;
    int at = down.back()->parent_->fd_;
    // E.g. with A open and B, C below it closed, C.Fd() opens B through A, then C through B; B,
    // unless it keeps its handle, is closed once C's descriptor is stored.
    for (auto it = down.rbegin(); it != down.rend(); ++it) {
        const FolderHandle& h = **it;
        const int fd = OpenListedFolder(at, h.name_, h.identity_, h.item_);
        if (&h == this || h.KeepsHandle()) {
            h.fd_ = fd;
            // The descriptor passing held served only to open this one, so it is closed now.
            passing.reset(-1);
        } else {
            passing.reset(fd);
        }
        at = fd;
    }
    return fd_;
}

template <class Each> void FolderHandle::Read(Each each) const {
    FileItem::CountFolderRead();
    // A handle of its own, so that the reading starts at the beginning.
    const int fd = ::openat(Fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) Fail(errno, QStringLiteral("Lecture impossible du dossier"), item_);
    // DirStream owns the descriptor once fdopendir succeeds; before that it is still this code's
    // to close.
    DirStream d(::fdopendir(fd));
    if (!d) {
        const int err = errno;
        ::close(fd);
        Fail(err, QStringLiteral("Lecture impossible du dossier"), item_);
    }
    // readdir returns null both at the end and on error, so errno is cleared first and read right
    // after the loop, before closing can change it.
    errno = 0;
    while (struct dirent* e = ::readdir(d.get())) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        each(*e);
    }
    const int err = errno;
    d.reset();
    if (err != 0) Fail(err, QStringLiteral("Lecture impossible du dossier"), item_);
}

std::vector<QByteArray> FolderHandle::Names() const {
    // Read for every folder a pass renames in: the names alone, sorted once.
    std::vector<QByteArray> names;
    Read([&](const struct dirent& e) { names.emplace_back(e.d_name); });
    // QByteArray compares bytes, so names come out in byte order.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<FolderHandle::Listed> FolderHandle::List() const {
    std::vector<Listed> listed;
    Read([&](const struct dirent& e) { listed.push_back({QByteArray(e.d_name), KindOf(e.d_type)}); });
    std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) { return a.name < b.name; });
    return listed;
}

FolderHandle::Entry FolderHandle::Look(const QByteArray& name) const {
    struct statx sx;
    return Seen(name, LookAtName(Fd(), name.constData(), sx), sx);
}

int FolderHandle::LookIn(int fd, const char* name, struct ::statx& sx) noexcept {
    return LookAtName(fd, name, sx);
}

FolderHandle::Entry FolderHandle::Seen(const QByteArray& name, int error, const struct ::statx& sx) const {
    if (error) {
        // A name gone since the listing gives an empty entry; any other failure raises.
        if (error == ENOENT) return {};
        Fail(error, QStringLiteral("Lecture impossible de"), item_.NativeChild(name));
    }
    return EntryOf(sx);
}

bool FolderHandle::NumbersKept() const {
    // Read once from the file system type and cached, -1 meaning not yet read.
    if (numbered_ < 0) numbered_ = ItemIdentity::NumbersKept(Fd()) ? 1 : 0;
    return numbered_ == 1;
}

bool FolderHandle::MountedAt(const QByteArray& name) const {
    const int fd = Fd();
    struct statx sx = {};
    if (::statx(fd, name.constData(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_INO | STATX_MNT_ID, &sx) !=
        0)
        Fail(errno, QStringLiteral("Lecture impossible de"), item_.NativeChild(name));
    // Kernels that support the mount-root attribute say directly whether the item is a mount's
    // root.
    if (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)
        return (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    // Older kernels: another mount, or at least another device.
    struct statx own = {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_MNT_ID, &own) != 0)
        Fail(errno, QStringLiteral("Lecture impossible de"), item_);
    // Otherwise a mount id other than the folder's own means another mount; if either lacks the
    // id, only a different device tells.
    if ((sx.stx_mask & own.stx_mask & STATX_MNT_ID) != 0) return sx.stx_mnt_id != own.stx_mnt_id;
    return sx.stx_dev_major != own.stx_dev_major || sx.stx_dev_minor != own.stx_dev_minor;
}

ListingMark FolderHandle::MarkListing() const {
    return ListingMark::Before(Fd());
}

bool FolderHandle::StillListed(const ListingMark& mark) const {
    struct stat st;
    // The folder's change time, which moves whenever an entry is added, removed or renamed, is
    // what the mark is checked against.
    if (::fstat(Fd(), &st) != 0) Fail(errno, QStringLiteral("Lecture impossible de"), item_);
    return mark.Holds(st.st_ctim);
}

DateTimeStamp FolderHandle::Modified() const {
    struct statx sx;
    if (const int err = LookAtName(Fd(), "", sx)) Fail(err, QStringLiteral("Lecture impossible de"), item_);
    return EntryOf(sx).modified;
}

int SetModifiedAt(int dir, const char* name, const DateTimeStamp& when) {
    struct timespec ts[2];
    // UTIME_OMIT leaves the access time; only the modification time changes, to the nanosecond.
    ts[0].tv_sec = 0;
    ts[0].tv_nsec = UTIME_OMIT;
    ts[1].tv_sec = time_t(when.WholeSecondsSince1970());
    ts[1].tv_nsec = when.Nanosecond();
    // With no name the open item itself is dated; with one, the entry in dir, a link's own time
    // rather than its target's.
    const int done = name ? ::utimensat(dir, name, ts, AT_SYMLINK_NOFOLLOW) : ::futimens(dir, ts);
    return done == 0 ? 0 : errno;
}

void FolderHandle::SetModified(const DateTimeStamp& when) const {
    if (when.IsNone()) throw FileError(EINVAL, QStringLiteral("Date invalide"));
    if (const int err = SetModifiedAt(Fd(), nullptr, when))
        Fail(err, QStringLiteral("Changement de date impossible de"), item_);
}

FolderHandle::Entry FolderHandle::LookAt(const FileItem& item) {
    if (item.IsNull()) throw FileError(EINVAL, QStringLiteral("Aucun élément"));
    struct statx sx;
    if (const int err = LookAtName(AT_FDCWD, item.NativePathBytes().constData(), sx)) {
        // ENOTDIR means a part of the path is not a folder, so the item is absent just as for
        // ENOENT.
        if (err == ENOENT || err == ENOTDIR) return {};
        Fail(err, QStringLiteral("Lecture impossible de"), item);
    }
    return EntryOf(sx);
}

void FolderHandle::RemoveEntry(const QByteArray& name, const ItemIdentity& listed, bool lockedToo) const {
    const int fd = Fd();
    const FileItem shown = item_.NativeChild(name);
    struct statx sx;
    if (const int err = LookAtName(fd, name.constData(), sx))
        Fail(err, QStringLiteral("Suppression impossible de"), shown);
    // The name must still hold the listed item; otherwise ESTALE and nothing is removed.
    if (!listed.Still(IdentityOf(sx), NumbersKept()))
        Fail(ESTALE, QStringLiteral("Ce n'est plus l'élément listé :"), shown);
    if (!lockedToo) RefuseLocked(sx.stx_mode, shown);
    // AT_REMOVEDIR removes a folder only when empty; anything else, links included, is unlinked.
    if (::unlinkat(fd, name.constData(), S_ISDIR(sx.stx_mode) ? AT_REMOVEDIR : 0) != 0)
        Fail(errno, QStringLiteral("Suppression impossible de"), shown);
}

void FolderHandle::RefuseLocked(unsigned entryMode, const FileItem& shown) const {
    if (IsLocked(entryMode)) Fail(EPERM, QStringLiteral("Élément verrouillé :"), shown);
    // The kernel keeps a locked folder's entries from anyone but root: the
    // program keeps them from root too.
    struct statx self;
    // The holding folder's own mode is read through its descriptor, so a locked folder refuses
    // removal of any entry.
    if (const int err = LookAtName(Fd(), "", self)) Fail(err, QStringLiteral("Lecture impossible de"), item_);
    if (IsLocked(self.stx_mode)) Fail(EPERM, QStringLiteral("Dossier verrouillé :"), item_);
}

// The lock checks of RemoveEntry for the entry under name, without its identity check or the
// removal; a missing name raises.
void FolderHandle::RequireRemovable(const QByteArray& name) const {
    const FileItem shown = item_.NativeChild(name);
    struct statx sx;
    if (const int err = LookAtName(Fd(), name.constData(), sx))
        Fail(err, QStringLiteral("Suppression impossible de"), shown);
    RefuseLocked(sx.stx_mode, shown);
}

void FolderHandle::AllowChanges() const {
    struct stat st;
    if (::fstat(Fd(), &st) != 0) Fail(errno, QStringLiteral("Lecture impossible de"), item_);
    // Keeps every other bit and adds read, write and search for the owner, e.g. 0555 becomes 0755.
    if (::fchmod(Fd(), (st.st_mode & 07777) | S_IRWXU) != 0)
        Fail(errno, QStringLiteral("Droits impossibles à donner à"), item_);
}

void FolderHandle::SetLocked(bool locked) const {
    struct stat st;
    if (::fstat(Fd(), &st) != 0) Fail(errno, QStringLiteral("Lecture impossible de"), item_);
    if (::fchmod(Fd(), mode_t(FileItem::LockedMode(int(st.st_mode), locked))) != 0)
        Fail(errno, QStringLiteral("Verrouillage impossible de"), item_);
}

void FolderHandle::CheckPlace() const {
    std::vector<const FolderHandle*> down;
    for (const FolderHandle* h = this; h->parent_; h = h->parent_.get())
        down.push_back(h);
    if (down.empty()) return;
    ScopedFd passing;
    // Each level is reopened from the top's descriptor and checked against its listed identity; a
    // replaced level raises ESTALE, and each descriptor closes once the next is open.
    int at = down.back()->parent_->Fd();
    for (auto it = down.rbegin(); it != down.rend(); ++it) {
        passing.reset(OpenListedFolder(at, (*it)->name_, (*it)->identity_, (*it)->item_));
        at = passing.get();
    }
}

void FolderHandle::Release() const {
    // A handle that keeps its descriptor, or has none, is left alone; any other is closed, and the
    // next Fd reopens it.
    if (KeepsHandle() || fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
}

} // namespace platform
