// The adding run over 100,000 files (100 folders of 1,000, dropped as one
// folder with its contents) until every row is shown and previewed, beside
// `find TREE -printf '%p %s %T@ %m\n'` over the same tree as the baseline.
// Prints both times, the peak memory, the longest hold of the event loop, the
// hold of presses on headings (each column's sort) and of removing every row,
// and how soon a stop is answered during the walk and during the drain.
//
// bench_adding [--rule|--no-rule] [TREE [FOLDERS]]: TREE is made when it does
// not exist (and then removed), with FOLDERS folders of 1,000 files (100 unless
// given); a tree of a million files: bench_adding /tmp/arbre 1000. With --rule,
// every row gets a numbered prefix and an upper-case name, so each new name is
// checked beside its item; with --no-rule, no name changes. With neither, it
// runs itself once each way over the same tree and prints both ratios.
#include "QuietStart.h"
#include "bench/BenchSupport.h"
#include "engine/FileListRow.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/DialogResponder.h"
#include "platform/controls/DropItems.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/RadioButton.h"
#include "platform/controls/TextEntryField.h"
#include "platform/media/SoundClip.h"
#include "platform/runtime/EventTimer.h"
#include "platform/runtime/WorkerThread.h"
#include "platform/runtime/YieldPoint.h"
#include "util/Fncts.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <sys/resource.h>

using namespace bench;

namespace {

bool Idle(WinMain* w) {
    return Fncts::DrapMenu && !w->ThreadDropElts()->IsRunning() &&
           w->TimerDropElts()->RunMode() == platform::EventTimer::Mode::Off;
}

void Drop(WinMain* w, const QString& root) {
    platform::MultiColumnList* list = w->ListBoxFich();
    list->DropObject(*list, platform::DropItems({QFile::encodeName(root)}), platform::DropActionCopy);
}

void WaitIdle(QApplication& app, WinMain* w) {
    while (!Idle(w))
        app.processEvents(QEventLoop::AllEvents, 5);
}

// Drops the tree, asks to stop once the condition holds, and gives the time
// from the request to the idle state.
template <class When> qint64 StopLatency(QApplication& app, WinMain* w, const QString& root, When when) {
    Drop(w, root);
    while (!when())
        app.processEvents(QEventLoop::AllEvents, 1);
    QElapsedTimer t;
    t.start();
    Fncts::ArretUrg = true; // as Escape does
    WaitIdle(app, w);
    return t.elapsed();
}

// Runs this benchmark without and then with the name rule over one tree, each
// in a process of its own (a fresh heap and peak), and prints both ratios.
int BothWays(const char* self, const QString& root) {
    QStringList ratios;
    for (const char* mode : {"--no-rule", "--rule"}) {
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        run.start(QString::fromLocal8Bit(self), {QString::fromLatin1(mode), root});
        run.waitForFinished(-1);
        const QString out = QString::fromLocal8Bit(run.readAllStandardOutput());
        std::fputs(qPrintable(out), stdout);
        const QStringList lines = out.split(QLatin1Char('\n')).filter(QStringLiteral("adding run:"));
        ratios << QStringLiteral("%1: %2").arg(QString::fromLatin1(mode), lines.value(0).trimmed());
        if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) return 1;
    }
    std::printf("\nboth ways:\n  %s\n", qPrintable(ratios.join(QStringLiteral("\n  "))));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QuietStart start; // a summary box is answered at once
    QApplication app(argc, argv);
    start.Open();
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    const bool rule = mode == "--rule";
    const char* self = argv[0];
    if (rule || mode == "--no-rule") {
        --argc;
        ++argv;
    }

    QTemporaryDir made;
    const BenchTree tree(argc, argv, made.path());
    const QString root = tree.Root();
    if (!rule && mode != "--no-rule") return BothWays(self, root);
    FindMs(root); // the same warm cache for both

    WinMain* w = WinMain::Instance();
    Fncts::DrapMenu = true;
    Fncts::AinitProg = false;
    w->CheckBoxContDoss()->SetValue(true);
    w->EditFieldNivSsDoss()->SetText(QStringLiteral("10"));
    if (rule) {
        // Set as the program sets its own, before the drop.
        w->MemPrefix(QStringLiteral("IMG_:::::_"), -1);
        w->CheckBoxPrefix()->SetValue(true);
        w->RadioButtCasseNom(2)->SetValue(true);
    }
    app.processEvents();
    std::printf("name rule: %s\n", rule ? "numbered prefix and upper-case names" : "none");

