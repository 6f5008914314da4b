#include "platform/files/FileItem.h"

#include "platform/files/DirStream.h"
#include "platform/files/FolderHandle.h"
#include "platform/files/Leftovers.h"
#include "platform/runtime/UndoAtEnd.h"
#include "platform/runtime/YieldPoint.h"
#include "platform/text/NameBytes.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <limits.h>
#include <linux/fs.h>
#include <optional>
#include <pwd.h>
#include <set>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

FileError::FileError(int errorNumber, const QString& message)
    : std::runtime_error(message.toStdString()), errorNumber_(errorNumber ? errorNumber : EIO) {}

namespace {

constexpr int kMaxNameBytes = 255;
constexpr int kMaxLinkHops = 40;

QString Shown(const QByteArray& path) {
    return NameBytes::Shown(NameBytes::Text(path));
}

[[noreturn]] void Fail(int err, const QString& what, const QByteArray& path) {
    throw FileError(err, what + QStringLiteral(" \"") + Shown(path) + QStringLiteral("\": ") +
                             QString::fromLocal8Bit(std::strerror(err)));
}

// Folds "//", "." and ".." so that an item has one spelling. Empty when the
// text is not absolute, or holds a NUL (the system would stop reading there
// and name another item).
QByteArray CleanPath(const QByteArray& in) {
    if (!in.startsWith('/') || in.contains('\0')) return QByteArray();
    QList<QByteArray> parts;
    for (const QByteArray& p : in.split('/')) {
        if (p.isEmpty() || p == ".") continue;
        if (p == "..") {
            if (!parts.isEmpty()) parts.removeLast();
            continue;
        }
        parts.append(p);
    }
    QByteArray out;
    for (const QByteArray& p : parts)
        out += '/' + p;
    return out.isEmpty() ? QByteArray("/") : out;
}

QByteArray ParentPath(const QByteArray& path) {
    const qsizetype slash = FileItem::LastSlash(path);
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

// At its exact size: a path may be kept as long as the item's row.
QByteArray JoinPath(const QByteArray& folder, const QByteArray& name) {
    const bool root = folder == "/";
    QByteArray path(qsizetype(root ? 0 : folder.size()) + 1 + name.size(), Qt::Uninitialized);
    char* at = path.data();
    if (!root) at = std::copy(folder.cbegin(), folder.cend(), at);
    *at++ = '/';
    std::copy(name.cbegin(), name.cend(), at);
    return path;
}

// A lone surrogate that carries no byte stands for no name: encoding it
// would put another character in its place in silence.
QByteArray EncodedName(const QString& name) {
    const std::optional<QByteArray> bytes = NameBytes::Bytes(name);
    if (!bytes)
        throw FileError(
            EILSEQ,
            QStringLiteral("Nom invalide (caractère incomplet) : \"%1\"").arg(NameBytes::Shown(name)));
    return *bytes;
}

// A name that may stand in a folder: refusals raise.
void CheckName(const QByteArray& name) {
    // Byte searches: a pass checks every new name.
    const size_t n = size_t(name.size());
    if (n == 0 || (n <= 2 && (name == "." || name == "..")) || std::memchr(name.constData(), '/', n) ||
        std::memchr(name.constData(), '\0', n))
        throw FileError(EINVAL, QStringLiteral("Nom invalide : \"%1\"").arg(Shown(name)));
    if (name.size() > kMaxNameBytes)
        throw FileError(ENAMETOOLONG, QStringLiteral("Nom trop long : \"%1\"").arg(Shown(name)));
}

bool LStat(const QByteArray& path, struct stat& st) {
    return ::lstat(path.constData(), &st) == 0;
}

struct stat LStatOrFail(const QByteArray& path) {
    struct stat st;
    if (!LStat(path, st)) Fail(errno, QStringLiteral("Lecture impossible de"), path);
    return st;
}

// Resolves a path as the kernel does: each link's target is taken against the
// real folder that holds the link, and ".." is the real parent of what precedes
// it, never a textual one. A link at the last part is followed only when asked.
// Once a part is missing, the rest is only folded as text (it names nothing
// that exists). Empty when a chain loops or is too long.
QByteArray ResolveAsKernel(const QByteArray& path, bool followLast) {
    std::vector<QByteArray> todo; // parts still to take, the next one last
    const QList<QByteArray> parts = path.split('/');
    for (auto it = parts.crbegin(); it != parts.crend(); ++it)
        todo.push_back(*it);
    QByteArray done = "/"; // real: no link, no ".."
    bool missing = false;
    int hops = 0;
    while (!todo.empty()) {
        const QByteArray part = std::move(todo.back());
        todo.pop_back();
        if (part.isEmpty() || part == ".") continue;
        if (part == "..") {
            done = ParentPath(done);
            continue;
        }
        const QByteArray next = JoinPath(done, part);
        struct stat st;
        if (missing || !LStat(next, st)) {
            missing = true;
            done = next;
            continue;
        }
        const bool last =
            std::all_of(todo.begin(), todo.end(), [](const QByteArray& p) { return p.isEmpty(); });
        if (S_ISLNK(st.st_mode) && (!last || followLast)) {
            if (++hops > kMaxLinkHops) return QByteArray();
            QByteArray target(PATH_MAX, '\0');
            const ssize_t n = ::readlink(next.constData(), target.data(), target.size());
            if (n <= 0) return QByteArray();
            target.truncate(n);
            const QList<QByteArray> hop = target.split('/');
            for (auto it = hop.crbegin(); it != hop.crend(); ++it)
                todo.push_back(*it);
            if (target.startsWith('/')) done = "/";
            continue; // the target is taken from the link's own real folder
        }
        if (!last && !S_ISDIR(st.st_mode)) missing = true; // nothing lies beneath
        done = next;
    }
    return done;
}

// The place a link chain ends at. A chain that loops (or is too long) gives
// the start unchanged; a dangling one, the missing target's place.
QByteArray ResolveLinks(const QByteArray& start) {
    const QByteArray end = ResolveAsKernel(start, true);
    return end.isEmpty() ? start : end;
}

// The process's umask, read without changing it (another thread may be
// making a file meanwhile).
int ProcessUmask() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (!line.startsWith("Umask:")) continue;
            bool ok = false;
            const int mask = line.mid(6).trimmed().toInt(&ok, 8);
            if (ok) return mask;
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return int(mask);
}

QDateTime FromTimespec(qint64 sec, qint64 nsec) {
    return QDateTime::fromMSecsSinceEpoch(sec * 1000 + nsec / 1000000, Qt::LocalTime);
}

} // namespace

