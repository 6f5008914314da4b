#include "wiring/WindowsBinding.h"

#include "mainwindow/WinMain.h"
#include "platform/controls/BusyWheel.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/PopupList.h"
#include "platform/controls/RadioButton.h"
#include "platform/controls/ScreenSize.h"
#include "platform/controls/SegmentBar.h"
#include "platform/controls/TextEntryField.h"
#include "platform/runtime/EventTimer.h"
#include "platform/runtime/WorkerThread.h"
#include "windows/folderview/WinIcDoss.h"

namespace {

using RadioAt = platform::RadioButton* (WinMain::*)(int64_t) const;

// The last selected element of a set, -1 when none is.
int SelectedOf(WinMain* w, RadioAt at, int count) {
    int n = -1;
    for (int i = 0; i < count; ++i)
        if (platform::RadioButton* r = (w->*at)(i); r && r->Value()) n = i;
    return n;
}

void Select(WinMain* w, RadioAt at, int index) {
    if (index < 0) return;
    if (platform::RadioButton* r = (w->*at)(index); r && !r->Value()) r->SetValue(true);
}

void SetBox(platform::CheckBox* box, bool on) {
    if (box && box->Value() != on) box->SetValue(on);
}

} // namespace

WindowSettings WindowsBinding::Read() {
    WindowSettings s;
    WinMain* w = WinMain::Instance();
    s.mainBounds = {w->Left(), w->Top(), w->Width(), w->Height()};
    s.mainMinWidth = w->MinimumWidth();
    s.mainMinHeight = w->MinimumHeight();
    s.segWinIcDoss = w->SegButtWinIcDoss()->SegmentSelectedAt(0);
    s.segWinClDoss = w->SegButtWinClDoss()->SegmentSelectedAt(0);
    s.listFichWidths = w->ListBoxFich()->ColumnWidths();
    s.listFichColumns = static_cast<int>(w->ListBoxFich()->ColumnCount());
    s.popupTailleTextListe = static_cast<int>(w->PopupTailleTextListe()->SelectedRowIndex());
    s.popupTailleTextListeRows = static_cast<int>(w->PopupTailleTextListe()->RowCount());

    s.aliasOrg = w->CheckBoxAliasOrg()->Value();
    s.contDoss = w->CheckBoxContDoss()->Value();
    s.nivSsDoss = w->EditFieldNivSsDoss()->Text();
    s.listSsDoss = w->CheckBoxListSsDoss()->Value();
    s.listInvis = w->CheckBoxListInvis()->Value();
    s.remplTxt = w->CheckBoxRemplTxt()->Value();
    s.memTextArech = w->MemTextArech;
    s.memTextArempl = w->MemTextArempl;
    s.ajPSfix = w->AjPSfix;
    s.prefix = w->CheckBoxPrefix()->Value();
    s.prefixTemplate = Template(true);
    s.suffix = w->CheckBoxSuffix()->Value();
    s.suffixTemplate = Template(false);
    s.epureNom = w->CheckBoxEpureNom()->Value();
    s.casseSbl = w->CheckBoxCasseSbl()->Value();
    s.casseNom = SelectedOf(w, &WinMain::RadioButtCasseNom, 4);
    s.casseExt = SelectedOf(w, &WinMain::RadioButtCasseExt, 4);
    s.masqueExt = SelectedOf(w, &WinMain::RadioButtMasqueExt, 3);
    s.ajoutExt = SelectedOf(w, &WinMain::RadioButtAjoutExt, 4);
    s.memTextAjExt = w->MemTextAjExt;
    s.effTypeCreat = w->CheckBoxEffTypeCreat()->Value();
    s.modifDate = SelectedOf(w, &WinMain::RadioButtModifDate, 3);
    s.ajSec = w->AjSec;
    s.verrouil = SelectedOf(w, &WinMain::RadioButtVerrouil, 3);
    s.majIcFinder = w->CheckBoxMajIcFinder()->Value();
    s.memButDelList = w->MemButDelList;
    s.memButResReg = w->MemButResReg;

    WinIcDoss* ic = platform::Instance<WinIcDoss>();
    s.icDossBounds = {ic->Left(), ic->Top(), ic->Width(), ic->Height()};
    s.barOutilsF = static_cast<int>(ic->ChoiceValue(WinIcDoss::BarOutilsF));
    s.posTxt = static_cast<int>(ic->ChoiceValue(WinIcDoss::PosTxt));
    s.affInfoF = static_cast<int>(ic->ChoiceValue(WinIcDoss::AffInfoF));
    s.apIcon = static_cast<int>(ic->ChoiceValue(WinIcDoss::ApIcon));
    s.taillTxt = static_cast<int>(ic->ChoiceValue(WinIcDoss::TaillTxt));
    s.popupTaillTxt = static_cast<int>(ic->ChoiceValue(WinIcDoss::IndTaillTxt));
    s.popupTaillTxtRows = static_cast<int>(ic->PopupTaillTxt()->RowCount());
    s.rang = static_cast<int>(ic->ChoiceValue(WinIcDoss::Rang));
    s.popupRang = static_cast<int>(ic->ChoiceValue(WinIcDoss::IndRang));
    s.popupRangRows = static_cast<int>(ic->PopupRang()->RowCount());
    s.taillicon = static_cast<int>(ic->ChoiceValue(WinIcDoss::Taillicon));
    s.sliderTaillicon = static_cast<int>(ic->ChoiceValue(WinIcDoss::ValTaillicon));
    s.sliderMin = static_cast<int>(ic->SliderTaillicon()->MinimumValue());
    s.sliderMax = static_cast<int>(ic->SliderTaillicon()->MaximumValue());
    s.ticIgQDoss = ic->ChoiceValue(WinIcDoss::TicIgQDoss) == 1;
    return s;
}

