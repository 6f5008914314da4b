// Item helpers, the path text both ways, deletion, links and the data folder,
// on real files in a temporary folder.
#include "support/TestSupport.h"
#include "util/Fncts.h"

#include "platform/controls/DialogResponder.h"
#include "platform/files/FolderHandle.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using platform::FileItem;
using testsupport::TempTree;

namespace {

// lstat, not stat, so a link counts as present by itself, even when its target is gone. The test
// can then see whether the entry itself was removed, not whether its target was.
bool Present(const QString& path) {
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

} // namespace

// Round trip between an item and its path text. With the mark asked, a folder gets a final
// separator and a file does not. The root stays "/" either way, and a null item throws FileError
// instead of giving empty text.
TEST(FnctsPathText, ItemToTextAndBack) {
    TempTree t;
    const QString f = t.file("a/b.txt", "x");
    const QString a = t.abs("a");
    const FileItem file = FileItem::FromPath(f);
    const FileItem folder = FileItem::FromPath(a);
    const FileItem root = FileItem::FromPath("/");

    EXPECT_EQ(Fncts::AbsPath_f(file, true), f);
    EXPECT_EQ(Fncts::AbsPath_f(file, false), f);
    EXPECT_EQ(Fncts::AbsPath_f(folder, true), a + "/");
    EXPECT_EQ(Fncts::AbsPath_f(folder, false), a);
    EXPECT_EQ(Fncts::AbsPath_f(root, true), "/");
    EXPECT_EQ(Fncts::AbsPath_f(root, false), "/");
    EXPECT_THROW(Fncts::AbsPath_f(FileItem(), true), platform::FileError);

    // Back from the text, with and without the folder mark.
    EXPECT_EQ(Fncts::GetFitemAbsPath(a + "/", false), folder);
    EXPECT_EQ(Fncts::GetFitemAbsPath(a, false), folder);
    EXPECT_EQ(Fncts::GetFitemAbsPath(f, false), file);
    EXPECT_EQ(Fncts::GetFitemAbsPath("/", false), root);
    // Feeding the marked text of a folder back in gives the same folder, so reading the text back
    // undoes writing it.
    EXPECT_EQ(Fncts::GetFitemAbsPath(Fncts::AbsPath_f(folder, true), false), folder);
}

// Each of these texts must give a null item, never a nearby one. Doubled separators and ".." steps
// are not tidied, relative text is refused, and names too long for the file system count as items
// that are not there rather than as errors.
TEST(FnctsPathText, TextsThatNameNoItem) {
    TempTree t;
    t.file("a/b.txt");
    const QString a = t.abs("a");
    const struct {
        QString text;
        const char* why;
    } cases[] = {
        {"", "empty"},
        {"a/b.txt", "relative"},
        {a + "//", "two final separators"},
        {t.path() + "//a/b.txt", "empty middle part"},
        {t.abs("missing/b.txt"), "missing folder"},
        {a + "/b.txt/c", "a file used as a folder"},
        {t.path() + "/../x", "parent step"},
        {a + "/" + QString(256, 'x'), "a name too long to exist"},
        {t.path() + "/" + QString(300, 'x') + "/b.txt", "a folder name too long to exist"},
    };
    // Every case must come back null. The why text labels a failing case in the output.
    for (const auto& c : cases)
        EXPECT_TRUE(Fncts::GetFitemAbsPath(c.text, false).IsNull()) << c.why;

    // Folders there, last item not: an item that does not exist, in that folder.
    const FileItem ghost = Fncts::GetFitemAbsPath(a + "/ghost.txt", false);
    ASSERT_FALSE(ghost.IsNull());
    EXPECT_FALSE(ghost.Exists());
    // The missing item still hangs under the real folder a, so callers can create it there.
    EXPECT_EQ(ghost.Parent(), FileItem::FromPath(a));
}

// A link in the middle of the text is walked through but kept in the text. A link as the last part
// is followed only when the second argument is true.
TEST(FnctsPathText, LinksOnTheWayAndAtTheEnd) {
    TempTree t;
    const QString target = t.file("real/f.txt", "x");
    t.symlink("via", t.abs("real"));
    t.symlink("ln", target);

    // A folder reached through a link keeps the text it was named by.
    const FileItem through = Fncts::GetFitemAbsPath(t.abs("via/f.txt"), false);
    EXPECT_TRUE(through.Exists());
    // The text comes back through "via", not "real": the path is not made canonical.
    EXPECT_EQ(Fncts::AbsPath_f(through, true), t.abs("via/f.txt"));

    // The last part is followed only when asked.
    EXPECT_TRUE(Fncts::GetFitemAbsPath(t.abs("ln"), false).IsAlias());
    // With true, the final link gives way to its target, whose native path is the file made at the
    // start.
    EXPECT_EQ(Fncts::GetFitemAbsPath(t.abs("ln"), true).NativePath(), target);
    // A link to a folder is not a folder: no mark is added.
    EXPECT_EQ(Fncts::AbsPath_f(FileItem::FromPath(t.abs("via")), true), t.abs("via"));
}

// The extension runs from the last dot and keeps its case. A name whose only dot is its first
// character has none. "archive.tar.gz" gives ".gz", "ends." gives ".", and "..x" gives ".x"
// because its last dot is not at the start. The item form and the bare-name form must agree on
// every case.
TEST(FnctsItems, ExtensionOfNames) {
    TempTree t;
    const struct {
        const char* name;
        const char* ext;
    } cases[] = {
        {"README", ""},  {".profile", ""}, {"archive.tar.gz", ".gz"}, {"ends.", "."}, {"..x", ".x"},
        {"a.b.c", ".c"}, {".x.y", ".y"},   {"photo.JPG", ".JPG"},
    };
    for (const auto& c : cases) {
        const FileItem item = FileItem::FromPath(t.file(c.name));
        EXPECT_EQ(Fncts::Extension_f(item), QString(c.ext)) << c.name;
        EXPECT_EQ(Fncts::ExtensionOfName(QString::fromUtf8(c.name)), QString(c.ext)) << c.name;
    }
    // A folder's name is read the same way, so "folder.d" gives ".d".
    EXPECT_EQ(Fncts::Extension_f(FileItem::FromPath(t.dir("folder.d"))), ".d");
    EXPECT_THROW(Fncts::Extension_f(FileItem()), platform::FileError);
}

// GetItemMoT_f with true gives a link's target and with false the link itself. PasNil_Existe_Alias
// is false for a null item, and with true it also needs the link's target to exist.
TEST(FnctsItems, FreshItemAndExistenceWithLinks) {
    TempTree t;
    const QString target = t.file("target.txt");
    const FileItem link = FileItem::FromPath(t.symlink("link", target));
    const FileItem file = FileItem::FromPath(target);

    EXPECT_TRUE(Fncts::GetItemMoT_f(FileItem(), true).IsNull());
    EXPECT_FALSE(Fncts::PasNil_Existe_Alias(FileItem(), false));
    EXPECT_EQ(Fncts::GetItemMoT_f(link, true), file);
    EXPECT_EQ(Fncts::GetItemMoT_f(link, false), link);
    EXPECT_TRUE(Fncts::PasNil_Existe_Alias(link, true));

    // Target gone: the link comes back as itself and only the strict test refuses it.
    QFile::remove(target);
    EXPECT_EQ(Fncts::GetItemMoT_f(link, true), link);
    EXPECT_TRUE(Fncts::PasNil_Existe_Alias(link, false));
    EXPECT_FALSE(Fncts::PasNil_Existe_Alias(link, true));
    // The removed file itself fails even the lenient test.
    EXPECT_FALSE(Fncts::PasNil_Existe_Alias(file, false));

    // The root has no parent: rebuilt from its URL.
    EXPECT_EQ(Fncts::GetItemMoT_f(FileItem::FromPath("/"), false), FileItem::FromPath("/"));
}

// RemoveFileOrFolder returns true when something is left behind, so false means all of it went.
// That holds for a nested tree with an empty subfolder and for a single file.
TEST(FnctsDeletion, FilesFirstThenSubfoldersThenTheFolder) {
    TempTree t;
    t.file("d/a");
    t.file("d/b");
    t.file("d/s/c");
    t.dir("d/s/empty");
    EXPECT_FALSE(Fncts::RemoveFileOrFolder(FileItem::FromPath(t.abs("d")), false));
    EXPECT_FALSE(Present(t.abs("d")));

    const QString single = t.file("one.txt");
    EXPECT_FALSE(Fncts::RemoveFileOrFolder(FileItem::FromPath(single), false));
    EXPECT_FALSE(Present(single));
}

// Both runs lock one file in s1. Removal must then report leftovers, keep d, and leave s2
// untouched. Only the stoppable run raises the global stop flag, as the check on ArretUrg shows.
TEST(FnctsDeletion, RefusalKeepsWhatFollowsAndStopsTheRun) {
    for (bool stoppable : {false, true}) {
        TempTree t;
        t.file("d/a");
        t.file("d/b");
        const QString c = t.file("d/s1/c");
        t.file("d/s2/e");
        FileItem::FromPath(c).SetLocked(true);
        // ArretUrg is global and a stoppable run sets it, so each pass starts from false.
        Fncts::ArretUrg = false;

        EXPECT_TRUE(Fncts::RemoveFileOrFolder(FileItem::FromPath(t.abs("d")), stoppable));
        // The folder's own files go before its subfolders are entered.
        EXPECT_FALSE(Present(t.abs("d/a")));
        EXPECT_FALSE(Present(t.abs("d/b")));
        EXPECT_TRUE(Present(c));
        // Once a subfolder resists, the next one is left untouched.
        EXPECT_TRUE(Present(t.abs("d/s2/e")));
        EXPECT_TRUE(Present(t.abs("d")));
        EXPECT_EQ(Fncts::ArretUrg, stoppable);
        // Unlocked again so the temporary tree can be removed afterwards.
        FileItem::FromPath(c).SetLocked(false);
    }
    // Cleared so no later test starts with a pending stop.
    Fncts::ArretUrg = false;
}

// A locked folder's entries stay, whoever runs the program: as root the
// kernel would let them go and leave only the empty folder. A folder that
// stays for a lock is not emptied either.
TEST(FnctsDeletion, ALockedFoldersContentStays) {
    // Each case lists, relative to the tree, the item to remove and the files of "all" expected to
    // vanish. Every other file must still be there.
    struct Case {
        const char* what;
        const char* remove;            // the row's item
        std::vector<const char*> gone; // the others stay
    };
    // Removing d takes d/a but not d/lk/f, which sits in a locked folder. That leftover keeps d
    // itself.
    const std::vector<Case> cases = {
        {"locked folder", "lk", {}},
        {"locked folder inside", "d", {"d/a"}},
        {"unlocked folder in a locked one", "lk/sub", {}},
        {"file in a locked folder", "lk/f", {}},
    };
    for (const Case& c : cases) {
        // Each case runs through the item call and through the overload given the parent folder's
        // handle, the name and the item's identity. Both must leave the same entries.
        for (const bool throughHandle : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (throughHandle ? " (cleaning)" : ""));
            TempTree t;
            const QStringList all = {"lk/f", "lk/sub/g", "d/a", "d/lk/f"};
            for (const QString& f : all)
                t.file(f, "x");
            // Changes the owner and group ids of the files. The return value is not checked, so
            // this only takes effect where the process may make the change.
            for (const QString& f : all)
                ::chown(QFile::encodeName(t.abs(f)).constData(), 65534, 65534);
            // 0555 leaves the two folders readable and searchable but not writable. That is what
            // locks them here.
            for (const char* folder : {"lk", "d/lk"})
                ::chmod(QFile::encodeName(t.abs(folder)).constData(), 0555);
            const FileItem item = FileItem::FromPath(t.abs(c.remove));
            const bool remains =
                throughHandle
                    ? Fncts::RemoveFileOrFolder(platform::FolderHandle::OpenParentOf(item), item.NativeName(),
                                                platform::ItemIdentity::Of(item), false)
                    : Fncts::RemoveFileOrFolder(item, false);
            EXPECT_TRUE(remains);
            EXPECT_TRUE(Present(t.abs(c.remove)));
            // A file must be present exactly when it is not listed in gone. The count of zero
            // stands for "not listed".
            for (const QString& f : all)
                EXPECT_EQ(Present(t.abs(f)), std::count(c.gone.begin(), c.gone.end(), f) == 0)
                    << f.toStdString();
            // Write permission is given back so the temporary tree can be deleted. Without it, the
            // entries of the locked folders would stay on disk.
            for (const char* folder : {"lk", "d/lk"})
                ::chmod(QFile::encodeName(t.abs(folder)).constData(), 0755);
        }
    }
}

