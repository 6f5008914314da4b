// Times our SHA-256 of a 1 GiB file beside sha256sum and openssl dgst, each
// run once on a warm cache, in the same process tree.
#include "platform/Sha256Digest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

using platform::HexText;
using platform::Sha256Digest;

namespace {

struct Run {
    double seconds = 0;
    QString hex;
};

Run Tool(const QString& program, const QStringList& args) {
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0) return {-1, QString()};
    Run r{t.nsecsElapsed() / 1e9, QString()};
    const QString out = QString::fromLatin1(p.readAllStandardOutput()).trimmed();
    // sha256sum: "<hex>  <path>", openssl: "SHA2-256(<path>)= <hex>".
    r.hex = (out.contains(u"= "_qs) ? out.section(u"= "_qs, -1) : out.section(u' ', 0, 0)).toUpper();
    return r;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const qint64 size = argc > 1 ? QByteArray(argv[1]).toLongLong() << 20 : qint64(1) << 30;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"bench.bin"_qs);
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return 1;
        QByteArray block(8 << 20, Qt::Uninitialized);
        QRandomGenerator rng(1234);
        for (qint64 done = 0; done < size; done += block.size()) {
            rng.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
            if (f.write(block.constData(), std::min<qint64>(block.size(), size - done)) < 0) return 1;
        }
    }
    // Warm the page cache so that every contender reads from memory.
    (void)Sha256Digest::OfFile(path);

    QElapsedTimer t;
    t.start();
    const auto ours = Sha256Digest::OfFile(path);
    const double oursSec = t.nsecsElapsed() / 1e9;
    const Run sum = Tool(u"sha256sum"_qs, {u"--"_qs, path});
    const Run ssl = Tool(u"openssl"_qs, {u"dgst"_qs, u"-sha256"_qs, path});
    const QString hex = ours ? HexText::Encode(*ours) : QString();

    const double mib = size / double(1 << 20);
    std::printf("file: %.0f MiB\n", mib);
    std::printf("Sha256Digest      %7.3f s  %7.0f MiB/s\n", oursSec, mib / oursSec);
    std::printf("sha256sum         %7.3f s  %7.0f MiB/s  ours/sha256sum time ratio %.2f%s\n", sum.seconds,
                mib / sum.seconds, oursSec / sum.seconds, sum.hex == hex ? "" : "  (DIGEST DIFFERS)");
    std::printf("openssl dgst      %7.3f s  %7.0f MiB/s  ours/openssl time ratio %.2f%s\n", ssl.seconds,
                mib / ssl.seconds, oursSec / ssl.seconds, ssl.hex == hex ? "" : "  (DIGEST DIFFERS)");
    return sum.hex == hex && ssl.hex == hex ? 0 : 1;
}