void WindowsBinding::Apply(const WindowSettings& s, bool snapBeside) {
    WinMain* w = WinMain::Instance();
    w->SegButtWinIcDoss()->SetSegmentSelectedAt(0, s.segWinIcDoss);
    w->SegButtWinClDoss()->SetSegmentSelectedAt(0, s.segWinClDoss);
    if (w->ListBoxFich()->ColumnWidths() != s.listFichWidths)
        w->ListBoxFich()->SetColumnWidths(s.listFichWidths);
    if (s.popupTailleTextListe >= 0 && s.popupTailleTextListe < w->PopupTailleTextListe()->RowCount() &&
        s.popupTailleTextListe != w->PopupTailleTextListe()->SelectedRowIndex())
        w->PopupTailleTextListe()->SetSelectedRowIndex(s.popupTailleTextListe);

    SetBox(w->CheckBoxAliasOrg(), s.aliasOrg);
    SetBox(w->CheckBoxContDoss(), s.contDoss);
    if (w->EditFieldNivSsDoss()->Text() != s.nivSsDoss) w->EditFieldNivSsDoss()->SetText(s.nivSsDoss);
    SetBox(w->CheckBoxListSsDoss(), s.listSsDoss);
    SetBox(w->CheckBoxListInvis(), s.listInvis);
    SetBox(w->CheckBoxRemplTxt(), s.remplTxt);
    w->MemTextArech = s.memTextArech;
    w->MemTextArempl = s.memTextArempl;
    w->AjPSfix = s.ajPSfix;
    SetBox(w->CheckBoxPrefix(), s.prefix);
    SetBox(w->CheckBoxSuffix(), s.suffix);
    SetBox(w->CheckBoxEpureNom(), s.epureNom);
    SetBox(w->CheckBoxCasseSbl(), s.casseSbl);
    Select(w, &WinMain::RadioButtCasseNom, s.casseNom);
    Select(w, &WinMain::RadioButtCasseExt, s.casseExt);
    Select(w, &WinMain::RadioButtMasqueExt, s.masqueExt);
    Select(w, &WinMain::RadioButtAjoutExt, s.ajoutExt);
    w->MemTextAjExt = s.memTextAjExt;
    SetBox(w->CheckBoxEffTypeCreat(), s.effTypeCreat);
    Select(w, &WinMain::RadioButtModifDate, s.modifDate);
    w->AjSec = s.ajSec;
    Select(w, &WinMain::RadioButtVerrouil, s.verrouil);
    SetBox(w->CheckBoxMajIcFinder(), s.majIcFinder);
    w->MemButDelList = s.memButDelList;
    w->MemButResReg = s.memButResReg;

    w->SetLeft(s.mainBounds.left);
    w->SetTop(s.mainBounds.top);
    w->SetWidth(s.mainBounds.width);
    w->SetHeight(s.mainBounds.height);

    WinIcDoss* ic = platform::Instance<WinIcDoss>();
    const std::pair<WinIcDoss::Choice, int> choices[] = {
        {WinIcDoss::BarOutilsF, s.barOutilsF},
        {WinIcDoss::PosTxt, s.posTxt},
        {WinIcDoss::AffInfoF, s.affInfoF},
        {WinIcDoss::ApIcon, s.apIcon},
        {WinIcDoss::TaillTxt, s.taillTxt},
        {WinIcDoss::IndTaillTxt, s.popupTaillTxt},
        {WinIcDoss::Rang, s.rang},
        {WinIcDoss::IndRang, s.popupRang},
        {WinIcDoss::Taillicon, s.taillicon},
        {WinIcDoss::ValTaillicon, s.sliderTaillicon},
        {WinIcDoss::TicIgQDoss, s.ticIgQDoss ? 1 : 0},
    };
    for (const auto& [choice, value] : choices)
        if (ic->ChoiceValue(choice) != value) ic->SetChoice(choice, value);
    if (!snapBeside) {
        ic->SetLeft(s.icDossBounds.left);
        ic->SetTop(s.icDossBounds.top);
    }
    ic->RePosFenetr(false, snapBeside);
}

bool WindowsBinding::StoreTemplate(bool prefix, const QString& text) {
    // An empty text would render instead of being stored.
    if (text.isEmpty()) return false;
    WinMain* w = WinMain::Instance();
    return (prefix ? w->MemPrefix(text, -1) : w->MemSuffix(text, -1)).isEmpty();
}

QString WindowsBinding::Template(bool prefix) {
    WinMain* w = WinMain::Instance();
    const QString any = QStringLiteral(" ");
    return prefix ? w->MemPrefix(any, -2) : w->MemSuffix(any, -2);
}

int WindowsBinding::ScreenWidth() {
    return platform::ScreenSize::Width();
}
int WindowsBinding::ScreenHeight() {
    return platform::ScreenSize::Height();
}

platform::EventTimer& WindowsBinding::TimerOpenDoc() {
    return *WinMain::Instance()->TimerOpenDoc();
}

bool WindowsBinding::DropThreadRunning() {
    return WinMain::Instance()->ThreadDropElts()->IsRunning();
}

std::vector<platform::FileItem>& WindowsBinding::EltsDrop() {
    return WinMain::Instance()->EltsDrop;
}

void WindowsBinding::EnterBusyState() {
    WinMain::Instance()->EnterBusyState();
}

platform::AppWindow* WindowsBinding::MainWindow() {
    return WinMain::Instance();
}
