/*
 * The modal date and time picker window: it builds its controls from a row table, binds their
 * handlers, and GetDate places it, seeds it with a start date, shows it modally and returns what
 * FermeFentr wrote into a shared answer. Every user action follows one path: set the ActualEnCours
 * guard, change the calendar's selected date, then call ActualisTout. ActualisTout clamps that
 * date to the calendar's range, writes it back into the year and month lists, the three time
 * fields and the label, and clears the guard. While the guard is set, handlers return at once, so
 * the change events raised by ActualisTout's own writes are ignored.
 */
#include "windows/datepicker/WinCalend.h"

#include "platform/controls/KeyboardState.h"
#include "platform/controls/ScreenSize.h"
#include "platform/controls/TabOrder.h"
#include "platform/media/SoundClip.h"
#include "platform/runtime/YieldPoint.h"
#include "texts/Localisation.h"
#include "util/Fncts.h"
#include "windows/datepicker/PickerRules.h"

#include <algorithm>
#include <stdexcept>

using platform::DateTimeStamp;

namespace {

using K = platform::FormKind;
// Opaque black and white as ARGB values, alpha in the top byte.
constexpr QRgb kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;
// The small face of the time fields and lists: the system font at 10 points.
constexpr double kSmallFontSize = 10;

// The three time fields share every form value but their place.
const platform::FormMore kTimeField{.text = "00",
                                    .align = platform::FormAlign::Right,
                                    .fontSize = kSmallFontSize,
                                    .textColor = kBlack,
                                    .backColor = kWhite,
                                    .inputMask = "999"};

// The window's controls in build order. The cover labels are built by their
// own sets; the live clock's timer is no control.
// clang-format off
const platform::FormRow kWinCalendForm[] = {
    // kind             name                index parent left top  w    h    locks tab caption key
    {K::PopupList,      "PopupMonth",       -1,   "",    14,  172, 90,  16,  "LT", 0,  "ListeMois",
     {.fontSize = kSmallFontSize}},
    {K::PopupList,      "PopupYear",        -1,   "",    112, 172, 79,  16,  "LT", 1,  "",
     {.text = "2009\r\n2010\r\n2011", .fontSize = kSmallFontSize}},
    {K::PushButton,     "PushBtnDateDef",   -1,   "",    48,  201, 26,  16,  "LT", 7,  "",
     {.text = "♢", .fontSize = 10}},
    {K::PushButton,     "PushBtnAnnul",     -1,   "",    230, 201, 26,  16,  "LT", 6,  "",
     {.text = "X", .role = platform::FormRole::Cancel, .fontSize = 10}},
    {K::PushButton,     "PushBtnDateCour",  -1,   "",    14,  201, 26,  16,  "LT", 5,  "",
     {.text = "☼", .fontSize = 16}},
    {K::SpinArrows,     "UpDwnArrHrMnSc",   -1,   "",    278, 167, 13,  23,  "LT", 9,  "", {.noTabStop = true}},
    {K::TextEntryField, "TextFieldHrMnSc",  0,    "",    207, 169, 21,  18,  "LT", 2,  "", kTimeField},
    {K::TextEntryField, "TextFieldHrMnSc",  1,    "",    230, 169, 21,  18,  "LT", 3,  "", kTimeField},
    {K::TextEntryField, "TextFieldHrMnSc",  2,    "",    253, 169, 21,  18,  "LT", 4,  "", kTimeField},
    {K::PushButton,     "PushBtnValid",     -1,   "",    264, 201, 26,  16,  "LT", 8,  "",
     {.text = "✓", .role = platform::FormRole::Default, .fontSize = 10}},
    {K::CalendarPicker, "DateTimePickT",    -1,   "",    14,  13,  280, 152, "LT", 11, ""},
    {K::TextLabel,      "LabelDateChoisie", -1,   "",    86,  199, 132, 20,  "LT", 12, "Txt_Attente",
     {.fontSize = 10, .textColor = kBlack}},
};
// clang-format on

// A consistency message: its first line, then the case.
QString ErrorText(const char* second) {
    return QStringLiteral("Error ! Please contact the authors.\n") + QString::fromUtf8(second);
}

} // namespace

