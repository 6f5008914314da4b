// Item operations on the main window's rows: information, checksums, copy and deletion.
#include "mainwindow/WinMain.h"

// PENDING(itemops)
void WinMain::PushButtShas_Pressed(platform::PushButton&) {}
// PENDING(itemops)
void WinMain::PushButtInfo_Pressed(platform::PushButton&) {}
// PENDING(itemops)
void WinMain::InfoSha(bool) {}
// PENDING(itemops)
void WinMain::CreerFichTxtSha() {}
// PENDING(itemops)
void WinMain::EltsSelCopy() {}
// PENDING(itemops)
void WinMain::EltsSelSupp() {}
// PENDING(itemops)
void WinMain::EltsSelAlias(bool) {}
// PENDING(itemops)
QString WinMain::Perms_Txt(const platform::FileItem&) {
    return {};
}
