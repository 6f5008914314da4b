#pragma once
// Which of the 27 command items are enabled, from the shared flags. Pure, so
// that every combination of flags can be checked without a menu.
#include <array>

namespace menus {

struct StateFlags {
    bool idle = false;         // the idle flag
    bool dialogUp = false;     // one of the program's own dialogs is up
    bool passRunning = false;  // a pass or an adding run
    bool running = false;      // the pass flag, or a cleaning run while that window is open
    bool donationPage = false; // the build names the donation page's address
};

// The command items in the order the state pass sets them.
// clang-format off
#define RB_COMMAND_ITEMS(X) \
    X(FichierAddFich)        \
    X(FichierAddDoss)        \
    X(FichierTraiter)        \
    X(FichierStop)           \
    X(FichierCopiSelElts)    \
    X(FichierEffSelElts)     \
    X(FichierAliasSelElts)   \
    X(FichierS_LinkSelElts)  \
    X(FichierInvVisSelElts)  \
    X(FichierCopiFile)       \
    X(FichierCopiDoss)       \
    X(FichierEffFich)        \
    X(FichierEffDoss)        \
    X(FichierAliasFich)      \
    X(FichierAliasDoss)      \
    X(FichierS_LinkFich)     \
    X(FichierS_LinkDoss)     \
    X(FichierVisiblFile)     \
    X(FichierVisiblDoss)     \
    X(ApplePrefs)            \
    X(WinTteFenPplan)        \
    X(WinProgMenu)           \
    X(WinClDossMenu)         \
    X(AideAide)              \
    X(AppleApropos)          \
    X(AppleDon)              \
    X(AppleVMaJ)
// clang-format on

enum Item {
#define RB_ITEM_ENUM(name) name,
    RB_COMMAND_ITEMS(RB_ITEM_ENUM)
#undef RB_ITEM_ENUM
        ItemCount
};

struct ItemStates {
    std::array<bool, ItemCount> enabled{};
    bool windowRule = false; // the Window menu is usable: its check marks are set
};

// The stop rule: a pass or an adding run is going and no dialog is up.
bool StopRule(const StateFlags& f);
ItemStates StateOf(const StateFlags& f);

} // namespace menus