// labBlockHI_ is tied to this window with the HI design; its labels are built later, in
// _CreateControls0.
WinCalend::WinCalend()
    : ToolWindow(platform::WindowKind::MovableModal), labBlockHI_(this, LabBlockDesign::HI()) {
    // GetDate places the window before it shows it.
    SetVisibleWhenBuilt(false);
}

WinCalend::~WinCalend() = default;

void WinCalend::OpenControls() {
    labBlockHI_.RaiseOpenings();
}

void WinCalend::Layout() {
    SetTitle(Localisation::Txt_ChoisirDate());
    SetMinimumSize(64, 64);
    SetMaximumSize(32000, 32000);
    SetBounds(Left(), Top(), 304, 228);
    SetResizable(false);
    SetHasCloseBox(false);
    SetHasMinMaxBoxes(false);
}

void WinCalend::CreateControls() {
    _CreateControls0();
}

// Each lookup name must match a name column of kWinCalendForm. The three time fields share one
// name, so they are reached as a set rather than one by one.
void WinCalend::_CreateControls0() {
    const platform::Form& f = BuildRows(kWinCalendForm);
    popupMonth_ = f.Get<platform::PopupList>(QStringLiteral("PopupMonth"));
    popupYear_ = f.Get<platform::PopupList>(QStringLiteral("PopupYear"));
    pushBtnDateDef_ = f.Get<platform::PushButton>(QStringLiteral("PushBtnDateDef"));
    pushBtnAnnul_ = f.Get<platform::PushButton>(QStringLiteral("PushBtnAnnul"));
    pushBtnDateCour_ = f.Get<platform::PushButton>(QStringLiteral("PushBtnDateCour"));
    upDwnArrHrMnSc_ = f.Get<platform::SpinArrows>(QStringLiteral("UpDwnArrHrMnSc"));
    // The set is indexed by the form's index column: 0 hours, 1 minutes, 2 seconds, the order
    // ActualisTout writes them in.
    textFieldHrMnSc_ = &f.Set<platform::TextEntryField>(QStringLiteral("TextFieldHrMnSc"));
    pushBtnValid_ = f.Get<platform::PushButton>(QStringLiteral("PushBtnValid"));
    dateTimePickT_ = f.Get<platform::CalendarPicker>(QStringLiteral("DateTimePickT"));
    labelDateChoisie_ = f.Get<platform::TextLabel>(QStringLiteral("LabelDateChoisie"));
    // A 1000 ms timer created off; only SwitchLiveClock starts it.
    timerHeurCourante_ =
        std::make_unique<platform::EventTimer>(nullptr, 1000, platform::EventTimer::Mode::Off);
    // The cover labels are the secondary windows' shared sets, built by them.
    BuildCoverLabels(10);
    // The labels' opening callback is routed through LabBlockHI_Opening.
    labBlockHI_.Build(13, [this](platform::TextLabel& l) { LabBlockHI_Opening(l); });
}

void WinCalend::BindHandlers() {
    platform::Form& f = form();
    RB_BIND(f, PopupList, PopupMonth, SelectionChanged);
    RB_BIND(f, PopupList, PopupYear, SelectionChanged);
    RB_BIND(f, PushButton, PushBtnDateDef, Pressed);
    RB_BIND(f, PushButton, PushBtnAnnul, Pressed);
    RB_BIND(f, PushButton, PushBtnDateCour, Pressed);
    RB_BIND(f, SpinArrows, UpDwnArrHrMnSc, DownPressed);
    RB_BIND(f, SpinArrows, UpDwnArrHrMnSc, UpPressed);
    RB_BIND(f, TextEntryField, TextFieldHrMnSc, FocusReceived);
    RB_BIND(f, TextEntryField, TextFieldHrMnSc, TextChanged);
    RB_BIND(f, PushButton, PushBtnValid, Pressed);
    RB_BIND(f, CalendarPicker, DateTimePickT, DateChanged);
    // The timer is no form control, so it is bound by hand. This needs _CreateControls0 to have
    // made the timer already.
    timerHeurCourante_->SetAction([this] { TimerHeurCourante_Action(*timerHeurCourante_); });
    f.NoteBound(QStringLiteral("TimerHeurCourante_Action"));
    f.NoteBound(QStringLiteral("LabBlockHI_Opening"));
}

// ---- Entry and life cycle ----

