/*
 * Implements the settings-window and document-window interfaces over WinMain and WinIcDoss. Read
 * walks the preferences table's rows for each of the two windows. It resolves each row's target
 * either to a WinMain member listed in kProperties or to a control found by settingcontrols, and
 * collects its text under the row's key, together with both windows' bounds and the two templates.
 * Apply walks the same rows the other way, setting the properties and controls from the stored
 * text, and then places both windows. The document-window methods forward to WinMain's timers,
 * drop thread and dropped-items list.
 */
#include "wiring/WindowsBinding.h"

#include "app/PrefsTable.h"
#include "app/SettingControls.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/BusyWheel.h"
#include "platform/controls/ScreenSize.h"
#include "platform/runtime/EventTimer.h"
#include "platform/runtime/WorkerThread.h"
#include "windows/folderview/WinIcDoss.h"

#include <stdexcept>
#include <type_traits>
#include <variant>

namespace {

using prefstable::Home;
namespace keys = prefsformat::keys;

// The main window's settings that are properties rather than controls.
using Member = std::variant<QString WinMain::*, int32_t WinMain::*, int16_t WinMain::*>;
// A row's target is matched here by exact, case-sensitive name. The variant lets one table carry
// QString, int32_t and int16_t members, so any new entry must have one of these three types.
const std::pair<const char*, Member> kProperties[] = {
    {"MemTextArech", &WinMain::MemTextArech},
    {"MemTextArempl", &WinMain::MemTextArempl},
    {"MemTextAjExt", &WinMain::MemTextAjExt},
    {"AjPSfix", &WinMain::AjPSfix},
    {"AjSec", &WinMain::AjSec},
    {"MemButDelList", &WinMain::MemButDelList},
    {"MemButResReg", &WinMain::MemButResReg},
};

// A linear scan in which the first matching name wins. A nullptr means the target is taken as a
// control name.
const Member* PropertyNamed(const QString& name) {
    for (const auto& [n, m] : kProperties)
        if (name == QLatin1String(n)) return &m;
    return nullptr;
}

// Strings come back as they are, and integers as decimal text, so an int16_t of -5 gives "-5".
QString PropertyText(const WinMain& w, const Member& m) {
    return std::visit(
        [&w](auto p) {
            if constexpr (std::is_same_v<decltype(p), QString WinMain::*>)
                return w.*p;
            else
                return QString::number(w.*p);
        },
        m);
}

// The text is the one the load took, so it fits the property.
void SetProperty(WinMain& w, const Member& m, const QString& text) {
    std::visit(
        [&](auto p) {
            using Target = std::remove_reference_t<decltype(w.*p)>;
            // Target is the member's own type, with the reference removed. Integer text that
            // readInteger cannot read becomes 0, so "abc" sets the member to 0.
            if constexpr (std::is_same_v<Target, QString>)
                w.*p = text;
            else
                w.*p = static_cast<Target>(prefsformat::readInteger(text).value_or(0));
        },
        m);
}

// Any home other than FolderView falls to the main window.
platform::AppWindow& WindowOf(Home home) {
    if (home == Home::FolderView) return *platform::Instance<WinIcDoss>();
    return *WinMain::Instance();
}

// The rows a window's control or property holds, in file order.
template <class F> void EachHeld(Home home, F f) {
    // Rows with an empty target are skipped. The table's order is kept, so Read and Apply visit
    // the rows in the same sequence.
    for (const prefstable::Row& r : prefstable::rows())
        if (r.home == home && !r.target.isEmpty()) f(r);
}

QString BoundsOf(const platform::AppWindow& w) {
    return prefsformat::boundsText({w.Left(), w.Top(), w.Width(), w.Height()});
}

} // namespace

