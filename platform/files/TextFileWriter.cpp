#include "platform/files/TextFileWriter.h"

#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

// The temporary file while it is written: closed and removed unless it has
// been put in place.
struct TextFileWriter::Pending {
    int fd = -1;
    bool unnamed = false; // no name until it is whole: a process ended meanwhile leaves nothing
    QByteArray temp, target, folder;
    ~Pending() {
        if (fd >= 0) ::close(fd);
        if (!temp.isEmpty()) ::unlink(temp.constData());
    }
};

namespace {

QString Reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray TemporaryName(const QByteArray& folder) {
    return folder + (folder.endsWith('/') ? "" : "/") + ".rebaptor-" +
           QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

// A new name beside the target, made by this call alone.
int CreateTemporary(const QByteArray& folder, QByteArray& name) {
    for (int tries = 0; tries < 100; ++tries) {
        name = TemporaryName(folder);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// A file without a name in the folder, where the file system makes one and
// the process can name it later; else -1.
int CreateUnnamed(const QByteArray& folder) {
    if (::access("/proc/self/fd", X_OK) != 0) return -1;
    return ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

// Gives the unnamed file a new name beside the target; 0 or the error.
int NameUnnamed(int fd, const QByteArray& folder, QByteArray& name) {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    for (int tries = 0; tries < 100; ++tries) {
        name = TemporaryName(folder);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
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
    // The rename would put the new file in place of a pipe or a device node.
    struct stat old {};
    const bool replacing = ::stat(target.NativePathBytes().constData(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode))
        throw FileError(EINVAL, QStringLiteral("Ce n'est pas un fichier : \"%1\"").arg(item.NativePath()));
    // Replacing by rename would ignore the old file's rights: honour them.
    if (target.Exists() && target.Locked())
        throw FileError(EACCES, QStringLiteral("Fichier verrouillé : \"%1\"").arg(item.NativePath()));
    TextFileWriter w;
    w.encoding_ = encoding;
    w.shownPath_ = item.NativePath();
    auto p = std::make_unique<Pending>();
    p->target = target.NativePathBytes();
    const qsizetype slash = p->target.lastIndexOf('/');
    p->folder = slash <= 0 ? QByteArray("/") : p->target.left(slash);
    QByteArray temp;
    p->fd = CreateUnnamed(p->folder);
    p->unnamed = p->fd >= 0;
    if (!p->unnamed) p->fd = CreateTemporary(p->folder, temp);
    if (p->fd < 0) {
        const int error = errno;
        throw FileError(
            error, QStringLiteral("Création impossible de \"%1\" : %2").arg(w.shownPath_, Reason(error)));
    }
    p->temp = temp;
    // The new file keeps the old one's rights.
    if (replacing && ::fchmod(p->fd, old.st_mode & 07777) != 0) {
        const int error = errno;
        throw FileError(
            error, QStringLiteral("Création impossible de \"%1\" : %2").arg(w.shownPath_, Reason(error)));
    }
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
        if (const int error = NameUnnamed(file_->fd, file_->folder, temp)) Fail(error, cannot);
        file_->temp = temp;
    }
    const int fd = file_->fd;
    file_->fd = -1;
    if (::close(fd) != 0) Fail(errno, cannot);
    if (::rename(file_->temp.constData(), file_->target.constData()) != 0) Fail(errno, cannot);
    file_->temp.clear();
    const std::unique_ptr<Pending> done = std::move(file_);
    // The rename itself reaches the disk only with its folder.
    const int dir = ::open(done->folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) Fail(errno, cannot);
    const bool synced = ::fsync(dir) == 0 || errno == EINVAL;
    const int error = errno;
    ::close(dir);
    if (!synced) Fail(error, cannot);
}

void TextFileWriter::Cancel() {
    file_.reset();
}

} // namespace platform
