#include "windows/folderview/WinIcDoss.h"

#include "platform/TabOrder.h"
#include "texts/Localisation.h"
#include "util/Fncts.h"
#include "windows/folderview/Neighbours.h"

#include <QRegularExpression>
#include <QStringList>

using platform::RadioButton;

namespace {

// A design text of several lines as popup rows: CR LF, CR or LF ends a line.
QStringList Lines(const QString& text) {
    return text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
}

// Index of the last element found on, scanning from 0; -1 when none is.
int64_t OnIndex(const platform::ControlSet<RadioButton>& set) {
    int64_t on = -1;
    for (int64_t i = 0; RadioButton* b = set(i); ++i)
        if (b->Value()) on = i;
    return on;
}

struct RadioDesign {
    int64_t index;
    int left, top, width;
    QString caption;
    bool on;
};

void BuildRadios(platform::ControlSet<RadioButton>& set, platform::GroupBox* box,
                 std::initializer_list<RadioDesign> elements) {
    for (const RadioDesign& d : elements) {
        set.MakeElement(d.index, box, [d](RadioButton& b) {
            b.SetCaption(d.caption);
            b.SetBounds(d.left, d.top, d.width, 20);
            b.SetLocks(true, true, false, false);
            b.SetTabIndex(int(d.index));
            b.SetTabStop(true);
            b.SetValue(d.on);
        });
    }
}

} // namespace

WinIcDoss::WinIcDoss()
    : radioButtBarOutilsF_(this, QStringLiteral("RadioButtBarOutilsF")),
      radioButtTaillicon_(this, QStringLiteral("RadioButtTaillicon")),
      radioButtPosTxt_(this, QStringLiteral("RadioButtPosTxt")),
      radioButtTaillTxt_(this, QStringLiteral("RadioButtTaillTxt")),
      radioButtRang_(this, QStringLiteral("RadioButtRang")),
      radioButtAffInfoF_(this, QStringLiteral("RadioButtAffInfoF")),
      radioButtApIcon_(this, QStringLiteral("RadioButtApIcon")), labBlockUI_(this) {
    SetVisibleWhenBuilt(false);
}

void WinIcDoss::BuildForm() {
    Layout();
    CreateControls();
    platform::ApplyTabOrder(this);
    // The controls open with the window, before its own opening.
    labBlockUI_.RaiseOpenings();
}

void WinIcDoss::Layout() {
    SetTitle(Localisation::Btn_WinIc());
    SetMinimumSize(64, 64);
    SetMaximumSize(488, 414);
    SetBounds(Left(), Top(), 488, 414);
    SetResizable(false);
    SetHasCloseBox(true);
    SetHasMinMaxBoxes(false);
}

void WinIcDoss::CreateControls() {
    _CreateControls0();
}