// Properties are looked up only for main window rows, so a folder view row whose target matches a
// property name is still treated as a control. A row that names neither a property nor a control
// throws, which stops the whole read.
WindowSettings WindowsBinding::Read() {
    WindowSettings s;
    WinMain* w = WinMain::Instance();
    s.mainMinWidth = w->MinimumWidth();
    s.mainMinHeight = w->MinimumHeight();
    s.set(keys::MainWindowBounds, BoundsOf(*w));
    s.set(keys::PrefixTemplate, Template(true));
    s.set(keys::SuffixTemplate, Template(false));
    s.set(keys::FolderViewPlace, BoundsOf(WindowOf(Home::FolderView)));
    for (Home home : {Home::MainWindow, Home::FolderView}) {
        platform::AppWindow& window = WindowOf(home);
        EachHeld(home, [&](const prefstable::Row& r) {
            const Member* m = home == Home::MainWindow ? PropertyNamed(r.target) : nullptr;
            if (m)
                s.set(r.key, PropertyText(*w, *m));
            else if (const auto text = settingcontrols::Text(window, r.target))
                s.set(r.key, *text);
            else
                throw std::logic_error("a setting names no control of its window");
        });
    }
    return s;
}

// The main window's rows are applied first, then its bounds, then the folder view's controls, and
// last its position.
void WindowsBinding::Apply(const WindowSettings& s, bool snapBeside) {
    WinMain* w = WinMain::Instance();
    EachHeld(Home::MainWindow, [&](const prefstable::Row& r) {
        if (const Member* m = PropertyNamed(r.target))
            SetProperty(*w, *m, s.text(r.key));
        else
            settingcontrols::Set(*w, r.target, s.text(r.key));
    });
    const WindowRect main = s.bounds(keys::MainWindowBounds);
    w->SetLeft(main.left);
    w->SetTop(main.top);
    w->SetWidth(main.width);
    w->SetHeight(main.height);

    WinIcDoss* ic = platform::Instance<WinIcDoss>();
    EachHeld(Home::FolderView,
             [&](const prefstable::Row& r) { settingcontrols::Set(*ic, r.target, s.text(r.key)); });
    // When snapBeside is true, the stored folder view place is ignored and RePosFenetr gets true
    // as its second argument. When it is false, only the stored left and top are used, not the
    // stored width and height.
    if (!snapBeside) {
        const WindowRect place = s.bounds(keys::FolderViewPlace);
        ic->SetLeft(place.left);
        ic->SetTop(place.top);
    }
    ic->RePosFenetr(false, snapBeside);
}

// Success is read as an empty text coming back from MemPrefix or MemSuffix called with -1. An
// empty input returns false before either is reached.
bool WindowsBinding::StoreTemplate(bool prefix, const QString& text) {
    // An empty text would render instead of being stored.
    if (text.isEmpty()) return false;
    WinMain* w = WinMain::Instance();
    return (prefix ? w->MemPrefix(text, -1) : w->MemSuffix(text, -1)).isEmpty();
}

// Calls with -2 and a one-space text, and returns what comes back. Read stores it under the prefix
// or suffix key.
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

// Returns a reference to WinMain's own timer, so the caller acts on the window's timer itself.
platform::EventTimer& WindowsBinding::TimerOpenDoc() {
    return *WinMain::Instance()->TimerOpenDoc();
}

bool WindowsBinding::DropThreadRunning() {
    return WinMain::Instance()->ThreadDropElts()->IsRunning();
}

// The vector is WinMain's own member, so changes made through this reference change the window's
// list directly.
std::vector<platform::FileItem>& WindowsBinding::EltsDrop() {
    return WinMain::Instance()->EltsDrop;
}

void WindowsBinding::EnterBusyState() {
    WinMain::Instance()->EnterBusyState();
}

// The result is true while the drop thread runs, while the drain timer is on, or while its action
// is executing. With the thread finished and the timer off during a slice, InAction alone still
// makes it true.
bool WindowsBinding::AddingRunGoing() {
    const WinMain* w = WinMain::Instance();
    // The drain's slices yield while their rows are made and previewed: its
    // timer reads off then.
    const platform::EventTimer* drain = w->TimerDropElts();
    return w->ThreadDropElts()->IsRunning() || drain->RunMode() != platform::EventTimer::Mode::Off ||
           drain->InAction();
}

platform::AppWindow* WindowsBinding::MainWindow() {
    return WinMain::Instance();
}
