/*
 * Tests of FileItem, checked against the file system directly and mostly built in a fresh
 * TempTree: renaming never replaces an item and can act through a FolderHandle; links are followed
 * only when asked; removal and locking act on the item itself; dates survive a copy to the
 * nanosecond; children come in byte order and follow later changes; copies refuse loops and
 * collisions and drop the set-id bits of others. ErrorOf turns a failing call into an error
 * number, compared with errno constants, and 0 when the call succeeds. Cases that need the
 * super-user, chattr or a FUSE mount skip themselves where these are missing.
 */
#include "platform/files/FileItem.h"
#include "platform/files/FolderHandle.h"
#include "platform/text/NameBytes.h"

#include "FileTestHelpers.h"
#include "support/FullDisk.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUrl>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using filetest::Content;
using filetest::ErrorOf;
using platform::FileError;
using platform::FileItem;
using testsupport::TempTree;

namespace {

// Shorthand for FromPath with its default follow argument, which by these tests leaves a final
// link unfollowed, so At on a link gives the link itself.
FileItem At(const QString& path) {
    return FileItem::FromPath(path);
}

// A fixed whole-second date in the past. A copy or a link's own date change can then be told apart
// from the time the test runs.
const QDateTime kOld(QDate(2009, 3, 13), QTime(19, 3, 2));

} // namespace

// Each refusal must leave every name with its old content. "A.TXT" is a separate file here, so it
// holds its name like any other.
TEST(FileItemRename, NeverReplacesAnExistingItem) {
    TempTree t;
    t.file("a.txt", "A");
    t.file("b.txt", "B");
    t.file("A.TXT", "other case");
    t.dir("d");
    FileItem a = At(t.abs("a.txt"));
    // A file, a file named with other case, and a folder each hold their name, so the rename fails
    // with EEXIST where a plain rename(2) would replace a file.
    EXPECT_EQ(ErrorOf([&] { a.SetName("b.txt"); }), EEXIST);
    EXPECT_EQ(ErrorOf([&] { a.SetName("A.TXT"); }), EEXIST);
    EXPECT_EQ(ErrorOf([&] { a.SetName("d"); }), EEXIST);
    EXPECT_EQ(a.Name(), "a.txt");
    EXPECT_EQ(Content(t.abs("a.txt")), "A");
    EXPECT_EQ(Content(t.abs("b.txt")), "B");
    EXPECT_EQ(Content(t.abs("A.TXT")), "other case");
    EXPECT_TRUE(At(t.abs("d")).IsFolder());

    // A dangling link also holds its name.
    t.symlink("gone", t.abs("nowhere"));
    // The dangling link counts though its target is missing: the check looks at the name itself,
    // not at what lies through it.
    EXPECT_EQ(ErrorOf([&] { a.SetName("gone"); }), EEXIST);
    EXPECT_TRUE(At(t.abs("gone")).IsAlias());
}

// One item value is renamed several times. After each SetName its name and path follow the file,
// so the next call acts on the renamed file.
TEST(FileItemRename, RenamesInPlaceAndFollowsTheItem) {
    TempTree t;
    t.file("a.txt", "A");
    FileItem a = At(t.abs("a.txt"));
    a.SetName("A.TXT"); // case only
    EXPECT_EQ(a.Name(), "A.TXT");
    EXPECT_EQ(Content(t.abs("A.TXT")), "A");
    // The old lower-case name is gone: a case-only rename moves the item rather than adding a
    // second name.
    EXPECT_FALSE(At(t.abs("a.txt")).Exists());
    a.SetName("A.TXT"); // same name: nothing to do
    a.SetName("été €.txt");
    EXPECT_EQ(Content(t.abs("été €.txt")), "A");
    // NativePath reads back as the text of the new name, equal to the path the test built from the
    // same text.
    EXPECT_EQ(a.NativePath(), t.abs("été €.txt"));
}