void WinIcDoss::_CreateControls0() {
    const QString laisser = Localisation::RdButtLaisser();
    int groupTab = 0;
    auto group = [this, &groupTab](int l, int t, int w, int h, const QString& caption) {
        auto* g = Make<platform::GroupBox>();
        g->SetBounds(l, t, w, h);
        g->SetCaption(caption);
        g->SetTabIndex(groupTab++);
        return g;
    };

    groupBoxWinTB_ = group(20, 7, 220, 102, Localisation::GrBoxWinTB());
    groupBoxWinTB_->SetName(QStringLiteral("GroupBoxWinTB"));
    BuildRadios(radioButtBarOutilsF_, groupBoxWinTB_,
                {{0, 34, 32, 120, laisser, true},
                 {1, 34, 56, 120, Localisation::RdButtMasquer(), false},
                 {2, 34, 80, 120, Localisation::RdButtAfficher(), false}});

    groupBoxTaillicon_ = group(20, 325, 454, 78, Localisation::GrBoxTaillicon());
    groupBoxTaillicon_->SetName(QStringLiteral("GroupBoxTaillicon"));
    radioButtTaillicon_.SetBinding([this](RadioButton& b) {
        b.ValueChanged = [this](RadioButton& e) { RadioButtTaillicon_ValueChanged(e); };
    });
    BuildRadios(radioButtTaillicon_, groupBoxTaillicon_,
                {{0, 34, 350, 120, laisser, true}, {1, 34, 374, 48, QStringLiteral(" "), false}});
    sliderTaillicon_ = Make<platform::Slider>(groupBoxTaillicon_);
    sliderTaillicon_->SetName(QStringLiteral("SliderTaillicon"));
    sliderTaillicon_->SetBounds(84, 374, 371, 23);
    sliderTaillicon_->SetMinimumValue(16);
    sliderTaillicon_->SetMaximumValue(512);
    sliderTaillicon_->SetLineStep(1);
    sliderTaillicon_->SetPageStep(12);
    sliderTaillicon_->SetLiveScroll(true);
    sliderTaillicon_->SetTabIndex(2);
    sliderTaillicon_->ValueChanged = [this](platform::Slider& s) { SliderTaillicon_ValueChanged(s); };
    checkBoxTicIgQDoss_ = Make<platform::CheckBox>(groupBoxTaillicon_);
    checkBoxTicIgQDoss_->SetName(QStringLiteral("CheckBoxTicIgQDoss"));
    checkBoxTicIgQDoss_->SetBounds(166, 350, 289, 20);
    checkBoxTicIgQDoss_->SetCaption(Localisation::ChBoxTicIgQDoss());
    checkBoxTicIgQDoss_->SetTabIndex(3);

    groupBoxPosTxt_ = group(254, 7, 220, 102, Localisation::GrBoxPosTxt());
    groupBoxPosTxt_->SetName(QStringLiteral("GroupBoxPosTxt"));
    BuildRadios(radioButtPosTxt_, groupBoxPosTxt_,
                {{0, 268, 32, 120, laisser, true},
                 {2, 268, 80, 120, Localisation::RdButtPosTxtD(), false},
                 {1, 268, 56, 120, Localisation::RdButtPosTxtB(), false}});

    groupBoxTaillTxt_ = group(20, 235, 180, 78, Localisation::GrBoxTaillTxt());
    groupBoxTaillTxt_->SetName(QStringLiteral("GroupBoxTaillTxt"));
    radioButtTaillTxt_.SetBinding([this](RadioButton& b) {
        b.ValueChanged = [this](RadioButton& e) { RadioButtTaillTxt_ValueChanged(e); };
    });
    BuildRadios(radioButtTaillTxt_, groupBoxTaillTxt_,
                {{0, 34, 260, 120, laisser, true}, {1, 34, 284, 30, QStringLiteral(" "), false}});
    popupTaillTxt_ = Make<platform::PopupList>(groupBoxTaillTxt_);
    popupTaillTxt_->SetName(QStringLiteral("PopupTaillTxt"));
    popupTaillTxt_->SetBounds(61, 284, 60, 20);
    popupTaillTxt_->AddRows(Lines(QStringLiteral("10\r\n11\r\n12\r\n13\r\n14\r\n15\r\n16")));
    popupTaillTxt_->SetSelectedRowIndex(2);
    popupTaillTxt_->SetTabIndex(2);

    groupBoxRang_ = group(214, 235, 260, 78, Localisation::GrBoxRang());
    groupBoxRang_->SetName(QStringLiteral("GroupBoxRang"));
    radioButtRang_.SetBinding([this](RadioButton& b) {
        b.ValueChanged = [this](RadioButton& e) { RadioButtRang_ValueChanged(e); };
    });
    BuildRadios(radioButtRang_, groupBoxRang_,
                {{0, 228, 260, 120, laisser, true}, {1, 228, 284, 30, QStringLiteral(" "), false}});
    popupRang_ = Make<platform::PopupList>(groupBoxRang_);
    popupRang_->SetName(QStringLiteral("PopupRang"));
    popupRang_->SetBounds(255, 284, 200, 20);
    // The rows first, so that row 0 exists when it is selected.
    popupRang_->AddRows(Lines(Localisation::PopMenuRang()));
    popupRang_->SetSelectedRowIndex(0);
    popupRang_->SetTabIndex(2);

    groupBoxAffInfoF_ = group(20, 121, 220, 102, Localisation::GrBoxAffInfoF());
    groupBoxAffInfoF_->SetName(QStringLiteral("GroupBoxAffInfoF"));
    BuildRadios(radioButtAffInfoF_, groupBoxAffInfoF_,
                {{0, 34, 146, 120, laisser, true},
                 {1, 34, 170, 120, Localisation::RdButtMasquer(), false},
                 {2, 34, 194, 120, Localisation::RdButtAfficher(), false}});

    groupBoxApIcon_ = group(254, 121, 220, 102, Localisation::GrBoxApIcon());
    groupBoxApIcon_->SetName(QStringLiteral("GroupBoxApIcon"));
    BuildRadios(radioButtApIcon_, groupBoxApIcon_,
                {{0, 268, 146, 120, laisser, true},
                 {1, 268, 170, 120, Localisation::RdButtMasquer(), false},
                 {2, 268, 194, 120, Localisation::RdButtAfficher(), false}});

    labBlockUI_.Build(10, [this](platform::TextLabel& l) { LabBlockUI_Opening(l); });

    // Companions start in step with the element that is on, whatever event
    // the settings load raises or not.
    RadioButtTaillicon_ValueChanged(*radioButtTaillicon_(0));
    RadioButtTaillTxt_ValueChanged(*radioButtTaillTxt_(0));
    RadioButtRang_ValueChanged(*radioButtRang_(0));
}

