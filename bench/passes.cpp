// A preview pass and an apply pass over 100,000 files (100 folders of 1,000,
// listed with their contents) with a numbered prefix and a case change,
// through the real main window, beside two baselines over the same tree in
// the same run: `find TREE -printf '%p %s %T@ %m\n'` for the preview and a
// plain loop of renameat2 over the same files for the apply, by path and
// through each folder's handle, then the least an apply does (a look before
// each rename, in the timer's slices and waits). Prints the times, their
// ratios and the longest hold of the event loop.
//
// bench_passes [TREE [FOLDERS]]: TREE is made when it does not exist (and then
// removed), with FOLDERS folders of 1,000 files (100 unless given). Offscreen
// unless a platform is named: `xvfb-run -a env QT_QPA_PLATFORM=xcb
// bench_passes` applies through the window shown.
#include "QuietStart.h"
#include "bench/BenchSupport.h"
#include "bench/ListFiles.h"
#include "engine/FileListRow.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/DialogResponder.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/RadioButton.h"
#include "platform/controls/TextEntryField.h"
#include "platform/media/SoundClip.h"
#include "platform/runtime/EventTimer.h"
#include "platform/runtime/WorkerThread.h"
#include "util/Fncts.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace bench;

namespace {

void WaitFor(QApplication& app, const std::function<bool()>& done) {
    while (!done())
        app.processEvents(QEventLoop::AllEvents, 5);
}

// The same files renamed again in place, with a prefix, by a plain loop:
// what the apply pass does at the least.
qint64 RenameLoopMs(const std::vector<QByteArray>& paths, const QByteArray& prefix) {
    QElapsedTimer t;
    t.start();
    for (const QByteArray& p : paths) {
        const qsizetype slash = p.lastIndexOf('/');
        const QByteArray to = p.left(slash + 1) + prefix + p.mid(slash + 1);
        ::renameat2(AT_FDCWD, p.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    }
    return t.elapsed();
}

// The same again through each folder's handle, opened once, as the apply
// pass renames: what it does at the least through the handles it holds.
// As the apply, the least an apply can do: each file also looked at through
// its folder's handle right before its rename (is it there, what is it, is
// it locked), in slices of 100 ms with a wait of 10 ms after each, as the
// pass's timer runs. Nothing of a list is read or written either way.
qint64 RenameInFoldersMs(const std::vector<QByteArray>& paths, const QByteArray& prefix, bool asTheApply) {
    QElapsedTimer t, slice;
    t.start();
    slice.start();
    QByteArray open;
    int fd = -1;
    for (const QByteArray& p : paths) {
        const qsizetype slash = p.lastIndexOf('/');
        const QByteArray folder = p.left(slash);
        if (folder != open) {
            if (fd >= 0) ::close(fd);
            fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            open = folder;
        }
        const QByteArray from = p.mid(slash + 1);
        struct ::statx seen;
        if (!asTheApply ||
            (::statx(fd, from.constData(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_ALL, &seen) == 0 &&
             (seen.stx_mode & S_IWUSR))) {
            const QByteArray to = prefix + from;
            ::renameat2(fd, from.constData(), fd, to.constData(), RENAME_NOREPLACE);
        }
        if (asTheApply && slice.elapsed() > 100) {
            ::usleep(10000);
            slice.restart();
        }
    }
    if (fd >= 0) ::close(fd);
    return t.elapsed();
}

} // namespace

// The apply pass's runs of the timer, apart, so that a profiler can count
// them alone (valgrind --tool=callgrind --toggle-collect=ApplySlice).
extern "C" __attribute__((noinline)) void ApplySlice(WinMain* w, platform::EventTimer* timer) {
    w->TimerTrait_Action(*timer);
}

int main(int argc, char** argv) {
    QuietStart start; // a summary box is answered at once
    QApplication app(argc, argv);
    start.Open();
    App& application = *start.app;
    platform::DialogResponder& responder = *start.responder;

    QTemporaryDir made;
    const QString root = TreeRoot(argc, argv, made.path());

    WinMain* w = WinMain::Instance();
    const bool shown = QGuiApplication::platformName() != QLatin1String("offscreen");
    if (shown) w->Show();
    // Only the files, so both sides rename the same 100,000 files.
    const long peakBefore = PeakKiB();
    ListFiles(w, root, [&app](const std::function<bool()>& done) { WaitFor(app, done); });
    const long peakListed = PeakKiB();
    platform::MultiColumnList* list = w->ListBoxFich();
    const int64_t rows = list->RowCount();

    // A numbered prefix and upper-case names, set as the program sets its own.
    w->MemPrefix(QStringLiteral("IMG_:::::_"), -1);
    w->CheckBoxPrefix()->SetValue(true);
    w->RadioButtCasseNom(2)->SetValue(true);
    Fncts::AinitProg = true;
    // The rows stay after the apply pass, for the loop to rename the same files.
    w->MemButDelList = 0;

    // The longest run of the passes' timer, its last run (the end of the pass
    // with its sort) included.
    platform::EventTimer* timer = w->TimerTrait();
    qint64 longestRun = 0, lastRun = 0, inRuns = 0;
    double userInRuns = 0, systemInRuns = 0;
    bool applying = false;
    timer->SetAction([w, timer, &applying, &longestRun, &lastRun, &inRuns, &userInRuns, &systemInRuns] {
        QElapsedTimer run;
        run.start();
        const CpuTimes before = ThreadCpu();
        if (applying)
            ApplySlice(w, timer);
        else
            w->TimerTrait_Action(*timer);
        const CpuTimes after = ThreadCpu();
        userInRuns += after.user - before.user;
        systemInRuns += after.system - before.system;
        lastRun = run.elapsed();
        inRuns += lastRun;
        longestRun = std::max(longestRun, lastRun);
    });
    auto passDone = [&application] { return !application.TraitEnCours; };

    const qint64 find1 = FindMs(root); // also warms the cache
    HoldProbe probe;
    probe.start();
    inRuns = 0;
    userInRuns = systemInRuns = 0;
    QElapsedTimer t;
    t.start();
    w->ChangeReglage();
    WaitFor(app, passDone);
    const qint64 previewMs = t.elapsed();
    const long peakPreviewed = PeakKiB();
    const qint64 previewLast = lastRun;
    const qint64 previewLongest = longestRun;
    const qint64 previewInRuns = inRuns;
    const double previewUser = userInRuns, previewSystem = systemInRuns;
    const qint64 previewHold = probe.longest;
    probe.stop();
    longestRun = 0;
    inRuns = 0;
    userInRuns = systemInRuns = 0;
    const qint64 find2 = FindMs(root);
    const qint64 findMs = std::min(find1, find2);
    const QString sample = w->ListBoxFich()->CellTextAt(rows - 1, FileListRow::ColNewName);

    // Both renaming sides start with nothing of the tree still waiting to be
    // written: the kernel's writing of what came before would fall on one of
    // them by chance.
    ::sync();
    probe.start();
    applying = true;
    t.restart();
    w->ActButtTraiter();
    WaitFor(app, passDone);
    const qint64 applyMs = t.elapsed();
    probe.stop();
    // The listing, the preview and the apply pass, before the baseline's loop.
    const long peak = PeakKiB();
    std::vector<QByteArray> paths;
    for (int64_t r = 0; r < rows; ++r) {
        const QString p = w->ListBoxFich()->CellTextAt(r, FileListRow::ColPath);
        if (!p.endsWith(QLatin1Char('/'))) paths.push_back(QFile::encodeName(p));
    }
    ::sync();
    const qint64 loopMs = RenameLoopMs(paths, "R_");
    for (QByteArray& p : paths) {
        const qsizetype slash = p.lastIndexOf('/');
        p.insert(slash + 1, "R_");
    }
    ::sync();
    const qint64 handleLoopMs = RenameInFoldersMs(paths, "H_", false);
    for (QByteArray& p : paths) {
        const qsizetype slash = p.lastIndexOf('/');
        p.insert(slash + 1, "H_");
    }
    ::sync();
    const qint64 floorMs = RenameInFoldersMs(paths, "F_", true);
    const int failed = responder.shown.size();

    std::printf("rows: %lld, e.g. %s; apply summary boxes: %d\n", (long long)rows, qPrintable(sample),
                failed);
    std::printf("preview pass: %lld ms   find -printf: %lld ms   ratio: %.2f (target <= 3)\n",
                (long long)previewMs, (long long)findMs,
                findMs > 0 ? double(previewMs) / double(findMs) : 0.0);
    std::printf("apply pass: %lld ms   renameat2 loop: %lld ms   ratio: %.2f (target <= 1.5)\n",
                (long long)applyMs, (long long)loopMs, loopMs > 0 ? double(applyMs) / double(loopMs) : 0.0);
    std::printf("apply pass%s: %lld ms   renameat2 loop through each folder's handle: %lld ms   ratio: %.2f "
                "(target <= 1.6)\n",
                shown ? " through the window shown" : " offscreen", (long long)applyMs,
                (long long)handleLoopMs, handleLoopMs > 0 ? double(applyMs) / double(handleLoopMs) : 0.0);
    std::printf(
        "a look then a rename through each folder's handle, in 100 ms slices with 10 ms waits: %lld ms "
        "(the least an apply does: %.2f of the renameat2 loop, %.2f of the loop through the handles); "
        "apply pass ÷ it: %.2f\n",
        (long long)floorMs, loopMs > 0 ? double(floorMs) / double(loopMs) : 0.0,
        handleLoopMs > 0 ? double(floorMs) / double(handleLoopMs) : 0.0,
        floorMs > 0 ? double(applyMs) / double(floorMs) : 0.0);
    std::printf("time in the timer's runs: preview %lld ms, apply %lld ms\n", (long long)previewInRuns,
                (long long)inRuns);
    std::printf("processor time in the runs (user + system): preview %.0f + %.0f ms, apply %.0f + %.0f ms\n",
                previewUser, previewSystem, userInRuns, systemInRuns);
    std::printf("longest timer run: preview %lld ms (its end %lld ms), apply %lld ms (its end %lld ms)\n",
                (long long)previewLongest, (long long)previewLast, (long long)longestRun, (long long)lastRun);
    std::printf("longest hold of the event loop: preview %lld ms, apply %lld ms (target <= 150)\n",
                (long long)previewHold, (long long)probe.longest);
    std::printf("peak memory: %.1f MB (target <= 100 at 100,000 rows, 700 at 1,000,000); before the "
                "listing %.1f MB, after it %.1f MB, after the preview %.1f MB\n",
                double(peak) / 1024.0, double(peakBefore) / 1024.0, double(peakListed) / 1024.0,
                double(peakPreviewed) / 1024.0);
    std::printf("first rows: %s | %s\n", qPrintable(w->ListBoxFich()->CellTextAt(0, FileListRow::ColPath)),
                qPrintable(w->ListBoxFich()->CellTextAt(1, FileListRow::ColPath)));
    delete w;
    return 0;
}
