/*
 * Builds the program's one menu bar on first demand and hands out its items by name. Instance
 * makes the bar, has Constructor fill the File, Edit, Window and Help menus through the four
 * Untitled methods, and only then stores it in the pointer that shared() keeps. Each Untitled
 * method passes build a table of Item rows: build adds the top menu to the bar, then makes one
 * entry per row and appends it to that menu, found again by its name. The accessors at the end
 * call Instance and look an item up by name at each call, so their names must match the rows'
 * names.
 */
#include "mainwindow/MenuBar1.h"

#include "texts/Localisation.h"

#include <memory>
#include <stdexcept>

using platform::MenuEntry;

namespace {

// The pointer lives in a function's static and starts null; returning a reference lets Instance
// store the bar once it is whole.
MenuBar1*& shared() {
    static MenuBar1* bar = nullptr;
    return bar;
}

// One row of a menu's table; kind and edit have defaults, so most rows give only name, caption,
// shortcut and autoEnabled.
struct Item {
    const char* name;
    QString caption;
    const char* shortcut; // "" for none
    bool autoEnabled;
    MenuEntry::Kind kind = MenuEntry::Plain;
    MenuEntry::EditRole edit = MenuEntry::NoEditRole;
};

// A row with caption "-", no shortcut and auto-enabled; the kind can be set, as for the Help
// menu's separator among its application items.
Item sep(const char* name, MenuEntry::Kind kind = MenuEntry::Plain) {
    return {name, QStringLiteral("-"), "", true, kind};
}

} // namespace

MenuBar1::MenuBar1() : MenuEntry(QStringLiteral("MenuBar1")) {}

// The new bar is held by unique_ptr while its menus are built, so if build throws, the half-made
// bar is freed, shared() stays null and the next call tries again.
MenuBar1* MenuBar1::Instance() {
    if (!shared()) {
        auto bar = std::unique_ptr<MenuBar1>(new MenuBar1());
        bar->Constructor();
        shared() = bar.release();
    }
    return shared();
}

void MenuBar1::Constructor() {
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
}

// Adds the top menu first so that each row can find it by name on the bar; a missing menu throws
// logic_error, which leaves Instance with no stored bar.
static void build(MenuEntry* bar, const char* menuName, const QString& caption,
                  const std::vector<Item>& items) {
    auto* menu = new MenuEntry(QString::fromLatin1(menuName), caption);
    menu->SetAutoEnabled(true);
    bar->AddMenu(menu);
    for (const Item& it : items) {
        auto* e = new MenuEntry(QString::fromLatin1(it.name), it.caption, it.kind);
        e->SetAutoEnabled(it.autoEnabled);
        e->SetVisible(true);
        // Separators get no shortcut; every other row gets its own, even an empty one.
        if (!e->IsSeparator()) e->SetShortcut(QString::fromLatin1(it.shortcut));
        e->SetEditRole(it.edit);
        MenuEntry* m = bar->Child(QString::fromLatin1(menuName));
        if (!m) throw std::logic_error("MenuBar1: menu not found");
        m->AddMenu(e);
    }
}

// File: every row but the separators and Quit passes false for autoEnabled; Quit has the
// QuitMenuItem kind and a fixed caption.
void MenuBar1::Untitled0() {
    using namespace Localisation;
    build(this, "FichMenu", Menu_Fichier(),
          {
              {"FichierAddFich", Menu_FichierAddFich(), "Ctrl+O", false},
              {"FichierAddDoss", Menu_FichierAddDoss(), "Ctrl+Shift+O", false},
              sep("UntitledSeparator1"),
              {"FichierTraiter", Btn_Traiter(), "Ctrl+R", false},
              {"FichierStop", Btn_Arreter(), "Ctrl+.", false},
              sep("UntitledSeparator4"),
              {"FichierCopiSelElts", Menu_FichierCopiSelElts(), "", false},
              {"FichierEffSelElts", Menu_FichierEffSelElts(), "", false},
              {"FichierAliasSelElts", Menu_FichierAliasSelElts(), "", false},
              {"FichierS_LinkSelElts", Menu_FichierS_LinkSelElts(), "", false},
              {"FichierInvVisSelElts", Menu_FichierInvVisSelElts(), "", false},
              sep("UntitledSeparator3"),
              {"FichierCopiFile", Menu_FichierCopiFich(), "", false},
              {"FichierCopiDoss", Menu_FichierCopiDoss(), "", false},
              {"FichierEffFich", Menu_FichierEffFich(), "", false},
              {"FichierEffDoss", Menu_FichierEffDoss(), "", false},
              {"FichierAliasFich", Menu_FichierAliasFich(), "", false},
              {"FichierAliasDoss", Menu_FichierAliasDoss(), "", false},
              {"FichierS_LinkFich", Menu_FichierS_LinkFich(), "", false},
              {"FichierS_LinkDoss", Menu_FichierS_LinkDoss(), "", false},
              {"FichierVisiblFile", Menu_FichierVisiblFich(), "", false},
              {"FichierVisiblDoss", Menu_FichierVisiblDoss(), "", false},
              sep("UntitledSeparator2"),
              {"FichierQuitter", QStringLiteral("E&xit"), "", true, MenuEntry::QuitMenuItem},
          });
}

