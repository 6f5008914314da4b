#pragma once
// What the benchmarks over a tree of 100,000 files share: the tree, the
// find baseline, processor time, peak memory and the event loop's holds.
#include "platform/runtime/YieldPoint.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace bench {

constexpr int kFolders = 100;
constexpr int kFiles = 1000;

// folders folders of files files each; nested, in groups of ten folders
// (groupe_000/dossier_0000, …), so that folders hold folders.
inline void MakeTree(const QString& root, int folders = kFolders, int files = kFiles, bool nested = false) {
    for (int d = 0; d < folders; ++d) {
        const QString folder = nested ? QStringLiteral("%1/groupe_%2/dossier_%3")
                                            .arg(root)
                                            .arg(d / 10, 3, 10, QChar('0'))
                                            .arg(d, 4, 10, QChar('0'))
                                      : QStringLiteral("%1/dossier_%2").arg(root).arg(d, 3, 10, QChar('0'));
        QDir().mkpath(folder);
        for (int f = 0; f < files; ++f) {
            QFile file(QStringLiteral("%1/fichier_%2.txt").arg(folder).arg(f, 4, 10, QChar('0')));
            if (file.open(QIODevice::WriteOnly)) file.write("x");
        }
    }
}

inline qint64 FindMs(const QString& root) {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("find"), {root, QStringLiteral("-printf"), QStringLiteral("%p %s %T@ %m\\n")});
    p.waitForFinished(-1);
    return t.elapsed();
}

inline double CpuMs() {
    struct rusage u;
    ::getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

// The calling thread's processor time so far, in the program and in the
// kernel.
struct CpuTimes {
    double user = 0, system = 0;
};
inline CpuTimes ThreadCpu() {
    struct rusage u;
    ::getrusage(RUSAGE_THREAD, &u);
    return {u.ru_utime.tv_sec * 1000.0 + u.ru_utime.tv_usec / 1000.0,
            u.ru_stime.tv_sec * 1000.0 + u.ru_stime.tv_usec / 1000.0};
}

inline long StatusKiB(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(qstrlen(key))).trimmed().split(' ').first().toLong();
    return -1;
}
inline long PeakKiB() {
    return StatusKiB("VmHWM:");
}

// The longest time the event loop itself (not a yield inside a handler, where
// user input waits) went without turning.
struct HoldProbe {
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0, longest = 0;
    HoldProbe() {
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (platform::detail::InMainYield()) return;
            const qint64 now = clock.elapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
    }
    void start() {
        clock.start();
        last = 0;
        longest = 0;
        timer.start();
    }
    void stop() { timer.stop(); }
    // Time the loop spent on something else than the program's own work.
    void Skip(qint64 ms) { last += ms; }
};

// The tree named on the command line, or one made in madeIn; its absolute
// path. A second argument gives the number of folders of files files a tree
// is made with (1000 for 1,000,000 files). A tree made where none was is
// removed with this object, with the folders made to hold it.
class BenchTree {
public:
    BenchTree(int argc, char** argv, const QString& madeIn, int files = kFiles, bool nested = false) {
        QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : madeIn + QStringLiteral("/arbre");
        const int folders = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : kFolders;
        root = QDir(root).absolutePath();
        if (!QDir(root).exists()) {
            // The outermost folder made, to take away at the end.
            made_ = root;
            for (QString up = QFileInfo(root).absolutePath(); !QDir(up).exists() && up != made_;
                 up = QFileInfo(up).absolutePath())
                made_ = up;
            std::printf("making %d files in %s...\n", folders * files, qPrintable(root));
            MakeTree(root, folders, files, nested);
        }
        root_ = root;
    }
    ~BenchTree() {
        if (!made_.isEmpty()) QDir(made_).removeRecursively();
    }
    BenchTree(const BenchTree&) = delete;
    BenchTree& operator=(const BenchTree&) = delete;
    const QString& Root() const { return root_; }

private:
    QString root_, made_;
};

} // namespace bench