// ---- Stored choices ----

QString WinIcDoss::ChoiceKey(Choice c) {
    static const char* const keys[ChoiceCount] = {"Barre Outils Fenetre",
                                                  "Position Texte",
                                                  "Aff Info Fenetr F",
                                                  "Aff Apercu icon F",
                                                  "Taille Texte",
                                                  "Ind Taille Txt",
                                                  "Rangement Texte",
                                                  "Ind Rang Txt",
                                                  "Taille Icone",
                                                  "Val Taille Icon",
                                                  "Taille Ic ignor si que Doss"};
    return c >= 0 && c < ChoiceCount ? QString::fromLatin1(keys[c]) : QString();
}

platform::ControlSet<RadioButton>& WinIcDoss::RadioSet(Choice c) {
    switch (c) {
    case BarOutilsF:
        return radioButtBarOutilsF_;
    case PosTxt:
        return radioButtPosTxt_;
    case AffInfoF:
        return radioButtAffInfoF_;
    case ApIcon:
        return radioButtApIcon_;
    case TaillTxt:
        return radioButtTaillTxt_;
    case Rang:
        return radioButtRang_;
    default:
        return radioButtTaillicon_;
    }
}

int64_t WinIcDoss::ChoiceValue(Choice c) const {
    auto* self = const_cast<WinIcDoss*>(this);
    switch (c) {
    case IndTaillTxt:
        return popupTaillTxt_->SelectedRowIndex();
    case IndRang:
        return popupRang_->SelectedRowIndex();
    case ValTaillicon:
        return sliderTaillicon_->Value();
    case TicIgQDoss:
        return checkBoxTicIgQDoss_->Value() ? 1 : 0;
    case ChoiceCount:
        return -1;
    default:
        return OnIndex(self->RadioSet(c));
    }
}

