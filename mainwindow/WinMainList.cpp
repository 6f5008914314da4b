// The file list: rows, the adding run, sorting, presses and export.
#include "mainwindow/WinMain.h"

#include "platform/DropItems.h"
#include "platform/Graphics.h"

// PENDING(filelist)
bool WinMain::ListBoxFich_PaintCellBackground(platform::MultiColumnList&, platform::Graphics&, int64_t,
                                              int64_t) {
    return false;
}
// PENDING(filelist)
void WinMain::ListBoxFich_DropObject(platform::MultiColumnList&, const platform::DropItems&, int64_t) {}
// PENDING(filelist)
bool WinMain::ListBoxFich_DragEnter(platform::MultiColumnList&, const platform::DropItems&, int64_t) {
    return false;
}
// PENDING(filelist)
void WinMain::ListBoxFich_DragExit(platform::MultiColumnList&, const platform::DropItems&, int64_t) {}
// PENDING(filelist)
bool WinMain::ListBoxFich_CellPressed(platform::MultiColumnList&, int64_t, int64_t, int64_t, int64_t) {
    return false;
}
// PENDING(filelist)
bool WinMain::ListBoxFich_RowComparison(platform::MultiColumnList&, int64_t, int64_t, int64_t, int64_t&) {
    return false;
}
// PENDING(filelist)
void WinMain::ListBoxFich_Opening(platform::MultiColumnList&) {}
// PENDING(filelist)
void WinMain::PopupTailleTextListe_SelectionChanged(platform::PopupList&, int64_t) {}
// PENDING(filelist)
void WinMain::TimerOpenDoc_Action(platform::EventTimer&) {}
// PENDING(filelist)
void WinMain::CanvDrag_Paint(platform::DrawingCanvas&, platform::Graphics&, const std::vector<QRect>&) {}
// PENDING(filelist)
void WinMain::PushButtPressPapList_Pressed(platform::PushButton&) {}
// PENDING(filelist)
void WinMain::PushButtReordNoList_Pressed(platform::PushButton&) {}
// PENDING(filelist)
void WinMain::TimerDropElts_Action(platform::EventTimer&) {}
// PENDING(filelist)
void WinMain::ThreadDropElts_Run(platform::WorkerThread&) {}
// PENDING(filelist)
void WinMain::PushButtAddDoss_Pressed(platform::PushButton&) {}
// PENDING(filelist)
void WinMain::PushButtAddFich_Pressed(platform::PushButton&) {}
// PENDING(filelist)
void WinMain::PushButtDelElt_Pressed(platform::PushButton&) {}
// PENDING(filelist)
void WinMain::PushButtDelList_Pressed(platform::PushButton&) {}
// PENDING(filelist)
bool WinMain::PushButtDelList_ConstructContextualMenu(platform::PushButton&, platform::MenuEntry&, int64_t,
                                                      int64_t) {
    return false;
}
// PENDING(filelist)
bool WinMain::PushButtDelList_ContextualMenuItemSelected(platform::PushButton&, platform::MenuEntry*) {
    return true;
}
// PENDING(filelist)
void WinMain::ActButtAddFich(const platform::FileItem&) {}
// PENDING(filelist)
void WinMain::ResetListe(bool) {}
// PENDING(filelist)
void WinMain::ActButtAddDoss(const platform::FileItem&) {}
// PENDING(filelist)
void WinMain::ContentDoss(const platform::FileItem&, int16_t) {}
// PENDING(filelist)
void WinMain::AddElt(const platform::FileItem&, bool, bool) {}
// PENDING(filelist)
void WinMain::L_ThreadDropElts() {}
// PENDING(filelist)
void WinMain::AffCanvDrag(int16_t, int16_t, int16_t, int16_t) {}
