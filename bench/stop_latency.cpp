// How long a stop takes to be answered, over FILES files in folders of a
// thousand, RUNS times for each case, optionally with the processors loaded
// by busy child processes. The Escape key goes through the X server as a
// user's does (through xdotool). The cases:
// - apply: at a random moment of an apply pass; the time from the key to the
//   last file renamed, and to the box that says the pass was stopped, and how
//   many files were renamed;
// - early: as soon as an apply pass is started, before its first rename; the
//   time from the key to the box;
// - preview: at a random moment of a preview pass (between a tenth and
//   seven tenths of its length); the time from the key to the idle state
//   (the controls given back);
// - start: the same at a random moment of the preview's first 650 ms, while
//   it sets out (the first run's preview is the first after the listing
//   when this case comes first).
// Every stop is to be answered within the designed wait of 500 ms plus 150.
//
// bench_stop_latency [FILES [RUNS [HOGS [CASES]]]]: 150,000 files and 10 runs
// unless given; HOGS busy processes run beside (none unless given; the heavy
// load is one per core); CASES a comma-separated list of the cases above
// (apply, early and preview unless given). A million files:
// bench_stop_latency 1000000 5. It uses the X display it is given, or starts
// a virtual one of its own (xvfb-run) when there is none or
// RB_BENCH_OWN_DISPLAY is set, and keeps its data and preferences in a
// temporary folder.
#include "app/App.h"
#include "bench/ListFiles.h"
#include "engine/NameRules.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/DialogResponder.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/ScreenSize.h"
#include "platform/controls/TextEntryField.h"
#include "platform/media/SoundClip.h"
#include "platform/runtime/EventTimer.h"
#include "platform/runtime/WorkerThread.h"
#include "util/Fncts.h"
#include "wiring/WindowReach.h"
#include "wiring/WindowsBinding.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The event loop turns as the program's own does (it waits for events
// between its turns) until done says so.
void WaitFor(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    poll.start();
    if (!done()) loop.exec();
}

// A command run to its end while the event loop turns.
int Run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    WaitFor([&p] { return p.state() == QProcess::NotRunning; });
    return p.exitCode();
}

// The time of the last rename into the folders and the number of renames,
// read by a thread of its own.
struct RenameWatch {
    explicit RenameWatch(const QStringList& folders) {
        fd = ::inotify_init1(IN_NONBLOCK);
        for (const QString& folder : folders)
            ::inotify_add_watch(fd, QFile::encodeName(folder).constData(), IN_MOVED_TO);
        reader = std::thread([this] {
            alignas(inotify_event) char buf[65536];
            while (!quit) {
                const ssize_t n = ::read(fd, buf, sizeof buf);
                if (n <= 0) {
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                    continue;
                }
                const auto now = Clock::now().time_since_epoch().count();
                for (ssize_t at = 0; at < n;) {
                    const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
                    ++count;
                    at += ssize_t(sizeof(inotify_event) + e->len);
                }
                last = now;
            }
        });
    }
    ~RenameWatch() {
        quit = true;
        reader.join();
        ::close(fd);
    }
    int fd = -1;
    std::atomic<bool> quit{false};
    std::atomic<long long> count{0};
    std::atomic<Clock::rep> last{0};
    std::thread reader;
};

void Summary(const char* what, std::vector<double> v) {
    if (v.empty()) return;
    std::sort(v.begin(), v.end());
    std::printf("%s: min %.0f ms, median %.0f ms, max %.0f ms\n", what, v.front(), v[v.size() / 2], v.back());
}

// xdotool reading its commands from the stream returned, started by its
// argument list (no shell); pid is its process, to wait for once the stream
// is closed.
FILE* StartKeyWriter(pid_t& pid) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return nullptr;
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    char* args[] = {const_cast<char*>("xdotool"), const_cast<char*>("-"), nullptr};
    const int failed = ::posix_spawnp(&pid, "xdotool", &actions, nullptr, args, environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(ends[0]);
    if (failed != 0) {
        ::close(ends[1]);
        errno = failed;
        return nullptr;
    }
    return ::fdopen(ends[1], "w");
}

} // namespace

