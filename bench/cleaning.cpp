// A cleaning run over 100,000 files (100 folders of 1,000) with 1,000
// matches (ten names, one file of each in every folder), without
// confirmation, until the idle state; beside `find COPY -name … -delete` on a
// copy of the same tree as the baseline. Prints both times, their ratio and
// the longest hold of the event loop.
//
// bench_cleaning [TREE]: TREE is made when it does not exist (and then
// removed); it is copied twice, once for each run, so it stays whole.
#include "QuietStart.h"
#include "bench/BenchSupport.h"
#include "platform/controls/DialogResponder.h"
#include "platform/controls/PushButton.h"
#include "platform/files/FileItem.h"
#include "platform/media/SoundClip.h"
#include "util/Fncts.h"
#include "windows/cleaning/WinClDoss.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

using namespace bench;

namespace {

void Copy(const QString& from, const QString& to) {
    QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), from, to});
}

int CountFiles(const QString& root) {
    int n = 0;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++n;
    }
    return n;
}

} // namespace

int main(int argc, char** argv) {
    QuietStart start; // a problem box would be answered at once
    QApplication app(argc, argv);
    start.Open();
    App& application = *start.app;
    platform::DialogResponder& responder = *start.responder;

    QTemporaryDir made;
    const BenchTree tree(argc, argv, made.path());
    const QString root = tree.Root();
    const QString forFind = made.path() + QStringLiteral("/find");
    const QString forRun = made.path() + QStringLiteral("/run");
    Copy(root, forFind);
    Copy(root, forRun);
    FindMs(forFind); // the same warm cache for both
    FindMs(forRun);

    QStringList names;
    for (int i = 0; i < 10; ++i)
        names << QStringLiteral("fichier_%1.txt").arg(i, 4, 10, QChar('0'));

    QElapsedTimer t;
    QStringList findArgs{forFind, QStringLiteral("(")};
    for (const QString& n : names)
        findArgs << QStringLiteral("-name") << n << QStringLiteral("-o");
    findArgs.removeLast();
    findArgs << QStringLiteral(")") << QStringLiteral("-delete");
    t.start();
    QProcess::execute(QStringLiteral("find"), findArgs);
    const qint64 findMs = t.elapsed();

    application.NomsAnettTxt = QStringList{QStringLiteral("Icon?"), QStringLiteral(".DS_Store")} + names;
    application.NomsAnettDrp = {false, false};
    for (qsizetype i = 0; i < names.size(); ++i)
        application.NomsAnettDrp << true;
    application.WinClConfSupp = false;
    application.DossAnett = platform::FileItem::FromPath(forRun);
    Fncts::DrapMenu = true;
    Fncts::AinitProg = true;
    WinClDoss* w = WinClDoss::Instance();
    app.processEvents();

    HoldProbe probe;
    probe.start();
    const double cpu0 = CpuMs();
    t.restart();
    w->PushButtNettoyer()->Press();
    while (w->NettoiEnCours)
        app.processEvents(QEventLoop::AllEvents, 5);
    const qint64 runMs = t.elapsed();
    const double cpuMs = CpuMs() - cpu0;
    probe.stop();

    std::printf("files left: run %d, find %d (of %d, 1000 matches)\n", CountFiles(forRun),
                CountFiles(forFind), CountFiles(root));
    std::printf("problem boxes: %d\n", int(responder.shown.size()));
    std::printf(
        "cleaning run: %lld ms (processor %.0f ms)   find -delete: %lld ms   ratio: %.2f (target <= 3)\n",
        (long long)runMs, cpuMs, (long long)findMs, findMs > 0 ? double(runMs) / double(findMs) : 0.0);
    std::printf("longest hold of the event loop: %lld ms (target <= 150)\n", (long long)probe.longest);
    delete w;
    return 0;
}
