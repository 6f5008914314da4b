/*
 * Runs the folder view settings window: groups of radio buttons, each built with element 0 on,
 * plus a slider, a checkbox and two popups that are enabled only while element 1 of their group is
 * on. Settings are read and written by Choice through ChoiceValue and SetChoice, and ResetChoices
 * applies the preferences table's reset values through settingcontrols. Closing only hides the
 * window unless the program is quitting. Moves are placed against the main window by
 * folderview::Place, and placing_ keeps the window's own moves from being placed twice.
 */
#include "windows/folderview/WinIcDoss.h"

#include "app/PrefsTable.h"
#include "app/SettingControls.h"
#include "platform/controls/Form.h"
#include "platform/controls/TabOrder.h"
#include "platform/runtime/YieldPoint.h"
#include "texts/Localisation.h"
#include "util/Fncts.h"
#include "windows/folderview/Neighbours.h"

#include <stdexcept>

using platform::RadioButton;

namespace {

// Index of the last element found on, scanning from 0; -1 when none is.
int64_t OnIndex(const platform::ControlSet<RadioButton>& set) {
    // Stops at the first index with no element; when several elements are on, the highest index
    // wins.
    int64_t on = -1;
    for (int64_t i = 0; RadioButton* b = set(i); ++i)
        if (b->Value()) on = i;
    return on;
}

using K = platform::FormKind;

// The window's controls in build order; the groups take the tab order of
// their build.
// clang-format off
const platform::FormRow kWinIcDossForm[] = {
    // kind, name, set index, parent, left, top, width, height, locks, tab index, caption key; options
    {K::GroupBox,    "GroupBoxWinTB",       -1, "",                  20,  7,   220, 102, "LT", 0, "GrBoxWinTB"},
    {K::RadioButton, "RadioButtBarOutilsF", 0,  "GroupBoxWinTB",     34,  32,  120, 20,  "LT", 0, "RdButtLaisser",
     {.value = 1}},
    {K::RadioButton, "RadioButtBarOutilsF", 1,  "GroupBoxWinTB",     34,  56,  120, 20,  "LT", 1, "RdButtMasquer"},
    {K::RadioButton, "RadioButtBarOutilsF", 2,  "GroupBoxWinTB",     34,  80,  120, 20,  "LT", 2, "RdButtAfficher"},

    {K::GroupBox,    "GroupBoxTaillicon",   -1, "",                  20,  325, 454, 78,  "LT", 1, "GrBoxTaillicon"},
    {K::RadioButton, "RadioButtTaillicon",  0,  "GroupBoxTaillicon", 34,  350, 120, 20,  "LT", 0, "RdButtLaisser",
     {.value = 1}},
    {K::RadioButton, "RadioButtTaillicon",  1,  "GroupBoxTaillicon", 34,  374, 48,  20,  "LT", 1, "",
     {.text = " "}},
    {K::Slider,      "SliderTaillicon",     -1, "GroupBoxTaillicon", 84,  374, 371, 23,  "LT", 2, "",
     {.minimum = 16, .maximum = 512, .lineStep = 1, .pageStep = 12, .liveScroll = true}},
    {K::CheckBox,    "CheckBoxTicIgQDoss",  -1, "GroupBoxTaillicon", 166, 350, 289, 20,  "LT", 3, "ChBoxTicIgQDoss"},

    {K::GroupBox,    "GroupBoxPosTxt",      -1, "",                  254, 7,   220, 102, "LT", 2, "GrBoxPosTxt"},
    {K::RadioButton, "RadioButtPosTxt",     0,  "GroupBoxPosTxt",    268, 32,  120, 20,  "LT", 0, "RdButtLaisser",
     {.value = 1}},
    {K::RadioButton, "RadioButtPosTxt",     2,  "GroupBoxPosTxt",    268, 80,  120, 20,  "LT", 2, "RdButtPosTxtD"},
    {K::RadioButton, "RadioButtPosTxt",     1,  "GroupBoxPosTxt",    268, 56,  120, 20,  "LT", 1, "RdButtPosTxtB"},

    {K::GroupBox,    "GroupBoxTaillTxt",    -1, "",                  20,  235, 180, 78,  "LT", 3, "GrBoxTaillTxt"},
    {K::RadioButton, "RadioButtTaillTxt",   0,  "GroupBoxTaillTxt",  34,  260, 120, 20,  "LT", 0, "RdButtLaisser",
     {.value = 1}},
    {K::RadioButton, "RadioButtTaillTxt",   1,  "GroupBoxTaillTxt",  34,  284, 30,  20,  "LT", 1, "",
     {.text = " "}},
    {K::PopupList,   "PopupTaillTxt",       -1, "GroupBoxTaillTxt",  61,  284, 60,  20,  "LT", 2, "",
     {.text = "10\r\n11\r\n12\r\n13\r\n14\r\n15\r\n16", .value = 2}},

    {K::GroupBox,    "GroupBoxRang",        -1, "",                  214, 235, 260, 78,  "LT", 4, "GrBoxRang"},
    {K::RadioButton, "RadioButtRang",       0,  "GroupBoxRang",      228, 260, 120, 20,  "LT", 0, "RdButtLaisser",
     {.value = 1}},
    {K::RadioButton, "RadioButtRang",       1,  "GroupBoxRang",      228, 284, 30,  20,  "LT", 1, "",
     {.text = " "}},
    {K::PopupList,   "PopupRang",           -1, "GroupBoxRang",      255, 284, 200, 20,  "LT", 2, "PopMenuRang"},

    {K::GroupBox,    "GroupBoxAffInfoF",    -1, "",                  20,  121, 220, 102, "LT", 5, "GrBoxAffInfoF"},
    {K::RadioButton, "RadioButtAffInfoF",   0,  "GroupBoxAffInfoF",  34,  146, 120, 20,  "LT", 0, "RdButtLaisser",
     {.value = 1}},
    {K::RadioButton, "RadioButtAffInfoF",   1,  "GroupBoxAffInfoF",  34,  170, 120, 20,  "LT", 1, "RdButtMasquer"},
    {K::RadioButton, "RadioButtAffInfoF",   2,  "GroupBoxAffInfoF",  34,  194, 120, 20,  "LT", 2, "RdButtAfficher"},

    {K::GroupBox,    "GroupBoxApIcon",      -1, "",                  254, 121, 220, 102, "LT", 6, "GrBoxApIcon"},
    {K::RadioButton, "RadioButtApIcon",     0,  "GroupBoxApIcon",    268, 146, 120, 20,  "LT", 0, "RdButtLaisser",
     {.value = 1}},
    {K::RadioButton, "RadioButtApIcon",     1,  "GroupBoxApIcon",    268, 170, 120, 20,  "LT", 1, "RdButtMasquer"},
    {K::RadioButton, "RadioButtApIcon",     2,  "GroupBoxApIcon",    268, 194, 120, 20,  "LT", 2, "RdButtAfficher"},
};
// clang-format on

} // namespace

