#include "platform/files/FolderHandle.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

[[noreturn]] void Fail(int err, const QString& what, const FileItem& item) {
    const QString shown = item.IsNull() ? QString() : item.NativePath();
    throw FileError(err, what + QStringLiteral(" \"") + shown + QStringLiteral("\": ") +
                             QString::fromLocal8Bit(std::strerror(err)));
}

} // namespace

ItemIdentity ItemIdentity::Of(const struct ::stat& st) {
    ItemIdentity id;
    id.device = uint64_t(st.st_dev);
    id.inode = uint64_t(st.st_ino);
    id.kind = S_ISREG(st.st_mode)   ? ItemIdentity::Kind::File
              : S_ISDIR(st.st_mode) ? ItemIdentity::Kind::Folder
              : S_ISLNK(st.st_mode) ? ItemIdentity::Kind::Link
                                    : ItemIdentity::Kind::Other;
    return id;
}

namespace {

ItemIdentity IdentityOf(const struct stat& st) {
    return ItemIdentity::Of(st);
}

bool IsLocked(const struct stat& st) {
    return !S_ISLNK(st.st_mode) && (st.st_mode & S_IWUSR) == 0;
}

FolderHandle::Entry EntryOf(const struct stat& st) {
    return {IdentityOf(st), IsLocked(st),
            DateTimeStamp::FromSecondsSince1970(qint64(st.st_mtim.tv_sec), qint32(st.st_mtim.tv_nsec))};
}

ItemIdentity::Kind KindOf(unsigned char type) {
    switch (type) {
    case DT_REG:
        return ItemIdentity::Kind::File;
    case DT_DIR:
        return ItemIdentity::Kind::Folder;
    case DT_LNK:
        return ItemIdentity::Kind::Link;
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
    const int fd = ::openat(at, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // A link or a file where the folder was: another item.
        const int err = errno == ELOOP || errno == ENOTDIR ? ESTALE : errno;
        Fail(err, QStringLiteral("Ouverture impossible du dossier"), shown);
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        Fail(err, QStringLiteral("Lecture impossible de"), shown);
    }
    if (IdentityOf(st) != listed) {
        ::close(fd);
        Fail(ESTALE, QStringLiteral("Ce n'est plus le dossier listé :"), shown);
    }
    return fd;
}

} // namespace

ItemIdentity ItemIdentity::Of(const FileItem& item) {
    struct stat st;
    if (item.IsNull() || ::lstat(item.NativePathBytes().constData(), &st) != 0) return {};
    return IdentityOf(st);
}

FolderHandle::~FolderHandle() {
    if (fd_ >= 0) ::close(fd_);
    // The folders above that go with this one are let go one after the
    // other, not each within the last one's end: a deep tree's chain would
    // take stack for each level.
    std::shared_ptr<const FolderHandle> up = std::move(parent_);
    while (up && up.use_count() == 1) {
        // Every handle is made by this class, never const itself.
        std::shared_ptr<const FolderHandle> next = std::move(const_cast<FolderHandle&>(*up).parent_);
        up = std::move(next);
    }
}

std::shared_ptr<const FolderHandle> FolderHandle::Open(const FileItem& folder) {
    if (folder.IsNull()) throw FileError(EINVAL, QStringLiteral("Aucun élément"));
    std::shared_ptr<FolderHandle> h(new FolderHandle);
    h->item_ = folder;
    h->fd_ = ::open(folder.NativePathBytes().constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (h->fd_ < 0) Fail(errno, QStringLiteral("Ouverture impossible du dossier"), folder);
    struct stat st;
    if (::fstat(h->fd_, &st) != 0) Fail(errno, QStringLiteral("Lecture impossible de"), folder);
    h->identity_ = IdentityOf(st);
    return h;
}

std::shared_ptr<const FolderHandle> FolderHandle::OpenParentOf(const FileItem& item) {
    if (item.IsNull()) throw FileError(EINVAL, QStringLiteral("Aucun élément"));
    const FileItem parent = item.Parent();
    if (parent.IsNull()) Fail(EBUSY, QStringLiteral("Suppression impossible de"), item);
    std::shared_ptr<FolderHandle> h(new FolderHandle);
    h->item_ = parent;
    // The folders on the way lead on as the path does; what the caller acts
    // on inside is checked by its identity.
    h->fd_ = ::open(parent.NativePathBytes().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (h->fd_ < 0) Fail(errno, QStringLiteral("Ouverture impossible du dossier"), parent);
    struct stat st;
    if (::fstat(h->fd_, &st) != 0) Fail(errno, QStringLiteral("Lecture impossible de"), parent);
    h->identity_ = IdentityOf(st);
    return h;
}

std::shared_ptr<const FolderHandle> FolderHandle::Sub(const QByteArray& name,
                                                      const ItemIdentity& identity) const {
    std::shared_ptr<FolderHandle> h(new FolderHandle);
    h->parent_ = shared_from_this();
    h->name_ = name;
    h->item_ = item_.NativeChild(name);
    h->identity_ = identity;
    h->depth_ = depth_ + 1;
    return h;
}

int FolderHandle::Fd() const {
    if (fd_ >= 0) return fd_;
    // Down from the nearest folder above whose handle is open.
    std::vector<const FolderHandle*> down{this};
    while (down.back()->parent_->fd_ < 0)
        down.push_back(down.back()->parent_.get());
    ScopedFd passing;
    int at = down.back()->parent_->fd_;
    for (auto it = down.rbegin(); it != down.rend(); ++it) {
        const FolderHandle& h = **it;
        const int fd = OpenListedFolder(at, h.name_, h.identity_, h.item_);
        if (&h == this || h.KeepsHandle()) {
            h.fd_ = fd;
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
    DIR* d = ::fdopendir(fd);
    if (d == nullptr) {
        const int err = errno;
        ::close(fd);
        Fail(err, QStringLiteral("Lecture impossible du dossier"), item_);
    }
    errno = 0;
    while (struct dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        each(*e);
    }
    const int err = errno;
    ::closedir(d);
    if (err != 0) Fail(err, QStringLiteral("Lecture impossible du dossier"), item_);
}

std::vector<QByteArray> FolderHandle::Names() const {
    // Read for every folder a pass renames in: the names alone, sorted once.
    std::vector<QByteArray> names;
    Read([&](const struct dirent& e) { names.emplace_back(e.d_name); });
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
    struct stat st;
    if (::fstatat(Fd(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return {};
        Fail(errno, QStringLiteral("Lecture impossible de"), item_.NativeChild(name));
    }
    return EntryOf(st);
}

bool FolderHandle::MountedAt(const QByteArray& name) const {
    const int fd = Fd();
    struct statx sx = {};
    if (::statx(fd, name.constData(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_INO | STATX_MNT_ID, &sx) !=
        0)
        Fail(errno, QStringLiteral("Lecture impossible de"), item_.NativeChild(name));
    if (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)
        return (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    // Older kernels: another mount, or at least another device.
    struct statx own = {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_MNT_ID, &own) != 0)
        Fail(errno, QStringLiteral("Lecture impossible de"), item_);
    if ((sx.stx_mask & own.stx_mask & STATX_MNT_ID) != 0) return sx.stx_mnt_id != own.stx_mnt_id;
    return sx.stx_dev_major != own.stx_dev_major || sx.stx_dev_minor != own.stx_dev_minor;
}

ListingMark FolderHandle::MarkListing() const {
    return ListingMark::Before(Fd());
}

bool FolderHandle::StillListed(const ListingMark& mark) const {
    struct stat st;
    if (::fstat(Fd(), &st) != 0) Fail(errno, QStringLiteral("Lecture impossible de"), item_);
    return mark.Holds(st.st_ctim);
}

DateTimeStamp FolderHandle::Modified() const {
    struct stat st;
    if (::fstat(Fd(), &st) != 0) Fail(errno, QStringLiteral("Lecture impossible de"), item_);
    return EntryOf(st).modified;
}

int SetModifiedAt(int dir, const char* name, const DateTimeStamp& when) {
    struct timespec ts[2];
    ts[0].tv_sec = 0;
    ts[0].tv_nsec = UTIME_OMIT;
    ts[1].tv_sec = time_t(when.WholeSecondsSince1970());
    ts[1].tv_nsec = when.Nanosecond();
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
    struct stat st;
    if (::lstat(item.NativePathBytes().constData(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return {};
        Fail(errno, QStringLiteral("Lecture impossible de"), item);
    }
    return EntryOf(st);
}

void FolderHandle::RemoveEntry(const QByteArray& name, const ItemIdentity& listed, bool lockedToo) const {
    const int fd = Fd();
    const FileItem shown = item_.NativeChild(name);
    struct stat st;
    if (::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        Fail(errno, QStringLiteral("Suppression impossible de"), shown);
    if (IdentityOf(st) != listed) Fail(ESTALE, QStringLiteral("Ce n'est plus l'élément listé :"), shown);
    if (!lockedToo) RefuseLocked(st, shown);
    if (::unlinkat(fd, name.constData(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) != 0)
        Fail(errno, QStringLiteral("Suppression impossible de"), shown);
}

void FolderHandle::RefuseLocked(const struct stat& entry, const FileItem& shown) const {
    if (IsLocked(entry)) Fail(EPERM, QStringLiteral("Élément verrouillé :"), shown);
    // The kernel keeps a locked folder's entries from anyone but root: the
    // program keeps them from root too.
    struct stat self;
    if (::fstat(Fd(), &self) != 0) Fail(errno, QStringLiteral("Lecture impossible de"), item_);
    if (IsLocked(self)) Fail(EPERM, QStringLiteral("Dossier verrouillé :"), item_);
}

void FolderHandle::RequireRemovable(const QByteArray& name) const {
    const FileItem shown = item_.NativeChild(name);
    struct stat st;
    if (::fstatat(Fd(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        Fail(errno, QStringLiteral("Suppression impossible de"), shown);
    RefuseLocked(st, shown);
}

void FolderHandle::AllowChanges() const {
    struct stat st;
    if (::fstat(Fd(), &st) != 0) Fail(errno, QStringLiteral("Lecture impossible de"), item_);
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
    int at = down.back()->parent_->Fd();
    for (auto it = down.rbegin(); it != down.rend(); ++it) {
        passing.reset(OpenListedFolder(at, (*it)->name_, (*it)->identity_, (*it)->item_));
        at = passing.get();
    }
}

void FolderHandle::Release() const {
    if (KeepsHandle() || fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
}

} // namespace platform
