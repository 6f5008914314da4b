// One row's preview and apply on real files in a temporary folder, with no
// window.
#include "engine/Pass.h"
#include "support/FullDisk.h"
#include "support/TestSupport.h"
#include "util/OptionTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <ctime>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using engine::Pass;
using engine::PassSettings;
using platform::DateTimeStamp;
using platform::FileItem;
using testsupport::TempTree;
using Kind = FileListRow::Kind;
using Status = FileListRow::Status;

namespace {

// The modification date every test file gets; a case whose seconds are -1 expects the item's own
// date, which is this one for the files made here.
const QDateTime kMtime(QDate(2020, 5, 17), QTime(10, 20, 30));
// Put into each case's settings as the chosen date, so a case with dateMode 1 expects exactly
// these seconds.
const QDateTime kChosen(QDate(2001, 2, 3), QTime(4, 5, 6));

// A text that does not parse gives a default NameTemplate instead of an empty optional, so a bad
// case still runs and fails on its expectations.
NameTemplate Template(const char* text) {
    return NameTemplate::Parse(QString::fromUtf8(text)).value_or(NameTemplate{});
}

// One preview case: the options lambda edits fresh settings, and the rest is what the row must
// hold afterwards; a null newName leaves the name itself unchecked.
struct PreviewCase {
    const char* what;
    const char* item; // relative to the folder; "/" ends a folder
    Kind kind;
    std::function<void(PassSettings&)> options;
    const char* newName;
    const char* kindCell;
    Status status;
    bool problem;
    qint64 seconds; // -1: the item's own date
};

// The row as the list holds it for an item of that kind.
FileListRow RowOf(Kind kind, int64_t number) {
    // Only the kind and the number are set; the number is what a numbered template reads, and the
    // rest of the row is left for the preview to fill in.
    FileListRow row;
    row.kind = kind;
    row.number = number;
    return row;
}

// The look is built from the item as found on disk, with a hidden item passed as not visible and
// the alias flag taken from the row's kind; the result is PreviewRow's problem flag.
bool Preview(const FileItem& item, FileListRow& row, const PassSettings& settings) {
    const engine::ItemLook look =
        Pass::LookAt(item, item.Name(), item.Locked(), !item.Visible(), row.kind == Kind::Alias);
    return Pass::PreviewRow(row, look, settings, Pass::TakenBeside(item));
}

// All cases read one tree made once, so no case may depend on another having changed a file.
TEST(Pass, PreviewDecidesEachRowFromItsItem) {
    TempTree t;
    t.file("d/a.txt", "a", kMtime);
    t.file("d/b.txt", "b", kMtime);
    t.file("d/X_b.txt", "taken", kMtime);
    // Only the owner may read c.txt, so it is the locked item of the lock cases.
    t.file("d/c.txt", "c", kMtime, QFile::ReadOwner);
    t.file("d/.cache", "h", kMtime);
    t.file("d/.only", "o", kMtime);
    t.file("d/end.", "e", kMtime);
    t.dir("d/f.old");
    t.symlink("d/to-a", t.abs("d/a.txt"));
    // One link to a.txt and one to a path never made, for the alias cells with and without a
    // target.
    t.symlink("d/to-nothing", t.abs("d/gone"));
    // The same file under a second name.
    ASSERT_EQ(::link(QFile::encodeName(t.abs("d/a.txt")).constData(),
                     QFile::encodeName(t.abs("d/A.TXT")).constData()),
              0);
    // a.txt gains two more names for one file: A.TXT, which differs only in case, and same.txt.
    // The table expects A.TXT to count as the item itself but same.txt to be a conflict.
    ASSERT_EQ(::link(QFile::encodeName(t.abs("d/a.txt")).constData(),
                     QFile::encodeName(t.abs("d/same.txt")).constData()),
              0);

    using engine::Case;
    using engine::ExtMode;
    // The item's own date in seconds, for the case that moves it by a relative amount.
    const qint64 own = kMtime.toSecsSinceEpoch();
    const qint64 chosen = kChosen.toSecsSinceEpoch();
    auto upper = [](PassSettings& s) { s.options.names.nameCase = Case::Upper; };
    auto prefix = [](PassSettings& s) {
        s.options.names.prefixOn = true;
        s.options.names.prefix = Template("X_");
    };
    // With ExtMode::Auto, a.txt is expected to show no extension: empty cell and a NoExt status.
    auto noExtension = [](PassSettings& s) { s.options.names.extMode = ExtMode::Auto; };
    // Each case runs on its own fresh settings; only the tree is shared.
    const PreviewCase cases[] = {
        {"nothing chosen", "a.txt", Kind::File, {}, "a.txt", ".txt", Status::Same, false, -1},
        {"a case change", "a.txt", Kind::File, upper, "A.txt", ".txt", Status::Change, false, -1},
        {"a numbered prefix", "a.txt", Kind::File,
         [](PassSettings& s) {
             s.options.names.prefixOn = true;
             // With row number 7 this template is expected to yield the prefix n007_.
             s.options.names.prefix = Template("n:::_");
         },
         "n007_a.txt", ".txt", Status::Change, false, -1},
        {"another item has the new name", "b.txt", Kind::File, prefix, "X_b.txt", ".txt", Status::Problem,
         true, -1},
        {"the new name is the item itself under another link", "a.txt", Kind::File,
         [](PassSettings& s) {
             s.options.names.nameCase = Case::Upper;
             s.options.names.extCase = Case::Upper;
         },
         "A.TXT", ".TXT", Status::Change, false, -1},
        {"the new name is another name of the same file", "a.txt", Kind::File,
         [](PassSettings& s) {
             s.options.names.replaceOn = true;
             s.options.names.search = QStringLiteral(":");
             s.options.names.replacement = QStringLiteral("same");
         },
         "same.txt", ".txt", Status::Problem, true, -1},
        {"a name too long for the file system", "a.txt", Kind::File,
         [](PassSettings& s) {
             s.options.names.prefixOn = true;
             // 260 'p's make the name longer than the file system allows; the exact name is not
             // checked, but base plus ext must still equal it.
             s.options.names.prefix = Template(std::string(260, 'p').c_str());
         },
         nullptr, ".txt", Status::Problem, true, -1},
        {"a new name that is the mark of a row never to be applied", "f.old/", Kind::Folder,
         [](PassSettings& s) {
             s.options.names.replaceOn = true;
             s.options.names.search = QStringLiteral(":");
             // Replacing with the mark makes the folder's new name the mark itself, which the
             // preview must flag as a problem.
             s.options.names.replacement = engine::kNoValue;
         },
         "##########", "ƒ", Status::Problem, true, -1},
        {"locked, renamed without unlocking", "c.txt", Kind::File, upper, "C.txt", ".txt", Status::Problem,
         true, -1},
        {"locked, renamed once unlocked", "c.txt", Kind::File,
         [](PassSettings& s) {
             s.options.names.nameCase = Case::Upper;
             // With lockMode 1 the same rename of the locked c.txt is a change rather than a
             // problem.
             s.options.lockMode = 1;
         },
         "C.txt", ".txt", Status::Change, false, -1},
        {"locked, a chosen date, no rename", "c.txt", Kind::File,
         [](PassSettings& s) { s.options.dateMode = 1; }, "c.txt", ".txt", Status::Problem, true, chosen},
        {"a chosen date", "a.txt", Kind::File, [](PassSettings& s) { s.options.dateMode = 1; }, "a.txt",
         ".txt", Status::Same, false, chosen},
        {"a minute earlier", "a.txt", Kind::File,
         [](PassSettings& s) {
             s.options.dateMode = 2;
             // dateMode 2 moves the item's own date by addSeconds: here own - 60.
             s.addSeconds = -60;
         },
         "a.txt", ".txt", Status::Same, false, own - 60},
        {"no date option chosen", "a.txt", Kind::File, [](PassSettings& s) { s.options.dateMode = -1; },
         "a.txt", ".txt", Status::Problem, true, 0},
        {"invisible: no option applies and the status stays", ".cache", Kind::File, upper, ".cache", "",
         Status::NotShown, false, -1},
        {"invisible with a chosen date keeps its own", ".cache", Kind::File,
         [](PassSettings& s) { s.options.dateMode = 1; }, ".cache", "", Status::NotShown, false, -1},
        {"a folder keeps its dots", "f.old/", Kind::Folder, upper, "F.OLD", "ƒ", Status::Change, false, -1},
        {"a final dot is the extension", "end.", Kind::File, upper, "END.", ".", Status::Change, false, -1},
        {"no extension found, same name", "a.txt", Kind::File, noExtension, "a.txt", "", Status::SameNoExt,
         false, -1},
        {"no extension found, a new name", "a.txt", Kind::File,
         [](PassSettings& s) {
             s.options.names.extMode = ExtMode::Auto;
             s.options.names.nameCase = Case::Upper;
         },
         "A.TXT", "", Status::ChangeNoExt, false, -1},
        {"a link that leads somewhere", "to-a", Kind::Alias, upper, "TO-A", "»", Status::Change, false, -1},
        {"a link that leads nowhere",
         "to-nothing",
         Kind::Alias,
         {},
         "to-nothing",
         "»!",
         Status::Same,
         false,
         -1},
        {"hiding an extension changes the row", "a.txt", Kind::File,
         [](PassSettings& s) { s.options.extVisibility = 1; }, "a.txt", ".txt", Status::Change, false, -1},
    };
    // Each case starts from new settings carrying kChosen, so a date chosen in one case cannot
    // leak into the next.
    for (const PreviewCase& c : cases) {
        SCOPED_TRACE(c.what);
        PassSettings settings;
        settings.chosenDate = DateTimeStamp::FromQDateTime(kChosen);
        // The options member may be an empty std::function; calling it then would throw.
        if (c.options) c.options(settings);
        QString rel = QStringLiteral("d/") + QString::fromUtf8(c.item);
        // The table ends folders with "/"; it is dropped before the path is read.
        if (rel.endsWith('/')) rel.chop(1);
        const FileItem item = FileItem::FromPath(t.abs(rel));
        // Every row gets number 7, which the numbered-prefix case relies on.
        FileListRow row = RowOf(c.kind, 7);
        const bool problem = Preview(item, row, settings);
        EXPECT_EQ(problem, c.problem);
        if (c.newName) {
            EXPECT_EQ(row.newName, QString::fromUtf8(c.newName));
        }
        // Checked for every case, even those whose name is unchecked: the new name is always the
        // base followed by the extension.
        EXPECT_EQ(row.newName, row.base + row.ext);
        EXPECT_EQ(row.KindCell(), QString::fromUtf8(c.kindCell));
        EXPECT_EQ(int(row.status), int(c.status));
        // -1 is resolved here to the item's stamp as read from disk; any other value is compared
        // as it is, 0 included.
        const qint64 seconds = c.seconds == -1 ? item.ModificationStamp().WholeSecondsSince1970() : c.seconds;
        EXPECT_EQ(row.seconds, seconds);
        EXPECT_EQ(row.invisible, !item.Visible());
        EXPECT_EQ(row.locked, item.Locked());
    }
}

// One apply case: the item made under d, whether it starts locked, the name the row asks for, and
// what must be on disk and in the row afterwards.
struct ApplyCase {
    const char* what;
    const char* item;
    Kind kind;
    bool locked;
    const char* newName;
    std::function<void(PassSettings&)> options;
    bool failed;
    const char* nameAfter; // the item's name on disk afterwards
    bool lockedAfter;
    qint64 secondsAfter; // -1: the item's own date, untouched
};

// A file that cannot be opened reads as "(none)", which never matches the expected content.
QByteArray Content(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

// Each case builds its own tree, since applying changes the disk and the cases must not see each
// other's renames.
TEST(Pass, ApplyChangesTheItemAsPreviewedAndNeverReplacesOne) {
    const qint64 own = kMtime.toSecsSinceEpoch();
    const qint64 chosen = kChosen.toSecsSinceEpoch();
    auto unlock = [](PassSettings& s) { s.options.lockMode = 1; };
    // lockMode 2 locks the item after the rest is applied; a file already locked stays as it is.
    auto lock = [](PassSettings& s) { s.options.lockMode = 2; };
    auto chosenDate = [](PassSettings& s) { s.options.dateMode = 1; };
    const ApplyCase cases[] = {
        {"a rename", "a.txt", Kind::File, false, "A.txt", {}, false, "A.txt", false, -1},
        {"a rename onto another item", "a.txt", Kind::File, false, "b.txt", {}, true, "a.txt", false, -1},
        {"a row the preview could not make", "a.txt", Kind::File, false, "##########", chosenDate, true,
         "a.txt", false, -1},
        {"locked, not unlocked", "a.txt", Kind::File, true, "A.txt", {}, true, "a.txt", true, -1},
        {"locked, a date without unlocking", "a.txt", Kind::File, true, "a.txt", chosenDate, true, "a.txt",
         true, -1},
        {"locked, unlocked then renamed", "a.txt", Kind::File, true, "A.txt", unlock, false, "A.txt", false,
         -1},
        {"locked afterwards", "a.txt", Kind::File, false, "A.txt", lock, false, "A.txt", true, -1},
        {"already locked is left as it is", "a.txt", Kind::File, true, "a.txt", lock, false, "a.txt", true,
         -1},
        {"a chosen date", "a.txt", Kind::File, false, "a.txt", chosenDate, false, "a.txt", false, chosen},
        {"seconds added", "a.txt", Kind::File, false, "a.txt",
         [](PassSettings& s) {
             s.options.dateMode = 2;
             s.addSeconds = 3600;
         },
         false, "a.txt", false, own + 3600},
        {"a folder renamed", "f", Kind::Folder, false, "F", {}, false, "F", false, -1},
        {"a name the file system refuses", "a.txt", Kind::File, false, "a/b", {}, true, "a.txt", false, -1},
    };
    for (const ApplyCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempTree t;
        if (c.kind == Kind::Folder)
            t.dir(QStringLiteral("d/") + c.item);
        else
            t.file(QStringLiteral("d/") + c.item, "mine", kMtime,
                   c.locked ? QFile::ReadOwner : QFile::ReadOwner | QFile::WriteOwner);
        // b.txt is the item a rename must never replace, and its content is checked unchanged
        // afterwards.
        t.file("d/b.txt", "other", kMtime);
        FileItem item = FileItem::FromPath(t.abs(QStringLiteral("d/") + c.item));
        const qint64 before = item.ModificationStamp().WholeSecondsSince1970();
        FileListRow row = RowOf(c.kind, 1);
        row.locked = item.Locked();
        ASSERT_EQ(row.locked, c.locked);
        // The row is filled as a preview would leave it, status Change, so ApplyRow is tested
        // apart from PreviewRow, including a row carrying the mark.
        row.newName = QString::fromUtf8(c.newName);
        row.status = Status::Change;
        PassSettings settings;
        settings.chosenDate = DateTimeStamp::FromQDateTime(kChosen);
        if (c.options) c.options(settings);
        int renamed = 0, folderSteps = 0;
        engine::ApplySteps steps;
        // When this step runs the item must already carry its new name, so ApplyRow updates the
        // item before calling it.
        steps.renamed = [&] {
            ++renamed;
            EXPECT_EQ(item.Name(), row.newName);
        };
        // Expected once for a folder applied without failure and never for a file.
        steps.folderStep = [&] { ++folderSteps; };

        // ApplyRow returns true when the row failed.
        EXPECT_EQ(Pass::ApplyRow(item, row, settings, steps), c.failed);
        const FileItem after = FileItem::FromPath(t.abs(QStringLiteral("d/") + c.nameAfter));
        EXPECT_TRUE(after.Exists());
        // The item after the pass must equal what is found on disk under the expected name,
        // whether or not it moved.
        EXPECT_EQ(item, after);
        // The renamed step fires exactly once when the item's name changed and not at all
        // otherwise.
        EXPECT_EQ(renamed, item.Name() != QString::fromUtf8(c.item) ? 1 : 0);
        EXPECT_EQ(folderSteps, c.kind == Kind::Folder && !c.failed ? 1 : 0);
        EXPECT_EQ(after.Locked(), c.lockedAfter);
        EXPECT_EQ(row.locked, c.lockedAfter);
        EXPECT_EQ(after.ModificationStamp().WholeSecondsSince1970(),
                  c.secondsAfter == -1 ? before : c.secondsAfter);
        // A failed row is marked, unless the preview had already marked it.
        EXPECT_EQ(row.status, c.failed && row.newName != engine::kNoValue ? Status::Problem : Status::Change);
        // Nothing else in the folder moved or changed.
        EXPECT_EQ(Content(t.abs("d/b.txt")), QByteArray("other"));
        // Only the item and b.txt remain: nothing was added or removed.
        EXPECT_EQ(QDir(t.abs("d")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(),
                  2);
    }
}

} // namespace

namespace {

// The identity read from disk at a path, for comparing with what a folder's listing reports.
platform::ItemIdentity IdentityAt(const QString& path) {
    return platform::ItemIdentity::Of(FileItem::FromPath(path));
}

TEST(FolderLooks, OneLookPerRowAndNewNamesFromTheListingKeptCurrent) {
    TempTree t;
    t.file("d/a.txt", "a", kMtime, QFile::ReadOwner);
    t.file("d/b.txt", "b", kMtime);
    t.dir("d/sub");
    t.file("d/sub/c.txt", "c", kMtime);
    ASSERT_EQ(::link(QFile::encodeName(t.abs("d/b.txt")).constData(),
                     QFile::encodeName(t.abs("d/b-link.txt")).constData()),
              0);
    const FileItem a = FileItem::FromPath(t.abs("d/a.txt"));
    const FileItem b = FileItem::FromPath(t.abs("d/b.txt"));
    // Looks and Taken answer from each folder's listing, read on first use.
    engine::FolderLooks looks;

    // The look tells the lock, the date and the kind; none for a name gone.
    const platform::FolderHandle::Entry seenA = looks.Look(a);
    EXPECT_TRUE(seenA.locked);
    EXPECT_EQ(seenA.modified.WholeSecondsSince1970(), kMtime.toSecsSinceEpoch());
    EXPECT_EQ(seenA.identity, IdentityAt(t.abs("d/a.txt")));
    EXPECT_EQ(looks.Look(FileItem::FromPath(t.abs("d/sub"))).identity.kind,
              platform::ItemIdentity::Kind::Folder);
    // A name missing from the listing gives a null identity.
    EXPECT_TRUE(looks.Look(FileItem::FromPath(t.abs("d/gone"))).identity.IsNull());

    const platform::ItemIdentity idB = IdentityAt(t.abs("d/b.txt"));
    struct Case {
        const char* name;
        bool taken;
    };
    // b.txt is the asking item's own name and B.txt differs from it only in case, so neither is
    // taken; b-link.txt is taken though it is the same file.
    for (const Case& c : {Case{"a.txt", true}, Case{"b.txt", false}, Case{"B.txt", false}, Case{"sub", true},
                          Case{"b-link.txt", true}, Case{"new.txt", false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(looks.Taken(b, QString::fromUtf8(c.name), idB), c.taken);
    }

    // The pass renames b.txt to e.txt: the listing follows, so e.txt is
    // another row's conflict and b.txt is free.
    FileItem renamed = b;
    renamed.SetName(QStringLiteral("e.txt"));
    // The disk is not renamed, so Taken now answers from the listing as Renamed changed it: e.txt
    // taken, b.txt free though it still exists.
    looks.Renamed(b.NativePathBytes(), renamed.NativePathBytes(), false);
    EXPECT_TRUE(looks.Taken(a, QStringLiteral("e.txt"), seenA.identity));
    EXPECT_FALSE(looks.Taken(a, QStringLiteral("b.txt"), seenA.identity));

    // A folder the pass renames is looked into at its new path.
    FileItem sub = FileItem::FromPath(t.abs("d/sub"));
    // Looking into sub reads its listing.
    EXPECT_FALSE(looks.Look(FileItem::FromPath(t.abs("d/sub/c.txt"))).identity.IsNull());
    const QByteArray oldSub = sub.NativePathBytes();
    sub.SetName(QStringLiteral("sub2"));
    looks.Renamed(oldSub, sub.NativePathBytes(), true);
    t.dir("d/sub");
    // The disk still holds sub/c.txt and no sub2, so these answers come from the listing carried
    // to the new path by Renamed with the folder flag set.
    EXPECT_TRUE(looks.Look(FileItem::FromPath(t.abs("d/sub/c.txt"))).identity.IsNull());
    EXPECT_FALSE(looks.Look(FileItem::FromPath(t.abs("d/sub2/c.txt"))).identity.IsNull());
}

// A walk lets go of the listings of the folders it has left, not of those
// that hold the folder it is in; a folder met again answers from a listing
// read anew.
TEST(FolderLooks, ListingsOfFoldersLeftAreLetGoAndReadAgainWhenMet) {
    TempTree t;
    t.file("d/a.txt");
    t.file("d/b.txt");
    t.file("d/sub/c.txt");
    t.file("e/x.txt");
    const FileItem a = FileItem::FromPath(t.abs("d/a.txt"));
    const FileItem c = FileItem::FromPath(t.abs("d/sub/c.txt"));
    const FileItem x = FileItem::FromPath(t.abs("e/x.txt"));
    const platform::ItemIdentity idA = IdentityAt(t.abs("d/a.txt"));
    engine::FolderLooks looks;
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(looks.Taken(a, QStringLiteral("b.txt"), idA));
        EXPECT_TRUE(looks.Taken(a, QStringLiteral("sub"), idA));
        EXPECT_FALSE(looks.Taken(a, QStringLiteral("new.txt"), idA));
    };
    check("listed");
    // In a folder below: d holds it, and both listings stay.
    EXPECT_FALSE(looks.Taken(c, QStringLiteral("a.txt"), IdentityAt(t.abs("d/sub/c.txt"))));
    // d holds d/sub, the folder met last, so both listings are kept.
    looks.ForgetListingsOffPath();
    EXPECT_EQ(looks.ListingsHeld(), 2);
    // The slice ends; the next check must still find b.txt and sub in d.
    looks.EndSlice();
    check("d holds the folder met last");
    // In another folder: d and d/sub are left, e's listing alone stays.
    EXPECT_FALSE(looks.Taken(x, QStringLiteral("a.txt"), IdentityAt(t.abs("e/x.txt"))));
    // After meeting e, neither d nor d/sub is on the path, so only e's listing stays.
    looks.ForgetListingsOffPath();
    EXPECT_EQ(looks.ListingsHeld(), 1);
    looks.EndSlice();
    check("d met again");
    // Checking a.txt in d read d's listing again, so e's and d's are held.
    EXPECT_EQ(looks.ListingsHeld(), 2);
}

// The wall clock's fraction of its current second, in nanoseconds.
long Fraction() {
    // The realtime clock is the one file times follow, so the fraction lines up with their
    // seconds.
    timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_nsec;
}

// Returns at once when the fraction is already past: at 0.9 s, asking for 0.8 s does not wait.
void SleepUntilFraction(long nanoseconds) {
    const long now = Fraction();
    if (now < nanoseconds) std::this_thread::sleep_for(std::chrono::nanoseconds(nanoseconds - now));
}

// The folder's last status change in whole seconds; a failed stat leaves the zeroed struct, giving
// 0.
qint64 ChangeSecond(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return qint64(st.st_ctim.tv_sec);
}

// On a disk that keeps whole seconds, a name made after the folder was
// listed, in the second of its last change, leaves the folder's times as they
// were: the name is still seen as taken (by the passes and the adding run).
TEST(FolderLooks, ANameMadeAfterTheListingInTheSecondOfTheLastChangeIsTaken) {
    TempTree t;
    const QString disk = t.dir(QStringLiteral("disk"));
    // A disk image keeping only whole seconds is mounted at disk; without one the test is skipped.
    testsupport::ShortDatesDisk mounted(disk, t.path());
    if (!mounted.usable()) GTEST_SKIP() << "no ext2 image can be mounted here";
    bool met = false;
    // Under load a step may slip into the next second, where the times
    // move: tried again then.
    for (int attempt = 0; attempt < 5 && !met; ++attempt) {
        const QString dir = t.dir(QStringLiteral("disk/d%1").arg(attempt));
        // Sleeps to 30 ms past the next second: at a fraction of 0.4 s it sleeps 0.63 s.
        std::this_thread::sleep_for(std::chrono::nanoseconds(1030000000 - Fraction()));
        // The folder's last change, early in a second.
        const FileItem a = FileItem::FromPath(t.file(dir.mid(t.path().size() + 1) + "/a.txt"));
        const qint64 second = ChangeSecond(dir);
        engine::FolderLooks looks;
        const auto taken = [&] {
            return looks.Taken(a, QStringLiteral("b.txt"), platform::ItemIdentity::Of(a));
        };
        // The first Taken, at 0.2 s, reads the listing, where b.txt does not yet exist.
        SleepUntilFraction(200000000);
        EXPECT_FALSE(taken());
        // 600 ms after the listing, in the same second.
        SleepUntilFraction(800000000);
        // b.txt appears after the listing, in the same second as the folder's last change.
        t.file(dir.mid(t.path().size() + 1) + "/b.txt");
        looks.EndSlice();
        // Only when the folder's change second did not move does the step prove anything;
        // otherwise the attempt is repeated.
        met = ChangeSecond(dir) == second;
        if (met) {
            // The folder's times look as they did when listed, yet b.txt must be reported taken.
            EXPECT_TRUE(taken());
        }
    }
    EXPECT_TRUE(met) << "the steps never fell in one second";
}

} // namespace