WinIcDoss::WinIcDoss() {
    // Built without being shown.
    SetVisibleWhenBuilt(false);
}

WinIcDoss::~WinIcDoss() = default;

void WinIcDoss::Layout() {
    SetTitle(Localisation::Btn_WinIc());
    SetMinimumSize(64, 64);
    // The maximum equals the built size and resizing is off, so the window stays 488 x 414.
    SetMaximumSize(488, 414);
    SetBounds(Left(), Top(), 488, 414);
    SetResizable(false);
    SetHasCloseBox(true);
    SetHasMinMaxBoxes(false);
}

void WinIcDoss::CreateControls() {
    BuildRows(kWinIcDossForm);
    groupBoxWinTB_ = form().Get<platform::GroupBox>(QStringLiteral("GroupBoxWinTB"));
    groupBoxTaillicon_ = form().Get<platform::GroupBox>(QStringLiteral("GroupBoxTaillicon"));
    groupBoxPosTxt_ = form().Get<platform::GroupBox>(QStringLiteral("GroupBoxPosTxt"));
    groupBoxTaillTxt_ = form().Get<platform::GroupBox>(QStringLiteral("GroupBoxTaillTxt"));
    groupBoxRang_ = form().Get<platform::GroupBox>(QStringLiteral("GroupBoxRang"));
    groupBoxAffInfoF_ = form().Get<platform::GroupBox>(QStringLiteral("GroupBoxAffInfoF"));
    groupBoxApIcon_ = form().Get<platform::GroupBox>(QStringLiteral("GroupBoxApIcon"));
    sliderTaillicon_ = form().Get<platform::Slider>(QStringLiteral("SliderTaillicon"));
    checkBoxTicIgQDoss_ = form().Get<platform::CheckBox>(QStringLiteral("CheckBoxTicIgQDoss"));
    popupTaillTxt_ = form().Get<platform::PopupList>(QStringLiteral("PopupTaillTxt"));
    popupRang_ = form().Get<platform::PopupList>(QStringLiteral("PopupRang"));
    // Radio groups are control sets addressed by set index, not by build order: RadioButtPosTxt is
    // built 0, 2, 1.
    radioButtBarOutilsF_ = &form().Set<RadioButton>(QStringLiteral("RadioButtBarOutilsF"));
    radioButtTaillicon_ = &form().Set<RadioButton>(QStringLiteral("RadioButtTaillicon"));
    radioButtPosTxt_ = &form().Set<RadioButton>(QStringLiteral("RadioButtPosTxt"));
    radioButtTaillTxt_ = &form().Set<RadioButton>(QStringLiteral("RadioButtTaillTxt"));
    radioButtRang_ = &form().Set<RadioButton>(QStringLiteral("RadioButtRang"));
    radioButtAffInfoF_ = &form().Set<RadioButton>(QStringLiteral("RadioButtAffInfoF"));
    radioButtApIcon_ = &form().Set<RadioButton>(QStringLiteral("RadioButtApIcon"));
    // The blocking labels are the secondary windows' shared set, built by it.
    BuildCoverLabels(10);
}

