// Loading and saving the preferences file, on real files in a temporary
// data folder.
#include "app/App.h"
#include "app/AppServices.h"
#include "app/PrefsFormat.h"
#include "platform/controls/DialogResponder.h"
#include "platform/media/SoundClip.h"
#include "support/GlobalState.h"
#include "support/TestSupport.h"
#include "util/Fncts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

using testsupport::TempTree;
using namespace prefsformat::keys;

namespace {

// Start of the text in a failed save's box; oneWriteFailedBox expects it to be followed by a line
// end and then the path of the file the save was writing.
const QString kWriteFailed =
    QStringLiteral("Error ! Please contact the authors.\nPrefsSauver, problem while writing file!");

// Each test gets a new temporary tree as the data folder and an App with a fixed today. The screen
// is 1920 by 1080, sound is silent, and beeps are counted from a baseline taken in SetUp. The
// responder records every dialog box, so the tests can inspect boxes instead of showing them.
class PrefsFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The prefs file is looked up in the data folder, so every load and save here touches only
        // the temporary tree; the guard puts the global folder back afterwards.
        appservices::SetDataFolder(platform::FileItem::FromPath(tree.path()));
        // A fixed today makes the default launch date and the written "Date Launch" line
        // predictable: a save writes this value.
        app.DateDuJour = platform::DateTimeStamp::FromSqlDateTime(QStringLiteral("2026-12-12 10:00:00"));
        // The screen size the main window's bounds are checked against. For example, left 1100
        // plus width 820 ends exactly at 1920 and is kept, while 1101 is refused.
        store().screenWidth = 1920;
        store().screenHeight = 1080;
        platform::SoundClip::SetSilent(true);
        // SystemBeep::Count is process-wide, so beeps() reports only those made after this point.
        beeps0 = platform::SystemBeep::Count();
    }

    // Assumes the App's windows object is a SettingsStore. That holds for the default App and for
    // the SettingsStore subclasses the tests install with SetWindows.
    SettingsStore& store() { return static_cast<SettingsStore&>(app.Windows()); }
    WindowSettings& win() { return store().settings(); }
    // Must be the same name the App reads and writes, or the tests would miss the real file.
    QString prefsPath() const { return tree.abs(QStringLiteral("Rebaptor Prefs.txt")); }
    void writePrefs(const QByteArray& bytes) { tree.file(QStringLiteral("Rebaptor Prefs.txt"), bytes); }
    // An absent or unopenable file reads as empty, the same as an empty file; tests that must tell
    // them apart use QFile::exists.
    QByteArray readPrefs() const {
        QFile f(prefsPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    int beeps() const { return platform::SystemBeep::Count() - beeps0; }
    // The one box of a failed save: the failure, then the file it concerns.
    bool oneWriteFailedBox() const {
        // Exactly one box must have been shown: one with the wrong text, a second box, or no path
        // all fail.
        const QStringList m = messages();
        return m.size() == 1 && m[0].startsWith(kWriteFailed + u'\n') && m[0].contains(prefsPath());
    }
    QStringList messages() const {
        QStringList m;
        // Every box shown since the fixture was built, in the order shown.
        for (const auto& s : responder.shown)
            m.append(s.message);
        return m;
    }

    // Declared first, so it is built before the other members and destroyed after them, restoring
    // the globals once the App is gone.
    testsupport::GlobalStateGuard guard; // the data folder and the help tags setting
    // Some saves and loads run as another user.
    TempTree tree{TempTree::Reach::OtherUsers};
    // Stands in for the user: the App's boxes are recorded here rather than waiting for a click.
    platform::DialogResponder responder;
    // Built after the tree and responder and destroyed before them; tests may replace its windows
    // object or build further Apps beside it.
    App app;
    // Set in SetUp; beeps() subtracts it.
    int beeps0 = 0;
};

// A failed load shows this text alone, with no path after it; tests compare the message list to it
// exactly.
const QString kReadFailed =
    QStringLiteral("Error ! Please contact the authors.\nPrefsCharger, problem while reading file!");

// With no prefs file, the load returns true, as a first run does, and leaves every value at its
// default.
TEST_F(PrefsFile, FirstRunGivesEveryDefault) {
    EXPECT_TRUE(app.PrefsCharger());
    EXPECT_EQ(app.DateDerLaunch, app.DateDuJour);
    EXPECT_FALSE(app.DejaDonne);
    EXPECT_FALSE(app.AutoCheckUpdt);
    EXPECT_EQ(app.WExtPos.left, -1);
    EXPECT_EQ(app.WExtPos.top, -1);
    EXPECT_EQ(app.WClDossPos.left, -1);
    EXPECT_EQ(app.WClDossPos.top, -1);
    EXPECT_TRUE(app.LargeColListTabExt.isEmpty());
    EXPECT_EQ(app.ColTriListTabExt, 0);
    EXPECT_TRUE(app.SortTriListTabExt);
    EXPECT_TRUE(app.FermCalClic);
    // The default web lists: 80 allowed characters, and 46 find/replace pairs kept index for
    // index. Entry 25 maps to itself, and the first and last entries map to the texts checked
    // below.
    EXPECT_EQ(app.CarAutorisesWeb.size(), 80);
    ASSERT_EQ(app.CarFindWeb.size(), 46);
    ASSERT_EQ(app.CarReplWeb.size(), 46);
    EXPECT_EQ(app.CarFindWeb[0], QStringLiteral("\u0153"));
    EXPECT_EQ(app.CarReplWeb[0], QStringLiteral("oe"));
    EXPECT_EQ(app.CarFindWeb[25], QStringLiteral("SS"));
    EXPECT_EQ(app.CarReplWeb[25], QStringLiteral("SS"));
    EXPECT_EQ(app.CarFindWeb[45], QStringLiteral("\u00dc"));
    EXPECT_EQ(app.CarReplWeb[45], QStringLiteral("U"));
    // The three tables start as the matching RetDefTabExt index: 0 for extensions, 1 for types, 2
    // for creators.
    EXPECT_EQ(app.TabExt, app.RetDefTabExt(0));
    EXPECT_EQ(app.TabType, app.RetDefTabExt(1));
    EXPECT_EQ(app.TabCreat, app.RetDefTabExt(2));
    EXPECT_TRUE(app.WinClConfSupp);
    EXPECT_TRUE(app.NomsAnettTxt.isEmpty());
    EXPECT_TRUE(app.DerEltSelect.IsNull());

    // Window-side defaults held by the store, not by App fields.
    const WindowSettings& w = win();
    EXPECT_EQ(w.bounds(MainWindowBounds).left, 20);
    EXPECT_EQ(w.bounds(MainWindowBounds).top, 60);
    EXPECT_EQ(w.bounds(MainWindowBounds).width, 860);
    EXPECT_EQ(w.bounds(MainWindowBounds).height, 640);
    EXPECT_TRUE(store().lastSnapBeside);
    EXPECT_EQ(w.text(SearchText), QStringLiteral("a\t"));
    EXPECT_EQ(w.text(ReplacementText), QStringLiteral("a\t"));
    EXPECT_EQ(w.text(AddedExt), QStringLiteral("a\t"));
    EXPECT_EQ(w.text(PrefixTemplate), QStringLiteral("::-"));
    EXPECT_EQ(w.text(SuffixTemplate), QStringLiteral("-::"));
    EXPECT_EQ(w.number(NumberStart), 0);
    EXPECT_EQ(w.number(SecondsToAdd), 0);
    EXPECT_EQ(w.number(ListResetPolicy), 1);
    EXPECT_EQ(w.number(SettingsResetPolicy), 2);
    EXPECT_EQ(w.number(FolderIconSize), 32);
    EXPECT_TRUE(w.flag(AliasTargets));
    EXPECT_TRUE(w.flag(CaseSensitive));
    EXPECT_EQ(w.text(SubfolderDepth), QStringLiteral("10"));
    EXPECT_FALSE(QFile::exists(prefsPath())); // the load never writes
    // The help-tag setting is a global, reset by every load; the guard restores it after the test.
    EXPECT_TRUE(Fncts::AffHelpTag);
    EXPECT_EQ(beeps(), 0);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(PrefsFile, HelpTagsFromTheFirstLineOnly) {
    // The key is matched whatever its case. The first such line, "false", wins, and the later
    // "True" is ignored.
    writePrefs("Casse Nom :@: 1\nafficher helptag :@: false\nAfficher HelpTag :@: True\n");
    app.PrefsCharger();
    EXPECT_FALSE(Fncts::AffHelpTag);
    // A file without the line sets the global back to its default of true rather than keeping the
    // previous value.
    writePrefs("Casse Nom :@: 1\n");
    app.PrefsCharger();
    EXPECT_TRUE(Fncts::AffHelpTag);
}

TEST_F(PrefsFile, WebListsOfUnequalLengthBeepOnce) {
    // Lists of equal length load without a sound.
    writePrefs("Caract Find Web :@: a:b\nCaract Repl Web :@: x:y\n");
    app.PrefsCharger();
    EXPECT_EQ(beeps(), 0);
    // Three replacements for two finds: one beep and no box; the lists are then made equal in
    // length (see the padding and cutting cases below).
    writePrefs("Caract Find Web :@: a:b\nCaract Repl Web :@: x:y:z\n");
    app.PrefsCharger();
    EXPECT_EQ(beeps(), 1);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(PrefsFile, EmptyFileIsNoFirstRunAndKeepsTheDefaults) {
    // A file that exists but is empty counts as no first run, and the defaults stay untouched.
    writePrefs(QByteArray());
    EXPECT_FALSE(app.PrefsCharger());
    // 84 is the size of the default extension table.
    EXPECT_EQ(app.TabExt.size(), 84);
    EXPECT_EQ(app.CarFindWeb.size(), 46);
    EXPECT_TRUE(app.WinClConfSupp);
    EXPECT_EQ(win().bounds(MainWindowBounds).width, 860);
}

// One preference file and what it leaves.
struct LineCase {
    const char* name;
    QByteArray file;
    // Given the freshly loaded App, the settings its store holds, and the store itself.
    std::function<void(App&, const WindowSettings&, const SettingsStore&)> check;
};

TEST_F(PrefsFile, LinesAndTheValuesTheyLoad) {
    // Each case loads into its own fresh App and store, so a value set in one case cannot leak
    // into the next.
    const LineCase cases[] = {
        {"booleans in any case",
         "deja envoye don 03 :@: tRuE\nAUTO CHECK UPDATE :@: TRUE\nFerme Calend Clic :@: 1\n",
         [](App& a, auto&, auto&) {
             // "tRuE" counts as true.
             EXPECT_TRUE(a.DejaDonne);
             EXPECT_TRUE(a.AutoCheckUpdt);
             // FermCalClic is true by default; "1" is not a true word, so it reads as false.
             EXPECT_FALSE(a.FermCalClic);
         }},
        {"boxes: only True turns on", "Alias Original :@: 1\nSensible Casse :@: \nEpurer Web :@: true\n",
         [](App&, auto& w, auto&) {
             // Only the word true, in any case, sets a box; "1" and an empty value clear it, and
             // the default true is lost.
             EXPECT_FALSE(w.flag(AliasTargets));
             EXPECT_FALSE(w.flag(CaseSensitive));
             EXPECT_TRUE(w.flag(WebClean));
         }},
        {"boxes the load always clears", "Eff Type et Createur :@: True\nMaj Fenetres :@: True\n",
         [](App&, auto& w, auto&) {
             // These two come back false even when the file stores True.
             EXPECT_FALSE(w.flag(ClearTypeCreator));
             EXPECT_FALSE(w.flag(RefreshWindows));
         }},
        {"radio indexes", "Casse Nom :@: 2.9\nCasse Ext :@: 3\nMasque Ext :@: 3\nAjout Ext :@: -1\n",
         [](App&, auto& w, auto&) {
             // Each key has its own range. 2.9 is cut to 2. Extension case takes 3, while
             // visibility refuses 3 and adding refuses -1, so both are left at 0.
             EXPECT_EQ(w.number(NameCase), 2);
             EXPECT_EQ(w.number(ExtCase), 3);
             EXPECT_EQ(w.number(ExtVisibility), 0);
             EXPECT_EQ(w.number(ExtAdding), 0);
         }},
        {"an index beyond 16 bits is refused, not wrapped",
         "Casse Nom :@: 65538\nVerrouillage :@: 4294967298\n",
         [](App&, auto& w, auto&) {
             // Wrapping would turn both values into 2: 65538 mod 65536 and 4294967298 mod 2^32 are
             // each 2, which is in range. The expected 0 shows the values were refused instead.
             EXPECT_EQ(w.number(NameCase), 0);
             EXPECT_EQ(w.number(Locking), 0);
         }},
        {"counters", "Nb sec a ajouter :@: -5\nNb a ajouter a Prefix Suffix :@: 0120\n",
         [](App&, auto& w, auto&) {
             // A negative count is accepted as is, but "0120", with its leading zero, is not read
             // as 120.
             EXPECT_EQ(w.number(SecondsToAdd), -5);
             EXPECT_EQ(w.number(NumberStart), 0);
         }},
        {"bad counters read as 0", "Nb sec a ajouter :@: 99999999999\nNb a ajouter a Prefix Suffix :@: +1\n",
         [](App&, auto& w, auto&) {
             // Too large a value for the counter, and an explicit plus sign, both leave 0.
             EXPECT_EQ(w.number(SecondsToAdd), 0);
             EXPECT_EQ(w.number(NumberStart), 0);
         }},
        {"policies in their ranges", "Reset Liste :@: 2\nReset Reglages :@: 0\n",
         [](App&, auto& w, auto&) {
             // 2 is out of range for the list policy, so its default of 1 stays. 0 is accepted for
             // the settings policy, replacing its default of 2.
             EXPECT_EQ(w.number(ListResetPolicy), 1);
             EXPECT_EQ(w.number(SettingsResetPolicy), 0);
         }},
        {"slider and pop-ups", "Val Taille Icon :@: 100.9\nInd Taille Txt :@: 7\nInd Rang Txt :@: 7\n",
         [](App&, auto& w, auto&) {
             // The slider value 100.9 is cut to 100. The text-size index 7 is refused, leaving 2,
             // yet the arrangement index takes the same 7.
             EXPECT_EQ(w.number(FolderIconSize), 100);
             EXPECT_EQ(w.number(FolderTextSize), 2);
             EXPECT_EQ(w.number(FolderArrangement), 7);
         }},
        {"slider out of range", "Val Taille Icon :@: 513\nTaille Texte Liste :@: -1\n",
         [](App&, auto& w, auto&) {
             // 513 is refused and the slider keeps 32; -1 is refused and the list text size keeps
             // 2.
             EXPECT_EQ(w.number(FolderIconSize), 32);
             EXPECT_EQ(w.number(FileListTextSize), 2);
         }},
        {"unknown keys and lines without the separator",
         "Inconnu :@: 3\nCasse Nom:@:3\nCasse Nom  :@: 3\nmot\n\n",
         [](App&, auto& w, auto&) { EXPECT_EQ(w.number(NameCase), 0); }},
        {"a repeated key: the later accepted value wins",
         "Casse Nom :@: 1\nCasse Nom :@: 2\nCasse Ext :@: 1\nCasse Ext :@: 9\n",
         [](App&, auto& w, auto&) {
             // 2 replaces 1 for the name case, but 9 is refused for the extension case, so the
             // earlier 1 remains.
             EXPECT_EQ(w.number(NameCase), 2);
             EXPECT_EQ(w.number(ExtCase), 1);
         }},
        {"a value holding the separator", "Dossier Fichiers Sha :@: /a :@: b\nEdField RechTexte :@:  :@: \n",
         [](App& a, auto& w, auto&) {
             // The line is split at the first separator only; later copies stay inside the value,
             // including a value that is just " :@: ".
             EXPECT_EQ(a.DossShaPath, QStringLiteral("/a :@: b"));
             EXPECT_EQ(w.text(SearchText), QStringLiteral(" :@: "));
         }},
        {"remembered texts read unchanged", "EdField RechTexte :@: \nEdField RemplTexte :@: :\n",
         [](App&, auto& w, auto&) {
             // An empty search text is stored as empty. The key that is absent keeps its "a\t"
             // default.
             EXPECT_EQ(w.text(SearchText), QString());
             EXPECT_EQ(w.text(ReplacementText), QStringLiteral(":"));
             EXPECT_EQ(w.text(AddedExt), QStringLiteral("a\t"));
         }},
        {"templates", "EdField Prefix :@: Photo-:::\nEdField Suffix :@: a::b::\n",
         [](App&, auto& w, auto&) {
             // The prefix value is taken as written, while this suffix value is refused and the
             // "-::" default stays.
             EXPECT_EQ(w.text(PrefixTemplate), QStringLiteral("Photo-:::"));
             EXPECT_EQ(w.text(SuffixTemplate), QStringLiteral("-::"));
         }},
        {"an empty template is refused", "EdField Prefix :@: \n",
         [](App&, auto& w, auto&) { EXPECT_EQ(w.text(PrefixTemplate), QStringLiteral("::-")); }},
        {"depth", "Niveau Ss Doss :@: 2 5\n",
         [](App&, auto& w, auto&) { EXPECT_EQ(w.text(SubfolderDepth), QStringLiteral("2 5")); }},
        {"depth refused", "Niveau Ss Doss :@: 10000\nNiveau Ss Doss :@: -1\nNiveau Ss Doss :@: abc\n",
         [](App&, auto& w, auto&) { EXPECT_EQ(w.text(SubfolderDepth), QStringLiteral("10")); }},
        {"main window at its smallest, touching the screen's edge", "Fenetre WinMain :@: 1100,520,820,560\n",
         [](App&, auto& w, auto&) {
             // 1100 + 820 = 1920 and 520 + 560 = 1080: the window ends exactly at the screen's
             // right and bottom edges and is accepted.
             EXPECT_EQ(w.bounds(MainWindowBounds).left, 1100);
             EXPECT_EQ(w.bounds(MainWindowBounds).top, 520);
         }},
        {"main window one pixel off the screen", "Fenetre WinMain :@: 1101,520,820,560\n",
         [](App&, auto& w, auto&) { EXPECT_EQ(w.bounds(MainWindowBounds).left, 20); }},
        {"main window above the menu bar", "Fenetre WinMain :@: 0,29,820,560\n",
         [](App&, auto& w, auto&) { EXPECT_EQ(w.bounds(MainWindowBounds).top, 60); }},
        {"main window bounds beyond 16 bits", "Fenetre WinMain :@: 30000,60,30000,640\n",
         [](App&, auto& w, auto&) {
             // Left plus width is 60000 here and 64000 in the next case, both past the 32767 a
             // signed 16-bit value holds; both rectangles are refused and the defaults return.
             EXPECT_EQ(w.bounds(MainWindowBounds).left, 20);
             EXPECT_EQ(w.bounds(MainWindowBounds).width, 860);
         }},
        {"main window bounds whose sum overflows 16 bits", "Fenetre WinMain :@: 32000,60,32000,640\n",
         [](App&, auto& w, auto&) { EXPECT_EQ(w.bounds(MainWindowBounds).left, 20); }},
        {"tool windows' bounds", "Fenetre WinExt :@: 1,2,3\nFenetre WinClDoss :@: 5,6,7,8,9\n",
         [](App& a, auto&, auto&) {
             // Tool windows take what is there: three numbers leave the fourth 0, and a fifth
             // number is dropped.
             EXPECT_EQ(a.WExtPos, (WindowRect{1, 2, 3, 0}));
             EXPECT_EQ(a.WClDossPos, (WindowRect{5, 6, 7, 8}));
         }},
        {"folder view window kept where it was", "Fenetre WinIcDoss :@: 5000,40,1,1\n",
         [](App&, auto& w, auto& s) {
             // The folder view's place is not checked against the screen: 5000 is kept. Loading it
             // also clears lastSnapBeside, which defaults to true.
             EXPECT_EQ(w.bounds(FolderViewPlace).left, 5000);
             EXPECT_EQ(w.bounds(FolderViewPlace).top, 40);
             EXPECT_FALSE(s.lastSnapBeside);
         }},
        {"list widths need every column", "Largeur Col ListFich :@: 1,2,3,4,5,6,7,8,9\n",
         [](App&, auto& w, auto&) {
             // Nine widths for a list of ten columns are refused, and the default string stays.
             EXPECT_EQ(w.text(FileListWidths), QStringLiteral("40,*,40,25%,60,140,20,0,0,0"));
         }},
        {"sort column alone turns ascending off", "Tri Liste TabExt Col et Dir :@: 2\n",
         [](App& a, auto&, auto&) {
             // The saved form is the column, a tab, then the direction; with the column alone the
             // direction reads as not ascending.
             EXPECT_EQ(a.ColTriListTabExt, 2);
             EXPECT_FALSE(a.SortTriListTabExt);
         }},
        {"launch date", "Date Launch :@: 2024-03-05 10:11:12\n",
         [](App& a, auto&, auto&) {
             EXPECT_EQ(a.DateDerLaunch.SqlDateTime(), QStringLiteral("2024-03-05 10:11:12"));
         }},
        {"launch date that is no date", "Date Launch :@: hier\n",
         [](App& a, auto&, auto&) { EXPECT_EQ(a.DateDerLaunch, a.DateDuJour); }},
        {"web lists of unequal length: replacements padded",
         "Caract Find Web :@: a:b:c\nCaract Repl Web :@: x\n",
         [](App& a, auto&, auto&) {
             // The replacement list is padded with empty strings to the length of the find list,
             // whichever of the two lines comes first in the file.
             EXPECT_EQ(a.CarFindWeb, (QStringList{"a", "b", "c"}));
             EXPECT_EQ(a.CarReplWeb, (QStringList{"x", "", ""}));
         }},
        {"web lists of unequal length: replacements cut",
         "Caract Repl Web :@: x:y:z\nCaract Find Web :@: a\n",
         [](App& a, auto&, auto&) { EXPECT_EQ(a.CarReplWeb, (QStringList{"x"})); }},
        {"tables read as they are", "Tab Ext :@: .a\t.b\t.c\nTab Type :@: TEXT\tJPEG\nTab Creat :@: \n",
         [](App& a, auto&, auto&) {
             // Entries are split at tabs, and an empty value gives an empty table, not one empty
             // entry.
             EXPECT_EQ(a.TabExt.size(), 3);
             EXPECT_EQ(a.TabType.size(), 2);
             EXPECT_TRUE(a.TabCreat.isEmpty());
         }},
        {"cleaning list",
         "Liste NomsAnettDrp :@: True\tfalse\tTRUE\nListe NomsAnettTxt :@: Icon?\tx\nWinCl Dde ConfSupp :@: "
         "yes\n",
         [](App& a, auto&, auto&) {
             // Each flag reads true only for the word true in any case; "yes" clears
             // WinClConfSupp.
             EXPECT_EQ(a.NomsAnettDrp, (QList<bool>{true, false, true}));
             EXPECT_EQ(a.NomsAnettTxt, (QStringList{"Icon?", "x"}));
             EXPECT_FALSE(a.WinClConfSupp);
         }},
        {"CR LF and CR line ends", "Casse Nom :@: 1\r\nCasse Ext :@: 2\rAjout Ext :@: 1",
         [](App&, auto& w, auto&) {
             // CR LF and a lone CR both end lines, and a last line without an end is still read.
             EXPECT_EQ(w.number(NameCase), 1);
             EXPECT_EQ(w.number(ExtCase), 2);
             EXPECT_EQ(w.number(ExtAdding), 1);
         }},
        {"a stored extension visibility loads as leave", "Masque Ext :@: 2\n",
         [](App&, auto& w, auto&) { EXPECT_EQ(w.number(ExtVisibility), 0); }},
        {"paths that name no item", "Dernier Elt Ouvert :@: \nDossier a nettoyer :@: relative/path\n",
         [](App& a, auto&, auto&) {
             // An empty path and a relative path both leave the item null.
             EXPECT_TRUE(a.DerEltSelect.IsNull());
             EXPECT_TRUE(a.DossAnett.IsNull());
         }},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        App fresh;
        // The App takes ownership through the unique_ptr; st stays valid for the checks as long as
        // fresh lives.
        auto* st = new SettingsStore;
        st->screenWidth = 1920;
        st->screenHeight = 1080;
        fresh.SetWindows(std::unique_ptr<SettingsWindows>(st));
        fresh.DateDuJour = app.DateDuJour;
        writePrefs(c.file);
        // Every case file exists, so none counts as a first run.
        EXPECT_FALSE(fresh.PrefsCharger());
        c.check(fresh, st->settings(), *st);
    }
}

TEST_F(PrefsFile, PathsComeBackAsItems) {
    // A real file whose name holds a space, and a real folder: both must exist for the items to
    // resolve.
    const QString file = tree.file(QStringLiteral("docs/a b.txt"));
    tree.dir(QStringLiteral("clean"));
    writePrefs(("Dernier Elt Ouvert :@: " + file + "\nDossier a nettoyer :@: " + tree.abs("clean") + "/\n")
                   .toUtf8());
    app.PrefsCharger();
    EXPECT_EQ(app.DerEltSelect.NativePath(), file);
    // The folder was stored with a trailing slash, but the item's path comes back without one.
    EXPECT_EQ(app.DossAnett.NativePath(), tree.abs(QStringLiteral("clean")));
}

TEST_F(PrefsFile, SaveAfterLoadingACompleteFileReproducesIt) {
    const QString item = tree.file(QStringLiteral("photos/img 1.jpg"));
    const QString folder = tree.dir(QStringLiteral("clean")) + QLatin1Char('/');
    // Every key once, in the order the save writes them, each away from its default where it can
    // be.
    const QStringList lines = {
        "Date Launch :@: 2026-12-12 10:00:00",
        "Deja Envoye Don 03 :@: True",
        "Auto Check Update :@: True",
        "Fenetre WinMain :@: 30,40,900,700",
        "Fenetre WinExt :@: 500,60,280,500",
        "Aff F WinIcDoss :@: True",
        "Fenetre WinIcDoss :@: 1000,300,260,400",
        "Aff F WinClDoss :@: True",
        "Fenetre WinClDoss :@: 20,60,600,400",
        "Largeur Col ListFich :@: 40,300,40,25%,60,140,20,0,0,0",
        "Largeur Col ListTabExt :@: 60,60,60,0",
        "Tri Liste TabExt Col et Dir :@: 1\tFalse",
        "Taille Texte Liste :@: 5",
        "Ferme Calend Clic :@: False",
        "Dernier Elt Ouvert :@: " + item,
        "Dossier Fichiers Sha :@: /home/someone/sums/",
        "Dossier a nettoyer :@: " + folder,
        "Caract Autorises Web :@: abc-_",
        "Caract Find Web :@: \u00e9:\u00e0:\u0153",
        "Caract Repl Web :@: e:a:oe",
        "Alias Original :@: False",
        "Contenu Dossiers :@: True",
        "Niveau Ss Doss :@: 3",
        "Lister Ss Doss :@: True",
        "Lister Invisibles :@: True",
        "Effacer Texte :@: True",
        "EdField RechTexte :@: :IMG",
        "EdField RemplTexte :@: photo",
        "Nb a ajouter a Prefix Suffix :@: -12",
        "Prefixer :@: True",
        "EdField Prefix :@: Photo-:::",
        "Suffixer :@: True",
        "EdField Suffix :@: _:",
        "Epurer Web :@: True",
        "Sensible Casse :@: False",
        "Casse Nom :@: 3",
        "Casse Ext :@: 1",
        "Masque Ext :@: 0",
        "Ajout Ext :@: 2",
        "EdField Ajout Ext :@: .jpeg",
        "Eff Type et Createur :@: False",
        "Modifier Date modif Fichier :@: 2",
        "Nb sec a ajouter :@: 3600",
        "Verrouillage :@: 1",
        "Maj Fenetres :@: False",
        "Reset Liste :@: 0",
        "Reset Reglages :@: 0",
        "Barre Outils Fenetre :@: 2",
        "Position Texte :@: 1",
        "Aff Info Fenetr F :@: 2",
        "Aff Apercu icon F :@: 1",
        "Taille Texte :@: 1",
        "Ind Taille Txt :@: 6",
        "Rangement Texte :@: 1",
        "Ind Rang Txt :@: 4",
        "Taille Icone :@: 1",
        "Val Taille Icon :@: 128",
        "Taille Ic ignor si que Doss :@: True",
        "Tab Ext :@: .txt\t.jpg",
        "Tab Type :@: TEXT\tJPEG",
        "Tab Creat :@: ****\t",
        "Liste NomsAnettDrp :@: True\tFalse",
        "Liste NomsAnettTxt :@: Icon?\t.DS_Store",
        "WinCl Dde ConfSupp :@: False",
    };
    // Guards the fixture itself: one line per key, in key order, so an equal file after a save
    // proves that the order and format were kept.
    ASSERT_EQ(lines.size(), prefsformat::KeyCount);
    for (int k = 0; k < prefsformat::KeyCount; ++k)
        ASSERT_TRUE(lines[k].startsWith(prefsformat::keyName(k) + prefsformat::kSeparator)) << k;
    const QByteArray lf = (lines.join('\n') + '\n').toUtf8();
    // Set before the load, which then replaces it with the file's own folder-view line.
    win().set(FolderViewPlace, QStringLiteral("0,0,260,400"));

    // Read with CR LF, written back with LF.
    writePrefs((lines.join("\r\n") + "\r\n").toUtf8());
    EXPECT_FALSE(app.PrefsCharger());
    // The argument is what gets written for the cleaning window's shown line, and the file says
    // True.
    app.PrefsSauver(true);
    EXPECT_EQ(readPrefs(), lf);

    // And a second round changes nothing.
    App again;
    auto* st = new SettingsStore;
    *st = store();
    again.SetWindows(std::unique_ptr<SettingsWindows>(st));
    again.DateDuJour = app.DateDuJour;
    EXPECT_FALSE(again.PrefsCharger());
    again.PrefsSauver(true);
    EXPECT_EQ(readPrefs(), lf);
}

// Written by an earlier version with every key away from its default (a path
// with a byte that is not UTF-8 among them): read and written back unchanged.
TEST_F(PrefsFile, AnEarlierFileWithEveryKeyComesBackByteForByte) {
    // A file checked in with the sources, read as raw bytes so that the byte that is not UTF-8
    // survives.
    QFile fixture(QStringLiteral(RB_SOURCE_DIR "/tests/app/fixtures/prefs-every-key.txt"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray old = fixture.readAll();
    // One line end per key, the last line included.
    ASSERT_EQ(old.count('\n'), prefsformat::KeyCount);
    writePrefs(old);
    // A save writes today as the launch date, so today must equal the launch date the file holds
    // for the bytes to match.
    app.DateDuJour = platform::DateTimeStamp::FromSqlDateTime(QStringLiteral("2025-07-14 08:09:10"));
    EXPECT_FALSE(app.PrefsCharger());
    app.PrefsSauver(true);
    EXPECT_EQ(readPrefs(), old);
    EXPECT_EQ(beeps(), 0);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(PrefsFile, SaveWritesSixtyFourLinesInOrderAndTheCleaningWindowArgument) {
    app.PrefsCharger();
    // With false passed to the save, the written line says False even though the toggle's own
    // state is True.
    win().set(CleaningShown, QStringLiteral("True")); // the toggle's own state is not what is written
    app.TabExt.clear();
    app.PrefsSauver(false);
    const QStringList lines = QString::fromUtf8(readPrefs()).split('\n');
    // Splitting at line ends gives one more piece than there are keys, because the last line ends
    // as well.
    ASSERT_EQ(lines.size(), prefsformat::KeyCount + 1);
    EXPECT_TRUE(lines.last().isEmpty()); // the last line ends too
    for (int k = 0; k < prefsformat::KeyCount; ++k)
        EXPECT_TRUE(lines[k].startsWith(prefsformat::keyName(k) + prefsformat::kSeparator)) << k;
    EXPECT_EQ(lines[prefsformat::keys::CleaningShown], QStringLiteral("Aff F WinClDoss :@: False"));
    // An empty table is written as the key and the separator with nothing after them.
    EXPECT_EQ(lines[prefsformat::keys::ExtTable], QStringLiteral("Tab Ext :@: "));
    EXPECT_EQ(lines[prefsformat::keys::LaunchDate], QStringLiteral("Date Launch :@: 2026-12-12 10:00:00"));
    // The help-tag setting is read but never written.
    EXPECT_FALSE(QString::fromUtf8(readPrefs()).contains(QStringLiteral("HelpTag")));
    app.PrefsSauver(true);
    // With true passed, the same line now says True.
    EXPECT_TRUE(QString::fromUtf8(readPrefs()).contains(QStringLiteral("Aff F WinClDoss :@: True\n")));
}

TEST_F(PrefsFile, LineEndsInValuesNeverStartLinesOfTheirOwn) {
    // A legal file name that holds a line end and what looks like a key.
    const QString odd = tree.dir(QStringLiteral("x\nDeja Envoye Don 03 :@: True"));
    app.PrefsCharger();
    app.DerEltSelect = platform::FileItem::FromPath(odd);
    app.DossAnett = platform::FileItem::FromPath(odd);
    app.DossShaPath = odd + QLatin1Char('/');
    app.NomsAnettTxt = {QStringLiteral("Icon\r"), QStringLiteral(".DS_Store")};
    app.NomsAnettDrp = {true, false};
    app.PrefsSauver(false);

    const QByteArray bytes = readPrefs();
    // The save writes no CR at all and exactly one line end per key, so no value can split into a
    // line of its own.
    EXPECT_FALSE(bytes.contains('\r'));
    EXPECT_EQ(bytes.count('\n'), prefsformat::KeyCount);

    App next;
    next.DateDuJour = app.DateDuJour;
    EXPECT_FALSE(next.PrefsCharger());
    // The text that looked like a key was not read as one, so DejaDonne keeps its default.
    EXPECT_FALSE(next.DejaDonne);
    // Paths holding a line end are not written in a form that loads back, so both items come back
    // null and the path text comes back empty.
    EXPECT_TRUE(next.DerEltSelect.IsNull());
    EXPECT_TRUE(next.DossAnett.IsNull());
    EXPECT_TRUE(next.DossShaPath.isEmpty());
    // The CR in a name to clean is replaced by "?" before writing, so that entry comes back
    // changed.
    EXPECT_EQ(next.NomsAnettTxt, (QStringList{"Icon?", ".DS_Store"}));
}

TEST_F(PrefsFile, OneElementListsWithAnEmptyEntryComeBackWhole) {
    // Single-entry tables whose only entry is empty, a mix, and all-empty tables: a one-entry
    // table with an empty entry must not come back as an empty table.
    const struct {
        QStringList ext, type, creat;
    } tables[] = {
        {{".cgi"}, {"PDF "}, {""}},
        {{".cgi"}, {""}, {""}},
        {{".pdf"}, {"PDF "}, {"****"}},
        {{}, {}, {}},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.ext.join(',').toStdString());
        app.TabExt = t.ext;
        app.TabType = t.type;
        app.TabCreat = t.creat;
        // Each round saves with the tables set, then loads into a new App and compares.
        app.PrefsSauver(false);
        App next;
        next.DateDuJour = app.DateDuJour;
        next.PrefsCharger();
        EXPECT_EQ(next.TabExt, t.ext);
        EXPECT_EQ(next.TabType, t.type);
        EXPECT_EQ(next.TabCreat, t.creat);
    }

    // One web pair whose replacement is empty: no length complaint.
    app.CarFindWeb = {QStringLiteral("'")};
    app.CarReplWeb = {QString()};
    app.PrefsSauver(false);
    App next;
    next.DateDuJour = app.DateDuJour;
    const int before = beeps();
    next.PrefsCharger();
    EXPECT_EQ(next.CarFindWeb, app.CarFindWeb);
    EXPECT_EQ(next.CarReplWeb, app.CarReplWeb);
    // Equal lengths after the load, so no beep.
    EXPECT_EQ(beeps(), before);
}

TEST_F(PrefsFile, NoDataFolderWritesNothing) {
    const QString gone = tree.dir(QStringLiteral("gone"));
    appservices::SetDataFolder(platform::FileItem::FromPath(gone));
    // The data folder is set, and then removed before the save.
    QDir(gone).removeRecursively();
    app.PrefsSauver(false);
    // The save neither creates the folder nor reports anything.
    EXPECT_FALSE(QFile::exists(gone));
    EXPECT_EQ(beeps(), 0);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(PrefsFile, FailedSaveLeavesTheOldFileWhole) {
    const QByteArray old = "Casse Nom :@: 1\n";
    writePrefs(old);
    app.PrefsCharger();
    // A locked file is refused by the writer, whoever runs the test.
    ASSERT_TRUE(QFile::setPermissions(prefsPath(), QFile::ReadOwner | QFile::ReadGroup));
    app.PrefsSauver(false);
    // Write permission is given back so the old bytes can be read and the tree removed.
    QFile::setPermissions(prefsPath(), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(readPrefs(), old);
    // A failed save makes three beeps and one box naming the file.
    EXPECT_EQ(beeps(), 3);
    EXPECT_TRUE(oneWriteFailedBox()) << messages().join('|').toStdString();
}

TEST_F(PrefsFile, UnwritableFolderLeavesTheOldFileWhole) {
    // Skipped when other users cannot reach the temporary tree, since the child process may run as
    // another user.
    RB_SKIP_UNLESS_OTHERS_REACH(tree);
    const QByteArray old = "Casse Nom :@: 1\n";
    writePrefs(old);
    app.PrefsCharger();
    // The folder can be read but not written; the super-user writes anywhere,
    // so the save runs as an ordinary user in a child process.
    const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                          QFile::ReadOther | QFile::ExeOther;
    // The folder loses write permission, so no new file can be created in it.
    ASSERT_TRUE(QFile::setPermissions(tree.path(), readOnly));
    // The file is made readable by others so the child process can still reach it after changing
    // user.
    QFile::setPermissions(prefsPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    // Runs in a child process, so the user change stays out of the test process. Each distinct
    // exit code shows which step failed: 10 the user change, 11 the beep count, 12 the box.
    auto save = [&] {
        // Only the super-user changes ids, dropping to a fixed ordinary group and user; an
        // ordinary user runs the save as is.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
        app.PrefsSauver(false);
        if (beeps() != 3) _exit(11);
        if (!oneWriteFailedBox()) _exit(12);
        _exit(0);
    };
    EXPECT_EXIT(save(), ::testing::ExitedWithCode(0), "");
    // Write permission is given back so the checks can run and the tree can be removed.
    QFile::setPermissions(tree.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(readPrefs(), old);
    // The failed save left no other file in the folder beside the old one.
    EXPECT_EQ(QDir(tree.path()).entryList(QDir::Files), QStringList{"Rebaptor Prefs.txt"});
}

TEST_F(PrefsFile, ALineThatIsNotUtf8IsSkippedAloneAndAPathKeepsItsBytes) {
    // The name is built from raw bytes, so it holds a byte that is not UTF-8; only the folder is
    // created.
    const QByteArray item = QFile::encodeName(tree.dir(QStringLiteral("docs"))) + "/caf\xe9.txt";
    const QByteArray old = "Casse Nom :@: 1\n"
                           "EdField Prefix :@: caf\xe9::-\n"
                           "Dossier Fichiers Sha :@: /sums/caf\xe9/\n"
                           "Dernier Elt Ouvert :@: " +
                           item +
                           "\n"
                           "Afficher HelpTag :@: Tru\xe9\n"
                           "Afficher HelpTag :@: True\n"
                           "Casse Ext :@: 2\n";
    writePrefs(old);
    // Lines whose bytes are not UTF-8 do not fail the load: no beep and no box.
    EXPECT_FALSE(app.PrefsCharger());
    EXPECT_EQ(beeps(), 0);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(win().number(NameCase), 1);
    EXPECT_EQ(win().number(ExtCase), 2);
    // The prefix line's value is not UTF-8, so that line alone is skipped, and the lines after it
    // are still read.
    EXPECT_EQ(win().text(PrefixTemplate), QStringLiteral("::-")); // its line skipped
    EXPECT_TRUE(Fncts::AffHelpTag);                               // from the second such line
    EXPECT_EQ(app.TabExt.size(), 84);

    app.PrefsSauver(false);
    const QByteArray saved = readPrefs();
    EXPECT_TRUE(saved.contains("\nCasse Nom :@: 1\n"));
    // A folder path keeps its raw bytes through load and save.
    EXPECT_TRUE(saved.contains("\nDossier Fichiers Sha :@: /sums/caf\xe9/\n"));
    // The skipped prefix is written back at its default.
    EXPECT_TRUE(saved.contains("\nEdField Prefix :@: ::-\n"));
    EXPECT_EQ(QDir(tree.path()).entryList(QDir::Files),
              QStringList{"Rebaptor Prefs.txt"}); // nothing kept aside
}

TEST_F(PrefsFile, AValueThatFailsEndsTheReadAndTheFileIsKeptAside) {
    // Throws a FileError when asked to store the template "boom", to model a file problem raised
    // in the middle of a load.
    struct FailingStore : SettingsStore {
        bool StoreTemplate(bool prefix, const QString& text) override {
            if (text == QStringLiteral("boom"))
                throw platform::FileError(EIO, QStringLiteral("store failed"));
            return SettingsStore::StoreTemplate(prefix, text);
        }
    };
    auto* st = new FailingStore;
    app.SetWindows(std::unique_ptr<SettingsWindows>(st));
    const QByteArray old = "Casse Nom :@: 1\nEdField Prefix :@: boom\nCasse Ext :@: 2\n";
    writePrefs(old);

    // A load that fails returns true, as a first run does.
    EXPECT_TRUE(app.PrefsCharger());
    EXPECT_EQ(beeps(), 3);
    EXPECT_EQ(messages(), QStringList{kReadFailed});
    // What came before the failure stays, what follows it is not read, and
    // the windows still get their settings.
    EXPECT_EQ(st->settings().number(NameCase), 1);
    // The line after the failing one is never read, so the extension case stays 0.
    EXPECT_EQ(st->settings().number(ExtCase), 0);
    EXPECT_EQ(st->settings().bounds(MainWindowBounds).width, 860);

    // The next save moves the unread file aside under a ".unreadable" suffix with its bytes
    // intact, then writes a new one.
    app.PrefsSauver(false);
    QFile aside(prefsPath() + QStringLiteral(".unreadable"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), old);
}

// A fault of the program is not taken for an unreadable or unwritable file:
// it goes on to the event's guard, and no box blames the file.
TEST_F(PrefsFile, AFaultOfTheProgramIsNotReportedAsAFileProblem) {
    // Throws logic_error both while storing a template during a load and from Read during a save;
    // readFails enables the second.
    struct FaultyStore : SettingsStore {
        bool readFails = false;
        bool StoreTemplate(bool prefix, const QString& text) override {
            if (text == QStringLiteral("boom")) throw std::logic_error("fault");
            return SettingsStore::StoreTemplate(prefix, text);
        }
        WindowSettings Read() override {
            if (readFails) throw std::logic_error("fault");
            return SettingsStore::Read();
        }
    };
    auto* st = new FaultyStore;
    app.SetWindows(std::unique_ptr<SettingsWindows>(st));
    const QByteArray old = "Casse Nom :@: 1\nEdField Prefix :@: boom\n";
    writePrefs(old);
    // The logic_error passes out of the load unchanged, rather than being turned into the
    // read-failed box.
    EXPECT_THROW(app.PrefsCharger(), std::logic_error);
    st->readFails = true;
    // The save calls Read, and its fault passes out the same way.
    EXPECT_THROW(app.PrefsSauver(false), std::logic_error);
    EXPECT_EQ(beeps(), 0);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    // No box and no beep, and the file was not moved aside or rewritten.
    EXPECT_EQ(readPrefs(), old);
}

// A preferences file far longer than any the program writes (damaged, or
// another's file under its name) is not read whole: it is unreadable, and it
// is kept aside at the next save. Sparse, so it costs no disk.
TEST_F(PrefsFile, AFileFarTooLongIsUnreadableWithoutBeingReadWholeAndIsKeptAside) {
    writePrefs("Casse Nom :@: 1\n");
    // Extends the file to 256 MiB. The added bytes are a hole in the file, so no disk is used, but
    // the load sees the full size.
    ASSERT_EQ(::truncate(QFile::encodeName(prefsPath()).constData(), 256LL << 20), 0);
    // The most memory the process held from here on, in KiB.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    ASSERT_TRUE(clear.open(QIODevice::WriteOnly));
    clear.write("5");
    clear.close();
    const long long before = testsupport::ProcStatusKiB("VmHWM:");
    EXPECT_TRUE(app.PrefsCharger());
    // The peak may grow by less than 100 MiB while loading a 256 MiB file, so the file cannot have
    // been read into memory whole.
    EXPECT_LT(testsupport::ProcStatusKiB("VmHWM:") - before, 100LL * 1024) << "KiB";
    EXPECT_EQ(beeps(), 3);
    EXPECT_EQ(messages(), QStringList{kReadFailed});
    // Not even the first line is applied: the size alone makes the file unreadable.
    EXPECT_EQ(win().number(NameCase), 0);

    app.PrefsSauver(false);
    // Kept aside at its full size, and a new file with one line per key is written in its place.
    EXPECT_EQ(QFileInfo(prefsPath() + QStringLiteral(".unreadable")).size(), 256LL << 20);
    EXPECT_EQ(readPrefs().count('\n'), prefsformat::KeyCount);
}

TEST_F(PrefsFile, FolderInPlaceOfTheFileIsUnreadable) {
    // A folder with the prefs file's name cannot be read as a file.
    tree.dir(QStringLiteral("Rebaptor Prefs.txt"));
    EXPECT_TRUE(app.PrefsCharger());
    EXPECT_EQ(messages(), QStringList{kReadFailed});
    app.PrefsSauver(false);
    // The save moves the folder aside and writes a real file where it was.
    EXPECT_TRUE(QFileInfo(prefsPath() + QStringLiteral(".unreadable")).isDir());
    EXPECT_TRUE(QFileInfo(prefsPath()).isFile());

    // A later one takes the next free name.
    App next;
    QFile::remove(prefsPath());
    tree.dir(QStringLiteral("Rebaptor Prefs.txt"));
    EXPECT_TRUE(next.PrefsCharger());
    next.PrefsSauver(false);
    EXPECT_TRUE(QFileInfo(prefsPath() + QStringLiteral(".unreadable.2")).isDir());
}

} // namespace

namespace {

TEST_F(PrefsFile, AStoredNameInAFolderThatCannotBeListedNamesNoItemAndTheLoadGoesOn) {
    // Skipped when other users cannot reach the temporary tree, since the child process may run as
    // another user.
    RB_SKIP_UNLESS_OTHERS_REACH(tree);
    // A name that is not UTF-8 shows with a replacement mark and is looked for
    // among the folder's children; an ordinary user may not list this one,
    // whether the super-user's or their own.
    const QString locked = tree.dir(QStringLiteral("locked"));
    // Owner may write and enter the folder but not list it.
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::WriteOwner | QFile::ExeOwner));
    const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                      QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    // Lets other users enter the tree and read it, so an ordinary user in the child can reach both
    // the file and the locked folder.
    ASSERT_TRUE(QFile::setPermissions(tree.path(), open));
    // The stored name ends in the replacement mark the comment above describes, so the load must
    // search the locked folder's children for it.
    writePrefs("Dossier a nettoyer :@: " + locked.toUtf8() + "/caf\xef\xbf\xbd\nCasse Nom :@: 2\n");
    QFile::setPermissions(prefsPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    // Runs in a child process so the user change stays out of the test process. Each exit code
    // marks a failed step: 10 the user change, 11 a failed load, 12 a box or beep, 13 an item that
    // was found, 14 a later line left unread.
    auto load = [&] {
        // Only the super-user changes ids, since the owner's own lack of read permission already
        // blocks listing the folder.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
        if (app.PrefsCharger()) _exit(11); // a read failure counts as a first run
        if (!messages().isEmpty() || beeps() != 0) _exit(12);
        if (!app.DossAnett.IsNull()) _exit(13);
        if (win().number(NameCase) != 2) _exit(14); // the lines after it are read
        _exit(0);
    };
    EXPECT_EXIT(load(), ::testing::ExitedWithCode(0), "");
}

} // namespace
