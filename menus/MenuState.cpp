#include "menus/MenuState.h"

namespace menus {

bool StopRule(const StateFlags& f) {
    return !f.idle && f.passRunning && !f.dialogUp;
}

ItemStates StateOf(const StateFlags& f) {
    ItemStates s;
    const bool d = f.idle;
    for (Item i : {FichierAddFich, FichierAddDoss, FichierTraiter, FichierCopiSelElts, FichierEffSelElts,
                   FichierCopiFile, FichierCopiDoss, FichierEffFich, FichierEffDoss, ApplePrefs, AideAide,
                   AppleApropos, AppleDon, AppleVMaJ})
        s.enabled[i] = d;
    // With nowhere to send the user, the donation command cannot act.
    s.enabled[AppleDon] = d && f.donationPage;
    s.enabled[FichierStop] = StopRule(f);
    // Aliases, symbolic links and visibility are another platform's: never.
    s.windowRule = (d || f.running) && !f.dialogUp;
    for (Item i : {WinTteFenPplan, WinProgMenu, WinClDossMenu})
        s.enabled[i] = s.windowRule;
    return s;
}

} // namespace menus