bool WinIcDoss::SetChoice(Choice c, int64_t value) {
    switch (c) {
    case IndTaillTxt:
    case IndRang: {
        platform::PopupList* p = c == IndTaillTxt ? popupTaillTxt_ : popupRang_;
        if (value < 0 || value >= p->RowCount()) return false;
        p->SetSelectedRowIndex(value);
        return true;
    }
    case ValTaillicon:
        if (value < sliderTaillicon_->MinimumValue() || value > sliderTaillicon_->MaximumValue())
            return false;
        sliderTaillicon_->SetValue(value);
        return true;
    case TicIgQDoss:
        if (value != 0 && value != 1) return false;
        checkBoxTicIgQDoss_->SetValue(value == 1);
        return true;
    case ChoiceCount:
        return false;
    default: {
        RadioButton* b = RadioSet(c)(value);
        if (!b) return false;
        b->SetValue(true);
        return true;
    }
    }
}

// ---- Handlers ----

void WinIcDoss::RadioButtTaillicon_ValueChanged(RadioButton& button) {
    const bool use = button.Index() == 1;
    sliderTaillicon_->SetEnabled(use);
    checkBoxTicIgQDoss_->SetEnabled(use);
}

void WinIcDoss::SliderTaillicon_ValueChanged(platform::Slider& slider) {
    if (RadioButton* b = radioButtTaillicon_(1)) b->SetCaption(QString::number(slider.Value()));
}

void WinIcDoss::RadioButtTaillTxt_ValueChanged(RadioButton& button) {
    popupTaillTxt_->SetEnabled(button.Index() == 1);
}

void WinIcDoss::RadioButtRang_ValueChanged(RadioButton& button) {
    popupRang_->SetEnabled(button.Index() == 1);
}

void WinIcDoss::LabBlockUI_Opening(platform::TextLabel& label) {
    labBlockUI_.Opening(label);
}

// ---- Window events ----

void WinIcDoss::Event_Opening() {
    Fncts::DecPosCtrl(this);
}

void WinIcDoss::Event_Activated() {
    if (folderview::neighbours::QuitDecided()) return;
    if (Fncts::CmLabBlockUI(2, this, nullptr, nullptr)) folderview::neighbours::SetFrontWindow(this);
}

void WinIcDoss::Event_Moved() {
    // Start-up places the window itself; our own moves are placed already.
    if (!Fncts::AinitProg || placing_) return;
    RePosFenetr(false, folderview::neighbours::AltKeyDown());
}

bool WinIcDoss::Event_KeyDown(const QString& key) {
    namespace nb = folderview::neighbours;
    const bool cleaningBusy = nb::CleaningSegmentOn() && nb::CleaningRunning();
    if (key == QStringLiteral("\x1b") && (nb::PassRunning() || cleaningBusy) && !Fncts::ArretUrg) {
        Fncts::ArretUrg = nb::PassRunning() || cleaningBusy;
        nb::PlayStopSound();
    }
    // Only Tab goes on to the focus handling.
    return key != QStringLiteral("\t");
}

bool WinIcDoss::Event_CancelClosing(bool appQuitting) {
    namespace nb = folderview::neighbours;
    if (appQuitting) {
        if (nb::QuitDecided()) {
            Fncts::WAcrashWinClose(this);
            return false;
        }
        nb::ArmDeferredQuit();
        return true;
    }
    // The close box only hides: the choices stay for the next showing.
    nb::DeselectFolderViewSegment();
    Hide();
    return true;
}

// ---- Placement ----

void WinIcDoss::RePosFenetr(bool followMain, bool snap) {
    namespace nb = folderview::neighbours;
    const QRect m = nb::MainWindowBounds();
    if (m.isEmpty()) return; // no main window to stand beside (after the quit)
    const QSize screen = nb::ScreenSize();
    const folderview::Bounds mainB{m.x(), m.y(), m.width(), m.height()};
    const folderview::Bounds self{Left(), Top(), Width(), Height()};
    const auto r =
        folderview::Place(placeMem_, mainB, self, screen.width(), screen.height(), followMain, snap);
    if (!r.move) return;
    placing_ = true;
    SetBounds(r.left, r.top, Width(), Height());
    placing_ = false;
}