// A FolderHandle pins a folder. Names are checked against that folder, and, as the last part
// shows, the rename keeps acting there after its path is taken over.
TEST(FileItemRename, ThroughItsFolderHandleActsInThatFolderOnly) {
    TempTree t;
    t.file("d/a.txt", "A");
    t.file("d/b.txt", "B");
    t.file("e/a.txt", "elsewhere");
    const auto d = platform::FolderHandle::Open(At(t.abs("d")));
    const auto e = platform::FolderHandle::Open(At(t.abs("e")));

    FileItem a = At(t.abs("d/a.txt"));
    EXPECT_EQ(ErrorOf([&] { a.SetName("b.txt", *d); }), EEXIST);
    // A name with a slash would reach into another folder, so it is refused with EINVAL before
    // anything is tried.
    EXPECT_EQ(ErrorOf([&] { a.SetName("x/y", *d); }), EINVAL);
    a.SetName(QString::fromUtf8("été €😀.txt"), *d); // characters of two, three and four bytes
    EXPECT_EQ(a.NativePathBytes(),
              QFile::encodeName(t.abs("d/")) + "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC\xF0\x9F\x98\x80.txt");
    a.SetName(platform::NameBytes::Text("\xC3\xA9\xE9.txt"), *d); // a stray byte at its end
    EXPECT_EQ(a.NativePathBytes(), QFile::encodeName(t.abs("d/")) + "\xC3\xA9\xE9.txt");
    // Length 1 shows it is still the same one-byte file, moved rather than made anew.
    EXPECT_EQ(a.Length(), 1);
    // Still two entries: every rename moved a.txt and none added a copy or replaced b.txt.
    EXPECT_EQ(At(t.abs("d")).Count(), 2);
    EXPECT_EQ(Content(t.abs("d/b.txt")), "B");

    // The handle of another folder than the path's: the path's folder.
    a.SetName("c.txt", *e);
    EXPECT_EQ(a.NativePath(), t.abs("d/c.txt"));
    EXPECT_EQ(Content(t.abs("d/c.txt")), "A");
    EXPECT_EQ(Content(t.abs("e/a.txt")), "elsewhere");

    // The folder moved and a link to another put at its path: the rename
    // stays in the folder the handle holds.
    ASSERT_EQ(
        ::rename(QFile::encodeName(t.abs("d")).constData(), QFile::encodeName(t.abs("moved")).constData()),
        0);
    // The path d now names a link to e, so a lookup by path would land in e while the handle still
    // holds the moved folder.
    t.symlink("d", t.abs("e"));
    t.file("e/c.txt", "other c");
    // c is built from the stale path d/c.txt, which now resolves through the link to e's own
    // c.txt. SetName through d must rename the file in moved instead.
    FileItem c = At(t.abs("d/c.txt"));
    c.SetName("f.txt", *d);
    EXPECT_EQ(Content(t.abs("moved/f.txt")), "A");
    EXPECT_EQ(Content(t.abs("e/c.txt")), "other c");
    // Nothing happened in e: it keeps its c.txt and gains no f.txt.
    EXPECT_FALSE(At(t.abs("e/f.txt")).Exists());
}

// Each bad name goes through three ways in (SetNativeName, NativeChild, and SetName through a
// handle), and all three must give the same error.
TEST(FileItemRename, RefusesInvalidNames) {
    TempTree t;
    t.file("a.txt", "A");
    FileItem a = At(t.abs("a.txt"));
    // The length limit counts bytes: 128 two-byte characters make 256 bytes and are too long, just
    // as 256 plain bytes are, while 255 bytes pass.
    const struct {
        QByteArray name;
        int err;
    } cases[] = {
        {"", EINVAL},
        {".", EINVAL},
        {"..", EINVAL},
        {"x/y", EINVAL},
        {QByteArray("x\0y", 3), EINVAL},
        {QByteArray(256, 'n'), ENAMETOOLONG},
        {QString(128, QChar(0xE9)).toUtf8() /* 256 bytes */, ENAMETOOLONG},
    };
    // The handle is on the folder that holds a.txt, so these SetName calls would act in that same
    // folder if they went through.
    const auto folder = platform::FolderHandle::Open(At(t.path()));
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorOf([&] { a.SetNativeName(c.name); }), c.err) << c.name.toStdString();
        EXPECT_EQ(ErrorOf([&] { a.NativeChild(c.name); }), c.err) << c.name.toStdString();
        EXPECT_EQ(ErrorOf([&] { a.SetName(platform::NameBytes::Text(c.name), *folder); }), c.err)
            << c.name.toStdString();
    }
    // A lone surrogate that carries no byte names nothing.
    EXPECT_EQ(ErrorOf([&] { a.SetName(QString("x") + QChar(0xD800), *folder); }), EILSEQ);
    // After every refusal the file keeps its name, and the folder still holds only it.
    EXPECT_EQ(a.Name(), "a.txt");
    EXPECT_EQ(At(t.path()).Count(), 1);
    a.SetNativeName(QByteArray(255, 'n')); // the longest name allowed
    EXPECT_EQ(a.NativeName().size(), 255);
}

// A missing item fails with ENOENT, the first volume cannot be renamed, and a default-constructed
// FileItem names nothing and gives EINVAL.
TEST(FileItemRename, RefusesOnAMissingItemOrTheRoot) {
    TempTree t;
    FileItem missing = At(t.abs("missing"));
    EXPECT_EQ(ErrorOf([&] { missing.SetName("other"); }), ENOENT);
    // Renaming to its own name does nothing on an existing item (see RenamesInPlace) but fails
    // here, so existence is checked before that shortcut.
    EXPECT_EQ(ErrorOf([&] { missing.SetName("missing"); }), ENOENT);
    FileItem root = FileItem::Volumes().at(0);
    EXPECT_NE(ErrorOf([&] { root.SetName("x"); }), 0);
    FileItem none;
    EXPECT_EQ(ErrorOf([&] { none.SetName("x"); }), EINVAL);
}

// Unfollowed, a dangling link exists as itself. IsFolder and Locked read the link, so both are
// false.
TEST(FileItemLinks, DanglingLinkExistsOnlyUnfollowed) {
    TempTree t;
    t.symlink("dangling", t.abs("nowhere"));
    const FileItem link = At(t.abs("dangling"));
    EXPECT_TRUE(link.Exists());
    EXPECT_FALSE(link.Exists(true));
    EXPECT_TRUE(link.IsAlias());
    EXPECT_FALSE(link.IsFolder());
    EXPECT_FALSE(link.Locked());

    // Followed, it names the missing target's place.
    const FileItem target = At(t.path()).Child("dangling", true);
    EXPECT_FALSE(target.Exists());
    // Name gives the target's last part, taken from the link text, although nothing exists there.
    EXPECT_EQ(target.Name(), "nowhere");
}