// With a stop already pending, a stoppable removal touches nothing and reports a leftover. The
// same call, not stoppable, deletes the file.
TEST(FnctsDeletion, PendingStopTouchesNothing) {
    TempTree t;
    const QString f = t.file("keep.txt");
    Fncts::ArretUrg = true;
    EXPECT_TRUE(Fncts::RemoveFileOrFolder(FileItem::FromPath(f), true));
    EXPECT_TRUE(Present(f));
    // Not stoppable: the pending stop is not read.
    EXPECT_FALSE(Fncts::RemoveFileOrFolder(FileItem::FromPath(f), false));
    EXPECT_FALSE(Present(f));
    // Cleared so the pending stop does not leak into other tests.
    Fncts::ArretUrg = false;
}

// Links inside a folder being deleted go as links. The folder and file they point to, outside d,
// must survive.
TEST(FnctsDeletion, LinksAreRemovedAsLinks) {
    TempTree t;
    const QString outside = t.file("outside/precious.txt", "keep");
    t.file("d/x");
    t.symlink("d/to-folder", t.abs("outside"));
    t.symlink("d/to-file", outside);
    const QString top = t.symlink("top-link", t.abs("outside"));

    EXPECT_FALSE(Fncts::RemoveFileOrFolder(FileItem::FromPath(t.abs("d")), false));
    EXPECT_FALSE(Present(t.abs("d")));
    // A link given itself goes as a link too.
    EXPECT_FALSE(Fncts::RemoveFileOrFolder(FileItem::FromPath(top), false));
    EXPECT_FALSE(Present(top));
    EXPECT_TRUE(Present(outside));
    QFile f(outside);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Reading the content back shows the target was neither emptied nor replaced through the link.
    EXPECT_EQ(f.readAll(), "keep");
}

