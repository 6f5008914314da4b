#include "windows/datepicker/WinCalend.h"

#include "platform/KeyboardState.h"
#include "platform/ScreenSize.h"
#include "platform/SoundClip.h"
#include "platform/TabOrder.h"
#include "platform/YieldPoint.h"
#include "texts/Localisation.h"
#include "util/Fncts.h"
#include "windows/datepicker/PickerRules.h"

#include <QRegularExpression>
#include <optional>
#include <span>
#include <stdexcept>

using platform::DateTimeStamp;

namespace {

// The window's controls as a table of rows, in build order. The cover labels
// are built by their own sets; the live clock's timer is no control.
enum class Kind { PopupList, PushButton, SpinArrows, TextEntryField, TextLabel, CalendarPicker };
enum class Role { None, Default, Cancel };
enum class Align { Default, Left, Center, Right };

struct More {
    const char* text = nullptr; // shown as written, when the row has no text key
    bool noTabStop = false;
    Role role = Role::None;
    Align align = Align::Default;
    double fontSize = 0; // points; 0: the system size
    std::optional<QRgb> textColor = std::nullopt;
    std::optional<QRgb> backColor = std::nullopt;
    const char* inputMask = nullptr;
    int value = 0; // popup: the selected row
};

struct Row {
    Kind kind;
    const char* name;
    int index;          // element of the set of that name; -1: a single control
    const char* parent; // "" for the window
    int left, top, width, height;
    const char* locks; // edges held: any of "LTRB"
    int tab;
    const char* caption; // text key of what the control shows; "" none
    More more = {};
};

constexpr QRgb kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;
// "Geneva" of the design is the system font at 10 points.
constexpr double kGeneva = 10;

// The three time fields share every design value but their place.
const More kTimeField{.text = "00",
                      .align = Align::Right,
                      .fontSize = kGeneva,
                      .textColor = kBlack,
                      .backColor = kWhite,
                      .inputMask = "999"};

// clang-format off
const Row kWinCalendForm[] = {
    // kind                name                index parent left top  w    h    locks tab caption key
    {Kind::PopupList,      "PopupMonth",       -1,   "",    14,  172, 90,  16,  "LT", 0,  "ListeMois",
     {.fontSize = kGeneva}},
    {Kind::PopupList,      "PopupYear",        -1,   "",    112, 172, 79,  16,  "LT", 1,  "",
     {.text = "2009\r\n2010\r\n2011", .fontSize = kGeneva}},
    {Kind::PushButton,     "PushBtnDateDef",   -1,   "",    48,  201, 26,  16,  "LT", 7,  "",
     {.text = "♢", .fontSize = 10}},
    {Kind::PushButton,     "PushBtnAnnul",     -1,   "",    230, 201, 26,  16,  "LT", 6,  "",
     {.text = "X", .role = Role::Cancel, .fontSize = 10}},
    {Kind::PushButton,     "PushBtnDateCour",  -1,   "",    14,  201, 26,  16,  "LT", 5,  "",
     {.text = "☼", .fontSize = 16}},
    {Kind::SpinArrows,     "UpDwnArrHrMnSc",   -1,   "",    278, 167, 13,  23,  "LT", 9,  "", {.noTabStop = true}},
    {Kind::TextEntryField, "TextFieldHrMnSc",  0,    "",    207, 169, 21,  18,  "LT", 2,  "", kTimeField},
    {Kind::TextEntryField, "TextFieldHrMnSc",  1,    "",    230, 169, 21,  18,  "LT", 3,  "", kTimeField},
    {Kind::TextEntryField, "TextFieldHrMnSc",  2,    "",    253, 169, 21,  18,  "LT", 4,  "", kTimeField},
    {Kind::PushButton,     "PushBtnValid",     -1,   "",    264, 201, 26,  16,  "LT", 8,  "",
     {.text = "✓", .role = Role::Default, .fontSize = 10}},
    {Kind::CalendarPicker, "DateTimePickT",    -1,   "",    14,  13,  280, 152, "LT", 11, "", {.noTabStop = true}},
    {Kind::TextLabel,      "LabelDateChoisie", -1,   "",    86,  199, 132, 20,  "LT", 12, "Txt_Attente",
     {.fontSize = 10, .textColor = kBlack}},
};
// clang-format on

QStringList Lines(const QString& text) {
    return text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
}

QString Shown(const Row& row) {
    if (*row.caption) {
        if (!Localisation::HasKey(QString::fromLatin1(row.caption)))
            throw std::logic_error(std::string("form row ") + row.name + ": no text " + row.caption);
        return Localisation::Text(QString::fromLatin1(row.caption));
    }
    return row.more.text ? QString::fromUtf8(row.more.text) : QString();
}

template <class C> typename C::Alignment Aligned(Align a) {
    switch (a) {
    case Align::Left:
        return C::AlignLeft;
    case Align::Center:
        return C::AlignCenter;
    case Align::Right:
        return C::AlignRight;
    default:
        return C::AlignDefault;
    }
}

// A row's own values, then its place, as the design sets them.
void Design(platform::Control& c, const Row& row) {
    const More& m = row.more;
    const QString shown = Shown(row);
    if (auto* p = dynamic_cast<platform::PopupList*>(&c)) {
        p->AddRows(Lines(shown));
        p->SetSelectedRowIndex(m.value);
    } else if (auto* b = dynamic_cast<platform::PushButton*>(&c)) {
        b->SetCaption(shown);
        b->SetDefault(m.role == Role::Default);
        b->SetCancel(m.role == Role::Cancel);
    } else if (auto* f = dynamic_cast<platform::TextEntryField*>(&c)) {
        f->SetTextAlignment(Aligned<platform::TextEntryField>(m.align));
        if (m.inputMask) f->SetInputMask(QString::fromLatin1(m.inputMask));
        if (m.textColor) f->SetTextColor(QColor::fromRgba(*m.textColor));
        if (m.backColor) f->SetBackgroundColor(QColor::fromRgba(*m.backColor));
        f->SetHasBorder(true);
        f->SetText(shown);
    } else if (auto* l = dynamic_cast<platform::TextLabel*>(&c)) {
        if (m.textColor) l->SetTextColor(QColor::fromRgba(*m.textColor));
        l->SetTextAlignment(Aligned<platform::TextLabel>(m.align));
        l->SetMultiline(false);
        l->SetSelectable(false);
        l->SetText(shown);
    }
    if (m.fontSize > 0) c.SetFontSize(m.fontSize);
    c.SetBounds(row.left, row.top, row.width, row.height);
    const QString locks = QString::fromLatin1(row.locks);
    c.SetLocks(locks.contains(u'L'), locks.contains(u'T'), locks.contains(u'R'), locks.contains(u'B'));
    c.SetTabIndex(row.tab);
    if (m.noTabStop) c.SetTabStop(false);
}

template <class C> C* MakeOne(platform::AppWindow* w, const Row& row) {
    C* c = w->Make<C>();
    c->SetName(QString::fromLatin1(row.name));
    Design(*c, row);
    return c;
}

// Builds the rows in order; the elements of the time fields' set through it.
void BuildRows(platform::AppWindow* w, std::span<const Row> rows,
               platform::ControlSet<platform::TextEntryField>& fields) {
    for (const Row& row : rows) {
        switch (row.kind) {
        case Kind::PopupList:
            MakeOne<platform::PopupList>(w, row);
            break;
        case Kind::PushButton:
            MakeOne<platform::PushButton>(w, row);
            break;
        case Kind::SpinArrows:
            MakeOne<platform::SpinArrows>(w, row);
            break;
        case Kind::TextLabel:
            MakeOne<platform::TextLabel>(w, row);
            break;
        case Kind::CalendarPicker:
            MakeOne<platform::CalendarPicker>(w, row);
            break;
        case Kind::TextEntryField:
            if (row.index < 0 || fields.Name() != QLatin1String(row.name))
                throw std::logic_error(std::string("form row ") + row.name + ": a field outside its set");
            fields.MakeElement(row.index, nullptr, [row](platform::TextEntryField& f) {
                Design(f, row);
                f.SetIndex(row.index);
            });
            break;
        }
    }
}

template <class C> C* Find(const platform::AppWindow* w, const char* name) {
    auto* c = dynamic_cast<C*>(w->FindControl(QString::fromLatin1(name)));
    if (!c) throw std::logic_error(std::string("no control ") + name);
    return c;
}

QString Lines2(const char* second) {
    return QStringLiteral("Error ! Please contact the authors.\n") + QString::fromUtf8(second);
}

} // namespace

