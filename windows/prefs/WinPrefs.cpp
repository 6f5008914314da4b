/*
 * Shows the preferences window, a movable modal of fixed size holding the web clean-up lists, the
 * allowed characters and two check boxes. On opening it is placed under the main window, and its
 * controls are filled from the stored settings. Ok cleans the three texts and checks the find and
 * replace pairs. When nothing was corrected, it stores everything and closes. When something was
 * corrected, it shows the corrected lists, beeps, warns and stays open. The defaults button only
 * refills the controls, so nothing is stored until a later Ok passes the check.
 */
#include "windows/prefs/WinPrefs.h"

#include "platform/controls/CheckBox.h"
#include "platform/controls/Form.h"
#include "platform/controls/GroupBox.h"
#include "platform/controls/MultiLineText.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/TextLabel.h"
#include "texts/Localisation.h"
#include "util/Fncts.h"
#include "windows/prefs/Neighbours.h"
#include "windows/prefs/PrefsRules.h"

namespace nb = prefs::neighbours;

namespace {

using K = platform::FormKind;

// Fixed size: Layout applies it and makes the window not resizable.
constexpr int kWidth = 540;
constexpr int kHeight = 487;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;

// The form's text form code, which leaves texts as they are here.
constexpr quint32 kTextForm = quint32(-128);

// In build order. Focus: the two boxes, the three buttons, then the group and
// its three areas; labels take none. The cover label (tab 6) is built by the
// secondary windows' shared set.
// clang-format off
const platform::FormRow kWinPrefsForm[] = {
    // kind, name, set index, parent, left, top, width, height, locks, tab index, caption key; options
    {K::PushButton,    "PushButtOk",          -1, "",            451, 447, 69,  20,  "RB",   4, "Btn_Ok",
     {.role = platform::FormRole::Default}},
    {K::PushButton,    "PushButtAnnuler",     -1, "",            339, 447, 100, 20,  "RB",   3, "Btn_Annuler",
     {.role = platform::FormRole::Cancel}},
    {K::PushButton,    "PushButtReglDef",     -1, "",            20,  447, 164, 20,  "LB",   2, "Btn_ReglDef"},
    {K::CheckBox,      "CheckBoxAutoUpdt",    -1, "",            20,  402, 500, 20,  "LRB",  1, "ChBoxAutoUpdt"},
    {K::CheckBox,      "CheckBoxFermCalClic", -1, "",            20,  370, 500, 20,  "LRB",  0, "ChBoxFermCalClic",
     {.tooltip = "ChBoxFermCalClic_HT"}},
    {K::GroupBox,      "GrBoxCarWeb",         -1, "",            20,  14,  500, 345, "LTRB", 5, "ChBoxEpureNom"},
    {K::TextLabel,     "StTextCarAutoWeb",    -1, "GrBoxCarWeb", 34,  216, 472, 20,  "LTR",  0, "StTextCaractWeb",
     {.textColor = kBlack}},
    {K::MultiLineText, "EdFieldFind",         -1, "GrBoxCarWeb", 34,  62,  472, 52,  "LTR",  1, "",
     {.textColor = kBlack, .backColor = kWhite}},
    {K::TextLabel,     "StTextFind",          -1, "GrBoxCarWeb", 34,  38,  472, 20,  "LTR",  2, "StTextCarFind",
     {.tooltip = "StCarFindRepl_HT", .textColor = kBlack}},
    {K::MultiLineText, "EdFieldRepl",         -1, "GrBoxCarWeb", 34,  149, 472, 52,  "LTR",  3, "",
     {.textColor = kBlack, .backColor = kWhite}},
    {K::TextLabel,     "StTextRepl",          -1, "GrBoxCarWeb", 34,  125, 472, 20,  "LTR",  4, "StTextCarRepl",
     {.tooltip = "StCarFindRepl_HT", .textColor = kBlack}},
    {K::MultiLineText, "EdFieldCaractWeb",    -1, "GrBoxCarWeb", 34,  240, 472, 103, "LTRB", 5, "",
     {.textColor = kBlack, .backColor = kWhite}},
};
// clang-format on

} // namespace

