#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

struct evp_md_ctx_st;

namespace platform {

// SHA-256 of bytes fed in pieces: Add as often as needed, then Result once.
class Sha256Digest {
public:
    Sha256Digest();
    ~Sha256Digest();
    Sha256Digest(const Sha256Digest&) = delete;
    Sha256Digest& operator=(const Sha256Digest&) = delete;

    void Add(const char* data, qsizetype size);
    void Add(const QByteArray& bytes) { Add(bytes.constData(), bytes.size()); }
    // The 32 bytes of the digest; the object then starts again from nothing.
    QByteArray Result();

    static QByteArray Of(const QByteArray& bytes);
    // Digest of a regular file's bytes, read in large pieces; afterEachPiece
    // runs between pieces (the caller's yield point). Nothing when the file
    // cannot be opened or read, or is not a regular file (a folder, a pipe).
    static std::optional<QByteArray> OfFile(const QByteArray& nativePath,
                                            const std::function<void()>& afterEachPiece = {});
    static std::optional<QByteArray> OfFile(const QString& path,
                                            const std::function<void()>& afterEachPiece = {});
    // The same, read and digested on a thread of its own (it touches nothing
    // but the file and its own buffer) while the calling thread runs
    // whileWaiting about every millisecond: the caller's yield point draws the
    // windows meanwhile at no cost to the digest.
    static std::optional<QByteArray> OfFileAside(const QByteArray& nativePath,
                                                 const std::function<void()>& whileWaiting);

private:
    evp_md_ctx_st* ctx_;
};

// Bytes as upper-case hexadecimal text, two digits a byte, nothing between.
class HexText {
public:
    static QString Encode(const QByteArray& bytes);
};

} // namespace platform
