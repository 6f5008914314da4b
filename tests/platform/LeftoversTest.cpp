#include "platform/files/Leftovers.h"
#include "platform/files/FileItem.h"
#include "platform/files/FolderHandle.h"
#include "platform/files/TextFileWriter.h"
#include "platform/runtime/YieldPoint.h"

#include "FileTestHelpers.h"
#include "support/FullDisk.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

using filetest::Content;
using platform::FileItem;
using platform::Leftovers;
using testsupport::TempTree;

namespace {

FileItem At(const QString& path) {
    return FileItem::FromPath(path);
}

// In byte order.
std::string Listing(const QString& folder) {
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort(Qt::CaseSensitive);
    return names.join(u' ').toStdString();
}

// Where the program is ended at once, as by a power cut or kill -9.
enum class KillAt { FirstYield, Made };

// Runs body in a child process that is killed at the hook; true when it
// ended there.
bool KilledAt(KillAt at, const std::function<void()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const auto end = [] { ::raise(SIGKILL); };
        if (at == KillAt::FirstYield)
            platform::SetYieldProbeForTests(end);
        else
            Leftovers::SetMadeProbeForTests([end](Leftovers::Kind) { end(); });
        try {
            body();
        } catch (const platform::FileError&) {
            ::_exit(4);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// A tmpfs with room for the copies.
class Tmpfs : public testsupport::MountedDisk {
public:
    explicit Tmpfs(const QString& at) : MountedDisk(at) {
        mounted_ = QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=64m", "tmpfs", at}) == 0;
    }
};

// The disks a copy meets: the temporary folder's own, a tmpfs, and an exFAT
// stick, which makes no unnamed file and ignores letter case.
struct Disk {
    const char* what;
    std::unique_ptr<testsupport::MountedDisk> mounted; // none: the temporary folder itself
    bool caseBlind = false;
};

std::vector<Disk> Disks(TempTree& t) {
    std::vector<Disk> disks;
    disks.push_back({"temporary folder", nullptr});
    disks.push_back({"tmpfs", std::make_unique<Tmpfs>(t.dir("tmpfs"))});
    disks.push_back(
        {"exFAT", std::make_unique<testsupport::RightlessDisk>(t.dir("exfat"), t.dir("img")), true});
    return disks;
}

QString PlaceOf(TempTree& t, const Disk& d) {
    if (!d.mounted) return t.dir("plain");
    return d.mounted->path();
}

const QByteArray kBig(3 << 20, 'x');

} // namespace

// A copy, a text file or a case-only rename ended by a kill leaves nothing
// where the file system makes unnamed files; what it leaves under a passing
// name elsewhere goes with the next copy or text file written in that
// folder.
TEST(Leftovers, WhatAKilledRunLeftGoesWithTheNextRunInItsFolder) {
    TempTree t;
    t.file("src/big.bin", kBig);
    t.file("src/tree/a/big.bin", kBig);
    t.file("src/tree/b.txt", "b");
    t.file("src/small.txt", "small");
    for (const Disk& d : Disks(t)) {
        SCOPED_TRACE(d.what);
        // Where it cannot be mounted (CI fails the test then), the others are checked.
        if (d.mounted && !d.mounted->usable()) continue;
        const QString place = PlaceOf(t, d);
        const auto next = [&](const QString& dir) {
            Leftovers::NewRun();
            At(t.abs("src/small.txt")).CopyTo(At(dir));
        };
        struct Case {
            const char* what;
            KillAt at;
            std::function<void(const QString& dir)> killed;
            std::function<void(const QString& dir)> next;
            std::string after;
        } cases[] = {
            {"file copy", KillAt::FirstYield,
             [&](const QString& dir) { At(t.abs("src/big.bin")).CopyTo(At(dir)); }, next, "small.txt"},
            {"folder copy", KillAt::FirstYield,
             [&](const QString& dir) { At(t.abs("src/tree")).CopyTo(At(dir)); }, next, "small.txt"},
            {"text file", KillAt::Made,
             [&](const QString& dir) {
                 auto w = platform::TextFileWriter::Create(At(dir + "/prefs.txt"), {});
                 w.WriteLine("new");
                 w.Close();
             },
             [&](const QString& dir) {
                 Leftovers::NewRun();
                 auto w = platform::TextFileWriter::Create(At(dir + "/prefs.txt"), {});
                 w.WriteLine("again");
                 w.Close();
             },
             "prefs.txt"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const QString dir = place + "/" + c.what;
            ASSERT_TRUE(QDir().mkpath(dir));
            if (c.what == std::string("text file")) QFile::copy(t.abs("src/small.txt"), dir + "/prefs.txt");
            EXPECT_TRUE(KilledAt(c.at, [&] { c.killed(dir); }));
            // Unnamed files leave nothing; a text file is named for a moment
            // before it takes its place.
            if (!d.caseBlind && c.what == std::string("file copy")) {
                EXPECT_EQ(Listing(dir), "");
            }
            if (d.caseBlind) {
                EXPECT_NE(Listing(dir).find(".rebaptor-"), std::string::npos) << Listing(dir);
            }
            c.next(dir);
            EXPECT_EQ(Listing(dir), c.after);
        }
    }
}

// Between the two renames of a case-only rename the item has a passing
// name: the next run in its folder gives it its own name back, or, where
// another item took that name meanwhile, leaves it and says so.
TEST(Leftovers, AnItemCaughtInACaseOnlyRenameGetsItsNameBack) {
    TempTree t;
    testsupport::RightlessDisk disk(t.dir("stick"), t.path());
    if (!disk.usable()) GTEST_SKIP() << "no exFAT file system can be mounted here";
    for (const bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "name taken meanwhile" : "name free");
        const QString dir = disk.path() + (taken ? "/taken" : "/free");
        ASSERT_TRUE(QDir().mkpath(dir));
        QFile f(dir + "/report.txt");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("mine") == 4);
        f.close();
        EXPECT_TRUE(KilledAt(KillAt::Made, [&] {
            FileItem item = At(dir + "/report.txt");
            item.SetName("Report.txt");
        }));
        const QString left = QString::fromStdString(Listing(dir));
        ASSERT_TRUE(left.startsWith(".rebaptor-") && left.endsWith("-r-report.txt")) << Listing(dir);
        if (taken) {
            QFile other(dir + "/REPORT.TXT");
            ASSERT_TRUE(other.open(QIODevice::WriteOnly) && other.write("theirs") == 6);
        }
        Leftovers::NewRun();
        const std::vector<Leftovers::Kept> kept = Leftovers::TidyOnce(*platform::FolderHandle::Open(At(dir)));
        if (taken) {
            EXPECT_EQ(Listing(dir), left.toStdString() + " REPORT.TXT");
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_EQ(kept[0].name, "report.txt");
            EXPECT_EQ(Content(dir + "/" + left), "mine");
        } else {
            EXPECT_EQ(Listing(dir), "report.txt");
            EXPECT_TRUE(kept.empty());
            EXPECT_EQ(Content(dir + "/report.txt"), "mine");
        }
    }
}

// Only what a process that is gone left is touched: one that still runs
// keeps its copy under way, and one whose number a later process took is
// told apart by its start.
TEST(Leftovers, AProcessThatStillRunsKeepsWhatItMakes) {
    TempTree t;
    const QString dir = t.dir("into");
    const QByteArray own = Leftovers::PassingName(Leftovers::Kind::Copy);
    // The number of a process that runs, which did not start at that moment.
    const QByteArray reused = ".rebaptor-" + QByteArray::number(::getppid()) + "-1-cold";
    const QByteArray older = ".rebaptor-3m2k5x";         // an earlier version's: nothing to check
    const QByteArray oldRename = ".rebaptor-1-3";        // the same
    const QByteArray foreign = ".rebaptor-1-1-tsomeone"; // another user's
    // Only the super-user can give a file to another user.
    const bool theirs = ::geteuid() == 0;
    for (const QByteArray& n : {own, reused, older, oldRename, foreign})
        if (theirs || n != foreign) t.file("into/" + QString::fromUtf8(n), "x");
    if (theirs) {
        ASSERT_EQ(
            ::chown(QFile::encodeName(dir + "/" + QString::fromUtf8(foreign)).constData(), 65534, 65534), 0);
    }
    // A process that runs, stopped while it copies a folder.
    t.file("src/tree/big.bin", kBig);
    const pid_t copier = ::fork();
    if (copier == 0) {
        platform::SetYieldProbeForTests([] { ::raise(SIGSTOP); });
        At(t.abs("src/tree")).CopyTo(At(dir));
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(copier, &status, WUNTRACED);
    ASSERT_TRUE(WIFSTOPPED(status));
    // The copier itself took away what the process of a reused number left.
    const std::string made = Listing(dir);
    Leftovers::NewRun();
    Leftovers::TidyOnce(*platform::FolderHandle::Open(At(dir)));
    const std::string running = Listing(dir);
    ::kill(copier, SIGKILL);
    ::waitpid(copier, &status, 0);
    Leftovers::NewRun();
    Leftovers::TidyOnce(*platform::FolderHandle::Open(At(dir)));
    QStringList stay;
    for (const QByteArray& n : {foreign, oldRename, own, older})
        if (theirs || n != foreign) stay << QString::fromUtf8(n);
    stay.sort(Qt::CaseSensitive);
    const std::string kept = stay.join(u' ').toStdString();
    EXPECT_EQ(made.find(reused.toStdString()), std::string::npos) << made;
    EXPECT_EQ(QString::fromStdString(made).split(u' ').size(), stay.size() + 1)
        << made; // the copier's folder beside them
    EXPECT_EQ(running, made);
    EXPECT_EQ(Listing(dir), kept);
}

// A path goes through a passing name when one of its parts is one, as the
// program makes them; a name that only holds the prefix is no passing name.
TEST(Leftovers, APathThroughAPassingNameIsTold) {
    const QByteArray copy = Leftovers::PassingName(Leftovers::Kind::Copy);
    const QByteArray renaming = Leftovers::RenamingName("photo.jpg");
    const struct {
        QByteArray path;
        bool in;
    } cases[] = {
        {"/a/" + copy, true},
        {"/" + renaming, true},
        {"/a/" + renaming + "/b.txt", true},
        {"/a/x" + copy, false},
        {"/a/b.txt", false},
        {"/a/.rebaptor", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Leftovers::InPath(c.path), c.in) << c.path.constData();
}