WinPrefs::WinPrefs() : ToolWindow(platform::WindowKind::MovableModal) {}

WinPrefs::~WinPrefs() = default;

WinPrefs* WinPrefs::Instance() {
    return platform::Instance<WinPrefs>();
}

// Runs before the controls exist and sets only the window's frame. Its place is chosen later, at
// each opening.
void WinPrefs::Layout() {
    SetTitle(Localisation::WinPref_Title());
    SetMinimumSize(64, 64);
    SetMaximumSize(32000, 32000);
    SetResizable(false);
    SetHasCloseBox(false);
    SetHasMinMaxBoxes(false);
    // Keeps the current left and top and sets only the size. Event_Opening sets the real place.
    SetBounds(Left(), Top(), kWidth, kHeight);
}

void WinPrefs::CreateControls() {
    const platform::Form& f = BuildRows(kWinPrefsForm);
    pushButtOk_ = f.Get<platform::PushButton>(QStringLiteral("PushButtOk"));
    pushButtAnnuler_ = f.Get<platform::PushButton>(QStringLiteral("PushButtAnnuler"));
    pushButtReglDef_ = f.Get<platform::PushButton>(QStringLiteral("PushButtReglDef"));
    checkBoxAutoUpdt_ = f.Get<platform::CheckBox>(QStringLiteral("CheckBoxAutoUpdt"));
    checkBoxFermCalClic_ = f.Get<platform::CheckBox>(QStringLiteral("CheckBoxFermCalClic"));
    grBoxCarWeb_ = f.Get<platform::GroupBox>(QStringLiteral("GrBoxCarWeb"));
    stTextCarAutoWeb_ = f.Get<platform::TextLabel>(QStringLiteral("StTextCarAutoWeb"));
    edFieldFind_ = f.Get<platform::MultiLineText>(QStringLiteral("EdFieldFind"));
    stTextFind_ = f.Get<platform::TextLabel>(QStringLiteral("StTextFind"));
    edFieldRepl_ = f.Get<platform::MultiLineText>(QStringLiteral("EdFieldRepl"));
    stTextRepl_ = f.Get<platform::TextLabel>(QStringLiteral("StTextRepl"));
    edFieldCaractWeb_ = f.Get<platform::MultiLineText>(QStringLiteral("EdFieldCaractWeb"));
    // All three areas lose both scroll bars.
    for (platform::MultiLineText* area : {edFieldFind_, edFieldRepl_, edFieldCaractWeb_})
        area->SetScrollBars(false, false);
    // The cover labels take tab index 6, after the group box's 5.
    BuildCoverLabels(6);
}

void WinPrefs::BindHandlers() {
    platform::Form& f = form();
    RB_BIND(f, PushButton, PushButtOk, Pressed);
    RB_BIND(f, PushButton, PushButtAnnuler, Pressed);
    RB_BIND(f, PushButton, PushButtReglDef, Pressed);
}

void WinPrefs::SetAreaText(platform::MultiLineText* area, const QString& text) {
    area->SetText(text);
    // The selection start is moved past the last character of the new text.
    area->SetSelectionStart(text.size());
}

// ---- Opening, closing, activation ----