// Edit: the editing rows are auto-enabled and carry their edit role; Preferences has the
// PreferencesMenuItem kind and is not auto-enabled.
void MenuBar1::Untitled1() {
    using namespace Localisation;
    build(this, "EditMenu", Menu_Edit(),
          {
              {"EditUndo", QStringLiteral("&Undo"), "Ctrl+Z", true, MenuEntry::Plain, MenuEntry::EditUndo},
              sep("UntitledSeparator5"),
              {"EditCut", Menu_EditCut(), "Ctrl+X", true, MenuEntry::Plain, MenuEntry::EditCut},
              {"EditCopy", Menu_EditCopy(), "Ctrl+C", true, MenuEntry::Plain, MenuEntry::EditCopy},
              {"EditPaste", Menu_EditPaste(), "Ctrl+V", true, MenuEntry::Plain, MenuEntry::EditPaste},
              {"EditClear", Menu_EditClear(), "", true, MenuEntry::Plain, MenuEntry::EditClear},
              {"EditSelectAll", Menu_EditSelectAll(), "Ctrl+A", true, MenuEntry::Plain,
               MenuEntry::EditSelectAll},
              sep("UntitledSeparator"),
              {"ApplePrefs", Menu_Preferences(), "Ctrl+,", false, MenuEntry::PreferencesMenuItem},
          });
}

void MenuBar1::Untitled2() {
    using namespace Localisation;
    build(this, "Menu_WindowMenu", Menu_Window(),
          {
              {"WinTteFenPplan", Menu_WinTteFenPplan(), "", false},
              sep("UntitledSeparator7"),
              {"WinProgMenu", QStringLiteral("Rebaptor"), "", false},
              {"WinClDossMenu", Btn_WinCl(), "", false},
          });
}

// Help: the last four rows, the separator among them, carry the ApplicationMenuItem kind.
void MenuBar1::Untitled3() {
    using namespace Localisation;
    build(this, "AideMenu", Menu_Aide(),
          {
              {"AideAide", Menu_AideAide(), "Ctrl+?", false},
              sep("UntitledSeparator0"),
              {"AppleApropos", Menu_AppleApropos(), "", false, MenuEntry::ApplicationMenuItem},
              {"AppleDon", Btn_FaireDon(), "", false, MenuEntry::ApplicationMenuItem},
              sep("UntitledSeparator6", MenuEntry::ApplicationMenuItem),
              {"AppleVMaJ", Menu_AppleVMaJ(), "", false, MenuEntry::ApplicationMenuItem},
          });
}

// Application-level accessors. The application's menu bar is this shared bar.
#define RB_MENU_ITEM(name)                                                                                   \
    platform::MenuEntry* name() {                                                                            \
        return MenuBar1::Instance()->FindItem(QStringLiteral(#name));                                        \
    }
// Each use defines a function of that name that builds the bar if needed, then searches it for the
// item of the same name at every call.
RB_MENU_ITEM(AppleApropos)
RB_MENU_ITEM(AppleDon)
RB_MENU_ITEM(AppleVMaJ)
RB_MENU_ITEM(ApplePrefs)
RB_MENU_ITEM(FichierAddFich)
RB_MENU_ITEM(FichierAddDoss)
RB_MENU_ITEM(FichierTraiter)
RB_MENU_ITEM(FichierStop)
RB_MENU_ITEM(FichierCopiSelElts)
RB_MENU_ITEM(FichierEffSelElts)
RB_MENU_ITEM(FichierAliasSelElts)
RB_MENU_ITEM(FichierS_LinkSelElts)
RB_MENU_ITEM(FichierInvVisSelElts)
RB_MENU_ITEM(FichierCopiFile)
RB_MENU_ITEM(FichierCopiDoss)
RB_MENU_ITEM(FichierEffFich)
RB_MENU_ITEM(FichierEffDoss)
RB_MENU_ITEM(FichierAliasFich)
RB_MENU_ITEM(FichierAliasDoss)
RB_MENU_ITEM(FichierS_LinkFich)
RB_MENU_ITEM(FichierS_LinkDoss)
RB_MENU_ITEM(FichierVisiblFile)
RB_MENU_ITEM(FichierVisiblDoss)
RB_MENU_ITEM(WinTteFenPplan)
RB_MENU_ITEM(WinProgMenu)
RB_MENU_ITEM(WinClDossMenu)
RB_MENU_ITEM(AideAide)
#undef RB_MENU_ITEM
