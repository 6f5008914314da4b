// A preview pass and an apply pass through the real main window, with a
// numbered prefix and a case change, over fresh copies of a tree (100 folders
// of 1,000 files unless told), beside baselines run on fresh copies of their
// own: `find TREE -printf '%p %s %T@ %m\n'` for the preview; for the apply, a
// plain loop of renameat2 over the same files by path, the same through each
// folder's handle, and the least an apply does (a look before each rename,
// in the timer's slices and waits). The baselines go ten folders at a time,
// the three in turn with their order rotated, between the apply's slices and
// at its pace, so that the load of the moment falls on every side alike.
// With --folder-rows, each round applies both to the files listed with their
// folders as rows and to the files alone, in turn. Prints each round's times
// and ratios, then each ratio's least, median and most over the rounds, and
// the longest hold of the event loop.
//
// bench_passes [--folder-rows] [--nested] [TREE [FOLDERS [FILES [ROUNDS]]]]:
// TREE is made when it does not exist (and then removed), with FOLDERS
// folders (100 unless given) of FILES files (1,000 unless given), in groups
// of ten folders with --nested; TREE itself is never renamed. ROUNDS: 3
// unless given. Offscreen unless a platform is named: `xvfb-run -a env
// QT_QPA_PLATFORM=xcb bench_passes` applies through the window shown.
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
#include <QDirIterator>
#include <QTemporaryDir>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using namespace bench;

namespace {

void WaitFor(QApplication& app, const std::function<bool()>& done) {
    while (!done())
        app.processEvents(QEventLoop::AllEvents, 5);
}

QString LoadAverage() {
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("?");
    return QString::fromLatin1(f.readAll().split(' ').mid(0, 3).join(' '));
}

// The files of a tree, by folder, the folders in byte order.
struct Folder {
    QByteArray path; // from the tree's root, with its "/"
    std::vector<QByteArray> names;
};
std::vector<Folder> FilesByFolder(const QString& root) {
    std::map<QByteArray, std::vector<QByteArray>> by;
    const QByteArray top = QFile::encodeName(root) + '/';
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QByteArray path = QFile::encodeName(it.next()).mid(top.size());
        const qsizetype slash = path.lastIndexOf('/');
        by[path.left(slash + 1)].push_back(path.mid(slash + 1));
    }
    std::vector<Folder> folders;
    for (auto& [path, names] : by) {
        std::sort(names.begin(), names.end());
        folders.push_back({path, std::move(names)});
    }
    return folders;
}

// The three baselines of the apply, each on a copy of the tree of its own,
// ten folders at a time, the three in turn, the one that goes first rotated.
struct Baselines {
    enum Side { Loop, Handles, Least, Sides };
    static constexpr size_t kChunk = 10;
    const std::vector<Folder>& folders;
    QByteArray roots[Sides];
    qint64 ns[Sides] = {};
    size_t next = 0;
    int turn = 0;
    // The least apply's time in its slice under way.
    qint64 sliceNs = 0;

