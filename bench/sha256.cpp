// Times our SHA-256 of a 1 GiB file beside sha256sum and openssl dgst, each
// run once on a warm cache, in the same process tree: the digest alone, and
// the main window's SHA-256 box from the button's press to the box, with the
// window asked to repaint every 16 ms meanwhile.
#include "QuietStart.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/DropItems.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/PushButton.h"
#include "platform/files/Sha256Digest.h"
#include "platform/runtime/EventTimer.h"
#include "platform/runtime/WorkerThread.h"
#include "util/Fncts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cstdio>

using platform::HexText;
using platform::Sha256Digest;

namespace {

// One external tool's timing. Seconds -1 with empty hex marks a launch failure, crash or nonzero
// exit.
struct Run {
    double seconds = 0;
    QString hex;
};

Run Tool(const QString& program, const QStringList& args) {
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    // waitForFinished(-1) waits without a time limit. Failing runs return at once, before any
    // output is read.
    if (!p.waitForFinished(-1) || p.exitCode() != 0) return {-1, QString()};
    // The time covers process start-up as well as hashing, and is taken before stdout is read.
    Run r{t.nsecsElapsed() / 1e9, QString()};
    const QString out = QString::fromLatin1(p.readAllStandardOutput()).trimmed();
    // sha256sum: "<hex>  <path>", openssl: "SHA2-256(<path>)= <hex>".
    r.hex = (out.contains(u"= "_qs) ? out.section(u"= "_qs, -1) : out.section(u' ', 0, 0)).toUpper();
    return r;
}

// Counts Paint events on the watched object. It still returns the base result, so each paint goes
// through as usual.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(o, e);
    }
};

// Seconds stays -1 when no box was shown, and also when ShaBox gives up waiting for the drop.
struct BoxRun {
    double seconds = -1;
    QString hex;
    int paints = 0;
};

// The press of the SHA-256 button on the file's row, until its box shows.
BoxRun ShaBox(QApplication& app, QuietStart& start, const QString& path) {
    WinMain* w = WinMain::Instance();
    platform::MultiColumnList* list = w->ListBoxFich();
    // The file reaches the list as a copy drop, the same way a user's drag would bring it.
    list->DropObject(*list, platform::DropItems({QFile::encodeName(path)}), platform::DropActionCopy);
    QElapsedTimer wait;
    wait.start();
    // This loop waits until the drop is fully handled: the menu flag is set, the drop worker is
    // stopped, the drop timer is off, and a row exists. After 60 s it returns a default BoxRun.
    while (!(Fncts::DrapMenu && !w->ThreadDropElts()->IsRunning() &&
             w->TimerDropElts()->RunMode() == platform::EventTimer::Mode::Off) ||
           list->RowCount() < 1) {
        app.processEvents();
        if (wait.elapsed() > 60000) return {};
    }
    // Row 0 is selected so the button acts on the dropped file.
    list->SetSelectedRowIndex(0);
    BoxRun r;
    QElapsedTimer t;
    PaintCounter counter;
    QWidget* widget = w->Widget();
    widget->installEventFilter(&counter);
    QTimer repaint;
    // Each update() schedules one repaint, so every 16 ms asks for a paint while hashing. The
    // counter shows how many of these were served.
    QObject::connect(&repaint, &QTimer::timeout, [widget] { widget->update(); });
    repaint.start(16);
    // Any other dialog is answered Cancel.
    start.responder->DefaultAnswer = {platform::AlertDialog::Button::Cancel, platform::FileItem()};
    // Only the first box shown is recorded, because the r.seconds < 0 guard keeps later boxes out.
    // Its explanation text is taken as the digest, and the paints are counted up to that moment.
    start.responder->WhileShown = [&](const platform::DialogResponder::Shown& s) {
        if (r.seconds < 0) {
            r.seconds = t.nsecsElapsed() / 1e9;
            r.hex = s.explanation;
            r.paints = counter.paints;
        }
    };
    t.start();
    w->PushButtShas()->Press();
    // The repaint timer and the event filter are removed before counter and repaint go out of
    // scope.
    repaint.stop();
    widget->removeEventFilter(&counter);
    return r;
}

} // namespace

int main(int argc, char** argv) {
    QuietStart start;
    QApplication app(argc, argv);
    start.Open();
    // argv[1] gives the size in MiB, so "256" becomes 256 << 20 = 268435456 bytes. Without it the
    // size is 1 GiB.
    const qint64 size = argc > 1 ? QByteArray(argv[1]).toLongLong() << 20 : qint64(1) << 30;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"bench.bin"_qs);
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return 1;
        // The file is written in 8 MiB blocks of seeded random data, so each run hashes the same
        // content. For 20 MiB the writes are 8, 8 and 4 MiB.
        QByteArray block(8 << 20, Qt::Uninitialized);
        QRandomGenerator rng(1234);
        for (qint64 done = 0; done < size; done += block.size()) {
            // fillRange counts 32-bit words, hence the division by 4.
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
    // hex stays empty when our digest produced no value.
    const QString hex = ours ? HexText::Encode(*ours) : QString();

    const BoxRun box = ShaBox(app, start, path);

    const double mib = size / double(1 << 20);
    std::printf("file: %.0f MiB\n", mib);
    std::printf("Sha256Digest      %7.3f s  %7.0f MiB/s\n", oursSec, mib / oursSec);
    std::printf("SHA-256 box       %7.3f s  %7.0f MiB/s  box/openssl time ratio %.2f, %d repaints%s\n",
                box.seconds, mib / box.seconds, box.seconds / ssl.seconds, box.paints,
                box.hex == hex ? "" : "  (DIGEST DIFFERS)");
    std::printf("sha256sum         %7.3f s  %7.0f MiB/s  ours/sha256sum time ratio %.2f%s\n", sum.seconds,
                mib / sum.seconds, oursSec / sum.seconds, sum.hex == hex ? "" : "  (DIGEST DIFFERS)");
    std::printf("openssl dgst      %7.3f s  %7.0f MiB/s  ours/openssl time ratio %.2f%s\n", ssl.seconds,
                mib / ssl.seconds, oursSec / ssl.seconds, ssl.hex == hex ? "" : "  (DIGEST DIFFERS)");
    // The exit code is 0 only when the digests from sha256sum, openssl and the box all equal ours.
    return sum.hex == hex && ssl.hex == hex && box.hex == hex ? 0 : 1;
}