void WinPrefs::Event_Opening() {
    Fncts::DecPosCtrl(this);
    const QRect main = nb::MainWindowBounds();
    const QSize screen = nb::ScreenSize();
    // Example: main window at left 100, top 50, width 800, on a 1440 by 900 screen. Left is 100 +
    // (800 - 540) / 2 = 230 and top is 50 + 30 = 80. With a main left of 1200 and width 300, left
    // would be 1080, which is clamped to 1440 - 540 = 900.
    const prefs::Place p = prefs::OpeningPlace(main.left(), main.top(), main.width(), Width(), Height(),
                                               screen.width(), screen.height());
    SetBounds(p.left, p.top, Width(), Height());

    LockMovableModal();

    // The areas show the stored lists joined by ":", and the allowed characters as they are.
    const nb::Settings s = nb::Current();
    SetAreaText(edFieldFind_, prefs::JoinItems(s.find));
    SetAreaText(edFieldRepl_, prefs::JoinItems(s.repl));
    SetAreaText(edFieldCaractWeb_, s.allowed);
    checkBoxFermCalClic_->SetValue(s.closeCalendarOnClick);
    checkBoxAutoUpdt_->SetValue(s.autoCheckUpdates);
}

bool WinPrefs::Event_CancelClosing(bool appQuitting) {
    (void)appQuitting; // a quit is refused like any other close from outside
    // AllowClose is asked only when CloseRefused returns false. The answer is true when either of
    // them gives true.
    return CloseRefused() || AllowClose();
}

// ---- Buttons ----

void WinPrefs::PushButtOk_Pressed(platform::PushButton&) {
    // Each text is normalised and then loses NUL, tab, line feed and carriage return, so a typed
    // line break vanishes. For example, "a:" then a new line then "b" becomes "a:b" before
    // splitting.
    const QString allowed = prefs::SuppCarCtrl(Fncts::NrmStgEnc(edFieldCaractWeb_->Text(), kTextForm));
    const QString find = prefs::SuppCarCtrl(Fncts::NrmStgEnc(edFieldFind_->Text(), kTextForm));
    const QString repl = prefs::SuppCarCtrl(Fncts::NrmStgEnc(edFieldRepl_->Text(), kTextForm));
    // The ":" is added to the allowed characters so that cleaning the replacement text keeps the
    // item separators. Without it, the items would run together.
    const QString keep = allowed + QLatin1Char(':');
    const prefs::PairCheck r = prefs::CheckPairs(
        find, repl, [&keep](const QString& t) { return nb::CleanForWeb(t, keep); }, nb::FitToLastIndex);

    // Stores only an unchanged check. The two lists, the allowed text and both check boxes are
    // stored together, and then the window closes.
    if (!r.changed) {
        nb::Store({r.find, r.repl, allowed, checkBoxFermCalClic_->Value(), checkBoxAutoUpdt_->Value()});
        CloseByOwnButton();
        return;
    }
    // After a correction nothing is stored and the window stays open with the corrected lists. A
    // second Ok on these texts can then pass the check. The allowed characters area is left as
    // typed.
    SetAreaText(edFieldFind_, prefs::JoinItems(r.find));
    SetAreaText(edFieldRepl_, prefs::JoinItems(r.repl));
    nb::Beep();
    using namespace Localisation;
    const QString warning = Txt_PbFindReplWeb();
    // The warning is built from pieces 1, 2 and 3 of the warning text, with the find and replace
    // labels' captions placed between them.
    nb::Caution(Fncts::FracTexte(warning, 1) + StTextCarFind() + Fncts::FracTexte(warning, 2) +
                StTextCarRepl() + Fncts::FracTexte(warning, 3));
}

void WinPrefs::PushButtAnnuler_Pressed(platform::PushButton&) {
    // Closes with nothing stored, so the settings stay as they were at opening.
    CloseByOwnButton();
}

// Only the controls change here. The values are stored only if a later Ok passes the check.
void WinPrefs::PushButtReglDef_Pressed(platform::PushButton&) {
    const nb::Settings d = nb::Defaults();
    SetAreaText(edFieldFind_, prefs::JoinItems(d.find));
    SetAreaText(edFieldRepl_, prefs::JoinItems(d.repl));
    SetAreaText(edFieldCaractWeb_, d.allowed);
    // Both boxes are set off, as in the defaults' values.
    checkBoxFermCalClic_->SetValue(false);
    checkBoxAutoUpdt_->SetValue(false);
}
