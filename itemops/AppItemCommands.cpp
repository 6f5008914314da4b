// The File menu's commands on an item the user picks, and the visibility of
// the selected rows' items.
#include "app/App.h"

// PENDING(itemops)
bool App::_FichierCopiFile_Action() {
    return true;
}
// PENDING(itemops)
bool App::_FichierCopiDoss_Action() {
    return true;
}
// PENDING(itemops)
bool App::_FichierEffFich_Action() {
    return true;
}
// PENDING(itemops)
bool App::_FichierEffDoss_Action() {
    return true;
}
// PENDING(itemops)
bool App::_FichierAliasFich_Action() {
    return true;
}
// PENDING(itemops)
bool App::_FichierAliasDoss_Action() {
    return true;
}
// PENDING(itemops)
bool App::_FichierS_LinkFich_Action() {
    return true;
}
// PENDING(itemops)
bool App::_FichierS_LinkDoss_Action() {
    return true;
}
// PENDING(itemops)
bool App::_FichierVisiblFile_Action() {
    return true;
}
// PENDING(itemops)
bool App::_FichierVisiblDoss_Action() {
    return true;
}
// PENDING(itemops)
bool App::_FichierInvVisSelElts_Action() {
    return true;
}