TEST(FileItemLinks, LinkToAFolderIsNoFolderUnlessFollowed) {
    TempTree t;
    t.file("real/inside.txt", "x");
    t.symlink("box/link", t.abs("real"));
    t.symlink("box/rel", "../real");
    const FileItem box = At(t.abs("box"));
    const FileItem link = box.Child("link");
    EXPECT_FALSE(link.IsFolder());
    // The link's own Count is 0: children are listed only once the link is followed to the folder.
    EXPECT_EQ(link.Count(), 0);
    for (const char* name : {"link", "rel"}) {
        const FileItem followed = box.Child(name, true);
        EXPECT_TRUE(followed.IsFolder()) << name;
        EXPECT_EQ(followed.Count(), 1) << name;
        // An absolute link and a relative link both lead to real's canonical path, so the followed
        // item's path carries no link.
        EXPECT_EQ(followed.NativePath(), QDir(t.abs("real")).canonicalPath()) << name;
    }

    // A loop comes back as the link itself.
    t.symlink("loop1", t.abs("loop2"));
    t.symlink("loop2", t.abs("loop1"));
    // Following a loop cannot end, so Child returns the unfollowed link, which exists only as
    // itself.
    const FileItem loop = At(t.path()).Child("loop1", true);
    EXPECT_TRUE(loop.IsAlias());
    EXPECT_FALSE(loop.Exists(true));
}

// Removal never enters a link. The two links inside tree are removed as names, so outside and
// keep.txt stay.
TEST(FileItemRemove, RemovesTheLinkNeverWhatItLeadsTo) {
    TempTree t;
    t.file("outside/keep.txt", "keep");
    t.file("tree/a.txt", "a");
    t.file("tree/sub/b.txt", "b");
    t.symlink("tree/sub/to-outside", t.abs("outside"));
    t.symlink("tree/to-file", t.abs("outside/keep.txt"));

    // A depth-first removal built on the item's own operations.
    std::function<void(const FileItem&)> removeAll = [&](const FileItem& item) {
        // IsFolder is false for a link to a folder, so the walk stops at to-outside and never
        // lists outside.
        if (item.IsFolder())
            for (const FileItem& child : item.Children(false))
                removeAll(child);
        // Children go before their folder, because Remove refuses a folder that is not empty
        // (ENOTEMPTY below).
        item.Remove();
    };
    removeAll(At(t.abs("tree")));
    EXPECT_FALSE(At(t.abs("tree")).Exists());
    EXPECT_EQ(Content(t.abs("outside/keep.txt")), "keep");
    EXPECT_EQ(At(t.abs("outside")).Count(), 1);
}

// Remove raises errno values: ENOTEMPTY for a folder with content, EPERM for a locked item, ENOENT
// for a missing one. Only the empty folder goes.
TEST(FileItemRemove, FailuresRaise) {
    TempTree t;
    t.file("full/x", "x");
    t.file("locked.txt", "L");
    t.dir("empty");
    FileItem locked = At(t.abs("locked.txt"));
    // The locked file must refuse Remove with EPERM and still exist afterwards.
    locked.SetLocked(true);
    EXPECT_EQ(ErrorOf([&] { At(t.abs("full")).Remove(); }), ENOTEMPTY);
    EXPECT_EQ(ErrorOf([&] { locked.Remove(); }), EPERM);
    EXPECT_EQ(ErrorOf([&] { At(t.abs("missing")).Remove(); }), ENOENT);
    EXPECT_TRUE(locked.Exists());
    At(t.abs("empty")).Remove();
    EXPECT_FALSE(At(t.abs("empty")).Exists());
}