    // A plain loop of renameat2 by path; the same through the folder's
    // handle, opened once; as the apply, each file also looked at through the
    // handle right before its rename (is it there, what is it, is it locked),
    // in slices of 100 ms with a wait of 10 ms after each, as the pass's
    // timer runs. Nothing of a list is read or written.
    void RunFolder(Side side, const Folder& f) {
        const QByteArray folder = roots[side] + f.path;
        if (side == Loop) {
            for (const QByteArray& name : f.names) {
                const QByteArray from = folder + name, to = folder + "R_" + name;
                ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
            }
            return;
        }
        QElapsedTimer slice;
        slice.start();
        const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;
        for (const QByteArray& name : f.names) {
            const QByteArray to = "R_" + name;
            struct ::statx seen;
            if (side == Handles || (::statx(fd, name.constData(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                                            STATX_ALL, &seen) == 0 &&
                                    (seen.stx_mode & S_IWUSR)))
                ::renameat2(fd, name.constData(), fd, to.constData(), RENAME_NOREPLACE);
            if (side == Least && sliceNs + slice.nsecsElapsed() > 100'000'000) {
                ::usleep(10000);
                sliceNs = 0;
                slice.restart();
            }
        }
        ::close(fd);
        if (side == Least) sliceNs += slice.nsecsElapsed();
    }
    void Chunk() {
        const size_t end = std::min(next + kChunk, folders.size());
        for (int k = 0; k < Sides; ++k) {
            const Side side = Side((turn + k) % Sides);
            QElapsedTimer t;
            t.start();
            for (size_t f = next; f < end; ++f)
                RunFolder(side, folders[f]);
            ns[side] += t.nsecsElapsed();
        }
        turn = (turn + 1) % Sides;
        next = end;
    }
    // As far through the tree as the apply is through its rows.
    void KeepUp(double done) {
        while (next < folders.size() && double(next) < done * double(folders.size()))
            Chunk();
    }
    void Finish() {
        while (next < folders.size())
            Chunk();
    }
    qint64 Ms(Side side) const { return ns[side] / 1'000'000; }
};

// How far the apply is through the rows: it renames them in their order,
// each to a name that begins with the prefix.
double Reached(const platform::MultiColumnList& list, int64_t rows) {
    const auto renamed = [&](int64_t r) {
        QString path = list.CellTextAt(r, FileListRow::ColPath);
        if (path.endsWith(QLatin1Char('/'))) path.chop(1);
        return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1).startsWith(QLatin1String("IMG_"));
    };
    int64_t low = 0, high = rows;
    while (low < high) {
        const int64_t mid = low + (high - low) / 2;
        renamed(mid) ? low = mid + 1 : high = mid;
    }
    return rows > 0 ? double(low) / double(rows) : 1.0;
}

// Its folders made anew, its files linked: their names are the copy's own,
// and taking the copy away frees no file's room (the disk's discards would
// fall on the next side).
void Copy(const QString& from, const QString& to) {
    QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-al"), from, to});
}
void Remove(const QString& path) {
    QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), path});
}

double Ratio(qint64 a, qint64 b) {
    return b > 0 ? double(a) / double(b) : 0.0;
}

// Least, median and most of a ratio over the rounds.
struct Spread {
    std::vector<double> values;
    void Print(const char* what) {
        if (values.empty()) return;
        std::sort(values.begin(), values.end());
        const size_t n = values.size();
        const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
        std::printf("%-60s min %.2f  median %.2f  max %.2f  (%zu rounds)\n", what, values.front(), median,
                    values.back(), n);
    }
};

} // namespace

// The apply pass's runs of the timer, apart, so that a profiler can count
// them alone (valgrind --tool=callgrind --toggle-collect=ApplySlice).
extern "C" __attribute__((noinline)) void ApplySlice(WinMain* w, platform::EventTimer* timer) {
    w->TimerTrait_Action(*timer);
}