// A folder's names, kept while the folder is unchanged so that reading
// every child by index costs one listing. Changes made after the listing are
// followed through the kernel's change notices for the folder (name by name,
// so a walk that changes the folder it walks stays linear); where no notice
// can be had, through the folder's times.
struct FileItem::Listing {
    ListingMark mark; // taken before the names were read
    dev_t dev = 0;
    ino_t ino = 0;
    struct timespec mtime = {};
    struct timespec ctime = {};
    std::vector<QByteArray> names; // sorted
    int watch = -1;                // the notice watch, or -1 when there is none
    bool stale = false;            // the notices can no longer be trusted
    bool noticed = false;          // notices applied since the last check
    ~Listing();
    void Add(const QByteArray& name) {
        const auto at = std::lower_bound(names.begin(), names.end(), name);
        if (at == names.end() || *at != name) names.insert(at, name);
    }
    void Drop(const QByteArray& name) {
        const auto at = std::lower_bound(names.begin(), names.end(), name);
        if (at != names.end() && *at == name) names.erase(at);
    }
};

namespace {

// The one notice channel of the process, shared by every listing; notices
// are read when a listing is looked at (the kernel queues them during the
// very call that makes the change).
class FolderNotices {
public:
    static FolderNotices& Get() {
        static auto* n = new FolderNotices; // outlives every listing
        return *n;
    }
    void Watch(FileItem::Listing* l, const QByteArray& path) {
        if (fd_ < 0) return;
        const int wd = ::inotify_add_watch(fd_, path.constData(), kMask);
        if (wd < 0) return;
        l->watch = wd;
        byWatch_[wd].push_back(l);
    }
    void Unwatch(FileItem::Listing* l) {
        if (l->watch < 0) return;
        const auto it = byWatch_.find(l->watch);
        if (it != byWatch_.end()) {
            std::erase(it->second, l);
            if (it->second.empty()) {
                ::inotify_rm_watch(fd_, l->watch);
                byWatch_.erase(it);
            }
        }
        l->watch = -1;
    }
    void Drain() {
        if (fd_ < 0 || byWatch_.empty()) return;
        // Not on the stack: a worker's may be small.
        char* const buf = buffer_.data();
        for (;;) {
            const ssize_t n = ::read(fd_, buf, buffer_.size());
            if (n <= 0) return;
            for (ssize_t off = 0; off < n;) {
                const auto* e = reinterpret_cast<const struct inotify_event*>(buf + off);
                off += ssize_t(sizeof(struct inotify_event) + e->len);
                Apply(*e);
            }
        }
    }

private:
    static constexpr uint32_t kMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB |
                                      IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;
    FolderNotices() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

    void Apply(const struct inotify_event& e) {
        if (e.mask & IN_Q_OVERFLOW) {
            for (auto& [wd, listings] : byWatch_)
                for (FileItem::Listing* l : listings)
                    l->stale = true;
            return;
        }
        const auto it = byWatch_.find(e.wd);
        if (it == byWatch_.end()) return;
        const QByteArray name = e.len ? QByteArray(e.name) : QByteArray();
        for (FileItem::Listing* l : it->second) {
            l->noticed = true;
            if (e.mask & (IN_IGNORED | IN_UNMOUNT | IN_DELETE_SELF | IN_MOVE_SELF))
                l->stale = true;
            else if (name.isEmpty())
                continue;
            else if (e.mask & (IN_CREATE | IN_MOVED_TO))
                l->Add(name);
            else if (e.mask & (IN_DELETE | IN_MOVED_FROM))
                l->Drop(name);
        }
    }

    int fd_;
    std::unordered_map<int, std::vector<FileItem::Listing*>> byWatch_;
    std::vector<char> buffer_ = std::vector<char>(64 * 1024);
};

bool SameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

FileItem::Listing::~Listing() {
    FolderNotices::Get().Unwatch(this);
}

FileItem FileItem::FromPath(const QString& path, bool followLinks) {
    const std::optional<QByteArray> bytes = NameBytes::Bytes(path);
    return bytes ? FromNativePath(*bytes, followLinks) : FileItem();
}

FileItem FileItem::FromNativePath(const QByteArray& path, bool followLinks) {
    QByteArray clean = CleanPath(path);
    if (clean.isEmpty()) return FileItem();
    if (followLinks) {
        const QByteArray end = ResolveAsKernel(path, true);
        if (!end.isEmpty()) return FileItem(end);
        // A chain that loops: the link itself.
    }
    // A ".." after a link means the link target's parent, as the kernel
    // takes it: the text alone would name another item.
    if (path.split('/').contains("..")) {
        const QByteArray resolved = ResolveAsKernel(path, false);
        if (!resolved.isEmpty()) clean = resolved;
    }
    return FileItem(clean);
}

FileItem FileItem::FromShownPath(const QString& path) {
    if (!path.contains(QChar::ReplacementCharacter)) return FromPath(path);
    if (!path.startsWith(QLatin1Char('/'))) return FileItem();
    QByteArray folder = "/";
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        QByteArray name;
        if (!part.contains(QChar::ReplacementCharacter)) {
            const std::optional<QByteArray> bytes = NameBytes::Bytes(part);
            if (!bytes) return FileItem();
            name = *bytes;
        } else {
            CountFolderRead();
            const DirStream d(::opendir(folder.constData()));
            if (!d) return FileItem();
            int found = 0;
            while (const dirent* e = ::readdir(d.get())) {
                const QByteArray entry(e->d_name);
                if (QFile::decodeName(entry) == part && ++found == 1) name = entry;
            }
            // Two names that show alike: taking either could act on the other.
            if (found != 1) return FileItem();
        }
        folder = JoinPath(folder, name);
    }
    return FromNativePath(folder);
}

