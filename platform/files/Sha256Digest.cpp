/*
 * Computes SHA-256 through OpenSSL's EVP interface, one context per object. Add feeds bytes, and
 * Result reads the digest out and restarts the context, so one object can digest several inputs in
 * turn. OfFile opens a path and reads a regular file in one-mebibyte pieces into a single digest,
 * calling back after each piece; the QString form first turns the path into bytes. OfFileAside
 * runs the byte-path OfFile on another thread and polls it. OpenSSL failures raise, while file
 * failures give nothing.
 */
#include "platform/files/Sha256Digest.h"
#include "platform/text/NameBytes.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <openssl/evp.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

// A throwing constructor runs no destructor, so a context that was made but failed to start is
// freed here; OpenSSL's free does nothing for null, so a failed allocation takes the same path.
Sha256Digest::Sha256Digest() : ctx_(EVP_MD_CTX_new()) {
    if (!ctx_ || EVP_DigestInit_ex(ctx_, EVP_sha256(), nullptr) != 1) {
        EVP_MD_CTX_free(ctx_);
        throw std::runtime_error("SHA-256 unavailable");
    }
}

Sha256Digest::~Sha256Digest() {
    EVP_MD_CTX_free(ctx_);
}

void Sha256Digest::Add(const char* data, qsizetype size) {
    if (size > 0 && EVP_DigestUpdate(ctx_, data, size_t(size)) != 1)
        throw std::runtime_error("SHA-256 failed");
}

QByteArray Sha256Digest::Result() {
    // Sized for the largest digest OpenSSL makes, then cut to len, which is 32 for SHA-256.
    QByteArray out(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int len = 0;
    // Starting the context again right after finishing is what lets the object be reused.
    if (EVP_DigestFinal_ex(ctx_, reinterpret_cast<unsigned char*>(out.data()), &len) != 1 ||
        EVP_DigestInit_ex(ctx_, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    out.resize(len);
    return out;
}

QByteArray Sha256Digest::Of(const QByteArray& bytes) {
    Sha256Digest d;
    d.Add(bytes);
    return d.Result();
}

std::optional<QByteArray> Sha256Digest::OfFile(const QByteArray& nativePath,
                                               const std::function<void()>& afterEachPiece) {
    // Non-blocking open so that a named pipe cannot hang us; only regular files are read.
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st;
    // The check is made on the open descriptor, so it is the very file that will be read; blocking
    // is then turned back on for the reads.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);

    // One MiB pieces stay in the processor's cache between read and digest.
    constexpr size_t kPiece = 1 << 20;
    std::vector<char> buf(kPiece);
    Sha256Digest digest;
    for (;;) {
        const ssize_t n = ::read(fd, buf.data(), kPiece);
        if (n < 0) {
            // A read cut short by a signal is tried again; any other error gives nothing, and
            // Closer closes the file on every return.
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (n == 0) break;
        digest.Add(buf.data(), n);
        if (afterEachPiece) afterEachPiece();
    }
    return digest.Result();
}

std::optional<QByteArray> Sha256Digest::OfFile(const QString& path,
                                               const std::function<void()>& afterEachPiece) {
    const std::optional<QByteArray> bytes = NameBytes::Bytes(path);
    if (!bytes) return std::nullopt;
    return OfFile(*bytes, afterEachPiece);
}

QString HexText::Encode(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex()).toUpper();
}

} // namespace platform

namespace platform {

std::optional<QByteArray> Sha256Digest::OfFileAside(const QByteArray& nativePath,
                                                    const std::function<void()>& whileWaiting) {
    // The lambda holds its own copy of the path. get hands back the result, or raises again
    // whatever the thread raised.
    auto task = std::async(std::launch::async, [nativePath] { return OfFile(nativePath); });
    while (task.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
        if (whileWaiting) whileWaiting();
    }
    return task.get();
}

} // namespace platform