TEST(FileItemLock, LockClearsWriteBitsUnlockGivesThemBackAsChmodDoes) {
    TempTree t;
    t.file("f", "x");
    t.dir("d");
    t.symlink("link", t.abs("f"));
    // Unlock gives write to the owner, and to the group and others where the
    // umask lets it: a shared file's group write survives a lock and unlock.
    struct Case {
        // mode is set with chmod before locking, and unlocked is the mode expected after a lock
        // and an unlock under that umask.
        int mode;
        mode_t umask;
        int unlocked;
    };
    // Unlock reads the process umask, so it is set for each case. The old one is saved here and
    // put back after the loop so that other tests see it.
    const mode_t own = ::umask(022);
    // Worked case: 0664 under umask 022 locks to 0444, and unlock adds write bits 0222 masked by
    // 022, which is 0200, giving 0644. Under umask 002 the group write comes back, giving 0664.
    // 0600 under umask 000 unlocks to 0622.
    for (const Case c : {Case{0664, 002, 0664}, Case{0664, 022, 0644}, Case{0722, 077, 0700},
                         Case{0775, 002, 0775}, Case{0600, 000, 0622}}) {
        ::umask(c.umask);
        for (const char* name : {"f", "d"}) {
            SCOPED_TRACE(QStringLiteral("%1 %2 umask %3")
                             .arg(name)
                             .arg(c.mode, 0, 8)
                             .arg(c.umask, 0, 8)
                             .toStdString());
            FileItem item = At(t.abs(name));
            ASSERT_EQ(::chmod(item.NativePathBytes().constData(), mode_t(c.mode)), 0);
            EXPECT_FALSE(item.Locked());
            item.SetLocked(true);
            EXPECT_TRUE(item.Locked());
            // Locked means every write bit cleared: the mode is the old one with 0222 taken off.
            EXPECT_EQ(item.Permissions(), c.mode & ~0222);
            item.SetLocked(false);
            EXPECT_FALSE(item.Locked());
            EXPECT_EQ(item.Permissions(), c.unlocked);
        }
    }
    ::umask(own);
    FileItem link = At(t.abs("link"));
    At(t.abs("f")).SetLocked(true);
    EXPECT_FALSE(link.Locked()); // never locked, whatever its target
    // A link cannot be locked or unlocked: both calls fail, and its target f stays locked.
    EXPECT_NE(ErrorOf([&] { link.SetLocked(true); }), 0);
    EXPECT_NE(ErrorOf([&] { link.SetLocked(false); }), 0);
    EXPECT_TRUE(At(t.abs("f")).Locked());
}

// Setting a link's date changes only the link. Reading it back gives the link's own date, while
// the target keeps kOld.
TEST(FileItemDates, ModificationDateIsSetOnTheLinkItself) {
    TempTree t;
    t.file("target", "x", kOld);
    t.symlink("link", t.abs("target"));
    FileItem link = At(t.abs("link"));
    const QDateTime when(QDate(2021, 6, 1), QTime(8, 30, 15));
    link.SetModificationDate(when);
    EXPECT_EQ(link.ModificationDate(), when);
    EXPECT_EQ(At(t.abs("target")).ModificationDate(), kOld);

    FileItem file = At(t.abs("target"));
    // A time before the epoch with half a second checks that negative seconds and a fractional
    // part read back exactly.
    const QDateTime before1970(QDate(1969, 12, 31), QTime(23, 59, 58, 500));
    file.SetModificationDate(before1970);
    EXPECT_EQ(file.ModificationDate(), before1970);
    // Setting or reading a date on a missing path raises an error rather than giving a null date.
    EXPECT_NE(ErrorOf([&] { At(t.abs("missing")).SetModificationDate(when); }), 0);
    EXPECT_NE(ErrorOf([&] { At(t.abs("missing")).ModificationDate(); }), 0);
}

TEST(FileItemDates, CreationDateIsTheBirthTimeOrNone) {
    TempTree t;
    // before is two seconds earlier than the file's creation, so a real birth time is at or after
    // it, while kOld lies far earlier.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    t.file("f", "x", kOld);
    const QDateTime born = At(t.abs("f")).CreationDate();
    // The modification date set afterwards does not move the birth time.
    if (born.isValid()) {
        EXPECT_GE(born, before);
    }
}

// Children are ordered by the bytes of their names: the dot name before digits, "10" before "9",
// capitals before small letters, and the non-ASCII name after every ASCII one. Hidden names are
// listed too.
TEST(FileItemChildren, ListedByNameInByteOrderWithHiddenOnes) {
    TempTree t;
    for (const char* n : {"b", "B", "a", ".hidden", "é", "Z", "10", "9"})
        t.file(n);
    t.dir("sub");
    const FileItem root = At(t.path());
    QStringList names;
    for (int i = 0; i < root.Count(); ++i)
        names << root.ChildAt(i).Name();
    EXPECT_EQ(names, (QStringList{".hidden", "10", "9", "B", "Z", "a", "b", "sub", "é"}));
    // The dot-named child reads as not Visible, and the next one as Visible.
    EXPECT_FALSE(root.ChildAt(0).Visible());
    EXPECT_TRUE(root.ChildAt(1).Visible());
    // Index 9 equals Count: past the end gives a null item, not an error, while a negative index
    // raises ERANGE.
    EXPECT_TRUE(root.ChildAt(9).IsNull()); // past the end: no child
    EXPECT_EQ(ErrorOf([&] { root.ChildAt(-1); }), ERANGE);

    // The listing follows changes made after it was read.
    t.file("0");
    At(t.abs("sub")).Remove();
    // One file added and the folder sub removed leave 9 children. "0" now sorts at index 1, right
    // after ".hidden".
    EXPECT_EQ(root.Count(), 9);
    EXPECT_EQ(root.ChildAt(1).Name(), "0");
    EXPECT_EQ(root.ChildAt(8).Name(), "é");
}

// Unfollowed, the child is the link. Followed, it is the target folder, named after the target
// rather than the link.
TEST(FileItemChildren, ChildAtFollowsLinksOnlyWhenAsked) {
    TempTree t;
    t.file("real/x");
    t.symlink("box/link", t.abs("real"));
    const FileItem box = At(t.abs("box"));
    EXPECT_TRUE(box.ChildAt(0).IsAlias());
    EXPECT_TRUE(box.ChildAt(0, true).IsFolder());
    EXPECT_EQ(box.ChildAt(0, true).Name(), "real");
}

