/*
 * Checks the program's single menu bar against the kMenus table of four menus and their entries,
 * in order: name, caption, shortcut text, auto-enable flag, kind, and a starting state that is
 * visible, enabled and unchecked. The first test walks the table and compares every menu and entry
 * by position. The second test checks that several routes reach the same entries:
 * MenuBar1::Instance(), WinMain's accessors and the free accessor functions. State set on an entry
 * through one route is then seen through the others and on the entry's QAction.
 */
#include "mainwindow/MenuBar1.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/MenuEntry.h"
#include "support/ProgramSandbox.h"

#include <QAction>
#include <QKeySequence>
#include <gtest/gtest.h>

using platform::MenuEntry;

namespace {

// One expected table row; separators use the caption "-" and an empty shortcut, and the shortcut
// is kept as text exactly as the entry stores it.
struct Entry {
    const char* name;
    const char* caption;
    const char* shortcut;
    bool autoEnabled;
    MenuEntry::Kind kind;
};

// Short aliases for the two most frequent kinds, so that each table row fits on one line.
constexpr auto P = MenuEntry::Plain;
constexpr auto A = MenuEntry::ApplicationMenuItem;

// The four menus and their entries, top to bottom.
const std::vector<std::pair<Entry, std::vector<Entry>>> kMenus = {
    {{"FichMenu", "Fichier", "", true, P},
     {
         {"FichierAddFich", "Ajouter Fichier…", "Ctrl+O", false, P},
         {"FichierAddDoss", "Ajouter Dossier…", "Ctrl+Shift+O", false, P},
         {"UntitledSeparator1", "-", "", true, P},
         {"FichierTraiter", "Traiter", "Ctrl+R", false, P},
         {"FichierStop", "Arrêter", "Ctrl+.", false, P},
         {"UntitledSeparator4", "-", "", true, P},
         {"FichierCopiSelElts", "Copier les éléments sélectionnés…", "", false, P},
         {"FichierEffSelElts", "Effacer les éléments sélectionnés…", "", false, P},
         {"FichierAliasSelElts", "Créer Alias des éléments sélectionnés…", "", false, P},
         {"FichierS_LinkSelElts", "Créer Lien S. des éléments sélectionnés…", "", false, P},
         {"FichierInvVisSelElts", "Inv. Visible des éléments sélectionnés…", "", false, P},
         {"UntitledSeparator3", "-", "", true, P},
         {"FichierCopiFile", "Copier un Fichier…", "", false, P},
         {"FichierCopiDoss", "Copier un Dossier…", "", false, P},
         {"FichierEffFich", "Effacer un Fichier…", "", false, P},
         {"FichierEffDoss", "Effacer un Dossier…", "", false, P},
         {"FichierAliasFich", "Créer un Alias d’un Fichier…", "", false, P},
         {"FichierAliasDoss", "Créer un Alias d’un Dossier…", "", false, P},
         {"FichierS_LinkFich", "Créer un Lien S. d’un Fichier…", "", false, P},
         {"FichierS_LinkDoss", "Créer un Lien S. d’un Dossier…", "", false, P},
         {"FichierVisiblFile", "Inverser drapeau Visible d'un Fichier…", "", false, P},
         {"FichierVisiblDoss", "Inverser drapeau Visible d'un Dossier…", "", false, P},
         {"UntitledSeparator2", "-", "", true, P},
         {"FichierQuitter", "E&xit", "", true, MenuEntry::QuitMenuItem},
     }},
    {{"EditMenu", "Édition", "", true, P},
     {
         {"EditUndo", "&Undo", "Ctrl+Z", true, P},
         {"UntitledSeparator5", "-", "", true, P},
         {"EditCut", "Couper", "Ctrl+X", true, P},
         {"EditCopy", "Copier", "Ctrl+C", true, P},
         {"EditPaste", "Coller", "Ctrl+V", true, P},
         {"EditClear", "Effacer", "", true, P},
         {"EditSelectAll", "Tout sélectionner", "Ctrl+A", true, P},
         {"UntitledSeparator", "-", "", true, P},
         {"ApplePrefs", "Préférences…", "Ctrl+,", false, MenuEntry::PreferencesMenuItem},
     }},
    {{"Menu_WindowMenu", "Fenêtre", "", true, P},
     {
         {"WinTteFenPplan", "Tout ramener au premier plan", "", false, P},
         {"UntitledSeparator7", "-", "", true, P},
         {"WinProgMenu", "Rebaptor", "", false, P},
         {"WinClDossMenu", "Nettoyer dossiers", "", false, P},
     }},
    {{"AideMenu", "Aide", "", true, P},
     {
         {"AideAide", "Aide Rebaptor", "Ctrl+?", false, P},
         {"UntitledSeparator0", "-", "", true, P},
         {"AppleApropos", "À propos de Rebaptor", "", false, A},
         {"AppleDon", "Faire un don…", "", false, A},
         {"UntitledSeparator6", "-", "", true, A},
         {"AppleVMaJ", "Vérifier les mises à jour…", "", false, A},
     }},
};

// Compares one entry with its row, and adds the row's name to each failure so it points to the
// row. Every entry, whatever its row, must start visible, enabled and unchecked.
void expectEntry(const MenuEntry* e, const Entry& want) {
    ASSERT_NE(e, nullptr) << want.name;
    EXPECT_EQ(e->Name(), want.name);
    // The table's accented captions are UTF-8 literals, so they are decoded before being compared
    // with the entry's QString.
    EXPECT_EQ(e->Text(), QString::fromUtf8(want.caption)) << want.name;
    // The shortcut is compared as text here; whether the toolkit understands that text is checked
    // further down.
    EXPECT_EQ(e->Shortcut(), want.shortcut) << want.name;
    EXPECT_EQ(e->AutoEnabled(), want.autoEnabled) << want.name;
    EXPECT_EQ(e->KindOf(), want.kind) << want.name;
    EXPECT_TRUE(e->Visible()) << want.name;
    EXPECT_TRUE(e->Enabled()) << want.name;
    EXPECT_FALSE(e->HasCheckMark()) << want.name;
}

// Each menu header is checked, then its child count, then each child by index, so both the order
// and the number of entries must match the table.
TEST(MenuBar, FourMenusOf47NamedEntriesWithTheirCaptionsAndShortcuts) {
    MenuBar1* bar = MenuBar1::Instance();
    ASSERT_EQ(bar->Count(), 4);
    int named = 0;
    for (size_t m = 0; m < kMenus.size(); ++m) {
        const MenuEntry* menu = bar->At(int64_t(m));
        expectEntry(menu, kMenus[m].first);
        ++named;
        // Stopping on a count mismatch keeps At(i) from indexing past the menu's last entry.
        ASSERT_EQ(menu->Count(), int64_t(kMenus[m].second.size())) << kMenus[m].first.name;
        for (size_t i = 0; i < kMenus[m].second.size(); ++i) {
            expectEntry(menu->At(int64_t(i)), kMenus[m].second[i]);
            ++named;
        }
    }
    // The 4 headers plus 24 + 9 + 4 + 6 entries give 47.
    EXPECT_EQ(named, 47);
    // A shortcut text is a key the toolkit knows.
    EXPECT_EQ(QKeySequence(bar->FindItem("FichierAddDoss")->Shortcut()),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    // "Ctrl+?" only has to parse to a non-empty key sequence; the exact key it maps to is not
    // pinned.
    EXPECT_FALSE(QKeySequence(bar->FindItem("AideAide")->Shortcut()).isEmpty());
    // This reads the QAction's own shortcut, so the stored text "Ctrl+." must have reached the
    // toolkit as Ctrl+Period.
    EXPECT_EQ(bar->FindItem("FichierStop")->ActionObject()->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_Period));
}

// One bar: the application's accessors, the main window's and the bar itself
// give the same entries, so a state set through one is seen through all.
TEST(MenuBar, OneSharedInstanceBehindEveryAccessor) {
    testsupport::ProgramSandbox sandbox; // the main window goes with the test
    MenuBar1* bar = MenuBar1::Instance();
    // A second call gives back the same pointer, not a new bar.
    EXPECT_EQ(MenuBar1::Instance(), bar);
    WinMain* w = WinMain::Instance();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->FichierStop(), FichierStop());
    EXPECT_EQ(w->FichierStop(), bar->FindItem("FichierStop"));
    // The Aide menu is the fourth header, index 3 in kMenus order.
    EXPECT_EQ(w->AideMenu(), bar->At(3));
    // Kind is set per entry, not per type: this Aide separator is an application-menu item, while
    // the Edit separator stays Plain.
    EXPECT_EQ(w->UntitledSeparator6()->KindOf(), MenuEntry::ApplicationMenuItem);
    EXPECT_EQ(w->UntitledSeparator()->KindOf(), MenuEntry::Plain);
    EXPECT_EQ(w->FichierQuitter()->KindOf(), MenuEntry::QuitMenuItem);
    // These 27 accessors match the 27 rows whose autoEnabled is false: 19 in File, ApplePrefs, 3
    // in Window and 4 in Aide.
    for (MenuEntry* (*accessor)() : {AppleApropos,
                                     AppleDon,
                                     AppleVMaJ,
                                     ApplePrefs,
                                     FichierAddFich,
                                     FichierAddDoss,
                                     FichierTraiter,
                                     FichierStop,
                                     FichierCopiSelElts,
                                     FichierEffSelElts,
                                     FichierAliasSelElts,
                                     FichierS_LinkSelElts,
                                     FichierInvVisSelElts,
                                     FichierCopiFile,
                                     FichierCopiDoss,
                                     FichierEffFich,
                                     FichierEffDoss,
                                     FichierAliasFich,
                                     FichierAliasDoss,
                                     FichierS_LinkFich,
                                     FichierS_LinkDoss,
                                     FichierVisiblFile,
                                     FichierVisiblDoss,
                                     WinTteFenPplan,
                                     WinProgMenu,
                                     WinClDossMenu,
                                     AideAide}) {
        MenuEntry* e = accessor();
        ASSERT_NE(e, nullptr);
        EXPECT_FALSE(e->AutoEnabled()) << e->Name().toStdString(); // exactly the items with a handler
    }
    // A change made through the free accessor must reach both the window's entry and its QAction.
    // Enabled is set back to true afterwards, so the shared bar again matches the table's starting
    // state.
    FichierTraiter()->SetEnabled(false);
    EXPECT_FALSE(w->FichierTraiter()->Enabled());
    EXPECT_FALSE(w->FichierTraiter()->ActionObject()->isEnabled());
    FichierTraiter()->SetEnabled(true);
    // The check mark is carried by the QAction's checked state; it is cleared again afterwards so
    // the entry stays unchecked as expectEntry requires.
    WinClDossMenu()->SetHasCheckMark(true);
    EXPECT_TRUE(w->WinClDossMenu()->ActionObject()->isChecked());
    WinClDossMenu()->SetHasCheckMark(false);
}

} // namespace