void WinCalend::Event_Opening() {
    Fncts::DecPosCtrl(this);
    LockMovableModal();
    // Quiet until GetDate's first refresh.
    ActualEnCours = true;
    dateTimePickT_->SetMinimumDate(datepicker::FirstDate());
    dateTimePickT_->SetMaximumDate(datepicker::LastDate());
    popupYear_->RemoveAllRows();
    // The year list holds 1904 to 2039, one row per year. ActualisTout relies on row index = year
    // - 1904, for example 2024 → row 120. YieldPoint lets the event loop run between the 136
    // additions.
    for (int year = 1904; year <= 2039; ++year) {
        popupYear_->AddRow(QString::number(year));
        platform::YieldPoint();
    }
    // Fitting runs after the years are added, so the fitted width covers every row.
    FitDateLists();
    // Focus starts on the hours, so the arrows first step hours.
    HrMnScFocus = 0;
    TextFieldHrMnSc(0)->SetFocus();
}

// The month and year lists were designed for a smaller face than the
// desktop's: each grows until its longest row shows whole, the year list
// keeping its distance after the month list, both on the designed middle line.
void WinCalend::FitDateLists() {
    // With the designed bounds (month 14, width 90; year 112, width 79): gap = 112 - 104 = 8 and
    // middle = 172 + 16/2 = 180.
    const int gap = popupYear_->Left() - (popupMonth_->Left() + popupMonth_->Width());
    const int middle = popupMonth_->Top() + popupMonth_->Height() / 2;
    const int height = int(std::max<int64_t>(
        popupMonth_->Height(), std::max(popupMonth_->FittingHeight(), popupYear_->FittingHeight())));
    const int monthWidth = int(std::max<int64_t>(popupMonth_->Width(), popupMonth_->FittingWidth()));
    const int yearRight = popupYear_->Left() + popupYear_->Width();
    // If the month list needs 110 pixels, the year list moves to 14 + 110 + 8 = 132 and keeps its
    // right edge at 191 (width 59), unless its own fitting width is larger.
    const int yearLeft = popupMonth_->Left() + monthWidth + gap;
    const int yearWidth = int(std::max<int64_t>(yearRight - yearLeft, popupYear_->FittingWidth()));
    // Both lists are centred on the same middle line; a height of 22, for example, puts their tops
    // at 169.
    popupMonth_->SetBounds(popupMonth_->Left(), middle - height / 2, monthWidth, height);
    popupYear_->SetBounds(yearLeft, middle - height / 2, yearWidth, height);
}

DateTimeStamp WinCalend::GetDate(const DateTimeStamp& start, bool closeOnClick, int16_t displayMode,
                                 int16_t left, int16_t top) {
    // PlaceOnScreen moves the requested corner so that the window fits on the screen.
    const datepicker::Place at = datepicker::PlaceOnScreen(
        left, top, Width(), Height(), platform::ScreenSize::Width(), platform::ScreenSize::Height());
    SetBounds(at.left, at.top, Width(), Height());
    FermeQdClicDate = closeOnClick;
    DisplMod = displayMode;
    // EnabDisplMode runs before the first refresh; an unknown mode is reported there and turned
    // into 0.
    EnabDisplMode();
    // The start moment without its sub-second part (now, should none be given).
    const DateTimeStamp from = start.IsNone() ? DateTimeStamp::Now() : start;
    // Whole seconds with 0 nanoseconds. DateRet then serves as both the start date and the value
    // returned.
    DateRet = DateTimeStamp::FromSecondsSince1970(from.WholeSecondsSince1970(), 0);
    dateTimePickT_->SetSelectedDate(Fncts::MemeDate(DateRet));
    // ActualisTout expects the guard to be set; Event_Opening left it on.
    ActualisTout(0);
    // The answer outlives the window, which may be gone once the modal
    // showing returns.
    auto answer = std::make_shared<DateTimeStamp>();
    answer_ = answer;
    // ShowModal returns only after the window closes. If it closed without FermeFentr, *answer
    // stays a default-constructed stamp.
    ShowModal();
    return *answer;
}

void WinCalend::PushBtnValid_Pressed(platform::PushButton&) {
    // Validating takes the calendar's current selection as the result.
    DateRet = Fncts::MemeDate(dateTimePickT_->SelectedDate());
    FermeFentr();
}

