/*
 * The refresh window, built from a two-row form of a label and a busy wheel, plus a worker and a
 * one-shot timer. Opening starts the worker, whose run only arms the timer once. The timer's
 * action closes the window after 100 ms, or puts the close off by a second at a time while one of
 * the program's dialogs is up, and first shows any text in TampTextThr.
 */
#include "windows/cleaning/WinRafr.h"

#include "platform/controls/BusyWheel.h"
#include "platform/controls/Form.h"
#include "platform/controls/TabOrder.h"
#include "platform/controls/TextLabel.h"
#include "platform/runtime/EventTimer.h"
#include "platform/runtime/WorkerThread.h"
#include "texts/Localisation.h"
#include "util/Fncts.h"

#include <stdexcept>

using platform::EventTimer;

namespace {

using K = platform::FormKind;

// clang-format off
const platform::FormRow kWinRafrForm[] = {
    // kind, name, set index, parent, left, top, width, height, locks, tab index, caption key; options
    {K::TextLabel, "StaticTextRF", -1, "", 20,  14, 370, 20, "LT", 0, "StTextRafraichFinder",
     {.textColor = 0xFF000000}},
    {K::BusyWheel, "ProgWheelRF",  -1, "", 404, 14, 16,  16, "TR", 1, "", {.noTabStop = true}},
};
// clang-format on

} // namespace

WinRafr::WinRafr() : ToolWindow(platform::WindowKind::MovableModal) {}

WinRafr::~WinRafr() {
    // The worker goes first, while the timer its run arms still exists; by member order alone the
    // timer would be destroyed before it.
    thread_.reset();
}

WinRafr* WinRafr::Instance() {
    return platform::Instance<WinRafr>();
}

void WinRafr::Layout() {
    SetTitle(QStringLiteral("Rebaptor"));
    SetMinimumSize(64, 64);
    SetMaximumSize(32000, 32000);
    SetResizable(false);
    SetHasCloseBox(false);
    SetHasMinMaxBoxes(false);
    SetPlacement(platform::WindowPlacement::OverParent);
    SetBounds(Left(), Top(), 440, 64);
}

void WinRafr::CreateControls() {
    const platform::Form& f = BuildRows(kWinRafrForm);
    staticTextRF_ = f.Get<platform::TextLabel>(QStringLiteral("StaticTextRF"));
    progWheelRF_ = f.Get<platform::BusyWheel>(QStringLiteral("ProgWheelRF"));
    thread_ = std::make_unique<platform::WorkerThread>([this] { ThreadRafraichFinder_Run(); });
    thread_->SetPriority(2);
    // Created off with a 100 ms period, so nothing fires until the worker's run sets it to single.
    timer_ = std::make_unique<EventTimer>([this] { TimerFinRafraich_Action(); }, 100, EventTimer::Mode::Off);
    BuildCoverLabels(2);
}

void WinRafr::BindHandlers() {
    form().NoteBound(QStringLiteral("ThreadRafraichFinder_Run"));
    form().NoteBound(QStringLiteral("TimerFinRafraich_Action"));
}

void WinRafr::Event_Opening() {
    Fncts::DecPosCtrl(this);
    thread_->Start();
}

void WinRafr::ThreadRafraichFinder_Run() {
    timer_->SetRunMode(EventTimer::Mode::Single);
}

void WinRafr::TimerFinRafraich_Action() {
    // Never closes over one of the program's dialogs: asks again each second.
    if (Fncts::DrapDiagBox) {
        // Once lengthened, the period stays at 1000 for every later retry.
        timer_->SetPeriod(1000);
        timer_->SetRunMode(EventTimer::Mode::Single);
        return;
    }
    if (!TampTextThr.isEmpty())
        Fncts::MyDialogBox(Localisation::Txt_FenetresNonMaj(), TampTextThr, Localisation::Btn_Ok(), QString(),
                           QString(), 0, nullptr);
    Close();
}

bool WinRafr::Event_CancelClosing(bool) {
    Fncts::WAcrashWinClose(this);
    // Returning false lets the close go on.
    return false;
}