FileItem FileItem::FromUrlPath(const QString& url, bool followLinks) {
    static const QString scheme = QStringLiteral("file://");
    if (!url.startsWith(scheme, Qt::CaseInsensitive)) return FileItem();
    QString rest = url.mid(scheme.size());
    // "file://localhost/x" and "file:///x" name the same place.
    if (rest.startsWith(QStringLiteral("localhost/"), Qt::CaseInsensitive)) rest = rest.mid(9);
    if (!rest.startsWith('/')) return FileItem();
    return FromNativePath(QByteArray::fromPercentEncoding(rest.toUtf8()), followLinks);
}

QByteArray FileItem::NativePathOfUrl(const QUrl& url) {
    if (!url.isValid() || url.scheme().compare(QStringLiteral("file"), Qt::CaseInsensitive) != 0) return {};
    // Another machine's file: its path would name an item of this one.
    const QString host = url.host();
    if (!host.isEmpty() && host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) != 0) {
        char own[256] = {};
        if (::gethostname(own, sizeof own - 1) != 0 ||
            host.compare(QString::fromUtf8(own), Qt::CaseInsensitive) != 0)
            return {};
    }
    // The encoded path decodes to the name's own bytes.
    const QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    return path.startsWith('/') ? path : QByteArray();
}

QByteArray FileItem::NativePathOfUrlBytes(const QByteArray& url, bool strict) {
    QByteArray encoded;
    encoded.reserve(url.size());
    for (const char c : url)
        encoded += uchar(c) < 0x80 ? QByteArray(1, c) : '%' + QByteArray(1, c).toHex().toUpper();
    return NativePathOfUrl(
        QUrl(QString::fromLatin1(encoded), strict ? QUrl::StrictMode : QUrl::TolerantMode));
}

void FileItem::RequireItem() const {
    if (IsNull()) throw FileError(EINVAL, QStringLiteral("Aucun élément"));
}

FileItem FileItem::Followed() const {
    return FileItem(ResolveLinks(path_));
}

bool FileItem::Exists(bool followLinks) const {
    if (IsNull()) return false;
    struct stat st;
    if (followLinks) return ::stat(path_.constData(), &st) == 0;
    return LStat(path_, st);
}

bool FileItem::IsFolder() const {
    struct stat st;
    return !IsNull() && LStat(path_, st) && S_ISDIR(st.st_mode);
}

bool FileItem::IsAlias() const {
    struct stat st;
    return !IsNull() && LStat(path_, st) && S_ISLNK(st.st_mode);
}

bool FileItem::Readable() const {
    if (IsNull()) return false;
    struct stat st;
    if (!LStat(path_, st)) return false;
    if (S_ISLNK(st.st_mode)) return true;
    return ::access(path_.constData(), R_OK) == 0;
}

bool FileItem::Visible() const {
    return !IsNull() && !NativeName().startsWith('.');
}

QByteArray FileItem::NativeName() const {
    RequireItem();
    if (path_ == "/") return path_;
    return path_.mid(LastSlash(path_) + 1);
}

bool FileItem::NameIs(const QString& text) const {
    RequireItem();
    const qsizetype slash = LastSlash(path_);
    const QByteArrayView name = QByteArrayView(path_).sliced(slash + 1);
    if (path_ == "/" || !NameBytes::IsAscii(name)) return Name() == text;
    return QLatin1StringView(name) == text;
}

QString FileItem::Name() const {
    RequireItem();
    if (path_ == "/") return QStringLiteral("/");
    // The name is the path's end: read in place.
    const qsizetype slash = LastSlash(path_);
    return NameBytes::Text(QByteArray::fromRawData(path_.constData() + slash + 1, path_.size() - slash - 1));
}