// MakeSymbLk returns 0 on success and nonzero on failure. It makes a link named by its third
// argument inside dest that points at the target's native path.
TEST(FnctsLinks, MakeSymbLkMakesTheLinkOrGivesTheError) {
    TempTree t;
    const FileItem target = FileItem::FromPath(t.file("data/t.txt", "x"));
    const FileItem targetFolder = FileItem::FromPath(t.abs("data"));
    const FileItem dest = FileItem::FromPath(t.dir("dest"));

    EXPECT_EQ(Fncts::MakeSymbLk(target, dest, "Lien"), 0);
    EXPECT_EQ(QFileInfo(t.abs("dest/Lien")).symLinkTarget(), target.NativePath());
    EXPECT_EQ(Fncts::MakeSymbLk(targetFolder, dest, "Dossier"), 0);
    // The folder link works: a file of the target folder is reached through it.
    EXPECT_TRUE(QFileInfo(t.abs("dest/Dossier/t.txt")).exists());

    // A name with a shell meaning is just a name.
    EXPECT_EQ(Fncts::MakeSymbLk(target, dest, "a \"b\"; $(x) & c"), 0);
    // The link bears the name exactly as given, quotes and all, so no shell took part in making
    // it.
    EXPECT_TRUE(QFileInfo(t.abs("dest/a \"b\"; $(x) & c")).isSymLink());

    // The name is taken, or no name: the folder itself is in the way.
    EXPECT_NE(Fncts::MakeSymbLk(target, dest, "Lien"), 0);
    EXPECT_NE(Fncts::MakeSymbLk(target, dest, ""), 0);
}