void WinCalend::PushBtnAnnul_Pressed(platform::PushButton&) {
    // Alt+Shift on the cancel button toggles the live clock instead of cancelling.
    if (platform::KeyboardState::AltKey() && platform::KeyboardState::ShiftKey()) {
        SwitchLiveClock();
        return;
    }
    // An empty stamp is what GetDate returns for a cancellation.
    DateRet = DateTimeStamp();
    FermeFentr();
}

void WinCalend::PushBtnDateCour_Pressed(platform::PushButton&) {
    // While a refresh is running, the button beeps instead of starting a second one.
    if (ActualEnCours) {
        platform::SystemBeep::Beep();
        return;
    }
    ActualEnCours = true;
    // ActualisTout clamps "now" if it falls outside the calendar's range.
    dateTimePickT_->SetSelectedDate(DateTimeStamp::Now());
    ActualisTout(0);
}

void WinCalend::PushBtnDateDef_Pressed(platform::PushButton&) {
    if (ActualEnCours) {
        platform::SystemBeep::Beep();
        return;
    }
    ActualEnCours = true;
    // Goes back to DateRet, which still holds the start date until the window is validated or
    // cancelled.
    dateTimePickT_->SetSelectedDate(Fncts::MemeDate(DateRet));
    ActualisTout(0);
}

void WinCalend::FermeFentr() {
    // The clock is stopped first so that no tick runs during or after closing.
    if (timerHeurCourante_->RunMode() != platform::EventTimer::Mode::Off)
        timerHeurCourante_->SetRunMode(platform::EventTimer::Mode::Off);
    // The answer is written before CloseByOwnButton, since closing may destroy the window.
    if (answer_) *answer_ = DateRet;
    CloseByOwnButton();
}

bool WinCalend::Event_CancelClosing(bool) {
    // Only the window's own buttons close it.
    return CloseRefused() || AllowClose();
}

bool WinCalend::Event_KeyDown(const QString&) {
    // Return, Enter and Escape have pressed the default and cancel buttons
    // already; nothing is consumed.
    return false;
}

void WinCalend::LabBlockHI_Opening(platform::TextLabel& label) {
    labBlockHI_.Opening(label);
}

// ---- Date synchronisation ----

void WinCalend::ActualisTout(int16_t CetActual) {
    // Callers set the guard before calling. If it is not set, this reports it and sets it so the
    // refresh still completes; the guard is cleared at the end.
    if (!ActualEnCours) {
        Fncts::ConsistencyMessage(ErrorText("ActualisTout, ActualEnCours  should be True !"));
        ActualEnCours = true;
    }
    // CetActual names the control the change came from: 2 the year list, 3 the month list, 5 to 7
    // the hour, minute and second fields. That control is only checked and the others are
    // rewritten; 0 and 1 rewrite all of them.
    if (CetActual < 0 || CetActual > 7)
        Fncts::ConsistencyMessage(ErrorText("ActualisTout, CetActual = ") + QString::number(CetActual));

    platform::CalendarPicker* pick = dateTimePickT_;
    // In time-only mode the day is the start date's, unless the clock runs.
    if (DisplMod == 2 && timerHeurCourante_->RunMode() == platform::EventTimer::Mode::Off) {
        const DateTimeStamp kept = datepicker::OnStartDay(pick->SelectedDate(), DateRet);
        if (kept != pick->SelectedDate()) pick->SetSelectedDate(kept);
    }
    // An out-of-range date beeps and is clamped. For example, stepping an hour back from the first
    // allowed day at 00:30 lands on the minimum. CetActual becomes 0 so that the source control is
    // rewritten too.
    if (pick->SelectedDate() < pick->MinimumDate()) {
        platform::SystemBeep::Beep();
        pick->SetSelectedDate(Fncts::MemeDate(pick->MinimumDate()));
        CetActual = 0;
    } else if (pick->SelectedDate() > pick->MaximumDate()) {
        platform::SystemBeep::Beep();
        pick->SetSelectedDate(Fncts::MemeDate(pick->MaximumDate()));
        CetActual = 0;
    }
    const DateTimeStamp d = pick->SelectedDate();

    if (CetActual == 2) {
        if (popupYear_->SelectedRowIndex() + 1904 != d.Year())
            Fncts::ConsistencyMessage(ErrorText("ActualisTout, which Year ?"));
    } else {
        // Month 1..12 maps to rows 0..11 below, in the same way the year maps to row year - 1904
        // here.
        popupYear_->SetSelectedRowIndex(d.Year() - 1904);
    }
    if (CetActual == 3) {
        if (popupMonth_->SelectedRowIndex() + 1 != d.Month())
            Fncts::ConsistencyMessage(ErrorText("ActualisTout, which Month ?"));
    } else {
        popupMonth_->SetSelectedRowIndex(d.Month() - 1);
    }
    if (CetActual == 4)
        Fncts::ConsistencyMessage(ErrorText("ActualisTout, Can't actualize Day !\nCetActual = 4"));

    static const char* const kWhich[3] = {"ActualisTout, which Hour ?", "ActualisTout, which Minute ?",
                                          "ActualisTout, which Second ?"};
    const int parts[3] = {d.Hour(), d.Minute(), d.Second()};
    for (int t = 0; t < 3; ++t) {
        platform::TextEntryField* f = TextFieldHrMnSc(t);
        // Field t pairs with CetActual t + 5. Its typed value is compared with the date's part
        // instead of being rewritten, which leaves the user's text and caret alone.
        if (CetActual == t + 5) {
            if (datepicker::ReadTypedPart(t, f->Text()).value != parts[t])
                Fncts::ConsistencyMessage(ErrorText(kWhich[t]));
        } else {
            // Two digits, zero-padded: 7 becomes "07". A longer number is not cut.
            f->SetText(QString::number(parts[t]).rightJustified(2, u'0'));
        }
    }

    // Mode 2 hides the date part of the label and mode 1 the time part; any other mode shows both
    // in medium style.
    const int dateStyle = DisplMod == 2 ? DateTimeStamp::None : DateTimeStamp::Medium;
    const int timeStyle = DisplMod == 1 ? DateTimeStamp::None : DateTimeStamp::Medium;
    labelDateChoisie_->SetText(d.LocaleText(dateStyle, timeStyle));
    ActualEnCours = false;
}