    const long before = PeakKiB();
    HoldProbe probe;
    probe.start();
    QElapsedTimer t;
    const double cpu0 = CpuMs();
    t.start();
    Drop(w, root);
    qint64 walkMs = -1;
    while (!Idle(w)) {
        app.processEvents(QEventLoop::AllEvents, 5);
        if (walkMs < 0 && !w->ThreadDropElts()->IsRunning()) {
            walkMs = t.elapsed();
            std::printf("memory at the walk's end: %.1f MB\n", double(StatusKiB("VmRSS:")) / 1024.0);
        }
    }
    const qint64 addMs = t.elapsed();
    const double cpuMs = CpuMs() - cpu0;
    probe.stop();
    const int64_t rows = w->ListBoxFich()->RowCount();
    const long peak = PeakKiB();
    {
        const struct mallinfo2 m = ::mallinfo2();
        std::printf("heap in use after the run: %.1f MB (arena %.1f MB, mapped %.1f MB)\n",
                    double(m.uordblks) / 1048576.0, double(m.arena) / 1048576.0,
                    double(m.hblkhd) / 1048576.0);
        std::printf("memory after the run: %.1f MB\n", double(StatusKiB("VmRSS:")) / 1024.0);
    }
    const qint64 findMs = FindMs(root);

    std::printf("rows: %lld (previewed: %s), e.g. %s\n", (long long)rows,
                w->ListBoxFich()->CellTextAt(rows - 1, FileListRow::ColStatus).isEmpty() ? "no" : "yes",
                qPrintable(w->ListBoxFich()->CellTextAt(rows - 1, FileListRow::ColNewName)));
    std::printf("walk: %lld ms, then the drain and the final sort; processor time %.0f ms\n",
                (long long)walkMs, cpuMs);
    std::printf("adding run: %lld ms   find -printf: %lld ms   ratio: %.2f (target <= 3)\n", (long long)addMs,
                (long long)findMs, findMs > 0 ? double(addMs) / double(findMs) : 0.0);
    std::printf(
        "peak memory: %.1f MB (target <= 100 at 100,000 rows, 700 at 1,000,000); %.1f MB before the drop\n",
        double(peak) / 1024.0, double(before) / 1024.0);
    std::printf("longest hold of the event loop: %lld ms (target <= 150)\n", (long long)probe.longest);

    // Presses on headings: by the new names from the number order, then, the
    // rows out of it, by the paths, the dates, the new names the other way
    // and the numbers.
    platform::MultiColumnList* list = w->ListBoxFich();
    const struct {
        int column;
        platform::MultiColumnList::SortDirection dir;
        const char* what;
    } presses[] = {
        {FileListRow::ColBase, platform::MultiColumnList::SortDescending, "the new names"},
        {FileListRow::ColPath, platform::MultiColumnList::SortAscending, "the paths"},
        {FileListRow::ColDate, platform::MultiColumnList::SortAscending, "the dates"},
        {FileListRow::ColBase, platform::MultiColumnList::SortAscending, "the new names, up"},
        {FileListRow::ColNumber, platform::MultiColumnList::SortAscending, "the numbers"},
    };
    qint64 longestSort = 0;
    for (const auto& p : presses) {
        list->SetColumnSortDirectionAt(p.column, p.dir);
        list->SetSortingColumn(p.column);
        probe.start();
        t.restart();
        list->Sort();
        app.processEvents();
        probe.stop();
        longestSort = std::max(longestSort, probe.longest);
        std::printf("sort by %s: %lld ms, longest hold %lld ms\n", p.what, (long long)t.elapsed(),
                    (long long)probe.longest);
    }
    std::printf("longest hold of a heading sort: %lld ms (target <= 150)\n", (long long)longestSort);

    // Every row selected, then removed, as the remove button does.
    list->SelectAll();
    probe.start();
    t.restart();
    w->PushButtDelElt()->Press();
    app.processEvents();
    const qint64 removeMs = t.elapsed();
    probe.stop();
    std::printf(
        "removing all %lld selected rows: %lld ms, %.2f of the adding run (target <= 1), longest hold "
        "%lld ms (target <= 150)\n",
        (long long)rows, (long long)removeMs, addMs > 0 ? double(removeMs) / double(addMs) : 0.0,
        (long long)probe.longest);

    w->PushButtDelList()->Press();
    QElapsedTimer since;
    since.start();
    bool walking = false;
    const qint64 stopWalk = StopLatency(app, w, root, [&] {
        walking = w->NoElt == 0;
        return since.elapsed() > 150;
    });
    const qint64 stopDrain = StopLatency(app, w, root, [&] { return w->NoElt > rows / 5; });
    std::printf("stop answered: during the %s %lld ms, during the drain %lld ms (target <= 500)\n",
                walking ? "walk" : "drain (the walk was over)", (long long)stopWalk, (long long)stopDrain);
    delete w;
    return 0;
}