// Points both data-home variables into the temporary tree and clears DossierPref, then restores
// the variables and clears it again in TearDown. DefDossAppDataPref then only ever works inside
// the tree.
class FnctsDataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        oldData_ = qgetenv("XDG_DATA_HOME");
        oldConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(t_.abs("share")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(t_.abs("config")));
        Fncts::DossierPref = FileItem();
    }
    void TearDown() override {
        qputenv("XDG_DATA_HOME", oldData_);
        qputenv("XDG_CONFIG_HOME", oldConfig_);
        Fncts::DossierPref = FileItem();
    }
    // The folder DefDossAppDataPref is expected to use, under the redirected data home.
    QString DataFolder() const { return t_.abs("share/fr.Vesmark.Rebaptor Datas"); }
    TempTree t_;
    QByteArray oldData_, oldConfig_;
};

// A missing data folder is made, recorded in DossierPref, and left empty.
TEST_F(FnctsDataFolder, MadeWhenMissing) {
    EXPECT_TRUE(Fncts::DefDossAppDataPref());
    EXPECT_TRUE(QFileInfo(DataFolder()).isDir());
    EXPECT_EQ(Fncts::DossierPref.NativePath(), DataFolder());
    EXPECT_EQ(QDir(DataFolder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 0);
}

// An existing data folder is used as it is, and the prefs file under the config home is left where
// it is.
TEST_F(FnctsDataFolder, PresentFolderUsedAsItIs) {
    t_.file("share/fr.Vesmark.Rebaptor Datas/Rebaptor Prefs.txt", "new");
    t_.file("config/Rebaptor/Rebaptor Prefs.txt", "old");
    EXPECT_TRUE(Fncts::DefDossAppDataPref());
    EXPECT_EQ(Fncts::DossierPref.NativePath(), DataFolder());
    EXPECT_TRUE(Present(t_.abs("config/Rebaptor/Rebaptor Prefs.txt")));
}

// A config folder holding the prefs file is moved whole. Its other file comes along and the old
// folder disappears.
TEST_F(FnctsDataFolder, OlderFolderTakenOverOnlyWithItsPrefsFile) {
    t_.file("config/Rebaptor/Rebaptor Prefs.txt", "old");
    t_.file("config/Rebaptor/other.txt", "o");
    EXPECT_TRUE(Fncts::DefDossAppDataPref());
    EXPECT_TRUE(Present(DataFolder() + "/Rebaptor Prefs.txt"));
    EXPECT_TRUE(Present(DataFolder() + "/other.txt"));
    EXPECT_FALSE(Present(t_.abs("config/Rebaptor")));
}

// Without the prefs file, the config folder is neither moved nor copied.
TEST_F(FnctsDataFolder, UnrelatedOlderFolderLeftAlone) {
    t_.file("config/Rebaptor/something.else", "x");
    EXPECT_TRUE(Fncts::DefDossAppDataPref());
    EXPECT_TRUE(Present(t_.abs("config/Rebaptor/something.else")));
    EXPECT_FALSE(Present(DataFolder() + "/something.else"));
}

// When the data folder's name is a link to a folder, DossierPref records the target's path.
TEST_F(FnctsDataFolder, LinkToAFolderIsFollowed) {
    t_.dir("elsewhere");
    t_.dir("share");
    t_.symlink("share/fr.Vesmark.Rebaptor Datas", t_.abs("elsewhere"));
    EXPECT_TRUE(Fncts::DefDossAppDataPref());
    EXPECT_EQ(Fncts::DossierPref.NativePath(), t_.abs("elsewhere"));
}

// A data folder to make under a home whose name is not UTF-8: made there,
// and no folder that only shows alike is made beside it.
TEST_F(FnctsDataFolder, MadeUnderAFolderNamedInLatin1) {
    // The home's name holds a byte that is not valid UTF-8, so it is made with mkdir on raw bytes.
    const QByteArray home = QFile::encodeName(t_.path()) + "/jos\xE9";
    ASSERT_EQ(::mkdir(home.constData(), 0700), 0);
    // Removes the byte-named home on every exit, including a failed ASSERT.
    const auto cleanUp = qScopeGuard([&] { std::filesystem::remove_all(home.toStdString()); });
    qputenv("XDG_DATA_HOME", home + "/.local/share");
    EXPECT_TRUE(Fncts::DefDossAppDataPref());
    // Compared as bytes, so a lossy trip through text would show.
    EXPECT_EQ(Fncts::DossierPref.NativePathBytes(), home + "/.local/share/fr.Vesmark.Rebaptor Datas");
    EXPECT_TRUE(Fncts::DossierPref.IsFolder());
    // A sibling named with the replacement character is what a lossy decode of the home's name
    // would create.
    EXPECT_FALSE(Present(t_.abs("jos\uFFFD")));
}

// A name that is not UTF-8 must survive the trip to path text and back with its exact bytes.
// Deleting through the item read back from the text removes the original file.
TEST(FnctsPathText, NameThatIsNotUtf8) {
    TempTree t;
    const QByteArray dir = QFile::encodeName(t.path());
    const QByteArray raw = dir + "/caf\xe9.txt"; // Latin-1 byte, not UTF-8
    FILE* f = ::fopen(raw.constData(), "w");
    ASSERT_NE(f, nullptr);
    ::fclose(f);
    const FileItem item = FileItem::FromNativePath(raw);
    ASSERT_TRUE(item.Exists());
    const QString text = Fncts::AbsPath_f(item, true);
    const FileItem back = Fncts::GetFitemAbsPath(text, false);
    EXPECT_TRUE(back.Exists());
    EXPECT_EQ(back.NativePathBytes(), raw);
    EXPECT_EQ(Fncts::AbsPath_f(Fncts::GetItemMoT_f(item, false), true), text);
    EXPECT_FALSE(Fncts::RemoveFileOrFolder(back, false));
    EXPECT_FALSE(item.Exists());
}

// Two names that differ only in one byte that is not UTF-8 show as the same text. The path text
// still leads back to the second one alone, so deleting through it spares the first.
TEST(FnctsPathText, NamesThatShowAlikeNameEachItsOwnItem) {
    TempTree t;
    const QByteArray dir = QFile::encodeName(t.path());
    for (const char* name : {"/caf\xe9.txt", "/caf\xe8.txt"}) {
        FILE* f = ::fopen((dir + name).constData(), "w");
        ASSERT_NE(f, nullptr);
        ::fclose(f);
    }
    const FileItem second = FileItem::FromNativePath(dir + "/caf\xe8.txt");
    const QString text = Fncts::AbsPath_f(second, true);
    // Both show as the same text, but the path text keeps the bytes: it
    // names the second one, never the first.
    const FileItem back = Fncts::GetFitemAbsPath(text, false);
    EXPECT_EQ(back.NativePathBytes(), second.NativePathBytes());
    Fncts::RemoveFileOrFolder(back, false);
    EXPECT_TRUE(FileItem::FromNativePath(dir + "/caf\xe9.txt").Exists());
    EXPECT_FALSE(second.Exists());
}

// Two ways to fail, a file standing under the folder's name and a data home that cannot be made
// under a file. Both give false, leave DossierPref null, and show no dialog.
TEST_F(FnctsDataFolder, NoUsableFolderGivesFalseWithoutABox) {
    platform::DialogResponder r;
    // A file stands under the data folder's name.
    t_.file("share/fr.Vesmark.Rebaptor Datas", "x");
    EXPECT_FALSE(Fncts::DefDossAppDataPref());
    // The application-data folder cannot be made.
    t_.file("blocker", "x");
    qputenv("XDG_DATA_HOME", QFile::encodeName(t_.abs("blocker/share")));
    EXPECT_FALSE(Fncts::DefDossAppDataPref());
    EXPECT_TRUE(Fncts::DossierPref.IsNull());
    EXPECT_TRUE(r.shown.isEmpty());
}