int main(int argc, char** argv) {
    // Each line as it comes, written to a file too.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    bool folderRows = false, nested = false;
    while (argc > 1 && argv[1][0] == '-' && argv[1][1] == '-') {
        const QByteArray flag(argv[1]);
        if (flag == "--folder-rows")
            folderRows = true;
        else if (flag == "--nested")
            nested = true;
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[1]);
            return 2;
        }
        argv[1] = argv[0];
        --argc;
        ++argv;
    }
    const int files = argc > 3 ? std::max(1, QByteArray(argv[3]).toInt()) : kFiles;
    const int rounds = argc > 4 ? std::max(1, QByteArray(argv[4]).toInt()) : 3;

    QuietStart start; // a summary box is answered at once
    QApplication app(argc, argv);
    start.Open();
    App& application = *start.app;
    platform::DialogResponder& responder = *start.responder;

    QTemporaryDir made;
    const BenchTree tree(argc, argv, made.path(), files, nested);
    const QString root = tree.Root();
    const std::vector<Folder> folders = FilesByFolder(root);

    WinMain* w = WinMain::Instance();
    const bool shown = QGuiApplication::platformName() != QLatin1String("offscreen");
    if (shown) w->Show();
    // The rows stay after the apply pass: the emptying is no part of it.
    w->MemButDelList = 0;
    std::printf("tree: %s, %zu folders of files%s; load at the start: %s\n", qPrintable(root), folders.size(),
                nested ? " in groups of ten" : "", qPrintable(LoadAverage()));

    // The longest run of the passes' timer, its last run (the end of the pass
    // with its sort) included; the baselines' chunks run before the apply's
    // slices, their time counted apart.
    platform::EventTimer* timer = w->TimerTrait();
    qint64 longestRun = 0, lastRun = 0, inRuns = 0, inBaselines = 0;
    double userInRuns = 0, systemInRuns = 0;
    bool applying = false;
    int64_t rows = 0;
    Baselines* beside = nullptr;
    HoldProbe probe;
    timer->SetAction([&] {
        if (applying && beside) {
            QElapsedTimer b;
            b.start();
            beside->KeepUp(Reached(*w->ListBoxFich(), rows));
            inBaselines += b.elapsed();
            probe.Skip(b.elapsed());
        }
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

    Spread preview, overLoop, overHandles, overLeast, withOverWithout, withOverWithoutLeast;
    qint64 previewHoldMost = 0, applyHoldMost = 0;
    for (int round = 0; round < rounds; ++round) {
        // With folder rows and without, the one that goes first in turn.
        std::vector<bool> cases{false};
        if (folderRows) cases = round % 2 ? std::vector<bool>{false, true} : std::vector<bool>{true, false};
        qint64 apply[2] = {}, least[2] = {};
        for (const bool withFolders : cases) {
            const QString work =
                made.path() + QStringLiteral("/r%1%2").arg(round).arg(withFolders ? 'f' : 'n');
            const QString program = work + QStringLiteral("/programme");
            QDir().mkpath(work);
            Copy(root, program);
            Baselines b{folders, {}};
            const char* names[] = {"boucle", "poignees", "moindre"};
            for (int s = 0; s < Baselines::Sides; ++s) {
                const QString copy = work + QLatin1Char('/') + QLatin1String(names[s]);
                Copy(root, copy);
                b.roots[s] = QFile::encodeName(copy) + '/';
            }

            ListFiles(
                w, program, [&app](const std::function<bool()>& done) { WaitFor(app, done); }, withFolders);
            WaitFor(app, passDone);
            platform::MultiColumnList* list = w->ListBoxFich();
            rows = list->RowCount();
            // A numbered prefix and upper-case names, set as the program sets its own.
            w->MemPrefix(QStringLiteral("IMG_:::::_"), -1);
            w->CheckBoxPrefix()->SetValue(true);
            w->RadioButtCasseNom(2)->SetValue(true);
            Fncts::AinitProg = true;

            // Every copy as warm as the program's, which its listing read.
            for (const QByteArray& copy : b.roots)
                FindMs(QFile::decodeName(copy));
            const qint64 find1 = FindMs(program); // also warms the cache
            probe.start();
            applying = false;
            longestRun = inRuns = 0;
            userInRuns = systemInRuns = 0;
            QElapsedTimer t;
            t.start();
            w->ChangeReglage();
            WaitFor(app, passDone);
            const qint64 previewMs = t.elapsed();
            const qint64 previewHold = probe.longest;
            probe.stop();
            const qint64 findMs = std::min(find1, FindMs(program));

            // Nothing of the copies still waiting to be written: the kernel's
            // writing of what came before would fall on one side by chance.
            ::sync();
            const int boxesBefore = int(responder.shown.size());
            longestRun = inRuns = inBaselines = 0;
            userInRuns = systemInRuns = 0;
            beside = &b;
            applying = true;
            probe.start();
            t.restart();
            w->ActButtTraiter();
            WaitFor(app, passDone);
            const qint64 applyMs = t.elapsed() - inBaselines;
            probe.stop();
            applying = false;
            beside = nullptr;
            b.Finish();
            const int boxes = int(responder.shown.size()) - boxesBefore;
            const QString sample = list->CellTextAt(rows - 1, FileListRow::ColPath);

            std::printf("\nround %d, %s: %lld rows, e.g. %s; apply summary boxes: %d; load: %s\n", round + 1,
                        withFolders ? "files and their folders as rows" : "files only", (long long)rows,
                        qPrintable(sample), boxes, qPrintable(LoadAverage()));
            std::printf("  preview %lld ms, find -printf %lld ms: %.2f (target <= 3)\n", (long long)previewMs,
                        (long long)findMs, Ratio(previewMs, findMs));
            std::printf(
                "  apply %lld ms%s; renameat2 loop %lld ms: %.2f (target <= 1.5); through each folder's "
                "handle %lld ms: %.2f (target <= 1.6); the least apply %lld ms: %.2f\n",
                (long long)applyMs, shown ? " through the window shown" : " offscreen",
                (long long)b.Ms(Baselines::Loop), Ratio(applyMs, b.Ms(Baselines::Loop)),
                (long long)b.Ms(Baselines::Handles), Ratio(applyMs, b.Ms(Baselines::Handles)),
                (long long)b.Ms(Baselines::Least), Ratio(applyMs, b.Ms(Baselines::Least)));
            std::printf("  apply: in the timer's runs %lld ms, processor %.0f + %.0f ms, longest run %lld ms "
                        "(its end %lld ms); longest hold of the event loop: preview %lld ms, apply %lld ms "
                        "(target <= 150)\n",
                        (long long)inRuns, userInRuns, systemInRuns, (long long)longestRun,
                        (long long)lastRun, (long long)previewHold, (long long)probe.longest);
            preview.values.push_back(Ratio(previewMs, findMs));
            if (!withFolders) {
                overLoop.values.push_back(Ratio(applyMs, b.Ms(Baselines::Loop)));
                overHandles.values.push_back(Ratio(applyMs, b.Ms(Baselines::Handles)));
                overLeast.values.push_back(Ratio(applyMs, b.Ms(Baselines::Least)));
            }
            apply[withFolders] = applyMs;
            least[withFolders] = b.Ms(Baselines::Least);
            previewHoldMost = std::max(previewHoldMost, previewHold);
            applyHoldMost = std::max(applyHoldMost, probe.longest);

            w->PushButtDelList()->Press();
            WaitFor(app, [list] { return list->RowCount() == 0; });
            Remove(work);
        }
        if (folderRows) {
            withOverWithout.values.push_back(Ratio(apply[1], apply[0]));
            withOverWithoutLeast.values.push_back(Ratio(apply[1], least[1]) /
                                                  std::max(Ratio(apply[0], least[0]), 1e-9));
        }
    }
    std::printf("\nover %d rounds (load at the end: %s):\n", rounds, qPrintable(LoadAverage()));
    preview.Print("preview ÷ find -printf (target <= 3)");
    overLoop.Print("apply, files only, ÷ renameat2 loop (target <= 1.5)");
    overHandles.Print("apply, files only, ÷ loop through the handles (target <= 1.6)");
    overLeast.Print("apply, files only, ÷ the least apply");
    withOverWithout.Print("apply with folder rows ÷ apply of the files only (target <= 1.5)");
    withOverWithoutLeast.Print("the same, each ÷ the least apply run beside it");
    std::printf("longest hold of the event loop: preview %lld ms, apply %lld ms (target <= 150)\n",
                (long long)previewHoldMost, (long long)applyHoldMost);
    std::printf("peak memory: %.1f MB\n", double(PeakKiB()) / 1024.0);
    delete w;
    return 0;
}