void WinIcDoss::BindHandlers() {
    platform::Form& f = form();
    RB_BIND(f, RadioButton, RadioButtTaillicon, ValueChanged);
    RB_BIND(f, Slider, SliderTaillicon, ValueChanged);
    RB_BIND(f, RadioButton, RadioButtTaillTxt, ValueChanged);
    RB_BIND(f, RadioButton, RadioButtRang, ValueChanged);

    // Companions start in step with the element that is on, whatever event
    // the settings load raises or not.
    RadioButtTaillicon_ValueChanged(*RadioButtTaillicon(0));
    RadioButtTaillTxt_ValueChanged(*RadioButtTaillTxt(0));
    RadioButtRang_ValueChanged(*RadioButtRang(0));
}

// ---- Stored choices ----

QString WinIcDoss::ChoiceKey(Choice c) {
    // The choices follow the file's order from its toolbar key on.
    return c >= 0 && c < ChoiceCount ? prefsformat::keyName(int(prefsformat::keys::FolderToolbar) + int(c))
                                     : QString();
}

platform::ControlSet<RadioButton>& WinIcDoss::RadioSet(Choice c) {
    // Taillicon and any choice not listed fall to the default.
    switch (c) {
    case BarOutilsF:
        return *radioButtBarOutilsF_;
    case PosTxt:
        return *radioButtPosTxt_;
    case AffInfoF:
        return *radioButtAffInfoF_;
    case ApIcon:
        return *radioButtApIcon_;
    case TaillTxt:
        return *radioButtTaillTxt_;
    case Rang:
        return *radioButtRang_;
    default:
        return *radioButtTaillicon_;
    }
}

int64_t WinIcDoss::ChoiceValue(Choice c) const {
    // RadioSet is not const, so this const method reaches it through a cast; it only reads the
    // buttons.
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
        // ChoiceCount is no choice and gives -1, as does a group with no element on.
        return -1;
    default:
        // Radio choices report the index of the element that is on, e.g. 2 for the third
        // RadioButtPosTxt element.
        return OnIndex(self->RadioSet(c));
    }
}

bool WinIcDoss::SetChoice(Choice c, int64_t value) {
    switch (c) {
    case IndTaillTxt:
    case IndRang: {
        platform::PopupList* p = c == IndTaillTxt ? popupTaillTxt_ : popupRang_;
        // A value outside the popup's rows is refused: the seven text sizes have indices 0 to 6,
        // so 7 fails.
        if (value < 0 || value >= p->RowCount()) return false;
        p->SetSelectedRowIndex(value);
        return true;
    }
    case ValTaillicon:
        // The bounds are read from the slider, 16 to 512 as built.
        if (value < sliderTaillicon_->MinimumValue() || value > sliderTaillicon_->MaximumValue())
            return false;
        sliderTaillicon_->SetValue(value);
        return true;
    case TicIgQDoss:
        // Only 0 and 1 map to the checkbox.
        if (value != 0 && value != 1) return false;
        checkBoxTicIgQDoss_->SetValue(value == 1);
        return true;
    case ChoiceCount:
        return false;
    default: {
        // A value with no element in the set gives null and is refused.
        RadioButton* b = RadioSet(c)(value);
        if (!b) return false;
        b->SetValue(true);
        return true;
    }
    }
}

void WinIcDoss::ResetChoices() {
    // Each preferences row marked for reset whose home is the folder view is applied; a row naming
    // a target this window cannot set stops with an exception instead of leaving the choice
    // unchanged.
    for (const prefstable::Row& r : prefstable::rows())
        if (r.reset && r.home == prefstable::Home::FolderView &&
            !settingcontrols::Set(*this, r.target, r.value))
            throw std::logic_error("a setting to reset names no control of the folder view window");
}