// The name is made by renaming a placeholder with raw bytes through rename(2), so that no text
// conversion touches it.
TEST(FileItemNames, NonUtf8NameCanBeFoundRenamedAndDeleted) {
    TempTree t;
    const QByteArray folder = QFile::encodeName(t.path());
    const QByteArray raw("caf\xe9-\xff.txt"); // Latin-1 bytes
    {
        QFile f(QFile::decodeName(folder + "/placeholder"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(::rename((folder + "/placeholder").constData(), (folder + '/' + raw).constData()), 0);

    const FileItem dir = FileItem::FromNativePath(folder);
    ASSERT_EQ(dir.Count(), 1);
    FileItem item = dir.ChildAt(0);
    // NativeName gives back the bytes unchanged, and NativeChild with the same bytes finds the
    // item.
    EXPECT_EQ(item.NativeName(), raw);
    EXPECT_TRUE(item.Exists());
    EXPECT_TRUE(dir.NativeChild(raw).Exists());
    // Turning the URL form back into an item gives the same bytes, so the percent-encoding loses
    // no byte of the name.
    EXPECT_EQ(FileItem::FromUrlPath(item.URLPath()).NativePathBytes(), item.NativePathBytes());
    // Renaming by bytes keeps the non-UTF-8 part. The folder still holds only this item, and
    // nothing once it is removed.
    item.SetNativeName(raw + ".bak");
    EXPECT_EQ(dir.ChildAt(0).NativeName(), raw + ".bak");
    item.Remove();
    EXPECT_EQ(dir.Count(), 0);
}

// A name compared with a text reads as Name() does, whatever its bytes.
TEST(FileItemNames, NameIsReadsAsTheNamesText) {
    struct Case {
        QByteArray path;
        QString text;
        bool same;
    };
    const QString carried = QString(QChar(0xDCC3)) + QChar(0xDCA9); // the bytes of "é", carried apart
    // A byte that is not valid UTF-8 reads as the character that carries it, as in the 0xDCE9
    // case, so that text matches the raw byte. The carried bytes of a valid character do not match
    // it.
    const Case cases[] = {
        {"/d/plain.txt", QStringLiteral("plain.txt"), true},
        {"/d/plain.txt", QStringLiteral("Plain.txt"), false},
        {"/d/plain.txt", QStringLiteral("plain.tx"), false},
        {"/d/caf\xc3\xa9", QStringLiteral("café"), true},
        {"/d/caf\xc3\xa9", QStringLiteral("cafe"), false},
        {"/d/caf\xc3\xa9", QStringLiteral("caf") + carried, false},
        {"/d/caf\xe9", QStringLiteral("caf") + QChar(0xDCE9), true},
        {"/d/caf\xe9", QStringLiteral("café"), false},
        {"/", QStringLiteral("/"), true},
    };
    // Each case also checks NameIs against Name() == text, so the two can never disagree.
    for (const Case& c : cases) {
        const FileItem item = FileItem::FromNativePath(c.path);
        EXPECT_EQ(item.NameIs(c.text), c.same) << c.path.toStdString();
        EXPECT_EQ(item.NameIs(c.text), item.Name() == c.text) << c.path.toStdString();
    }
}

// Items round-trip through native, URL and item forms. The URL form percent-encodes space, '#' and
// '%', and a folder's URL ends with a slash.
TEST(FileItemPaths, NativeAndUrlForms) {
    TempTree t;
    t.file("a b/c#%.txt");
    const FileItem dir = At(t.abs("a b"));
    const FileItem file = dir.Child("c#%.txt");
    EXPECT_EQ(file.NativePath(), t.abs("a b/c#%.txt"));
    // Items compare equal when they point at the same place, as the '//./' case below also shows.
    EXPECT_EQ(file.Parent(), dir);
    EXPECT_TRUE(dir.URLPath().endsWith("/a%20b/"));
    EXPECT_TRUE(file.URLPath().endsWith("/a%20b/c%23%25.txt"));
    EXPECT_EQ(QUrl(file.URLPath()).toLocalFile(), file.NativePath());
    EXPECT_EQ(FileItem::FromUrlPath(file.URLPath()), file);
    EXPECT_EQ(FileItem::FromUrlPath(dir.URLPath()), dir);
    EXPECT_TRUE(FileItem::FromUrlPath("https://example.org/x").IsNull());
    // A relative path names no item: FromPath needs an absolute one.
    EXPECT_TRUE(FileItem::FromPath("relative/x").IsNull());
    // Doubled slashes, '.' parts and a trailing slash are dropped, so this names the same file.
    EXPECT_EQ(FileItem::FromPath(t.abs("a b") + "//./c#%.txt/"), file);

    // An item inside a renamed folder, at the same place in its new path.
    struct Moved {
        // want is the expected moved path, or null when path does not lie inside from.
        const char *path, *from, *to, *want;
    };
    for (const Moved& m :
         {Moved{"/a/b", "/a", "/x", "/x/b"}, Moved{"/a/b/c.txt", "/a", "/x/y", "/x/y/b/c.txt"},
          Moved{"/a/b/c", "/a/b", "/a/bb", "/a/bb/c"}, Moved{"/p/q", "/", "/r", "/r/p/q"},
          Moved{"/ab/c", "/a", "/x", nullptr}, Moved{"/a", "/a", "/x", nullptr}}) {
        // MovedWith keeps the part of path below from and puts it under to: "/a/b/c.txt" with "/a"
        // to "/x/y" gives "/x/y/b/c.txt". "/ab/c" shares only bytes with "/a", not a folder, and
        // "/a" itself has nothing below, so both give an empty path.
        const FileItem moved =
            FileItem::FromNativePath(m.path).MovedWith(m.from, FileItem::FromNativePath(m.to));
        EXPECT_EQ(moved.NativePathBytes(), m.want ? QByteArray(m.want) : QByteArray())
            << m.path << " " << m.from;
    }

    const FileItem root = FileItem::Volumes().at(0);
    // The volume list is the root alone.
    EXPECT_EQ(FileItem::Volumes().size(), 1);
    EXPECT_EQ(root.NativePath(), "/");
    // The root's Name is "/" rather than empty, and it has no Parent.
    EXPECT_EQ(root.Name(), "/");
    EXPECT_EQ(root.URLPath(), "file:///");
    EXPECT_TRUE(root.Parent().IsNull());
    EXPECT_TRUE(root.Visible());
    EXPECT_TRUE(root.Readable());
}

// The mode set through QFile's ReadOwner, WriteOwner and ReadGroup reads back as 0640.
TEST(FileItemFacts, LengthOwnerGroupAndPermissions) {
    TempTree t;
    t.file("f", "12345", QDateTime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    const FileItem f = At(t.abs("f"));
    EXPECT_EQ(f.Length(), 5);
    EXPECT_EQ(f.Permissions(), 0640);
    EXPECT_FALSE(f.Owner().isEmpty());
    EXPECT_FALSE(f.Group().isEmpty());
    EXPECT_TRUE(f.ExtensionVisible());
    // The extension shows, and asking to hide it fails with an error.
    EXPECT_NE(ErrorOf([&] { At(t.abs("f")).SetExtensionVisible(false); }), 0);
    EXPECT_NE(ErrorOf([&] { At(t.abs("missing")).Length(); }), 0);
}

TEST(FileItemCopy, CopiesFoldersWithLinksAsLinksAndNeverReplaces) {
    TempTree t;
    t.file("src/a.txt", "A", kOld, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    t.file("src/sub/b.txt", "B");
    t.symlink("src/sub/link", "../a.txt");
    t.dir("dest");
    const FileItem src = At(t.abs("src"));
    const FileItem dest = At(t.abs("dest"));
    // CopyTo puts the copy under dest with the source's own name and returns the new item.
    const FileItem copy = src.CopyTo(dest);
    EXPECT_EQ(copy.NativePath(), t.abs("dest/src"));
    EXPECT_EQ(Content(t.abs("dest/src/a.txt")), "A");
    EXPECT_EQ(Content(t.abs("dest/src/sub/b.txt")), "B");
    // Date and mode travel with the content: kOld and the 0700 set on the source.
    EXPECT_EQ(At(t.abs("dest/src/a.txt")).ModificationDate(), kOld);
    EXPECT_EQ(At(t.abs("dest/src/a.txt")).Permissions(), 0700);
    EXPECT_TRUE(At(t.abs("dest/src/sub/link")).IsAlias());
    // The relative link stays a link, and its text resolves within the copy, so it points at
    // dest/src/a.txt and not back into src.
    EXPECT_EQ(QFile::symLinkTarget(t.abs("dest/src/sub/link")), t.abs("dest/src/a.txt"));

    // A second copy finds the first in the way.
    t.file("src/a.txt", "changed");
    // A copy whose name is taken fails with EEXIST, for a whole folder or a single file copied
    // into the earlier copy. The earlier content "A" stays.
    EXPECT_EQ(ErrorOf([&] { src.CopyTo(dest); }), EEXIST);
    EXPECT_EQ(ErrorOf([&] { At(t.abs("src/a.txt")).CopyTo(At(t.abs("dest/src"))); }), EEXIST);
    EXPECT_EQ(Content(t.abs("dest/src/a.txt")), "A");
}

// A copy keeps each item's own date to the nanosecond, a link's included,
// before 1970 and after 2038 alike.
TEST(FileItemCopy, KeepsEachItemsOwnDateToTheNanosecond) {
    TempTree t;
    t.file("src/a.txt", "A");
    t.dir("src/sub");
    t.symlink("src/sub/link", "../a.txt");
    t.dir("dest");
    struct Case {
        const char* rel;
        timespec when;
    };
    // Each case gives one item a time with nanoseconds: the file before the epoch, the link, sub
    // at more seconds than 32 bits hold, and src at 500 nanoseconds.
    const Case cases[] = {{"src/a.txt", {-86399, 999999999}},
                          {"src/sub/link", {1236967382, 123456789}},
                          {"src/sub", {4102444800, 1}},
                          {"src", {0, 500}}};
    using Stamp = std::pair<qint64, long>;
    const auto mtime = [&](const QString& rel) {
        struct stat st {};
        EXPECT_EQ(::lstat(QFile::encodeName(t.abs(rel)).constData(), &st), 0);
        return Stamp(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    };
    for (const Case& c : cases) {
        // UTIME_OMIT leaves the access time alone, and AT_SYMLINK_NOFOLLOW sets the link's own
        // time instead of its target's.
        const timespec ts[2] = {{0, UTIME_OMIT}, c.when};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(t.abs(c.rel)).constData(), ts, AT_SYMLINK_NOFOLLOW),
                  0);
    }
    // Writing children into a folder moves its date. Equal folder dates on the copy therefore mean
    // each folder's date is set after it is filled.
    At(t.abs("src")).CopyTo(At(t.abs("dest")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rel);
        // The copy's date and the source's date both equal the time that was set: reading and
        // copying changed neither.
        EXPECT_EQ(mtime(QStringLiteral("dest/") + c.rel), mtime(c.rel));
        EXPECT_EQ(mtime(c.rel), Stamp(c.when.tv_sec, c.when.tv_nsec));
    }
}

// The copy belongs to whoever copies: a set-user-id or set-group-id bit it
// kept from another's item would run that item's program as the copier.
TEST(FileItemCopy, SetIdBitsStayOnlyWithTheirOwnOwnerOrGroup) {
    // Giving items to another owner with chown needs the super-user.
    if (::geteuid() != 0) GTEST_SKIP() << "needs the super-user to give items away";
    // A user and group id other than root's.
    constexpr uid_t kOther = 65534;
    struct Case {
        const char* name;
        bool folder;
        uid_t owner;
        gid_t group;
        // copied is the mode expected on root's copy. Set-user-id (04000) stays only when the
        // source's owner is root, and set-group-id (02000) only when its group is root: "theirs"
        // 06755 becomes 0755, and "their-group" keeps 04755. The sticky bit stays in both cases
        // that have it, so the folder's 03775 becomes 01775.
        int mode, copied;
    } cases[] = {
        {"theirs", false, kOther, kOther, 06755, 0755},  {"their-group", false, 0, kOther, 06755, 04755},
        {"their-owner", false, kOther, 0, 06755, 02755}, {"mine", false, 0, 0, 06755, 06755},
        {"sticky", false, kOther, kOther, 01644, 01644}, {"their-folder", true, kOther, kOther, 03775, 01775},
    };
    TempTree t;
    t.dir("dest");
    const QByteArray dest = QFile::encodeName(t.abs("dest"));
    // dest belongs to root, so every copy is made for root.
    ASSERT_EQ(::chown(dest.constData(), 0, 0), 0);
    for (const Case& c : cases) {
        const QString path = c.folder ? t.dir(c.name) : t.file(c.name, "#!/bin/sh\n");
        const QByteArray native = QFile::encodeName(path);
        ASSERT_EQ(::chown(native.constData(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(native.constData(), mode_t(c.mode)), 0);
        const FileItem copy = At(path).CopyTo(At(t.abs("dest")));
        EXPECT_EQ(copy.Permissions(), c.copied) << c.name;
        // The source keeps its full mode: only the copy loses the bits.
        EXPECT_EQ(At(path).Permissions(), c.mode) << c.name;
    }
}

// Copying a folder into itself or below it would never end. Each such target is refused with
// EINVAL, also when reached through a link, and nothing is made.
TEST(FileItemCopy, RefusesAFolderIntoItselfOrItsSubfolders) {
    TempTree t;
    t.file("src/sub/deep/x");
    t.symlink("elsewhere", t.abs("src/sub"));
    const FileItem src = At(t.abs("src"));
    for (const char* into : {"src", "src/sub", "src/sub/deep", "elsewhere"})
        EXPECT_EQ(ErrorOf([&] { src.CopyTo(At(t.abs(into))); }), EINVAL) << into;
    EXPECT_FALSE(At(t.abs("src/sub/deep/src")).Exists());
    EXPECT_FALSE(At(t.abs("src/src")).Exists());
    // A missing destination gives ENOENT.
    EXPECT_EQ(ErrorOf([&] { src.CopyTo(At(t.abs("missing"))); }), ENOENT);
    // A file may go into its own folder's subfolder.
    At(t.abs("src/sub/deep/x")).CopyTo(At(t.abs("src")));
    EXPECT_TRUE(At(t.abs("src/x")).Exists());
}

// CreateFolder and CreateSymbolicLink both refuse a name already taken, with EEXIST.
TEST(FileItemCreate, FolderAndSymbolicLink) {
    TempTree t;
    const FileItem dir = At(t.abs("new"));
    dir.CreateFolder();
    EXPECT_TRUE(dir.IsFolder());
    EXPECT_EQ(ErrorOf([&] { dir.CreateFolder(); }), EEXIST);
    const FileItem link = At(t.abs("lnk"));
    link.CreateSymbolicLink(dir);
    EXPECT_TRUE(link.IsAlias());
    // Following the new link gives the item of the folder's canonical path.
    EXPECT_EQ(At(t.path()).Child("lnk", true), FileItem::FromPath(QDir(dir.NativePath()).canonicalPath()));
    EXPECT_EQ(ErrorOf([&] { link.CreateSymbolicLink(dir); }), EEXIST);
}

// MoveTo takes a new name inside the target folder. A name taken there fails with EEXIST and
// leaves the item in place. The next move carries its content, and the item's path follows it.
TEST(FileItemMove, MovesIntoAnotherFolderWithoutReplacing) {
    TempTree t;
    t.file("old/data.txt", "d");
    t.dir("place");
    t.dir("taken/new");
    FileItem item = At(t.abs("old"));
    EXPECT_EQ(ErrorOf([&] { item.MoveTo(At(t.abs("taken")), "new"); }), EEXIST);
    item.MoveTo(At(t.abs("place")), "new");
    EXPECT_EQ(item.NativePath(), t.abs("place/new"));
    EXPECT_EQ(Content(t.abs("place/new/data.txt")), "d");
}

// A folder that only takes new names (chattr +a) lets the copy be made under
// a passing name but never renamed nor removed: the copy fails and leaves
// nothing there that no one could take away.
TEST(FileItemCopy, IntoAFolderThatOnlyTakesNewNamesFailsAndLeavesNothing) {
    TempTree t;
    t.file("src/a.txt", "A");
    t.file("f.txt", "F");
    const QString dest = t.dir("dest");
    // chattr +a lets the folder take only new names. Where that fails, FailOnCi reports it and the
    // test is skipped.
    if (QProcess::execute("chattr", {"+a", dest}) != 0) {
        testsupport::FailOnCi("no chattr on this file system");
        GTEST_SKIP() << "no chattr on this file system";
    }
    // A single file and a folder are copied in turn, and both must fail with EPERM.
    int errors[2];
    for (int i = 0; const char* name : {"f.txt", "src"})
        errors[i++] = ErrorOf([&] { At(t.abs(name)).CopyTo(At(dest)); });
    // The listing is read while +a still holds, so it shows what the copies left where nothing
    // could be taken away.
    const QStringList left = QDir(dest).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QProcess::execute("chattr", {"-a", dest});
    EXPECT_EQ(errors[0], EPERM);
    EXPECT_EQ(errors[1], EPERM);
    EXPECT_EQ(left.join(u' ').toStdString(), "");
}

// A USB stick (exFAT through FUSE) ignores case and refuses some characters:
// a copy that cannot take its name there fails alone, replaces nothing and
// leaves nothing of itself, hidden or not. That driver gives the items of a
// refused rename new numbers.
TEST(FileItemCopy, OntoACaseBlindStickACopyThatCannotBeNamedFailsAndLeavesNothing) {
    TempTree t;
    const QString stick = t.dir("stick");
    // FuseDisk mounts a case-blind file system at stick. Without one the test is skipped.
    testsupport::FuseDisk disk(stick, t.path());
    if (!disk.usable()) GTEST_SKIP() << "no exFAT file system can be mounted through FUSE here";
    // NOTES.TXT is there before any copy, so b's Notes.txt collides with it by case.
    t.file("stick/NOTES.TXT", "theirs");
    t.file("a/photo.jpg", "first");
    t.file("b/PHOTO.jpg", "second");
    t.file("b/Notes.txt", "mine");
    t.file("same/photo.jpg", "1");
    t.file("same/PHOTO.JPG", "2");
    t.file("bad/in:side/a.txt", "a");
    t.file("bad/in:side/sub/b.txt", "b");
    t.file("inner/fine.txt", "f");
    t.file("inner/sub/x:y.txt", "x");
    // copied tells whether the copy should succeed. Only a/photo.jpg, the first of its name, gets
    // onto the stick.
    const struct {
        QString source;
        bool copied;
    } cases[] = {
        {t.abs("a/photo.jpg"), true},
        {t.abs("b/PHOTO.jpg"), false},
        {t.abs("b/Notes.txt"), false},
        {t.abs("same"), false}, // its contents collide by case
        {t.abs("bad/in:side"), false},
        {t.abs("inner"), false}, // one of its items cannot be named
        {t.file("bad/x:y.txt", "x"), false},
        {t.file("bad/what?.txt", "x"), false},
        {t.file("bad/star*.txt", "x"), false},
        {t.file("bad/q\"uote.txt", "x"), false},
        {t.file("bad/<angle>.txt", "x"), false},
        {t.file("bad/pi|pe.txt", "x"), false},
        {t.file("bad/back\\slash.txt", "x"), false},
    };
    // Each copy is tried alone, so one failure must not stop or spoil the next; an error of 0
    // means it was copied.
    for (const auto& c : cases) {
        const int err = ErrorOf([&] { At(c.source).CopyTo(At(stick)); });
        EXPECT_EQ(err == 0, c.copied) << c.source.toStdString() << " " << err;
    }
    // Hidden and System make leftovers of every kind show, so only the stick's own file and the
    // one good copy may be listed.
    const QStringList left =
        QDir(stick).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    EXPECT_EQ(left.join(u' ').toStdString(), "NOTES.TXT photo.jpg");
    EXPECT_EQ(Content(stick + "/NOTES.TXT"), "theirs");
    EXPECT_EQ(Content(stick + "/photo.jpg"), "first");
    // Failed copies leave their sources untouched.
    EXPECT_EQ(Content(t.abs("b/PHOTO.jpg")), "second");
    EXPECT_EQ(Content(t.abs("bad/in:side/sub/b.txt")), "b");
}