int main(int argc, char** argv) {
    // A virtual display of its own: the key must come through an X server.
    const bool ownDisplay =
        qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("RB_BENCH_OWN_DISPLAY");
    if (ownDisplay && qEnvironmentVariableIsEmpty("RB_BENCH_ON_XVFB")) {
        qputenv("RB_BENCH_ON_XVFB", "1");
        std::vector<char*> args{const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                                const_cast<char*>("-s"), const_cast<char*>("-screen 0 1920x1080x24")};
        for (int i = 0; i < argc; ++i)
            args.push_back(argv[i]);
        args.push_back(nullptr);
        ::execvp("xvfb-run", args.data());
        std::perror("xvfb-run");
        return 1;
    }
    const int files = argc > 1 ? std::atoi(argv[1]) : 150000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 10;
    const int hogs = argc > 3 ? std::atoi(argv[3]) : 0;
    const QStringList cases =
        (argc > 4 ? QString::fromLocal8Bit(argv[4]) : QStringLiteral("apply,early,preview")).split(u',');

    QTemporaryDir dir;
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path() + QStringLiteral("/data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + QStringLiteral("/config")));
    const QString data = dir.path() + QStringLiteral("/data/fr.Vesmark.Rebaptor Datas");
    QDir().mkpath(data);
    {
        QFile prefs(data + QStringLiteral("/Rebaptor Prefs.txt"));
        if (prefs.open(QIODevice::WriteOnly))
            prefs.write("Deja Envoye Don 03 :@: True\nAuto Check Update :@: False\n"
                        "Fenetre WinMain :@: 40,60,820,584\n");
    }
    const QString lot = dir.path() + QStringLiteral("/lot");
    QDir().mkpath(lot);
    // Folders of a thousand files, as users' trees hold them.
    for (int i = 0; i < files; ++i) {
        const QString folder = QStringLiteral("%1/d_%2").arg(lot).arg(i / 1000, 4, 10, QChar('0'));
        if (i % 1000 == 0) QDir().mkpath(folder);
        QFile f(QStringLiteral("%1/f_%2.dat").arg(folder).arg(i, 7, 10, QChar('0')));
        if (f.open(QIODevice::WriteOnly)) f.write("x");
    }

    QApplication qapp(argc, argv);
    platform::ScreenSize::Override(1920, 1080);
    platform::SoundClip::SetSilent(true);
    App application;
    application.SetWindows(std::make_unique<WindowsBinding>());
    reach::InstallToolWindows();
    platform::DialogResponder responder; // each box answered "Ok" at once

    WinMain* w = WinMain::Instance();
    w->Show();
    bench::ListFiles(w, lot, [](const std::function<bool()>& done) { WaitFor(done); });
    platform::MultiColumnList* list = w->ListBoxFich();
    w->MemPrefix(QStringLiteral("x"), -1);
    w->CheckBoxPrefix()->SetValue(true);
    // The list stays after an apply pass that ends before the key.
    w->MemButDelList = 0;
    Fncts::AinitProg = true;
    if (Run(QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"),
             QStringLiteral("^Rebaptor$"), QStringLiteral("windowfocus"), QStringLiteral("--sync")}) != 0)
        std::printf("the main window could not be given the focus\n");

    std::vector<std::unique_ptr<QProcess>> load;
    for (int i = 0; i < hogs; ++i) {
        load.push_back(std::make_unique<QProcess>());
        load.back()->start(QStringLiteral("sh"),
                           {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
    }
    std::printf("%d files, %d runs, %d busy processes beside\n", int(list->RowCount()), runs, hogs);

    QStringList folders;
    for (const QString& name : QDir(lot).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        folders << lot + QLatin1Char('/') + name;
    RenameWatch watch(folders);
    std::mt19937 random(12345);
    auto idle = [&application] { return !application.TraitEnCours && Fncts::DrapMenu; };
    // One xdotool, started now and reading its commands as they come: a key
    // reaches the X server without waiting for a process to start and
    // connect (some 50 ms on a loaded machine).
    pid_t keysPid = -1;
    FILE* keys = StartKeyWriter(keysPid);
    if (!keys) {
        std::perror("xdotool");
        return 1;
    }
    const auto escape = [keys](std::atomic<Clock::rep>& keyAt) {
        keyAt = Clock::now().time_since_epoch().count();
        std::fputs("key Escape\n", keys);
        std::fflush(keys);
    };
    // The key, after delayMs, from a thread of its own; when it was sent.
    const auto escapeAfter = [&escape](int delayMs, std::atomic<Clock::rep>& keyAt) {
        return std::thread([&escape, &keyAt, delayMs] {
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            escape(keyAt);
        });
    };
    int prefix = 0;
    // A preview of a new prefix: every row's new name changes.
    const auto newPrefix = [&] {
        w->EditFieldPrefix()->SetText(QStringLiteral("p%1_").arg(++prefix));
        if (!application.TraitEnCours) w->ChangeReglage();
    };
    const auto cancelled = [&] {
        return !responder.shown.isEmpty() &&
               responder.shown.first().message.startsWith(QStringLiteral("L'opération a été annulée"));
    };

    for (const QString& what : cases) {
        const bool start = what == QStringLiteral("start");
        const bool preview = start || what == QStringLiteral("preview"),
                   early = what == QStringLiteral("early");
        if (!preview && !early && what != QStringLiteral("apply")) {
            std::printf("unknown case: %s\n", qPrintable(what));
            continue;
        }
        std::printf("-- %s\n", qPrintable(what));
        std::vector<double> toLastRename, toEnd;
        int notStopped = 0;
        // The key comes within the pass: a preview's length is taken from
        // one run to its end first.
        int lowMs = 300, highMs = 1200;
        if (start) {
            // The first of these previews may be the first after the listing.
            lowMs = 1;
            highMs = 650;
        } else if (preview) {
            const Clock::time_point from = Clock::now();
            newPrefix();
            WaitFor(idle);
            const int passMs = int(Ms(from, Clock::now()));
            lowMs = std::max(1, passMs / 10);
            highMs = std::max(lowMs, passMs * 7 / 10);
        }
        for (int run = 0; run < runs; ++run) {
            if (!preview) {
                // The apply starts from an idle preview.
                newPrefix();
                WaitFor(idle);
            }
            responder.shown.clear();
            const int delayMs = early ? 0 : std::uniform_int_distribution<int>(lowMs, highMs)(random);
            std::atomic<Clock::rep> keyAt{0};
            const long long before = watch.count;
            std::thread key;
            if (preview) {
                newPrefix();
            } else if (early) {
                // The key waits in the queue as the pass starts: it is read
                // at the start's first turn of events, before any rename.
                escape(keyAt);
                w->ActButtTraiter();
            } else {
                w->ActButtTraiter();
            }
            if (!early) key = escapeAfter(delayMs, keyAt);
            Clock::time_point endAt{};
            WaitFor([&] {
                if (endAt == Clock::time_point{} && !responder.shown.isEmpty()) endAt = Clock::now();
                return idle();
            });
            if (endAt == Clock::time_point{}) endAt = Clock::now();
            if (key.joinable()) key.join();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const Clock::time_point k{Clock::duration(keyAt.load())};
            const Clock::time_point last{Clock::duration(watch.last.load())};
            // A preview stopped leaves its rows from the stop on with no new
            // name; one that ended before the key has them all.
            const bool stopped =
                preview
                    ? k < endAt && w->ListBoxFich()->CellTextAt(w->ListBoxFich()->RowCount() - 1,
                                                                FileListRow::ColNewName) == engine::kNoValue
                    : cancelled();
            const long long renamed = watch.count - before;
            const double lastMs = std::max(0.0, Ms(k, last)), endMs = Ms(k, endAt);
            if (preview)
                std::printf("run %2d: key after %4d ms, idle %5.0f ms after it%s\n", run + 1, delayMs, endMs,
                            stopped ? "" : " (not stopped)");
            else
                std::printf("run %2d: key after %4d ms, last rename %5.0f ms after it, box %5.0f ms, %lld "
                            "renamed%s\n",
                            run + 1, delayMs, renamed ? lastMs : 0.0, endMs, renamed,
                            stopped ? "" : " (not stopped)");
            if (!preview && !stopped && !responder.shown.isEmpty())
                std::printf("        box: %s\n", qPrintable(responder.shown.first().message.left(60)));
            std::fflush(stdout);
            if (!stopped) {
                ++notStopped;
                continue;
            }
            if (!preview && renamed > 0) toLastRename.push_back(lastMs);
            toEnd.push_back(endMs);
        }
        Summary("key to the last rename", toLastRename);
        Summary(preview ? "key to idle" : "key to the box", toEnd);
        std::printf("runs not stopped by the key: %d\n", notStopped);
    }
    std::fclose(keys);
    ::waitpid(keysPid, nullptr, 0);
    for (auto& p : load)
        p->kill();
    for (auto& p : load)
        p->waitForFinished();
    delete w;
    return 0;
}
