#include "platform/files/TextFileReader.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
constexpr qint64 kChunk = 64 * 1024;
} // namespace

TextFileReader::TextFileReader(TextFileReader&&) noexcept = default;
TextFileReader& TextFileReader::operator=(TextFileReader&&) noexcept = default;
TextFileReader::~TextFileReader() = default;

TextFileReader TextFileReader::Open(const FileItem& item, const TextEncodingTag& encoding) {
    if (item.IsNull()) throw FileError(EINVAL, QStringLiteral("Aucun élément"));
    const QByteArray path = item.NativePathBytes();
    // Non-blocking open, so that a named pipe cannot hang the program.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    return FromOpened(fd, item.NativePath(), encoding);
}

TextFileReader TextFileReader::OpenIn(const FolderHandle& folder, const QByteArray& name,
                                      const TextEncodingTag& encoding) {
    const int fd =
        ::openat(folder.Fd(), name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
    return FromOpened(fd, folder.Item().NativeChild(name).NativePath(), encoding);
}

TextFileReader TextFileReader::FromOpened(int fd, const QString& shown, const TextEncodingTag& encoding) {
    if (fd < 0) {
        const int err = errno;
        throw FileError(err, QStringLiteral("Ouverture impossible de \"%1\"").arg(shown));
    }
    // Only a regular file is read (a device could be endless).
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        throw FileError(error, QStringLiteral("Lecture impossible de \"%1\"").arg(shown));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        throw FileError(S_ISDIR(st.st_mode) ? EISDIR : EINVAL,
                        QStringLiteral("Ce n'est pas un fichier : \"%1\"").arg(shown));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    TextFileReader r;
    r.file_ = std::make_unique<QFile>();
    if (!r.file_->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw FileError(EIO, QStringLiteral("Ouverture impossible de \"%1\"").arg(shown));
    }
    r.SetEncoding(encoding);
    return r;
}

void TextFileReader::SetEncoding(const TextEncodingTag& encoding) {
    encoding_ = encoding;
    switch (encoding.Encoding()) {
    case QStringConverter::Utf16:
    case QStringConverter::Utf16LE:
    case QStringConverter::Utf16BE:
        unit_ = 2;
        break;
    case QStringConverter::Utf32:
    case QStringConverter::Utf32LE:
    case QStringConverter::Utf32BE:
        unit_ = 4;
        break;
    default:
        unit_ = 1;
        break;
    }
    bigEndian_ =
        encoding.Encoding() == QStringConverter::Utf16BE || encoding.Encoding() == QStringConverter::Utf32BE;
    orderKnown_ = false;
}

bool TextFileReader::Fill() {
    if (!file_) rawEnd_ = true;
    if (rawEnd_) return false;
    // Bytes already taken go once they are the larger part, so each byte is
    // moved a bounded number of times.
    if (pos_ > kChunk && pos_ * 2 > raw_.size()) {
        raw_.remove(0, pos_);
        pos_ = 0;
    }
    const QByteArray chunk = file_->read(kChunk);
    if (chunk.isNull() && file_->error() != QFileDevice::NoError)
        throw FileError(EIO, QStringLiteral("Lecture impossible : %1").arg(file_->errorString()));
    if (chunk.isEmpty()) {
        rawEnd_ = true;
        return false;
    }
    raw_ += chunk;
    return true;
}

// Before the first text is taken: a byte order mark goes, and settles the
// byte order of UTF-16 and UTF-32.
void TextFileReader::TakeByteOrderMark() {
    if (orderKnown_) return;
    orderKnown_ = true;
    if (!atStart_) return;
    while (raw_.size() - pos_ < 4 && Fill()) {
    }
    const QByteArray head = raw_.mid(pos_, 4);
    auto skip = [&](const char* mark, int n, bool big) {
        if (!head.startsWith(QByteArray(mark, n))) return false;
        pos_ += n;
        bigEndian_ = big;
        return true;
    };
    switch (encoding_.Encoding()) {
    case QStringConverter::Utf8:
    case QStringConverter::System:
        skip("\xEF\xBB\xBF", 3, false);
        break;
    case QStringConverter::Utf16:
        skip("\xFF\xFE", 2, false) || skip("\xFE\xFF", 2, true);
        break;
    case QStringConverter::Utf16LE:
        skip("\xFF\xFE", 2, false);
        break;
    case QStringConverter::Utf16BE:
        skip("\xFE\xFF", 2, true);
        break;
    case QStringConverter::Utf32:
        skip("\xFF\xFE\0\0", 4, false) || skip("\0\0\xFE\xFF", 4, true);
        break;
    case QStringConverter::Utf32LE:
        skip("\xFF\xFE\0\0", 4, false);
        break;
    case QStringConverter::Utf32BE:
        skip("\0\0\xFE\xFF", 4, true);
        break;
    default:
        break;
    }
}

char32_t TextFileReader::UnitAt(qsizetype i) const {
    const auto* b = reinterpret_cast<const unsigned char*>(raw_.constData()) + i;
    char32_t v = 0;
    for (int k = 0; k < unit_; ++k)
        v |= char32_t(b[bigEndian_ ? unit_ - 1 - k : k]) << (8 * k);
    return v;
}

// Each stretch of text is decoded from its own bytes, so that the bytes
// left are always exactly those not yet read, and an incomplete character
// at the end of the file shows as U+FFFD instead of vanishing.
QString TextFileReader::Decode(qsizetype from, qsizetype to) const {
    QStringConverter::Encoding e = encoding_.Encoding();
    if (unit_ == 2) e = bigEndian_ ? QStringConverter::Utf16BE : QStringConverter::Utf16LE;
    if (unit_ == 4) e = bigEndian_ ? QStringConverter::Utf32BE : QStringConverter::Utf32LE;
    QStringDecoder dec(e, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return dec.decode(QByteArrayView(raw_.constData() + from, to - from));
}

bool TextFileReader::EndOfFile() {
    while (pos_ >= raw_.size()) {
        if (!Fill()) return true;
    }
    return false;
}

QString TextFileReader::ReadLine() {
    TakeByteOrderMark();
    atStart_ = false;
    qsizetype i = pos_;
    for (;;) {
        for (; i + unit_ <= raw_.size(); i += unit_) {
            const char32_t c = UnitAt(i);
            if (c != u'\n' && c != u'\r') continue;
            qsizetype end = i + unit_;
            if (c == u'\r') {
                // A CR at the end of what is read may be the first half of CR LF.
                if (end + unit_ > raw_.size() && !rawEnd_) break;
                if (end + unit_ <= raw_.size() && UnitAt(end) == u'\n') end += unit_;
            }
            const QString line = Decode(pos_, i);
            pos_ = end;
            return line;
        }
        const qsizetype before = pos_;
        if (!Fill()) {
            // Now the end is known: a CR left waiting is a line end.
            if (i + unit_ <= raw_.size()) continue;
            break;
        }
        i -= before - pos_; // the bytes may have moved
    }
    const QString line = Decode(pos_, raw_.size());
    pos_ = raw_.size();
    return line;
}

// The end of the next most bytes, or of all, once read.
qsizetype TextFileReader::FillUpTo(qint64 most) {
    while ((most < 0 || raw_.size() - pos_ < most) && Fill()) {
    }
    return most < 0 ? raw_.size() : qsizetype(std::min<qint64>(raw_.size(), pos_ + most));
}

QString TextFileReader::ReadAll(qint64 most) {
    TakeByteOrderMark();
    atStart_ = false;
    const qsizetype end = FillUpTo(most);
    const QString rest = Decode(pos_, end);
    pos_ = end;
    return rest;
}

QByteArray TextFileReader::ReadAllBytes(qint64 most) {
    const qsizetype end = FillUpTo(most);
    QByteArray out = raw_.mid(pos_, end - pos_);
    raw_.remove(0, end);
    pos_ = 0;
    atStart_ = false;
    return out;
}

void TextFileReader::Close() {
    if (file_) file_->close();
    file_.reset();
    rawEnd_ = true;
}

} // namespace platform
