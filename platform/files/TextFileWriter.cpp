#include "platform/files/TextFileWriter.h"
#include "platform/files/Leftovers.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

// The temporary file while it is written, in the folder open as dir:
// closed and removed unless it has been put in place.
struct TextFileWriter::Pending {
    int dir = -1;
    int fd = -1;
    bool unnamed = false;  // no name until it is whole: a process ended meanwhile leaves nothing
    QByteArray temp, name; // in dir
    ~Pending() {
        if (fd >= 0) ::close(fd);
        if (!temp.isEmpty()) ::unlinkat(dir, temp.constData(), 0);
        if (dir >= 0) ::close(dir);
    }
};

namespace {

QString Reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// A new name in the folder, made by this call alone.
int CreateTemporary(int dir, QByteArray& name) {
    for (int tries = 0; tries < 100; ++tries) {
        name = Leftovers::PassingName(Leftovers::Kind::Text);
        const int fd =
            ::openat(dir, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Gives the unnamed file a new name in the folder; 0 or the error.
int NameUnnamed(int fd, int dir, QByteArray& name) {
    for (int tries = 0; tries < 100; ++tries) {
        name = Leftovers::PassingName(Leftovers::Kind::Text);
        const int err = Leftovers::NameUnnamed(fd, dir, name);
        if (err != EEXIST) return err;
    }
    return EEXIST;
}

[[noreturn]] void CannotCreate(int error, const QString& shown) {
    throw FileError(error, QStringLiteral("Création impossible de \"%1\" : %2").arg(shown, Reason(error)));
}

} // namespace

TextFileWriter::TextFileWriter() = default;
TextFileWriter::TextFileWriter(TextFileWriter&&) noexcept = default;
TextFileWriter& TextFileWriter::operator=(TextFileWriter&&) noexcept = default;
TextFileWriter::~TextFileWriter() = default;

TextFileWriter TextFileWriter::Create(const FileItem& item, const TextEncodingTag& encoding) {
    if (item.IsNull()) throw FileError(EINVAL, QStringLiteral("Aucun élément"));
    const FileItem target = item.IsAlias() ? FileItem::FromNativePath(item.NativePathBytes(), true) : item;
    if (target.IsFolder())
        throw FileError(EISDIR, QStringLiteral("C'est un dossier : \"%1\"").arg(item.NativePath()));
    const QByteArray path = target.NativePathBytes();
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash <= 0 ? QByteArray("/") : path.left(slash);
    // The folder is held from here on: the file goes there, wherever its
    // path leads later.
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) CannotCreate(errno, item.NativePath());
    return Start(dir, FileItem::FromNativePath(folder), path.mid(slash + 1), item.NativePath(), encoding);
}

TextFileWriter TextFileWriter::CreateIn(const FolderHandle& folder, const QByteArray& name,
                                        const TextEncodingTag& encoding) {
    const QString shown = folder.Item().NativeChild(name).NativePath();
    const int dir = ::fcntl(folder.Fd(), F_DUPFD_CLOEXEC, 0);
    if (dir < 0) CannotCreate(errno, shown);
    return Start(dir, folder.Item(), name, shown, encoding);
}

TextFileWriter TextFileWriter::Start(int dir, const FileItem& folder, const QByteArray& name,
                                     const QString& shown, const TextEncodingTag& encoding) {
    auto p = std::make_unique<Pending>();
    p->dir = dir;
    p->name = name;
    // What has the name now, never followed: a link left there is refused,
    // so that nothing is written where it leads.
    struct stat old {};
    const bool replacing = ::fstatat(dir, name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (replacing && S_ISLNK(old.st_mode))
        throw FileError(ELOOP, QStringLiteral("C'est un lien : \"%1\"").arg(shown));
    if (replacing && S_ISDIR(old.st_mode))
        throw FileError(EISDIR, QStringLiteral("C'est un dossier : \"%1\"").arg(shown));
    // The rename would put the new file in place of a pipe or a device node.
    if (replacing && !S_ISREG(old.st_mode))
        throw FileError(EINVAL, QStringLiteral("Ce n'est pas un fichier : \"%1\"").arg(shown));
    // Replacing by rename would ignore the old file's rights: honour them.
    if (replacing && (old.st_mode & S_IWUSR) == 0)
        throw FileError(EACCES, QStringLiteral("Fichier verrouillé : \"%1\"").arg(shown));
    TextFileWriter w;
    w.encoding_ = encoding;
    w.shownPath_ = shown;
    QByteArray temp;
    // What an earlier run that was ended there left under a passing name.
    Leftovers::TidyOnce(*FolderHandle::Held(dir, folder));
    p->fd = Leftovers::CreateUnnamed(dir, 0666);
    p->unnamed = p->fd >= 0;
    if (!p->unnamed) p->fd = CreateTemporary(dir, temp);
    if (p->fd < 0) CannotCreate(errno, shown);
    p->temp = temp;
    if (!p->unnamed) Leftovers::Made(Leftovers::Kind::Text);
    // The new file keeps the old one's owner (run as root, the program would
    // give a user's file to root, who alone could then read it) and rights,
    // in that order: a change of owner drops the set-id bits.
    if (replacing && ::geteuid() == 0) {
        struct stat made {};
        // Only where it differs: some file systems take no change of owner.
        if (::fstat(p->fd, &made) != 0 || ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
                                           ::fchown(p->fd, old.st_uid, old.st_gid) != 0))
            CannotCreate(errno, shown);
    }
    if (replacing && ::fchmod(p->fd, old.st_mode & 07777) != 0) CannotCreate(errno, shown);
    w.file_ = std::move(p);
    return w;
}

void TextFileWriter::Fail(int error, const QString& what) {
    file_.reset(); // the temporary file goes; the old file stays
    failed_ = error;
    throw FileError(error, QStringLiteral("%1 \"%2\" : %3").arg(what, shownPath_, Reason(error)));
}

void TextFileWriter::WriteBytes(const QByteArray& bytes) {
    if (failed_) throw FileError(failed_, QStringLiteral("Écriture impossible de \"%1\"").arg(shownPath_));
    if (!file_) throw FileError(EBADF, QStringLiteral("Fichier fermé"));
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(file_->fd, data, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) Fail(n < 0 ? errno : EIO, QStringLiteral("Écriture impossible de"));
        data += n;
        left -= n;
    }
}

void TextFileWriter::Write(const QString& text) {
    WriteBytes(encoding_.Encode(text));
}

void TextFileWriter::WriteLine(const QString& text) {
    WriteBytes(encoding_.Encode(text + u'\n'));
}

void TextFileWriter::Close() {
    if (failed_) throw FileError(failed_, QStringLiteral("Écriture impossible de \"%1\"").arg(shownPath_));
    if (!file_) return;
    const QString cannot = QStringLiteral("Écriture impossible de");
    if (::fsync(file_->fd) != 0) Fail(errno, cannot);
    if (file_->unnamed) {
        QByteArray temp;
        if (const int error = NameUnnamed(file_->fd, file_->dir, temp)) Fail(error, cannot);
        file_->temp = temp;
        Leftovers::Made(Leftovers::Kind::Text);
    }
    const int fd = file_->fd;
    file_->fd = -1;
    if (::close(fd) != 0) Fail(errno, cannot);
    const int dir = file_->dir;
    if (::renameat(dir, file_->temp.constData(), dir, file_->name.constData()) != 0) Fail(errno, cannot);
    file_->temp.clear();
    // The rename itself reaches the disk only with its folder.
    if (::fsync(dir) != 0 && errno != EINVAL) Fail(errno, cannot);
    file_.reset();
}

void TextFileWriter::Cancel() {
    file_.reset();
}

} // namespace platform
