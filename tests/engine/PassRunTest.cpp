// Whole passes, previewed and applied slice by slice over a real tree, the
// list kept in memory: no window.
#include "engine/Pass.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

using engine::Pass;
using engine::PassSettings;
using platform::FileItem;
using testsupport::TempTree;
using Kind = FileListRow::Kind;
using Status = FileListRow::Status;

namespace {

constexpr int64_t kNoDeadline = std::numeric_limits<int64_t>::max();
// A deadline always past: one row a slice.
constexpr int64_t kPast = -1;

// The list as the window keeps it, in memory: a row per item, numbered by
// its slot, with the path it shows.
class MemoryList final : public engine::PassRows, public engine::PassWindow {
public:
    struct Row {
        FileListRow value;
        bool folderMark = false;
        bool stopped = false;
        bool failed = false;
    };

    void Add(const QString& path, bool folder) {
        Row r;
        r.value.number = int64_t(items.size()) + 1;
        r.value.path = QFile::encodeName(path);
        r.value.kind = folder ? Kind::Folder : Kind::File;
        r.folderMark = folder;
        rows.push_back(r);
        items.push_back(FileItem::FromNativePath(r.value.path));
        // As the list records what each row was made for when it adds it.
        identities.push_back(platform::ItemIdentity::Of(items.back()));
    }
    const FileListRow& operator[](size_t i) const { return rows[i].value; }

    int64_t Count() const override { return int64_t(rows.size()); }
    int64_t Number(int64_t row) const override { return rows[size_t(row)].value.number; }
    const FileItem& ItemAt(int64_t slot) const override {
        static const FileItem none;
        ++itemReads;
        return slot >= 0 && size_t(slot) < items.size() ? items[size_t(slot)] : none;
    }
    bool PathIs(int64_t row, const QByteArray& path, bool folder) const override {
        const Row& r = rows[size_t(row)];
        return r.value.path == path && r.folderMark == folder;
    }
    Kind KindAt(int64_t row) const override { return rows[size_t(row)].value.kind; }
    QString NewName(int64_t row) const override { return rows[size_t(row)].value.newName; }
    bool Missing(int64_t row) const override { return rows[size_t(row)].value.missing; }
    void Found(int64_t row) override { rows[size_t(row)].value.missing = false; }
    void MarkMissing(int64_t row) override { rows[size_t(row)].value.missing = true; }
    void SetPreview(int64_t row, const FileListRow& value) override {
        FileListRow& v = rows[size_t(row)].value;
        v.newName = value.newName;
        v.base = value.base;
        v.ext = value.ext;
        v.kind = value.kind;
        v.locked = value.locked;
        v.invisible = value.invisible;
        v.seconds = value.seconds;
        if (value.status != Status::NotShown) v.status = value.status;
    }
    void MarkFailed(int64_t row) override {
        rows[size_t(row)].failed = true;
        rows[size_t(row)].value.status = Status::Problem;
    }
    void SetLocked(int64_t row, bool locked) override { rows[size_t(row)].value.locked = locked; }
    void MarkStopped(int64_t first, int64_t end) override {
        for (int64_t i = first; i < end; ++i) {
            rows[size_t(i)].stopped = true;
            rows[size_t(i)].value.status = Status::Problem;
            rows[size_t(i)].value.newName = engine::kNoValue;
        }
    }
    void Renamed(int64_t row, int64_t slot, const FileItem& item, bool folder,
                 const platform::ItemIdentity& identity) override {
        rows[size_t(row)].value.path = item.NativePathBytes();
        rows[size_t(row)].folderMark = folder;
        items[size_t(slot)] = item;
        identities[size_t(slot)] = identity;
    }
    void MovedWithFolder(int64_t row, int64_t slot, const FileItem& item) override {
        rows[size_t(row)].value.path = item.NativePathBytes();
        items[size_t(slot)] = item;
    }
    void SetIdentity(int64_t slot, const platform::ItemIdentity& identity) override {
        identities[size_t(slot)] = identity;
    }
    bool FolderViewStep(const FileItem&) override {
        ++folderSteps;
        return true;
    }
    void Yield() override { ++yields; }