WinCalend::WinCalend()
    : platform::AppWindow(platform::WindowKind::MovableModal),
      textFieldHrMnSc_(this, QStringLiteral("TextFieldHrMnSc")), labBlockUI_(this, LabBlockDesign::UI()),
      labBlockHI_(this, LabBlockDesign::HI()) {
    // GetDate places the window before it shows it.
    SetVisibleWhenBuilt(false);
}

WinCalend::~WinCalend() = default;

void WinCalend::BuildForm() {
    Layout();
    CreateControls();
    platform::ApplyTabOrder(this);
    // The controls open with the window, before its own opening.
    labBlockUI_.RaiseOpenings();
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

void WinCalend::_CreateControls0() {
    textFieldHrMnSc_.SetBinding([this](platform::TextEntryField& f) {
        f.FocusReceived = [this](platform::TextEntryField& e) { TextFieldHrMnSc_FocusReceived(e); };
        f.TextChanged = [this](platform::TextEntryField& e) { TextFieldHrMnSc_TextChanged(e); };
    });
    BuildRows(this, kWinCalendForm, textFieldHrMnSc_);
    labBlockUI_.Build(10, [this](platform::TextLabel& l) { LabBlockUI_Opening(l); });
    labBlockHI_.Build(13, [this](platform::TextLabel& l) { LabBlockHI_Opening(l); });

    popupMonth_ = Find<platform::PopupList>(this, "PopupMonth");
    popupYear_ = Find<platform::PopupList>(this, "PopupYear");
    pushBtnDateDef_ = Find<platform::PushButton>(this, "PushBtnDateDef");
    pushBtnAnnul_ = Find<platform::PushButton>(this, "PushBtnAnnul");
    pushBtnDateCour_ = Find<platform::PushButton>(this, "PushBtnDateCour");
    upDwnArrHrMnSc_ = Find<platform::SpinArrows>(this, "UpDwnArrHrMnSc");
    pushBtnValid_ = Find<platform::PushButton>(this, "PushBtnValid");
    dateTimePickT_ = Find<platform::CalendarPicker>(this, "DateTimePickT");
    labelDateChoisie_ = Find<platform::TextLabel>(this, "LabelDateChoisie");
    timerHeurCourante_ =
        std::make_unique<platform::EventTimer>(nullptr, 1000, platform::EventTimer::Mode::Off);

    // Handlers, bound apart from the design.
    popupMonth_->SelectionChanged = [this](platform::PopupList& p, int64_t r) {
        PopupMonth_SelectionChanged(p, r);
    };
    popupYear_->SelectionChanged = [this](platform::PopupList& p, int64_t r) {
        PopupYear_SelectionChanged(p, r);
    };
    pushBtnDateDef_->Pressed = [this](platform::PushButton& b) { PushBtnDateDef_Pressed(b); };
    pushBtnAnnul_->Pressed = [this](platform::PushButton& b) { PushBtnAnnul_Pressed(b); };
    pushBtnDateCour_->Pressed = [this](platform::PushButton& b) { PushBtnDateCour_Pressed(b); };
    upDwnArrHrMnSc_->DownPressed = [this](platform::SpinArrows& a) { UpDwnArrHrMnSc_DownPressed(a); };
    upDwnArrHrMnSc_->UpPressed = [this](platform::SpinArrows& a) { UpDwnArrHrMnSc_UpPressed(a); };
    pushBtnValid_->Pressed = [this](platform::PushButton& b) { PushBtnValid_Pressed(b); };
    dateTimePickT_->DateChanged = [this](platform::CalendarPicker& p, const DateTimeStamp& d) {
        DateTimePickT_DateChanged(p, d);
    };
    timerHeurCourante_->SetAction([this] { TimerHeurCourante_Action(); });
}

// ---- Entry and life cycle ----

void WinCalend::Event_Opening() {
    Fncts::DecPosCtrl(this);
    DrapMovableModal = true;
    DrapMenuTemp = Fncts::DrapMenu;
    Fncts::DrapMenu = false;
    // Quiet until GetDate's first refresh.
    ActualEnCours = true;
    dateTimePickT_->SetMinimumDate(datepicker::FirstDate());
    dateTimePickT_->SetMaximumDate(datepicker::LastDate());
    popupYear_->RemoveAllRows();
    for (int year = 1904; year <= 2039; ++year) {
        popupYear_->AddRow(QString::number(year));
        platform::YieldPoint();
    }
    HrMnScFocus = 0;
    TextFieldHrMnSc(0)->SetFocus();
}

DateTimeStamp WinCalend::GetDate(const DateTimeStamp& start, bool closeOnClick, int16_t displayMode,
                                 int16_t left, int16_t top) {
    const datepicker::Place at = datepicker::PlaceOnScreen(
        left, top, Width(), Height(), platform::ScreenSize::Width(), platform::ScreenSize::Height());
    SetBounds(at.left, at.top, Width(), Height());
    FermeQdClicDate = closeOnClick;
    DisplMod = displayMode;
    EnabDisplMode();
    // The start moment without its sub-second part (now, should none be given).
    const DateTimeStamp from = start.IsNone() ? DateTimeStamp::Now() : start;
    DateRet = DateTimeStamp::FromSecondsSince1970(from.WholeSecondsSince1970(), 0);
    dateTimePickT_->SetSelectedDate(Fncts::MemeDate(DateRet));
    ActualisTout(0);
    // The answer outlives the window, which may be gone once the modal
    // showing returns.
    auto answer = std::make_shared<DateTimeStamp>();
    answer_ = answer;
    ShowModal();
    return *answer;
}

void WinCalend::PushBtnValid_Pressed(platform::PushButton&) {
    DateRet = Fncts::MemeDate(dateTimePickT_->SelectedDate());
    FermeFentr();
}

void WinCalend::PushBtnAnnul_Pressed(platform::PushButton&) {
    if (platform::KeyboardState::AltKey() && platform::KeyboardState::ShiftKey()) {
        SwitchLiveClock();
        return;
    }
    DateRet = DateTimeStamp();
    FermeFentr();
}

void WinCalend::PushBtnDateCour_Pressed(platform::PushButton&) {
    if (ActualEnCours) {
        platform::SystemBeep::Beep();
        return;
    }
    ActualEnCours = true;
    dateTimePickT_->SetSelectedDate(DateTimeStamp::Now());
    ActualisTout(0);
}

void WinCalend::PushBtnDateDef_Pressed(platform::PushButton&) {
    if (ActualEnCours) {
        platform::SystemBeep::Beep();
        return;
    }
    ActualEnCours = true;
    dateTimePickT_->SetSelectedDate(Fncts::MemeDate(DateRet));
    ActualisTout(0);
}

void WinCalend::FermeFentr() {
    if (timerHeurCourante_->RunMode() != platform::EventTimer::Mode::Off)
        timerHeurCourante_->SetRunMode(platform::EventTimer::Mode::Off);
    DrapMovableModal = false;
    if (answer_) *answer_ = DateRet;
    Close();
}

bool WinCalend::Event_CancelClosing(bool) {
    // Only the window's own buttons close it.
    if (DrapMovableModal) {
        platform::SystemBeep::Beep();
        return true;
    }
    Fncts::DrapMenu = DrapMenuTemp;
    Fncts::WAcrashWinClose(this);
    return false;
}

bool WinCalend::Event_KeyDown(const QString&) {
    // Return, Enter and Escape have pressed the default and cancel buttons
    // already; nothing is consumed.
    return false;
}

void WinCalend::Event_Activated() {
    Fncts::CmLabBlockUI(2, this, nullptr, nullptr);
}

void WinCalend::LabBlockUI_Opening(platform::TextLabel& label) {
    labBlockUI_.Opening(label);
}

void WinCalend::LabBlockHI_Opening(platform::TextLabel& label) {
    labBlockHI_.Opening(label);
}

// ---- Date synchronisation ----

void WinCalend::ActualisTout(int16_t CetActual) {
    if (!ActualEnCours) {
        Fncts::ConsistencyMessage(Lines2("ActualisTout, ActualEnCours  should be True !"));
        ActualEnCours = true;
    }
    if (CetActual < 0 || CetActual > 7)
        Fncts::ConsistencyMessage(Lines2("ActualisTout, CetActual = ") + QString::number(CetActual));

    platform::CalendarPicker* pick = dateTimePickT_;
    // In time-only mode the day is the start date's, unless the clock runs.
    if (DisplMod == 2 && timerHeurCourante_->RunMode() == platform::EventTimer::Mode::Off) {
        const DateTimeStamp kept = datepicker::OnStartDay(pick->SelectedDate(), DateRet);
        if (kept != pick->SelectedDate()) pick->SetSelectedDate(kept);
    }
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
            Fncts::ConsistencyMessage(Lines2("ActualisTout, which Year ?"));
    } else {
        popupYear_->SetSelectedRowIndex(d.Year() - 1904);
    }
    if (CetActual == 3) {
        if (popupMonth_->SelectedRowIndex() + 1 != d.Month())
            Fncts::ConsistencyMessage(Lines2("ActualisTout, which Month ?"));
    } else {
        popupMonth_->SetSelectedRowIndex(d.Month() - 1);
    }
    if (CetActual == 4)
        Fncts::ConsistencyMessage(Lines2("ActualisTout, Can't actualize Day !\nCetActual = 4"));

    static const char* const kWhich[3] = {"ActualisTout, which Hour ?", "ActualisTout, which Minute ?",
                                          "ActualisTout, which Second ?"};
    const int parts[3] = {d.Hour(), d.Minute(), d.Second()};
    for (int t = 0; t < 3; ++t) {
        platform::TextEntryField* f = TextFieldHrMnSc(t);
        if (CetActual == t + 5) {
            if (datepicker::ReadTypedPart(t, f->Text()).value != parts[t])
                Fncts::ConsistencyMessage(Lines2(kWhich[t]));
        } else {
            f->SetText(QString::number(parts[t]).rightJustified(2, u'0'));
        }
    }

    const int dateStyle = DisplMod == 2 ? DateTimeStamp::None : DateTimeStamp::Medium;
    const int timeStyle = DisplMod == 1 ? DateTimeStamp::None : DateTimeStamp::Medium;
    labelDateChoisie_->SetText(d.LocaleText(dateStyle, timeStyle));
    ActualEnCours = false;
}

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
        Fncts::ConsistencyMessage(Lines2("GetDate, Which DisplayMode ?\nDisplMod = ") +
                                  QString::number(DisplMod));
        DisplMod = 0;
        break;
    }
}

