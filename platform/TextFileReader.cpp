/*
 * Reads a regular file as text: Fill turns raw 64 KiB chunks into decoded text appended to a
 * buffer, and ReadLine, ReadAll and EndOfFile consume it from a cursor, pos_. rawEnd_, set at end
 * of data or by Close, stops further reads. ReadAllBytes re-encodes the buffered text and passes
 * the file's remaining bytes through unchanged.
 */
#include "platform/TextFileReader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
// Raw bytes per read, 65536, so a large file is never decoded in one piece.
constexpr qint64 kChunk = 64 * 1024;
}

TextFileReader::TextFileReader(TextFileReader&&) noexcept = default;
TextFileReader& TextFileReader::operator=(TextFileReader&&) noexcept = default;
TextFileReader::~TextFileReader() = default;

TextFileReader TextFileReader::Open(const FileItem& item, const TextEncodingTag& encoding) {
    if (item.IsNull()) throw FileError(EINVAL, QStringLiteral("Aucun élément"));
    const QByteArray path = item.NativePathBytes();
    // Non-blocking open, so that a named pipe cannot hang the program; only a
    // regular file is read (a device could be endless).
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int err = errno;
        throw FileError(err, QStringLiteral("Ouverture impossible de \"%1\"").arg(item.NativePath()));
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw FileError(S_ISDIR(st.st_mode) ? EISDIR : EINVAL,
                        QStringLiteral("Ce n'est pas un fichier : \"%1\"").arg(item.NativePath()));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    TextFileReader r;
    r.file_ = std::make_unique<QFile>();
    // The QFile now owns the descriptor and closes it itself; only a failed open leaves that to
    // this code.
    if (!r.file_->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw FileError(EIO, QStringLiteral("Ouverture impossible de \"%1\"").arg(item.NativePath()));
    }
    r.SetEncoding(encoding);
    return r;
}

void TextFileReader::SetEncoding(const TextEncodingTag& encoding) {
    encoding_ = encoding;
    decoder_ = std::make_unique<QStringDecoder>(encoding.Encoding());
}

bool TextFileReader::Fill() {
    if (!file_) rawEnd_ = true;
    if (rawEnd_) return false;
    const QByteArray chunk = file_->read(kChunk);
    if (chunk.isNull() && file_->error() != QFileDevice::NoError)
        throw FileError(EIO, QStringLiteral("Lecture impossible : %1").arg(file_->errorString()));
    if (chunk.isEmpty()) {
        rawEnd_ = true;
        return false;
    }
    // Dropping the consumed text first keeps the buffer from growing with the file; the decoder
    // keeps a multibyte sequence split between chunks for the next one.
    buffer_.remove(0, pos_);
    pos_ = 0;
    buffer_ += decoder_->decode(chunk);
    return true;
}

bool TextFileReader::EndOfFile() {
    // A chunk may decode to no text at all (only part of a character), hence the loop rather than
    // a single Fill.
    while (pos_ >= buffer_.size()) {
        if (!Fill()) return true;
    }
    return false;
}

QString TextFileReader::ReadLine() {
    for (;;) {
        bool crAtEnd = false;
        for (qsizetype i = pos_; i < buffer_.size(); ++i) {
            const QChar c = buffer_.at(i);
            if (c != u'\n' && c != u'\r') continue;
            // A CR at the end of what is decoded may be the first half of CR LF.
            if (c == u'\r' && i + 1 == buffer_.size() && !rawEnd_) {
                crAtEnd = true;
                break;
            }
            const QString line = buffer_.mid(pos_, i - pos_);
            pos_ = i + 1;
            if (c == u'\r' && pos_ < buffer_.size() && buffer_.at(pos_) == u'\n') ++pos_;
            return line;
        }
        // Fill has reset pos_ to zero, so the scan restarts there; after crAtEnd with no data
        // left, rawEnd_ is set and the CR now ends the line.
        if (Fill() || crAtEnd) continue;
        const QString line = buffer_.mid(pos_);
        pos_ = buffer_.size();
        return line;
    }
}

QString TextFileReader::ReadAll() {
    while (Fill()) {
    }
    const QString rest = buffer_.mid(pos_);
    pos_ = buffer_.size();
    return rest;
}

QByteArray TextFileReader::ReadAllBytes() {
    // Text already decoded is given back in the reader's encoding.
    QByteArray out = encoding_.Encode(buffer_.mid(pos_));
    pos_ = buffer_.size();
    if (file_ && !rawEnd_) {
        const QByteArray rest = file_->readAll();
        if (file_->error() != QFileDevice::NoError)
            throw FileError(EIO, QStringLiteral("Lecture impossible : %1").arg(file_->errorString()));
        out += rest;
        rawEnd_ = true;
    }
    return out;
}

void TextFileReader::Close() {
    if (file_) file_->close();
    // With rawEnd_ set, later reads never touch the missing file: they return only text already
    // buffered.
    file_.reset();
    rawEnd_ = true;
}

} // namespace platform