bool FileItem::SameItem(const FileItem& other) const {
    struct stat a, b;
    return !IsNull() && !other.IsNull() && LStat(path_, a) && LStat(other.path_, b) && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

bool FileItem::OnlyCaseDiffers(const QByteArray& a, const QByteArray& b) {
    return a != b && NameBytes::Text(a).compare(NameBytes::Text(b), Qt::CaseInsensitive) == 0;
}

namespace {
int64_t folderReads = 0;
} // namespace

int64_t FileItem::FolderReads() {
    return folderReads;
}

void FileItem::CountFolderRead() {
    ++folderReads;
}

bool FileItem::OwnNameInOtherCase(const QByteArray& name) const {
    RequireItem();
    if (!OnlyCaseDiffers(NativeName(), name)) return false;
    CountFolderRead();
    // The listing tells: such a file system never lists both names. (A look
    // cannot: through FUSE each name of one item may get its own inode.)
    const DirStream d(::opendir(ParentPath(path_).constData()));
    if (!d) return false;
    bool listed = false;
    errno = 0;
    while (const dirent* e = ::readdir(d.get()))
        if (name == e->d_name) listed = true;
    return errno == 0 && !listed;
}

bool FileItem::NameAccepted(const QString& name) {
    try {
        CheckName(EncodedName(name));
        return true;
    } catch (const FileError&) {
        return false;
    }
}

void FileItem::SetName(const QString& name) {
    SetNativeName(EncodedName(name));
}

void FileItem::SetNativeName(const QByteArray& name) {
    RequireItem();
    CheckName(name);
    if (path_ == "/") throw FileError(EPERM, QStringLiteral("La racine ne se renomme pas"));
    if (name == NativeName()) {
        LStatOrFail(path_);
        return;
    }
    RenameTo(JoinPath(ParentPath(path_), name));
}

void FileItem::SetName(const QString& name, const FolderHandle& folder, const OwnNameTest& ownName) {
    RequireItem();
    const qsizetype slash = LastSlash(path_);
    const QByteArray& held = folder.Item().NativePathBytes();
    // Another folder than the path's, or the root's own children: the rename
    // by path says what it does then.
    if (slash <= 0 || held.size() != slash || !path_.startsWith(held)) {
        SetName(name);
        return;
    }
    // The new path made at once, its name read in place.
    // What it refuses, EncodedName raises for.
    const std::optional<QByteArray> made = NameBytes::PathBytes(held, name);
    const QByteArray path = made ? *made : JoinPath(held, EncodedName(name));
    const QByteArray bytes = QByteArray::fromRawData(path.constData() + slash + 1, path.size() - slash - 1);
    CheckName(bytes);
    // The same name: as by path.
    if (QByteArrayView(path_).sliced(slash + 1) == bytes) {
        SetNativeName(QByteArray(bytes.constData(), bytes.size()));
        return;
    }
    // In that very folder, also where the file system takes no flag or the
    // name is the item's own in another case: the path is not walked again.
    RenameIn(folder.Fd(), path, ownName);
}

void FileItem::MoveTo(const FileItem& folder, const QString& newName) {
    RequireItem();
    folder.RequireItem();
    const QByteArray name = newName.isEmpty() ? NativeName() : EncodedName(newName);
    CheckName(name);
    RenameTo(JoinPath(folder.path_, name));
}

int RenameNoReplaceAt(int dir, const QByteArray& from, const QByteArray& to) {
    if (::renameat2(dir, from.constData(), dir, to.constData(), RENAME_NOREPLACE) == 0) return 0;
    const int err = errno;
    if (err != EINVAL && err != ENOSYS && err != ENOTSUP) return err;
    // The file system refuses the flag: test, then rename.
    struct stat st;
    if (::fstatat(dir, to.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
    return ::renameat(dir, from.constData(), dir, to.constData()) == 0 ? 0 : errno;
}

void FileItem::RenameTo(const QByteArray& newPath, const OwnNameTest& ownName) {
    RenameIn(AT_FDCWD, newPath, ownName);
}

void FileItem::RenameIn(int folder, const QByteArray& newPath, const OwnNameTest& ownName) {
    // Names in the folder open as folder, or whole paths with AT_FDCWD. A
    // name is read in place: it ends the path, so its NUL is there.
    const auto place = [folder](const QByteArray& path) {
        if (folder == AT_FDCWD) return path;
        const qsizetype slash = LastSlash(path);
        return QByteArray::fromRawData(path.constData() + slash + 1, path.size() - slash - 1);
    };
    const QByteArray from = place(path_), to = place(newPath);
    int err = RenameNoReplaceAt(folder, from, to);
    if (err == EEXIST && ParentPath(path_) == ParentPath(newPath)) {
        // On a case-insensitive file system the new name may be this very
        // item in another case: go through a temporary name. (Two hard links
        // of one file under different names are not that case.)
        const QByteArray name = newPath.mid(newPath.lastIndexOf('/') + 1);
        const bool sameItem =
            ownName ? OnlyCaseDiffers(NativeName(), name) && ownName(name) : OwnNameInOtherCase(name);
        if (sameItem) {
            // The passing name holds the item's own, which a later run gives
            // back should this process end between the two renames. A name
            // too long for that gets one that is never given back.
            QByteArray passing = Leftovers::RenamingName(NativeName());
            if (passing.isEmpty()) passing = Leftovers::PassingName(Leftovers::Kind::Rename);
            const QByteArray tmpPath = JoinPath(ParentPath(path_), passing);
            const QByteArray tmp = place(tmpPath);
            err = RenameNoReplaceAt(folder, from, tmp);
            if (err == 0) {
                Leftovers::Made(Leftovers::Kind::Rename);
                err = RenameNoReplaceAt(folder, tmp, to);
                if (err != 0 && RenameNoReplaceAt(folder, tmp, from) != 0) {
                    // Never a silent loss: the item is named where it stayed.
                    path_ = tmpPath;
                    listing_.reset();
                    Fail(err, QStringLiteral("Renommage inachevé, l'élément est resté à"), tmpPath);
                }
            }
        }
    }
    if (err != 0) Fail(err, QStringLiteral("Renommage impossible de"), path_);
    path_ = newPath;
    listing_.reset();
}

FileItem FileItem::Parent() const {
    RequireItem();
    if (path_ == "/") return FileItem();
    return FileItem(ParentPath(path_));
}

FileItem FileItem::Child(const QString& name, bool followLinks) const {
    return NativeChild(EncodedName(name), followLinks);
}

FileItem FileItem::NativeChild(const QByteArray& name, bool followLinks) const {
    RequireItem();
    CheckName(name);
    FileItem child(JoinPath(path_, name));
    return followLinks ? child.Followed() : child;
}

FileItem FileItem::MovedWith(const QByteArray& from, const FileItem& to) const {
    // Inside the folder: its path, then "/" (the root's own path ends so).
    const qsizetype cut = from.endsWith('/') ? from.size() - 1 : from.size();
    if (to.IsNull() || path_.size() <= from.size() || !path_.startsWith(from) || path_.at(cut) != '/')
        return FileItem();
    // Both paths are clean: so is the one they make, with no list of its
    // parts made for each of the many rows a renamed folder moves.
    const bool root = to.path_ == "/";
    QByteArray path(qsizetype(root ? 0 : to.path_.size()) + path_.size() - cut, Qt::Uninitialized);
    char* at = path.data();
    if (!root) at = std::copy(to.path_.cbegin(), to.path_.cend(), at);
    std::copy(path_.cbegin() + cut, path_.cend(), at);
    return FileItem(path);
}

const FileItem::Listing& FileItem::CurrentListing() const {
    RequireItem();
    struct stat st = LStatOrFail(path_);
    if (!S_ISDIR(st.st_mode)) {
        static const Listing empty;
        return empty;
    }
    FolderNotices& notices = FolderNotices::Get();
    notices.Drain();
    if (listing_ && !listing_->stale && listing_->dev == st.st_dev && listing_->ino == st.st_ino) {
        Listing& l = *listing_;
        const bool sameTimes = SameTime(l.mtime, st.st_mtim) && SameTime(l.ctime, st.st_ctim);
        if (l.watch >= 0 && l.mark.LocalClock()) {
            // Times that moved with no notice tell of a change the notices
            // cannot see.
            if (sameTimes || l.noticed) {
                l.mtime = st.st_mtim;
                l.ctime = st.st_ctim;
                l.noticed = false;
                return l;
            }
        } else if (sameTimes && l.mark.Holds(st.st_ctim)) {
            // No notices, or not of other machines' changes: the times tell.
            return l;
        }
    }
    // The watch comes first, so that no change made while the folder is read
    // is missed; a notice of a change the reading already shows changes
    // nothing.
    auto l = std::make_shared<Listing>();
    l->dev = st.st_dev;
    l->ino = st.st_ino;
    l->mtime = st.st_mtim;
    l->ctime = st.st_ctim;
    notices.Watch(l.get(), path_);
    CountFolderRead();
    DirStream d(::opendir(path_.constData()));
    if (!d) Fail(errno, QStringLiteral("Lecture impossible du dossier"), path_);
    l->mark = ListingMark::Before(::dirfd(d.get()));
    errno = 0;
    while (struct dirent* e = ::readdir(d.get())) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        l->names.emplace_back(e->d_name);
    }
    const int err = errno;
    d.reset();
    if (err != 0) Fail(err, QStringLiteral("Lecture impossible du dossier"), path_);
    std::sort(l->names.begin(), l->names.end());
    listing_ = std::move(l);
    return *listing_;
}

bool FileItem::HasChild(const QByteArray& name) const {
    const std::vector<QByteArray>& names = CurrentListing().names;
    return std::binary_search(names.begin(), names.end(), name);
}

int FileItem::Count() const {
    return static_cast<int>(CurrentListing().names.size());
}

FileItem FileItem::ChildAt(int index, bool followLinks) const {
    const Listing& l = CurrentListing();
    // Past the end of a folder that shrank meanwhile is no child.
    if (index >= 0 && static_cast<size_t>(index) >= l.names.size()) return FileItem();
    if (index < 0)
        throw FileError(ERANGE,
                        QStringLiteral("Index %1 hors du dossier \"%2\"").arg(index).arg(Shown(path_)));
    return NativeChild(l.names[size_t(index)], followLinks);
}

QList<FileItem> FileItem::Children(bool followLinks) const {
    const std::vector<QByteArray> names = CurrentListing().names;
    QList<FileItem> out;
    out.reserve(static_cast<qsizetype>(names.size()));
    for (const QByteArray& n : names)
        out.append(NativeChild(n, followLinks));
    return out;
}

bool FileItem::Locked() const {
    struct stat st;
    if (IsNull() || !LStat(path_, st) || S_ISLNK(st.st_mode)) return false;
    return (st.st_mode & S_IWUSR) == 0;
}

int FileItem::ReachedThrough(const FolderHandle* folder, QByteArray& name) const {
    RequireItem();
    const qsizetype slash = path_.lastIndexOf('/');
    if (folder && slash > 0 && folder->Item().NativePathBytes() == QByteArrayView(path_).first(slash)) {
        name = path_.mid(slash + 1);
        return folder->Fd();
    }
    name = path_;
    return AT_FDCWD;
}

int FileItem::LockedMode(int mode, bool locked) {
    mode &= 07777;
    // As "chmod +w": the owner's write back, the group's and others' where
    // the umask lets them be (a shared folder's group write survives).
    return locked ? mode & ~0222 : mode | S_IWUSR | (0222 & ~ProcessUmask());
}

void FileItem::SetLocked(bool locked, const FolderHandle* folder) {
    QByteArray name;
    const int at = ReachedThrough(folder, name);
    const auto look = [&] {
        struct stat st;
        if (::fstatat(at, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            Fail(errno, QStringLiteral("Lecture impossible de"), path_);
        return st;
    };
    const struct stat st = look();
    if (S_ISLNK(st.st_mode)) Fail(EPERM, QStringLiteral("Un lien ne se verrouille pas :"), path_);
    if (::fchmodat(at, name.constData(), mode_t(LockedMode(int(st.st_mode), locked)), AT_SYMLINK_NOFOLLOW) !=
        0)
        Fail(errno, QStringLiteral("Verrouillage impossible de"), path_);
    // Some file systems take the change and keep none (exFAT; FAT for a
    // folder): a lock that did not hold is a failure.
    if (((look().st_mode & S_IWUSR) == 0) != locked)
        Fail(ENOTSUP, QStringLiteral("Verrouillage non gardé par le système :"), path_);
}

void FileItem::SetExtensionVisible(bool) {
    throw FileError(ENOTSUP, QStringLiteral("Les extensions sont toujours visibles sur ce système"));
}

QDateTime FileItem::ModificationDate() const {
    RequireItem();
    const struct stat st = LStatOrFail(path_);
    return FromTimespec(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
}

DateTimeStamp FileItem::ModificationStamp(const FolderHandle* folder) const {
    QByteArray name;
    const int at = ReachedThrough(folder, name);
    struct stat st;
    if (::fstatat(at, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        Fail(errno, QStringLiteral("Lecture impossible de"), path_);
    return DateTimeStamp::FromSecondsSince1970(qint64(st.st_mtim.tv_sec), qint32(st.st_mtim.tv_nsec));
}

void FileItem::SetModificationDate(const QDateTime& when, const FolderHandle* folder) {
    if (!when.isValid()) throw FileError(EINVAL, QStringLiteral("Date invalide"));
    const qint64 ms = when.toMSecsSinceEpoch();
    // Floor division keeps dates before 1970 right.
    const qint64 seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    SetModificationStamp(
        DateTimeStamp::FromSecondsSince1970(seconds, qint32((ms - seconds * 1000) * 1000000)), folder);
}

void FileItem::SetModificationStamp(const DateTimeStamp& when, const FolderHandle* folder) {
    QByteArray name;
    const int at = ReachedThrough(folder, name);
    if (when.IsNone()) throw FileError(EINVAL, QStringLiteral("Date invalide"));
    if (const int err = SetModifiedAt(at, name.constData(), when))
        Fail(err, QStringLiteral("Changement de date impossible de"), path_);
}

QDateTime FileItem::CreationDate() const {
    RequireItem();
    struct statx sx;
    if (::statx(AT_FDCWD, path_.constData(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &sx) != 0)
        Fail(errno, QStringLiteral("Lecture impossible de"), path_);
    if (!(sx.stx_mask & STATX_BTIME)) return QDateTime();
    return FromTimespec(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec);
}

qint64 FileItem::Length() const {
    RequireItem();
    return LStatOrFail(path_).st_size;
}

QString FileItem::Owner() const {
    RequireItem();
    const uid_t uid = LStatOrFail(path_).st_uid;
    std::vector<char> buf(16384);
    struct passwd pw, *res = nullptr;
    if (::getpwuid_r(uid, &pw, buf.data(), buf.size(), &res) == 0 && res)
        return QString::fromLocal8Bit(pw.pw_name);
    return QString::number(uid);
}

QString FileItem::Group() const {
    RequireItem();
    const gid_t gid = LStatOrFail(path_).st_gid;
    std::vector<char> buf(16384);
    struct group gr, *res = nullptr;
    if (::getgrgid_r(gid, &gr, buf.data(), buf.size(), &res) == 0 && res)
        return QString::fromLocal8Bit(gr.gr_name);
    return QString::number(gid);
}

int FileItem::Permissions() const {
    RequireItem();
    return LStatOrFail(path_).st_mode & 07777;
}

QString FileItem::NativePath() const {
    RequireItem();
    return NameBytes::Text(path_);
}

QString FileItem::ShellPath() const {
    const QString p = NativePath();
    static const QString kLiteral = QStringLiteral("/._-+,:@%=");
    bool plain = true;
    for (const QChar c : p) {
        const bool ascii = c.unicode() < 128;
        if (!(ascii && (c.isLetterOrNumber() || kLiteral.contains(c)))) {
            plain = false;
            break;
        }
    }
    if (plain) return p;
    // Line separators count: an editor would break the word there.
    const bool control = std::any_of(p.begin(), p.end(), [](QChar c) {
        return c < u' ' || c == u'\x7f' || c == u'\x85' || c == u'\u2028' || c == u'\u2029';
    });
    if (control || NameBytes::CarriesBytes(p)) {
        // Bytes that are not UTF-8 cannot stand in a text, and control
        // characters pasted raw would act in a terminal: the shell's $'...'
        // quoting spells them, so the word still names this item.
        return NameBytes::SpelledWord(path_);
    }
    QString quoted = p;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString FileItem::URLPath() const {
    RequireItem();
    QByteArray p = path_;
    if (p != "/" && IsFolder()) p += '/';
    return QStringLiteral("file://") + QString::fromLatin1(p.toPercentEncoding("/"));
}

namespace {

using Visited = std::set<std::pair<dev_t, ino_t>>;
using Handle = std::shared_ptr<const FolderHandle>;

// Gives a copy its original's rights; 0 or the error. The copy belongs to
// whoever copies: a setuid or setgid bit stays only where the copy has the
// original's owner or group, else it would run another's program as the
// copier. A file system that holds no setuid, setgid or sticky bit (exFAT,
// FAT) refuses a mode with one: the copy then gets the plain rights, as cp
// gives them.
int GiveRights(int fd, const struct stat& original) {
    struct stat own;
    if (::fstat(fd, &own) != 0) return errno;
    mode_t mode = original.st_mode & 07777;
    if (own.st_uid != original.st_uid) mode &= ~mode_t(S_ISUID);
    if (own.st_gid != original.st_gid) mode &= ~mode_t(S_ISGID);
    if (::fchmod(fd, mode) == 0) return 0;
    const int err = errno;
    if (err != EPERM || (mode & 07000) == 0) return err;
    return ::fchmod(fd, mode & 0777) == 0 ? 0 : errno;
}

struct stat LookInOrFail(int dir, const QByteArray& name, const FileItem& shown) {
    struct stat st;
    if (::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        Fail(errno, QStringLiteral("Lecture impossible de"), shown.NativePathBytes());
    return st;
}

// Copies the bytes of the file of that name in the folder open as fromDir
// into a new file in toDir; returns what it made. A partial file is removed.
// Unnamed: the file is made without a name where the file system can, and
// takes toName only once whole, never replacing, so that nothing of it can
// stay should the process end meanwhile; nullopt where the file system
// refuses that, before anything is read.
std::optional<ItemIdentity> CopyFileBytes(int fromDir, const QByteArray& fromName, int toDir,
                                          const QByteArray& toName, const struct stat& st,
                                          const FileItem& shownFrom, const FileItem& shownTo,
                                          bool unnamed = false) {
    int out = -1;
    if (unnamed) {
        out = Leftovers::CreateUnnamed(toDir, 0600);
        if (out < 0 && Leftovers::UnnamedRefused(errno)) return std::nullopt;
        if (out < 0) Fail(errno, QStringLiteral("Création impossible de"), shownTo.NativePathBytes());
    }
    const auto closeOut = [&out] {
        if (out >= 0) ::close(std::exchange(out, -1));
    };
    // Non-blocking: should the file have become a named pipe since it was
    // looked at, the open must not hang; it is then refused below.
    const int in =
        ::openat(fromDir, fromName.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (in < 0) {
        const int err = errno;
        closeOut();
        Fail(err, QStringLiteral("Lecture impossible de"), shownFrom.NativePathBytes());
    }
    struct stat opened;
    if (::fstat(in, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(in);
        closeOut();
        Fail(ENOTSUP, QStringLiteral("Copie impossible d'un élément spécial :"), shownFrom.NativePathBytes());
    }
    ::fcntl(in, F_SETFL, ::fcntl(in, F_GETFL) & ~O_NONBLOCK);
    if (!unnamed) {
        out = ::openat(toDir, toName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (out < 0) {
            const int err = errno;
            ::close(in);
            Fail(err, QStringLiteral("Création impossible de"), shownTo.NativePathBytes());
        }
        Leftovers::Made(Leftovers::Kind::Copy);
    }
    struct stat made = {};
    int err = ::fstat(out, &made) == 0 ? 0 : errno;
    // A partial copy would pass for a whole one: it goes (it is ours, made
    // above with O_EXCL), while that name still holds it; also should the
    // program end during the copy. An unnamed one goes with its handle.
    const auto removePartial = [&] {
        struct stat now;
        if (!unnamed && made.st_ino != 0 &&
            ::fstatat(toDir, toName.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
            ItemIdentity::Of(now) == ItemIdentity::Of(made))
            ::unlinkat(toDir, toName.constData(), 0);
    };
    const UndoAtEnd atEnd(removePartial);
    std::vector<char> buf(1 << 20);
    for (; !err;) {
        const ssize_t n = ::read(in, buf.data(), buf.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        if (n == 0) break;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buf.data() + done, n - done);
            if (w < 0) {
                if (errno == EINTR) continue;
                err = errno;
                break;
            }
            done += w;
        }
        if (err) break;
        // A long copy keeps the windows drawn.
        YieldPoint();
    }
    if (!err) err = GiveRights(out, st);
    if (!err) {
        struct timespec ts[2] = {st.st_atim, st.st_mtim};
        ::futimens(out, ts);
    }
    ::close(in);
    // Whole: it takes its name now.
    if (!err && unnamed) err = Leftovers::NameUnnamed(out, toDir, toName);
    if (::close(std::exchange(out, -1)) != 0 && !err) err = errno;
    if (err) {
        removePartial();
        if (err == EEXIST) Fail(err, QStringLiteral("Un élément existe déjà :"), shownTo.NativePathBytes());
        Fail(err, QStringLiteral("Copie impossible vers"), shownTo.NativePathBytes());
    }
    return ItemIdentity::Of(made);
}

} // namespace

// Copies a tree one item at a time from a list of what is left (so the depth
// of the tree costs no stack), and keeps a list of what it made: on a failure
// it removes that, newest first, so no half-made copy passes for a whole one.
// Everything removed is its own: each piece was made anew (O_EXCL, mkdir).
// The tree is made under a hidden name beside its place and takes its name,
// never replacing, once whole: a program ended during the copy leaves no part
// of it under the name of the copy. Every item is read and made through the
// handles of the folders that hold it, never by a path walked again: a folder
// swapped for a link on the way sends nothing, and changes nothing, through it.
void FileItem::CopyTree(const Handle& from, const QByteArray& name, const Handle& into,
                        const QByteArray& place) {
    const QByteArray hidden = Leftovers::PassingName(Leftovers::Kind::Copy);
    struct Step {
        Handle from;
        QByteArray fromName;
        Handle to;
        QByteArray toName;
        Handle made; // a folder whose content is done: rights and date
        struct stat st = {};
    };
    struct Made {
        Handle in;
        QByteArray name;
        ItemIdentity identity;
        Handle folder; // none for a file or a link
    };
    // A handle let go even where it would keep it; the walk's first folders
    // always keep theirs.
    const auto letGo = [](const FolderHandle& h) {
        if (h.parent_ && h.fd_ >= 0) {
            ::close(h.fd_);
            h.fd_ = -1;
        }
    };
    std::vector<Step> todo{{from, name, into, hidden, nullptr}};
    std::vector<Made> made;
    // Only what is still its own, through the handles of the folders made;
    // also should the program end during the copy.
    const auto takeBack = [&made] {
        for (const Made& m : made) {
            if (!m.folder) continue;
            try {
                // A finished folder may be read-only.
                m.folder->AllowChanges();
            } catch (const FileError&) {
            }
        }
        for (auto it = made.crbegin(); it != made.crend(); ++it) {
            try {
                it->in->RemoveEntry(it->name, it->identity, true);
            } catch (const FileError&) {
                // Moved or replaced meanwhile: no longer its own.
            }
        }
    };
    const UndoAtEnd atEnd(takeBack);
    Visited visited;
    try {
        while (!todo.empty()) {
            Step step = std::move(todo.back());
            todo.pop_back();
            const FileItem shownTo = step.to->Item().NativeChild(step.toName);
            if (step.made) {
                // Rights and date last, so that a read-only folder could be filled first.
                const int fd = step.made->Fd();
                struct timespec ts[2] = {step.st.st_atim, step.st.st_mtim};
                ::futimens(fd, ts);
                if (const int err = GiveRights(fd, step.st))
                    Fail(err, QStringLiteral("Droits impossibles à donner à"), shownTo.NativePathBytes());
                // The copy is whole only while its name holds the folder made.
                if (ItemIdentity::Of(LookInOrFail(step.to->Fd(), step.toName, shownTo)) !=
                    step.made->Identity())
                    Fail(ESTALE, QStringLiteral("Ce n'est plus le dossier copié :"),
                         shownTo.NativePathBytes());
                letGo(*step.made);
                continue;
            }
            const FileItem shownFrom = step.from->Item().NativeChild(step.fromName);
            const struct stat st = LookInOrFail(step.from->Fd(), step.fromName, shownFrom);
            if (S_ISLNK(st.st_mode)) {
                QByteArray target(PATH_MAX, '\0');
                const ssize_t n =
                    ::readlinkat(step.from->Fd(), step.fromName.constData(), target.data(), target.size());
                if (n < 0)
                    Fail(errno, QStringLiteral("Lecture impossible du lien"), shownFrom.NativePathBytes());
                target.truncate(n);
                if (::symlinkat(target.constData(), step.to->Fd(), step.toName.constData()) != 0)
                    Fail(errno, QStringLiteral("Création impossible du lien"), shownTo.NativePathBytes());
                // The link's own date, as a file's or a folder's is kept.
                const struct timespec ts[2] = {st.st_atim, st.st_mtim};
                ::utimensat(step.to->Fd(), step.toName.constData(), ts, AT_SYMLINK_NOFOLLOW);
                made.push_back({step.to, step.toName,
                                ItemIdentity::Of(LookInOrFail(step.to->Fd(), step.toName, shownTo)),
                                nullptr});
                continue;
            }
            if (S_ISREG(st.st_mode)) {
                // Removes its own partial file.
                const int fromDir = step.from->Fd();
                const int toDir = step.to->Fd();
                made.push_back(
                    {step.to, step.toName,
                     *CopyFileBytes(fromDir, step.fromName, toDir, step.toName, st, shownFrom, shownTo),
                     nullptr});
                continue;
            }
            if (!S_ISDIR(st.st_mode))
                Fail(ENOTSUP, QStringLiteral("Copie impossible d'un élément spécial :"),
                     shownFrom.NativePathBytes());
            // A folder met twice (a bind mount of one of its own parents)
            // would be copied without end, or left out in silence.
            if (!visited.insert({st.st_dev, st.st_ino}).second)
                Fail(ELOOP, QStringLiteral("Dossier rencontré deux fois :"), shownFrom.NativePathBytes());
            if (::mkdirat(step.to->Fd(), step.toName.constData(), 0700) != 0)
                Fail(errno, QStringLiteral("Création impossible du dossier"), shownTo.NativePathBytes());
            Leftovers::Made(Leftovers::Kind::Copy);
            const struct stat mst = LookInOrFail(step.to->Fd(), step.toName, shownTo);
            if (!S_ISDIR(mst.st_mode))
                Fail(ESTALE, QStringLiteral("Ce n'est plus le dossier copié :"), shownTo.NativePathBytes());
            // Its own copy met in the source (the destination moved into a
            // folder not yet copied) would be copied into itself without end.
            visited.insert({mst.st_dev, mst.st_ino});
            const Handle folder = step.to->Sub(step.toName, ItemIdentity::Of(mst));
            made.push_back({step.to, step.toName, folder->Identity(), folder});
            const Handle source = step.from->Sub(step.fromName, ItemIdentity::Of(st));
            const std::vector<QByteArray> children = source->Names();
            todo.push_back({step.from, step.fromName, step.to, step.toName, folder, st});
            for (auto it = children.crbegin(); it != children.crend(); ++it)
                todo.push_back({source, *it, folder, *it, nullptr});
            // A deep tree holds few handles: the folders above open again
            // when the copy comes back to them.
            step.from->Release();
            step.to->Release();
        }
        const FileItem shownPlace = into->Item().NativeChild(place);
        if (ItemIdentity::Of(LookInOrFail(into->Fd(), hidden, shownPlace)) != made.front().identity)
            Fail(ESTALE, QStringLiteral("Copie impossible vers"), shownPlace.NativePathBytes());
        if (const int err = RenameNoReplaceAt(into->Fd(), hidden, place)) {
            // Some file systems (exFAT through FUSE) give the items of a
            // refused rename new numbers: what stands under each name made,
            // of the device and kind made there, is taken as the item made,
            // so that it can be taken back. Parents come before children.
            for (Made& m : made) {
                try {
                    struct stat now;
                    if (::fstatat(m.in->Fd(), m.name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0) continue;
                    const ItemIdentity id = ItemIdentity::Of(now);
                    if (id.device != m.identity.device || id.kind != m.identity.kind) continue;
                    m.identity = id;
                    if (m.folder) m.folder->identity_ = id;
                } catch (const FileError&) {
                }
            }
            Fail(err, QStringLiteral("Copie impossible vers"), shownPlace.NativePathBytes());
        }
    } catch (...) {
        takeBack();
        throw;
    }
}

FileItem FileItem::CopyTo(const FileItem& folder) const {
    RequireItem();
    folder.RequireItem();
    // The folder the path leads to now: a link to a folder is its target.
    return CopyTo(*FolderHandle::Open(folder.Followed()));
}

FileItem FileItem::CopyTo(const FolderHandle& folder) const {
    RequireItem();
    if (path_ == "/") Fail(EINVAL, QStringLiteral("Copie impossible de"), path_);
    const Handle from = FolderHandle::OpenParentOf(*this);
    const QByteArray name = NativeName();
    const struct stat st = LookInOrFail(from->Fd(), name, *this);
    if (S_ISDIR(st.st_mode)) {
        // Refuse the destination when the source is one of its folders: up
        // from it through its real parents.
        int at = ::openat(folder.Fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ItemIdentity below;
        while (at >= 0) {
            struct stat up;
            if (::fstat(at, &up) != 0 || ItemIdentity::Of(up) == below) break; // the root
            if (up.st_dev == st.st_dev && up.st_ino == st.st_ino) {
                ::close(at);
                Fail(EINVAL, QStringLiteral("Copie d'un dossier dans lui-même refusée :"), path_);
            }
            below = ItemIdentity::Of(up);
            const int parent = ::openat(at, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(at);
            at = parent;
        }
        if (at >= 0) ::close(at);
    }
    const FileItem copy = folder.Item().NativeChild(name);
    struct stat existing;
    if (::fstatat(folder.Fd(), name.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0)
        Fail(EEXIST, QStringLiteral("Un élément existe déjà :"), copy.path_);
    // A folder that takes new names but lets none go (append-only) would keep
    // the copy's passing name for good: nothing is made there.
    int flags = 0;
    if (::ioctl(folder.Fd(), FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_APPEND_FL))
        Fail(EPERM, QStringLiteral("Copie impossible vers"), copy.path_);
    // What an earlier run that was ended there left under a passing name.
    Leftovers::TidyOnce(folder);
    // A file is made without a name where the file system can: nothing of
    // it stays should the program end meanwhile.
    if (S_ISREG(st.st_mode) && CopyFileBytes(from->Fd(), name, folder.Fd(), name, st, *this, copy, true))
        return copy;
    CopyTree(from, name, folder.shared_from_this(), name);
    return copy;
}

void FileItem::CreateFolder() const {
    RequireItem();
    if (::mkdir(path_.constData(), 0777) != 0)
        Fail(errno, QStringLiteral("Création impossible du dossier"), path_);
}

void FileItem::CreateSymbolicLink(const FileItem& target) const {
    RequireItem();
    target.RequireItem();
    if (::symlink(target.path_.constData(), path_.constData()) != 0)
        Fail(errno, QStringLiteral("Création impossible du lien"), path_);
}

void FileItem::Remove() const {
    RequireItem();
    // Through the folder's handle: what is looked at is what goes.
    const auto folder = FolderHandle::OpenParentOf(*this);
    const QByteArray name = NativeName();
    const ItemIdentity item = folder->Look(name).identity;
    if (item.IsNull()) Fail(ENOENT, QStringLiteral("Suppression impossible de"), path_);
    folder->RemoveEntry(name, item);
}

bool FileItem::Open() const {
    RequireItem();
    return QDesktopServices::openUrl(QUrl(URLPath()));
}

QList<FileItem> FileItem::Volumes() {
    return {FileItem(QByteArray("/"))};
}

} // namespace platform