    std::vector<Row> rows;
    std::vector<FileItem> items;
    std::vector<platform::ItemIdentity> identities;
    int folderSteps = 0;
    int yields = 0;
    mutable int64_t itemReads = 0;
};

PassSettings Prefix(const char* prefix) {
    PassSettings s;
    s.options.names.prefixOn = true;
    s.options.names.prefix = NameTemplate::Parse(QString::fromUtf8(prefix)).value_or(NameTemplate{});
    return s;
}

// The pass to its end, one row a slice when slices is set (the deadline
// always past), with the settings read anew at each slice as the window does.
int RunPass(Pass& pass, MemoryList& list, const PassSettings& settings, bool apply, bool slices = false) {
    int count = 0;
    for (bool more = true; more; ++count) {
        pass.BeginSlice(settings);
        more = pass.RunSlice(list, list, apply, slices ? kPast : kNoDeadline);
        pass.EndSlice();
    }
    return count;
}

bool Exists(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

int64_t Mtime(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return int64_t(st.st_mtime);
}

// A folder and what it holds, its row first, then a file beside it; a row
// whose item is gone.
struct Album {
    TempTree t;
    MemoryList list;
    explicit Album(TempTree::Reach reach = TempTree::Reach::Owner) : t(reach) {
        list.Add(t.dir("album"), true);
        list.Add(t.file("album/a.jpg", "a"), false);
        list.Add(t.dir("album/sub"), true);
        list.Add(t.file("album/sub/b.jpg", "b"), false);
        list.Add(t.file("c.jpg", "c"), false);
    }
    QString abs(const char* rel) const { return t.abs(QString::fromUtf8(rel)); }
};

TEST(PassRun, PreviewThenApplyRenamesAFolderBeforeItsItems) {
    for (const bool slices : {false, true}) {
        SCOPED_TRACE(slices ? "one row a slice" : "one slice");
        Album a;
        const PassSettings settings = Prefix("x_");
        Pass pass;
        pass.Start();
        RunPass(pass, a.list, settings, false, slices);
        pass.Finish();
        EXPECT_FALSE(pass.Alerted());
        const char* planned[] = {"x_album", "x_a.jpg", "x_sub", "x_b.jpg", "x_c.jpg"};
        for (size_t i = 0; i < a.list.rows.size(); ++i) {
            EXPECT_EQ(a.list[i].newName, QString::fromUtf8(planned[i])) << i;
            EXPECT_EQ(a.list[i].status, Status::Change) << i;
        }
        EXPECT_TRUE(Exists(a.abs("album/sub/b.jpg"))) << "a preview touches nothing";

        pass.Start();
        const int runs = RunPass(pass, a.list, settings, true, slices);
        pass.Finish();
        // One row a slice; the rows inside a folder renamed at the end of
        // one follow it at the start of the next.
        if (slices) {
            EXPECT_EQ(runs, 5);
        }
        EXPECT_FALSE(pass.Alerted());
        EXPECT_EQ(a.list.folderSteps, 1) << "the folder view step comes once a pass";
        const char* made[] = {"x_album", "x_album/x_a.jpg", "x_album/x_sub", "x_album/x_sub/x_b.jpg",
                              "x_c.jpg"};
        for (size_t i = 0; i < a.list.rows.size(); ++i) {
            const QString path = a.abs(made[i]);
            EXPECT_TRUE(Exists(path)) << made[i];
            EXPECT_EQ(a.list[i].path, QFile::encodeName(path)) << i;
            EXPECT_EQ(a.list.items[i].NativePathBytes(), QFile::encodeName(path)) << i;
            EXPECT_FALSE(a.list.identities[i].IsNull()) << i;
            EXPECT_FALSE(a.list.rows[i].failed) << i;
        }
    }
}

// Folders inside renamed folders: each row ends at its item, however many
// times its path changed, whichever of a folder and what it holds comes
// first in the list.
TEST(PassRun, RowsInsideNestedRenamedFoldersFollowEveryRename) {
    const char* tree[] = {"P", "P/a.txt", "P/C", "P/C/b.txt", "P/C/D", "P/C/D/d.txt", "z.txt"};
    const char* made[] = {"x_P",         "x_P/x_a.txt",         "x_P/x_C", "x_P/x_C/x_b.txt",
                          "x_P/x_C/x_D", "x_P/x_C/x_D/x_d.txt", "x_z.txt"};
    for (const bool innerFirst : {false, true})
        for (const bool slices : {false, true}) {
            SCOPED_TRACE(innerFirst ? "what a folder holds first" : "each folder first");
            SCOPED_TRACE(slices ? "one row a slice" : "one slice");
            TempTree t;
            MemoryList list;
            std::vector<size_t> order;
            for (size_t i = 0; i < std::size(tree); ++i)
                order.push_back(innerFirst ? std::size(tree) - 1 - i : i);
            for (const size_t i : order) {
                const QString rel = QString::fromUtf8(tree[i]);
                const bool folder = !rel.endsWith(QLatin1String(".txt"));
                list.Add(folder ? t.dir(rel) : t.file(rel, "x"), folder);
            }
            const PassSettings settings = Prefix("x_");
            Pass pass;
            pass.Start();
            RunPass(pass, list, settings, false);
            pass.Start();
            RunPass(pass, list, settings, true, slices);
            pass.Finish();
            EXPECT_FALSE(pass.Alerted());
            for (size_t r = 0; r < order.size(); ++r) {
                const QByteArray want = QFile::encodeName(t.abs(QString::fromUtf8(made[order[r]])));
                EXPECT_TRUE(Exists(t.abs(QString::fromUtf8(made[order[r]])))) << made[order[r]];
                EXPECT_EQ(list[r].path, want) << r;
                EXPECT_EQ(list.items[r].NativePathBytes(), want) << r;
                EXPECT_FALSE(list.rows[r].failed) << r;
            }
        }
}

// Each folder renamed moves the rows it holds, without reading every row of
// the list for each folder: the rows read stay in proportion to the list.
TEST(PassRun, ARenamedFolderReadsOnlyItsOwnRows) {
    constexpr int kFolders = 100, kFiles = 3;
    TempTree t;
    MemoryList list;
    for (int k = 0; k < kFolders; ++k) {
        const QString folder = QString("f%1").arg(k, 3, 10, QChar('0'));
        list.Add(t.dir(folder), true);
        for (int i = 0; i < kFiles; ++i)
            list.Add(t.file(QString("%1/%2.txt").arg(folder).arg(i), "x"), false);
    }
    const PassSettings settings = Prefix("x_");
    Pass pass;
    pass.Start();
    RunPass(pass, list, settings, false);
    pass.Start();
    list.itemReads = 0;
    RunPass(pass, list, settings, true);
    pass.Finish();
    EXPECT_FALSE(pass.Alerted());
    EXPECT_EQ(list[list.rows.size() - 1].path, QFile::encodeName(t.abs("x_f099/x_2.txt")));
    EXPECT_LE(list.itemReads, 4 * int64_t(list.rows.size()));
}

// Every name below a folder, "/" after a folder's, in byte order.
std::string TreeOf(const QString& top) {
    QStringList names;
    QDirIterator it(top, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        names << path.mid(top.size() + 1) + (it.fileInfo().isDir() && !it.fileInfo().isSymLink() ? "/" : "");
    }
    names.sort();
    return names.join(' ').toStdString();
}

// A folder below one the pass renames, swapped for a link to another folder
// of the same names after the preview: however many folders above it were
// renamed, and in a second apply as well, nothing is done where the link
// leads, and its rows fail.
TEST(PassRun, AFolderSwappedForALinkBelowARenamedFolderHasNothingDoneThroughIt) {
    struct Case {
        const char* swapped;
        const char* at; // where it is after the apply's renames above it
    };
    for (const Case c : {Case{"top/v1", "p_top/v1"}, Case{"top/v1/inner", "p_top/p_v1/inner"}}) {
        SCOPED_TRACE(c.swapped);
        TempTree t;
        TempTree outside;
        MemoryList list;
        const auto add = [&](const QString& rel) {
            const bool folder = !rel.contains('.');
            list.Add(folder ? t.dir(rel) : t.file(rel, "mine"), folder);
        };
        add("top");
        add("top/x1.txt");
        for (const QString v : {"top/v1", "top/v2"}) {
            for (const QString rel : {"", "/a.txt", "/c.jpg", "/inner", "/inner/d.txt", "/inner/e.txt"})
                add(v + rel);
        }
        // The link's target holds what the swapped folder held.
        const QString swapped = QString::fromUtf8(c.swapped);
        const QString target = outside.dir("target");
        for (const QString& name : QString::fromStdString(TreeOf(t.abs(swapped))).split(' '))
            name.endsWith('/') ? (void)outside.dir("target/" + name)
                               : (void)outside.file("target/" + name, "theirs");
        const std::string theirs = TreeOf(target);

        const PassSettings settings = Prefix("p_");
        Pass pass;
        pass.Start();
        RunPass(pass, list, settings, false);
        pass.Finish();
        ASSERT_FALSE(pass.Alerted());
        ASSERT_TRUE(QDir().rename(t.abs(swapped), outside.abs("moved")));
        ASSERT_TRUE(QFile::link(target, t.abs(swapped)));
        const std::string mine = TreeOf(outside.abs("moved"));
        for (const bool second : {false, true}) {
            SCOPED_TRACE(second ? "second apply" : "first apply");
            for (const bool slices : {false, true}) {
                pass.Start();
                RunPass(pass, list, settings, true, slices);
                pass.Finish();
                EXPECT_TRUE(pass.Alerted());
                EXPECT_EQ(TreeOf(target), theirs);
                EXPECT_EQ(TreeOf(outside.abs("moved")), mine);
                if (!second) break;
            }
            EXPECT_TRUE(QFileInfo(t.abs(QString::fromUtf8(c.at))).isSymLink());
            EXPECT_TRUE(Exists(t.abs("p_top/p_v2/p_inner/p_d.txt")));
            // Every row that stood below the swapped folder failed or lost its item.
            const QByteArray below = QFile::encodeName(t.abs(QString::fromUtf8(c.at))) + '/';
            int inside = 0;
            for (const MemoryList::Row& r : list.rows) {
                if (!r.value.path.startsWith(below)) continue;
                ++inside;
                EXPECT_TRUE(r.failed || r.value.missing) << r.value.path.constData();
            }
            EXPECT_GT(inside, 0);
        }
    }
}

TEST(PassRun, AMissingItemIsMarkedAndTheRestGoesOn) {
    Album a;
    ASSERT_EQ(::unlink(QFile::encodeName(a.abs("album/a.jpg")).constData()), 0);
    Pass pass;
    pass.Start();
    RunPass(pass, a.list, Prefix("x_"), false);
    EXPECT_TRUE(pass.Alerted());
    EXPECT_TRUE(a.list[1].missing);
    EXPECT_FALSE(a.list[4].missing);
    EXPECT_EQ(a.list[3].newName, QStringLiteral("x_b.jpg"));
    EXPECT_FALSE(a.list[3].missing);
}

TEST(PassRun, AStopLeavesTheRowsNotReachedAndStillMovesARenamedFolderRows) {
    // A preview stopped after its first row: the others get no new name.
    {
        Album a;
        Pass pass;
        pass.Start();
        pass.BeginSlice(Prefix("x_"));
        ASSERT_TRUE(pass.RunSlice(a.list, a.list, false, kPast));
        pass.EndSlice();
        EXPECT_FALSE(pass.Stop(a.list, a.list, false));
        EXPECT_EQ(pass.NextRow(), 5);
        EXPECT_EQ(a.list[0].newName, QStringLiteral("x_album"));
        EXPECT_FALSE(a.list.rows[0].stopped);
        for (size_t i = 1; i < a.list.rows.size(); ++i) {
            EXPECT_TRUE(a.list.rows[i].stopped) << i;
            EXPECT_EQ(a.list[i].newName, engine::kNoValue) << i;
        }
    }
    // An apply stopped right after the folder's rename: nothing more is
    // renamed, but the rows inside designate the items where they are now.
    {
        Album a;
        const PassSettings settings = Prefix("x_");
        Pass pass;
        pass.Start();
        RunPass(pass, a.list, settings, false);
        pass.Start();
        pass.BeginSlice(settings);
        ASSERT_TRUE(pass.RunSlice(a.list, a.list, true, kPast));
        pass.EndSlice();
        EXPECT_FALSE(pass.Stop(a.list, a.list, true));
        pass.Finish();
        EXPECT_TRUE(Exists(a.abs("x_album/a.jpg")));
        EXPECT_TRUE(Exists(a.abs("x_album/sub/b.jpg")));
        EXPECT_TRUE(Exists(a.abs("c.jpg")));
        EXPECT_EQ(a.list[1].path, QFile::encodeName(a.abs("x_album/a.jpg")));
        EXPECT_EQ(a.list[3].path, QFile::encodeName(a.abs("x_album/sub/b.jpg")));
        EXPECT_EQ(a.list.items[3].NativePathBytes(), QFile::encodeName(a.abs("x_album/sub/b.jpg")));
        EXPECT_EQ(a.list[4].path, QFile::encodeName(a.abs("c.jpg")));
        for (const MemoryList::Row& r : a.list.rows)
            EXPECT_FALSE(r.stopped);
    }
}

TEST(PassRun, OptionsChangedDuringAPreviewStartItOver) {
    Album a;
    Pass pass;
    pass.Start();
    pass.BeginSlice(Prefix("x_"));
    pass.RunSlice(a.list, a.list, false, kPast);
    pass.EndSlice();
    pass.Restart();
    RunPass(pass, a.list, Prefix("y_"), false);
    EXPECT_EQ(a.list[0].newName, QStringLiteral("y_album"));
    EXPECT_EQ(a.list[4].newName, QStringLiteral("y_c.jpg"));
}

// A preview where the system gives no thread to look ahead (the user's
// limit of processes reached) plans every row all the same.
TEST(PassRun, APreviewWithoutAThreadToLookAheadPlansEveryRow) {
    Album a(TempTree::Reach::OtherUsers);
    RB_SKIP_UNLESS_OTHERS_REACH(a.t);
    // The ordinary user of the child reaches the tree.
    ASSERT_EQ(::chmod(QFile::encodeName(a.t.path()).constData(), 0755), 0);
    const int code = testsupport::ExitCodeWithoutNewThreads([&a] {
        Pass pass;
        pass.Start();
        RunPass(pass, a.list, Prefix("x_"), false);
        if (pass.Alerted()) return 3;
        for (size_t i = 0; i < a.list.rows.size(); ++i)
            if (!a.list[i].newName.startsWith(QStringLiteral("x_"))) return 4;
        return 0;
    });
    if (code == 77) GTEST_SKIP() << "threads start in spite of the limit here";
    EXPECT_EQ(code, 0);
}

// Rows in many folders, every other one gone with its items: their rows are
// missing, every other row is previewed (the table of folders met grows as
// folders that cannot be held are met).
TEST(PassRun, FoldersGoneAmongManyLeaveOnlyTheirOwnRowsMissing) {
    TempTree t;
    MemoryList list;
    constexpr int kFolders = 150;
    for (int k = 0; k < kFolders; ++k)
        for (int i = 0; i < 2; ++i)
            list.Add(t.file(QString("f%1/%2.txt").arg(k, 3, 10, QChar('0')).arg(i)), false);
    for (int k = 2; k < kFolders; k += 2)
        ASSERT_TRUE(QDir(t.abs(QString("f%1").arg(k, 3, 10, QChar('0')))).removeRecursively());
    Pass pass;
    pass.Start();
    RunPass(pass, list, Prefix("x_"), false);
    EXPECT_TRUE(pass.Alerted());
    for (size_t r = 0; r < list.rows.size(); ++r) {
        const bool gone = r / 2 >= 2 && (r / 2) % 2 == 0;
        EXPECT_EQ(list[r].missing, gone) << r;
        if (!gone) {
            EXPECT_EQ(list[r].newName, QString("x_%1.txt").arg(r % 2)) << r;
        }
    }
}

// Each row sees its item as the rows before it in the same pass left it:
// two names of one file, the first renamed and locked, and the second then
// found locked, so that it keeps its name.
TEST(PassRun, ARowSeesItsItemAsTheRowsBeforeItLeftIt) {
    TempTree t;
    MemoryList list;
    list.Add(t.file("a.txt", "one file"), false);
    ASSERT_EQ(
        ::link(QFile::encodeName(t.abs("a.txt")).constData(), QFile::encodeName(t.abs("b.txt")).constData()),
        0);
    list.Add(t.abs("b.txt"), false);
    list.Add(t.file("c.txt", "another"), false);
    PassSettings settings = Prefix("x_");
    settings.options.lockMode = 2;
    Pass pass;
    pass.Start();
    RunPass(pass, list, settings, false);
    ASSERT_FALSE(pass.Alerted());
    pass.Start();
    RunPass(pass, list, settings, true);
    EXPECT_TRUE(Exists(t.abs("x_a.txt")));
    EXPECT_TRUE(Exists(t.abs("b.txt")));
    EXPECT_FALSE(Exists(t.abs("x_b.txt")));
    EXPECT_TRUE(Exists(t.abs("x_c.txt")));
    EXPECT_TRUE(list.rows[1].failed);
    EXPECT_FALSE(list.rows[2].failed);
    EXPECT_TRUE(FileItem::FromPath(t.abs("x_c.txt")).Locked());
}

// Acted on as another user would, so that a locked folder refuses a rename
// inside it.
TEST(PassRun, AFolderThePassLocksStillHasItsItemsRenamed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the super-user to act as another";
    constexpr uid_t kUser = 65534;
    Album a(TempTree::Reach::OtherUsers);
    RB_SKIP_UNLESS_OTHERS_REACH(a.t);
    for (const char* rel : {"", "album", "album/a.jpg", "album/sub", "album/sub/b.jpg", "c.jpg"})
        ASSERT_EQ(::chown(QFile::encodeName(a.abs(rel)).constData(), kUser, kUser), 0) << rel;
    PassSettings settings = Prefix("x_");
    settings.options.lockMode = 2;
    Pass pass;
    pass.Start();
    RunPass(pass, a.list, settings, false);
    ::setfsgid(kUser);
    ::setfsuid(kUser);
    pass.Start();
    RunPass(pass, a.list, settings, true, true);
    ::setfsuid(0);
    ::setfsgid(0);
    EXPECT_FALSE(pass.Alerted());
    const char* made[] = {"x_album", "x_album/x_a.jpg", "x_album/x_sub", "x_album/x_sub/x_b.jpg", "x_c.jpg"};
    for (size_t i = 0; i < a.list.rows.size(); ++i) {
        EXPECT_TRUE(Exists(a.abs(made[i]))) << made[i];
        EXPECT_TRUE(FileItem::FromPath(a.abs(made[i])).Locked()) << made[i];
        EXPECT_TRUE(a.list[i].locked) << i;
        EXPECT_FALSE(a.list.rows[i].failed) << i;
    }
}

TEST(PassRun, AFolderKeepsTheDateGivenWhenItsItemsAreRenamedAfter) {
    Album a;
    const QDateTime old(QDate(2010, 5, 6), QTime(7, 8, 9));
    for (const char* rel : {"album", "album/sub"})
        ASSERT_TRUE(TempTree::setMtime(a.abs(rel), old));
    const QDateTime chosen(QDate(2001, 2, 3), QTime(4, 5, 6));
    struct Case {
        int dateMode;
        const char* prefix;
        const char* album;
        const char* sub;
        int64_t want;
    };
    const Case cases[] = {
        {1, "x_", "x_album", "x_album/x_sub", chosen.toSecsSinceEpoch()},
        {2, "y_", "y_x_album", "y_x_album/y_x_sub", chosen.toSecsSinceEpoch() + 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dateMode);
        PassSettings settings = Prefix(c.prefix);
        settings.options.dateMode = c.dateMode;
        settings.chosenDate = platform::DateTimeStamp::FromSecondsSince1970(chosen.toSecsSinceEpoch());
        settings.addSeconds = 60;
        Pass pass;
        pass.Start();
        RunPass(pass, a.list, settings, false);
        pass.Start();
        RunPass(pass, a.list, settings, true, true);
        EXPECT_FALSE(pass.Alerted());
        EXPECT_EQ(Mtime(a.abs(c.album)), c.want);
        EXPECT_EQ(Mtime(a.abs(c.sub)), c.want);
    }
}

} // namespace