// The controls disabled here are never re-enabled in this window.
void WinCalend::EnabDisplMode() {
    switch (DisplMod) {
    case 0:
        dateTimePickT_->SetMode(platform::CalendarPicker::DateAndTime);
        break;
    case 1:
        dateTimePickT_->SetMode(platform::CalendarPicker::DateOnly);
        for (int t = 0; t < 3; ++t)
            TextFieldHrMnSc(t)->SetEnabled(false);
        upDwnArrHrMnSc_->SetEnabled(false);
        break;
    case 2:
        dateTimePickT_->SetMode(platform::CalendarPicker::TimeOnly);
        popupYear_->SetEnabled(false);
        popupMonth_->SetEnabled(false);
        break;
    default:
        Fncts::ConsistencyMessage(ErrorText("GetDate, Which DisplayMode ?\nDisplMod = ") +
                                  QString::number(DisplMod));
        // After an unknown mode the calendar's mode is left as it was built.
        DisplMod = 0;
        break;
    }
}

void WinCalend::PopupMonth_SelectionChanged(platform::PopupList& popup, int64_t) {
    if (ActualEnCours) return;
    ActualEnCours = true;
    const DateTimeStamp d = dateTimePickT_->SelectedDate();
    // Moves by the month difference: from March, choosing row 0 (January) adds 1 - 3 = -2 months.
    dateTimePickT_->SetSelectedDate(
        d.Plus(platform::DateInterval::Months(popup.SelectedRowIndex() + 1 - d.Month())));
    // Passing 1 rewrites the month list from the resulting date.
    ActualisTout(1);
}

void WinCalend::PopupYear_SelectionChanged(platform::PopupList& popup, int64_t) {
    if (ActualEnCours) return;
    ActualEnCours = true;
    const DateTimeStamp d = dateTimePickT_->SelectedDate();
    const int year = popup.SelectedRowText().toInt();
    // The year comes from the row's text: choosing "2030" from 2020 adds 10 years.
    dateTimePickT_->SetSelectedDate(d.Plus(platform::DateInterval::Years(year - d.Year())));
    ActualisTout(2);
}

void WinCalend::DateTimePickT_DateChanged(platform::CalendarPicker&, const DateTimeStamp&) {
    if (ActualEnCours) return;
    ActualEnCours = true;
    ActualisTout(1);
}

// ---- Time entry and live clock ----

