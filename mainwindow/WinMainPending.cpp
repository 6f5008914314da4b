// Handlers and methods of the main window whose bodies belong to other parts
// of the program. Each is bound to its control already; a body moves to its
// own file as its part is written.
#include "mainwindow/WinMain.h"

#include "platform/DropItems.h"
#include "platform/Graphics.h"

// --- The renaming engine ---------------------------------------------------

bool WinMain::ListBoxFich_PaintCellBackground(platform::MultiColumnList&, platform::Graphics&, int64_t,
                                              int64_t) {
    // The int 5 converts to bool true, so every cell gets true whatever its row and column.
    return 5;
}
void WinMain::CheckBoxEpureNom_ValueChanged(platform::CheckBox&) {}
void WinMain::RadioButtCasseNom_ValueChanged(platform::RadioButton&) {}
void WinMain::EditFieldPrefix_TextChanged(platform::TextEntryField&) {}
void WinMain::EditFieldSuffix_TextChanged(platform::TextEntryField&) {}
void WinMain::EditFieldRechTxt_TextChanged(platform::TextEntryField&) {}
void WinMain::TextFieldPSfix_TextChanged(platform::TextEntryField&) {}
void WinMain::UpDwnArrPSfix_DownPressed(platform::SpinArrows&) {}
void WinMain::UpDwnArrPSfix_UpPressed(platform::SpinArrows&) {}
void WinMain::EditFieldRemplTxt_TextChanged(platform::TextEntryField&) {}
void WinMain::RadioButtCasseExt_ValueChanged(platform::RadioButton&) {}
void WinMain::RadioButtMasqueExt_ValueChanged(platform::RadioButton&) {}
void WinMain::RadioButtAjoutExt_ValueChanged(platform::RadioButton&) {}
void WinMain::EditFieldAjoutExt_TextChanged(platform::TextEntryField&) {}
void WinMain::SegButtListExt_Pressed(platform::SegmentBar&, int64_t) {}
void WinMain::CheckBoxContDoss_ValueChanged(platform::CheckBox&) {}
void WinMain::EditFieldNivSsDoss_TextChanged(platform::TextEntryField&) {}
void WinMain::PushButtTraiter_Pressed(platform::PushButton&) {}
void WinMain::TextFieldSec_TextChanged(platform::TextEntryField&) {}
void WinMain::RadioButtModifDate_ValueChanged(platform::RadioButton&) {}
void WinMain::UpDwnArrSec_DownPressed(platform::SpinArrows&) {}
void WinMain::UpDwnArrSec_UpPressed(platform::SpinArrows&) {}
void WinMain::SegButtCalend_Pressed(platform::SegmentBar&, int64_t) {}
void WinMain::TimerTrait_Action(platform::EventTimer&) {}
void WinMain::RadioButtVerrouil_ValueChanged(platform::RadioButton&) {}
void WinMain::ChangeReglage() {}
void WinMain::ActButtTraiter() {}
// -1 is the no-row value, which TableExtension turns into the no-value mark.
int16_t WinMain::CherchExt(const QString&, const QString&) {
    return -1;
}
bool WinMain::VerifListeExt() {
    // The extension table is reported valid whatever the tables hold.
    return true;
}
QStringList WinMain::TraiterNom(const QString&, const QString&, bool, const QString&, const QString&,
                                int32_t) {
    return {};
}
QString WinMain::EpureNom(const QString&, const QString&) {
    return {};
}
bool WinMain::VerifNivSsDoss(const QString&) {
    // Every depth text is rejected, whatever it contains.
    return false;
}
bool WinMain::TraiterFich(platform::FileItem&, bool, bool, int32_t, int32_t) {
    // Each file is reported as treated, and neither the item nor the list is touched.
    return true;
}
QString WinMain::MemSuffix(const QString&, int16_t) {
    // Empty text is returned for every mode, the result that KeepTemplate reads as a template
    // stored.
    return {};
}
int16_t WinMain::CpterDeuxPt(int16_t, const QString&) {
    // The count is 0 for any position and text.
    return 0;
}
QString WinMain::MemPrefix(const QString&, int16_t) {
    // Empty text for every mode, as for MemSuffix, so a prefix field's text always counts as
    // stored.
    return {};
}
QString WinMain::TitrCase(const QString&) {
    return {};
}
void WinMain::RedessTxtFdate(int16_t) {}
void WinMain::L_TimerTrait() {}
QString WinMain::EpurCherchRempl(const QString&) {
    return {};
}
bool WinMain::TraiterLigne(const platform::FileItem&, const QString&, bool, bool, bool, bool, int32_t) {
    // Every row reports success, and no preview value is written to the list.
    return true;
}

// --- The file list ---------------------------------------------------------