void WinCalend::PopupMonth_SelectionChanged(platform::PopupList& popup, int64_t) {
    if (ActualEnCours) return;
    ActualEnCours = true;
    const DateTimeStamp d = dateTimePickT_->SelectedDate();
    dateTimePickT_->SetSelectedDate(
        d.Plus(platform::DateInterval::Months(popup.SelectedRowIndex() + 1 - d.Month())));
    ActualisTout(1);
}

void WinCalend::PopupYear_SelectionChanged(platform::PopupList& popup, int64_t) {
    if (ActualEnCours) return;
    ActualEnCours = true;
    const DateTimeStamp d = dateTimePickT_->SelectedDate();
    const int year = popup.SelectedRowText().toInt();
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
    HrMnScFocus = int16_t(field.Index());
    field.SetSelectionStart(0);
    field.SetSelectionLength(2);
}

void WinCalend::TextFieldHrMnSc_TextChanged(platform::TextEntryField& field) {
    const int t = field.Index();
    if (ActualEnCours) return;
    ActualEnCours = true;
    const datepicker::TypedPart typed = datepicker::ReadTypedPart(t, field.Text());
    if (!typed.knownField)
        Fncts::ConsistencyMessage(Lines2("TextFieldHrMnSc, which index = ") + QString::number(t) +
                                  QStringLiteral(" ?"));
    // That clock part of the day, the others kept; a time the day lacks is
    // refused like a value out of range.
    const DateTimeStamp set = typed.valid
                                  ? datepicker::WithClockPart(dateTimePickT_->SelectedDate(), t, typed.value)
                                  : DateTimeStamp();
    if (set.IsNone()) {
        platform::SystemBeep::Beep();
        ActualisTout(0);
        return;
    }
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
    const int step = datepicker::ArrowStep(HrMnScFocus, shift);
    if (step == 0)
        Fncts::ConsistencyMessage(Lines2("UpDwnHrMnSc, which HrMnSsFocus = ") + QString::number(HrMnScFocus) +
                                  QStringLiteral(" ?"));
    const platform::DateInterval by = datepicker::ArrowInterval(HrMnScFocus, step);
    const DateTimeStamp d = dateTimePickT_->SelectedDate();
    dateTimePickT_->SetSelectedDate(up ? d.Plus(by) : d.Minus(by));
    ActualisTout(0);
}

void WinCalend::SwitchLiveClock() {
    if (timerHeurCourante_->RunMode() == platform::EventTimer::Mode::Off) {
        timerHeurCourante_->SetRunMode(platform::EventTimer::Mode::Multiple);
        return;
    }
    timerHeurCourante_->SetRunMode(platform::EventTimer::Mode::Off);
    // Back to the start date.
    ActualEnCours = true;
    dateTimePickT_->SetSelectedDate(Fncts::MemeDate(DateRet));
    ActualisTout(0);
}

void WinCalend::TimerHeurCourante_Action() {
    if (ActualEnCours) return;
    ActualEnCours = true;
    dateTimePickT_->SetSelectedDate(DateTimeStamp::Now());
    ActualisTout(0);
    const datepicker::ClockStep next =
        datepicker::Realign(timerHeurCourante_->Period(), DateTimeStamp::Now().Nanosecond());
    if (next.restart) {
        timerHeurCourante_->SetPeriod(next.period);
        timerHeurCourante_->Reset();
    }
}
