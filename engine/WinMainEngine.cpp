// The renaming engine's routines of the main window; each stub stays here until
// its body is written in its place.
#include "mainwindow/WinMain.h"

// PENDING(engine)
void WinMain::CheckBoxEpureNom_ValueChanged(platform::CheckBox&) {}
// PENDING(engine)
void WinMain::RadioButtCasseNom_ValueChanged(platform::RadioButton&) {}
// PENDING(engine)
void WinMain::EditFieldPrefix_TextChanged(platform::TextEntryField&) {}
// PENDING(engine)
void WinMain::EditFieldSuffix_TextChanged(platform::TextEntryField&) {}
// PENDING(engine)
void WinMain::EditFieldRechTxt_TextChanged(platform::TextEntryField&) {}
// PENDING(engine)
void WinMain::TextFieldPSfix_TextChanged(platform::TextEntryField&) {}
// PENDING(engine)
void WinMain::UpDwnArrPSfix_DownPressed(platform::SpinArrows&) {}
// PENDING(engine)
void WinMain::UpDwnArrPSfix_UpPressed(platform::SpinArrows&) {}
// PENDING(engine)
void WinMain::EditFieldRemplTxt_TextChanged(platform::TextEntryField&) {}
// PENDING(engine)
void WinMain::RadioButtCasseExt_ValueChanged(platform::RadioButton&) {}
// PENDING(engine)
void WinMain::RadioButtMasqueExt_ValueChanged(platform::RadioButton&) {}
// PENDING(engine)
void WinMain::RadioButtAjoutExt_ValueChanged(platform::RadioButton&) {}
// PENDING(engine)
void WinMain::EditFieldAjoutExt_TextChanged(platform::TextEntryField&) {}
// PENDING(engine)
void WinMain::SegButtListExt_Pressed(platform::SegmentBar&, int64_t) {}
// PENDING(engine)
void WinMain::CheckBoxContDoss_ValueChanged(platform::CheckBox&) {}
// PENDING(engine)
void WinMain::EditFieldNivSsDoss_TextChanged(platform::TextEntryField&) {}
// PENDING(engine)
void WinMain::PushButtTraiter_Pressed(platform::PushButton&) {}
// PENDING(engine)
void WinMain::TextFieldSec_TextChanged(platform::TextEntryField&) {}
// PENDING(engine)
void WinMain::RadioButtModifDate_ValueChanged(platform::RadioButton&) {}
// PENDING(engine)
void WinMain::UpDwnArrSec_DownPressed(platform::SpinArrows&) {}
// PENDING(engine)
void WinMain::UpDwnArrSec_UpPressed(platform::SpinArrows&) {}
// PENDING(engine)
void WinMain::SegButtCalend_Pressed(platform::SegmentBar&, int64_t) {}
// PENDING(engine)
void WinMain::TimerTrait_Action(platform::EventTimer&) {}
// PENDING(engine)
void WinMain::RadioButtVerrouil_ValueChanged(platform::RadioButton&) {}
// PENDING(engine)
void WinMain::ChangeReglage() {}
// PENDING(engine)
void WinMain::ActButtTraiter() {}
// PENDING(engine)
int16_t WinMain::CherchExt(const QString&, const QString&) {
    return -1;
}
// PENDING(engine)
bool WinMain::VerifListeExt() {
    return true;
}
// PENDING(engine)
QStringList WinMain::TraiterNom(const QString&, const QString&, bool, const QString&, const QString&,
                                int32_t) {
    return {};
}
// PENDING(engine)
QString WinMain::EpureNom(const QString&, const QString&) {
    return {};
}
// PENDING(engine)
bool WinMain::VerifNivSsDoss(const QString&) {
    return false;
}
// PENDING(engine)
bool WinMain::TraiterFich(platform::FileItem&, bool, bool, int32_t, int32_t) {
    return true;
}
// PENDING(engine)
QString WinMain::MemSuffix(const QString&, int16_t) {
    return {};
}
// PENDING(engine)
int16_t WinMain::CpterDeuxPt(int16_t, const QString&) {
    return 0;
}
// PENDING(engine)
QString WinMain::MemPrefix(const QString&, int16_t) {
    return {};
}
// PENDING(engine)
QString WinMain::TitrCase(const QString&) {
    return {};
}
// PENDING(engine)
void WinMain::RedessTxtFdate(int16_t) {}
// PENDING(engine)
void WinMain::L_TimerTrait() {}
// PENDING(engine)
QString WinMain::EpurCherchRempl(const QString&) {
    return {};
}
// PENDING(engine)
bool WinMain::TraiterLigne(const platform::FileItem&, const QString&, bool, bool, bool, bool, int32_t) {
    return true;
}