void WinIcDoss::CommandState(bool idle) {
    // Skips null controls, so the loops may ask for indices a set lacks.
    auto enable = [](platform::Control* c, bool on) {
        if (c) c->SetEnabled(on);
    };
    auto chosen = [](const RadioButton* r) { return r && r->Value(); };
    // Indices 0 to 2 for the three-element groups, 0 to 1 for the groups that have a companion
    // control.
    for (int i = 0; i <= 2; ++i) {
        enable(RadioButtBarOutilsF(i), idle);
        enable(RadioButtPosTxt(i), idle);
        enable(RadioButtAffInfoF(i), idle);
        enable(RadioButtApIcon(i), idle);
        platform::YieldPoint();
    }
    for (int i = 0; i <= 1; ++i) {
        enable(RadioButtTaillTxt(i), idle);
        enable(RadioButtRang(i), idle);
        enable(RadioButtTaillicon(i), idle);
        platform::YieldPoint();
    }
    // Companions need both idle and element 1 of their group on; the slider and the checkbox share
    // one condition.
    enable(popupTaillTxt_, idle && chosen(RadioButtTaillTxt(1)));
    enable(popupRang_, idle && chosen(RadioButtRang(1)));
    const bool taillicon = idle && chosen(RadioButtTaillicon(1));
    enable(sliderTaillicon_, taillicon);
    enable(checkBoxTicIgQDoss_, taillicon);
}

// ---- Handlers ----

void WinIcDoss::RadioButtTaillicon_ValueChanged(RadioButton& button) {
    // Enables the companions only when the button passed in is element 1.
    const bool use = button.Index() == 1;
    sliderTaillicon_->SetEnabled(use);
    checkBoxTicIgQDoss_->SetEnabled(use);
}

void WinIcDoss::SliderTaillicon_ValueChanged(platform::Slider& slider) {
    // The caption of element 1 shows the slider value, e.g. "48" at 48; nothing happens while that
    // element does not exist.
    if (RadioButton* b = RadioButtTaillicon(1)) b->SetCaption(QString::number(slider.Value()));
}

void WinIcDoss::RadioButtTaillTxt_ValueChanged(RadioButton& button) {
    popupTaillTxt_->SetEnabled(button.Index() == 1);
}

void WinIcDoss::RadioButtRang_ValueChanged(RadioButton& button) {
    popupRang_->SetEnabled(button.Index() == 1);
}

// ---- Window events ----

void WinIcDoss::Event_Opening() {
    Fncts::DecPosCtrl(this);
}

void WinIcDoss::Event_Activated() {
    // Once the quit is decided, activation does nothing.
    if (folderview::neighbours::QuitDecided()) return;
    // The window becomes the front window only when Fncts::CmLabBlockUI returns true.
    if (Fncts::CmLabBlockUI(2, this, nullptr, nullptr)) folderview::neighbours::SetFrontWindow(this);
}

void WinIcDoss::Event_Moved() {
    // Start-up places the window itself; our own moves are placed already.
    if (!Fncts::AinitProg || placing_) return;
    // A move by the user keeps the new place, or snaps beside the main window while Alt is held.
    // With the main window at (100, 100), 800 x 600, the snap gives left 100 + 800 + 10 = 910 and
    // top 100 + 600 - (414 + 48) = 238, and the result is then kept on the screen.
    RePosFenetr(false, folderview::neighbours::AltKeyDown());
}

bool WinIcDoss::Event_KeyDown(const QString& key) {
    // The stop request's result does not change what this returns.
    folderview::neighbours::EscapeRequestsStop(key);
    // Only Tab goes on to the focus handling.
    return key != QStringLiteral("\t");
}

bool WinIcDoss::Event_CancelClosing(bool appQuitting) {
    namespace nb = folderview::neighbours;
    // Returning false lets the close go on; true cancels it.
    if (appQuitting) {
        if (nb::QuitDecided()) {
            // Once the quit is decided, the window really closes.
            Fncts::WAcrashWinClose(this);
            return false;
        }
        // While the quit is not yet decided, the main window's quit timer is set to run once and
        // this close is refused.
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
    const WindowRect mainB{m.x(), m.y(), m.width(), m.height()};
    const WindowRect self{Left(), Top(), Width(), Height()};
    const auto r =
        folderview::Place(placeMem_, mainB, self, screen.width(), screen.height(), followMain, snap);
    // Place may have updated placeMem_ even when no move is needed.
    if (!r.move) return;
    // Set around SetBounds so that Event_Moved ignores the move this causes.
    placing_ = true;
    SetBounds(r.left, r.top, Width(), Height());
    placing_ = false;
}
