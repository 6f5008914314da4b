#pragma once
// The program's one menu bar: File, Edit, Window and Help. The application
// object and every window that shows a menu bar hold this same instance.
#include "platform/controls/MenuEntry.h"

class MenuBar1 : public platform::MenuEntry {
public:
    // The shared bar, built on the first call.
    static MenuBar1* Instance();

    void Untitled0(); // File
    void Untitled1(); // Edit
    void Untitled2(); // Window
    void Untitled3(); // Help

private:
    MenuBar1();
    void Constructor();
};

// The items that carry a handler, looked up by name in the application's
// menu bar at each call.
platform::MenuEntry* AppleApropos();
platform::MenuEntry* AppleDon();
platform::MenuEntry* AppleVMaJ();
platform::MenuEntry* ApplePrefs();
platform::MenuEntry* FichierAddFich();
platform::MenuEntry* FichierAddDoss();
platform::MenuEntry* FichierTraiter();
platform::MenuEntry* FichierStop();
platform::MenuEntry* FichierCopiSelElts();
platform::MenuEntry* FichierEffSelElts();
platform::MenuEntry* FichierAliasSelElts();
platform::MenuEntry* FichierS_LinkSelElts();
platform::MenuEntry* FichierInvVisSelElts();
platform::MenuEntry* FichierCopiFile();
platform::MenuEntry* FichierCopiDoss();
platform::MenuEntry* FichierEffFich();
platform::MenuEntry* FichierEffDoss();
platform::MenuEntry* FichierAliasFich();
platform::MenuEntry* FichierAliasDoss();
platform::MenuEntry* FichierS_LinkFich();
platform::MenuEntry* FichierS_LinkDoss();
platform::MenuEntry* FichierVisiblFile();
platform::MenuEntry* FichierVisiblDoss();
platform::MenuEntry* WinTteFenPplan();
platform::MenuEntry* WinProgMenu();
platform::MenuEntry* WinClDossMenu();
platform::MenuEntry* AideAide();

// Binds the menu commands to their items, by the items' names.
void _ApplicationAddMenuHandlers();