void WinMain::ListBoxFich_DropObject(platform::MultiColumnList&, const platform::DropItems&, int64_t) {}
bool WinMain::ListBoxFich_DragEnter(platform::MultiColumnList&, const platform::DropItems&, int64_t) {
    // false for every drag, whatever its items or row.
    return false;
}
void WinMain::ListBoxFich_DragExit(platform::MultiColumnList&, const platform::DropItems&, int64_t) {}
bool WinMain::ListBoxFich_CellPressed(platform::MultiColumnList&, int64_t, int64_t, int64_t, int64_t) {
    return false;
}
bool WinMain::ListBoxFich_RowComparison(platform::MultiColumnList&, int64_t, int64_t, int64_t, int64_t&) {
    // false for every pair of rows; the comparison result stays as the caller passed it.
    return false;
}
void WinMain::ListBoxFich_Opening(platform::MultiColumnList&) {}
void WinMain::PopupTailleTextListe_SelectionChanged(platform::PopupList&, int64_t) {}
void WinMain::TimerOpenDoc_Action(platform::EventTimer&) {}
void WinMain::CanvDrag_Paint(platform::DrawingCanvas&, platform::Graphics&, const std::vector<QRect>&) {}
void WinMain::PushButtPressPapList_Pressed(platform::PushButton&) {}
void WinMain::PushButtReordNoList_Pressed(platform::PushButton&) {}
void WinMain::TimerDropElts_Action(platform::EventTimer&) {}
void WinMain::ThreadDropElts_Run(platform::WorkerThread&) {}
void WinMain::PushButtAddDoss_Pressed(platform::PushButton&) {}
void WinMain::PushButtAddFich_Pressed(platform::PushButton&) {}
void WinMain::PushButtDelElt_Pressed(platform::PushButton&) {}
void WinMain::PushButtDelList_Pressed(platform::PushButton&) {}
bool WinMain::PushButtDelList_ConstructContextualMenu(platform::PushButton&, platform::MenuEntry&, int64_t,
                                                      int64_t) {
    return false;
}
bool WinMain::PushButtDelList_ContextualMenuItemSelected(platform::PushButton&, platform::MenuEntry*) {
    // true for any menu entry, including a null one.
    return true;
}
void WinMain::ActButtAddFich(const platform::FileItem&) {}
void WinMain::ResetListe(bool) {}
void WinMain::ActButtAddDoss(const platform::FileItem&) {}
void WinMain::ContentDoss(const platform::FileItem&, int16_t) {}
void WinMain::AddElt(const platform::FileItem&, bool, bool) {}
void WinMain::L_ThreadDropElts() {}
void WinMain::AffCanvDrag(int16_t, int16_t, int16_t, int16_t) {}

// --- The main window's behaviour -------------------------------------------

void WinMain::TimerVerMaJ_Action(platform::EventTimer&) {}
void WinMain::TimerQuit_Action(platform::EventTimer&) {}
void WinMain::LabBlockUI_Opening(platform::TextLabel&) {}
void WinMain::SegButtWinIcDoss_Pressed(platform::SegmentBar&, int64_t) {}
void WinMain::PushButtDebug_Pressed(platform::PushButton&) {}
void WinMain::PushButtResetReg_Pressed(platform::PushButton&) {}
bool WinMain::PushButtResetReg_ConstructContextualMenu(platform::PushButton&, platform::MenuEntry&, int64_t,
                                                       int64_t) {
    return false;
}
bool WinMain::PushButtResetReg_ContextualMenuItemSelected(platform::PushButton&, platform::MenuEntry*) {
    // true for any menu entry, including a null one.
    return true;
}
void WinMain::URLCnctVerMaJ_ContentReceived(platform::HttpsClient&, const QString&, int64_t, const QString&) {
}
void WinMain::URLCnctVerMaJ_Error(platform::HttpsClient&, int64_t, const QString&) {}
void WinMain::LabPopArwDelList_MouseEnter(platform::TextLabel&) {}
void WinMain::LabPopArwDelList_MouseExit(platform::TextLabel&) {}
void WinMain::SegButtWinClDoss_Pressed(platform::SegmentBar&, int64_t) {}
bool WinMain::Event_KeyDown(const QString&) {
    // false for every key.
    return false;
}
bool WinMain::Event_CancelClosing(bool) {
    // false whatever the argument.
    return false;
}
void WinMain::Event_Activated() {}
void WinMain::ResetReglages() {}
void WinMain::Manage_Fenetr(const platform::FileItem&) {}
bool WinMain::DefDossPref(bool) {
    // true whatever the argument.
    return true;
}

// --- The item operations ---------------------------------------------------

void WinMain::PushButtShas_Pressed(platform::PushButton&) {}
void WinMain::PushButtInfo_Pressed(platform::PushButton&) {}
void WinMain::InfoSha(bool) {}
void WinMain::CreerFichTxtSha() {}
void WinMain::EltsSelCopy() {}
void WinMain::EltsSelSupp() {}
void WinMain::EltsSelAlias(bool) {}
QString WinMain::Perms_Txt(const platform::FileItem&) {
    return {};
}

// --- The window's opening ------------------------------------------------

// Until the start-up sequence is written the opening only shows the window.
void WinMain::Event_Opening() {
    // Only the window is shown: no control is filled and no setting is restored here.
    Show();
}