void WinCalend::TextFieldHrMnSc_FocusReceived(platform::TextEntryField& field) {
    // The focused part picks the unit the arrows step.
    HrMnScFocus = int16_t(field.Index());
    // Selecting both digits makes the next keystroke replace them.
    field.SetSelectionStart(0);
    field.SetSelectionLength(2);
}

void WinCalend::TextFieldHrMnSc_TextChanged(platform::TextEntryField& field) {
    // ReadTypedPart gives whether the index names a field, whether the text is valid, the value,
    // and an optional rewritten text.
    const int t = field.Index();
    if (ActualEnCours) return;
    ActualEnCours = true;
    const datepicker::TypedPart typed = datepicker::ReadTypedPart(t, field.Text());
    if (!typed.knownField)
        Fncts::ConsistencyMessage(ErrorText("TextFieldHrMnSc, which index = ") + QString::number(t) +
                                  QStringLiteral(" ?"));
    // That clock part of the day, the others kept; a time the day lacks is
    // refused like a value out of range.
    const DateTimeStamp set = typed.valid
                                  ? datepicker::WithClockPart(dateTimePickT_->SelectedDate(), t, typed.value)
                                  : DateTimeStamp();
    // Invalid text, or a time the day lacks, beeps and rewrites every field from the unchanged
    // date.
    if (set.IsNone()) {
        platform::SystemBeep::Beep();
        ActualisTout(0);
        return;
    }
    // The rewrite happens while the guard is still set, so the TextChanged it raises returns at
    // once.
    if (!typed.rewritten.isEmpty()) field.SetText(typed.rewritten);
    dateTimePickT_->SetSelectedDate(set);
    ActualisTout(int16_t(t + 5));
}

void WinCalend::UpDwnArrHrMnSc_UpPressed(platform::SpinArrows&) {
    UpDwnHrMnSc(true, platform::KeyboardState::ShiftKey());
}

void WinCalend::UpDwnArrHrMnSc_DownPressed(platform::SpinArrows&) {
    UpDwnHrMnSc(false, platform::KeyboardState::ShiftKey());
}

void WinCalend::UpDwnHrMnSc(bool up, bool shift) {
    if (ActualEnCours) {
        platform::SystemBeep::Beep();
        return;
    }
    ActualEnCours = true;
    // ArrowStep depends on the focused part and on Shift; 0 means an unknown part, which is
    // reported and still carried on.
    const int step = datepicker::ArrowStep(HrMnScFocus, shift);
    if (step == 0)
        Fncts::ConsistencyMessage(ErrorText("UpDwnHrMnSc, which HrMnSsFocus = ") +
                                  QString::number(HrMnScFocus) + QStringLiteral(" ?"));
    const platform::DateInterval by = datepicker::ArrowInterval(HrMnScFocus, step);
    const DateTimeStamp d = dateTimePickT_->SelectedDate();
    // Down subtracts the interval; ActualisTout clamps the result to the calendar's range.
    dateTimePickT_->SetSelectedDate(up ? d.Plus(by) : d.Minus(by));
    ActualisTout(0);
}

void WinCalend::SwitchLiveClock() {
    if (timerHeurCourante_->RunMode() == platform::EventTimer::Mode::Off) {
        // The timer repeats every period; the first tick shows the current time.
        timerHeurCourante_->SetRunMode(platform::EventTimer::Mode::Multiple);
        return;
    }
    timerHeurCourante_->SetRunMode(platform::EventTimer::Mode::Off);
    // Back to the start date.
    ActualEnCours = true;
    // Turning the clock off returns to the start date.
    dateTimePickT_->SetSelectedDate(Fncts::MemeDate(DateRet));
    ActualisTout(0);
}

void WinCalend::TimerHeurCourante_Action(platform::EventTimer&) {
    // A tick that arrives during a refresh is skipped.
    if (ActualEnCours) return;
    ActualEnCours = true;
    dateTimePickT_->SetSelectedDate(DateTimeStamp::Now());
    ActualisTout(0);
    // Realign judges, from the current period and the sub-second part of now, whether the timer
    // must restart with a new period.
    const datepicker::ClockStep next =
        datepicker::Realign(timerHeurCourante_->Period(), DateTimeStamp::Now().Nanosecond());
    if (next.restart) {
        timerHeurCourante_->SetPeriod(next.period);
        timerHeurCourante_->Reset();
    }
}
