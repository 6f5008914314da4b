#pragma once
// The refresh window shown at the end of a pass when the refresh option is
// on. There is no refresh to make on this system: the window tells the user
// for about 100 ms and closes itself, waiting while one of the program's
// dialogs is up.
#include "util/ToolWindow.h"

#include <QString>
#include <memory>

namespace platform {
class BusyWheel;
class EventTimer;
class Form;
class TextLabel;
class WorkerThread;
} // namespace platform

class WinRafr : public ToolWindow {
public:
    WinRafr();
    ~WinRafr() override;

    // The window's one instance, made (built, opened, shown) on first use.
    static WinRafr* Instance();

    platform::TextLabel* StaticTextRF() const { return staticTextRF_; }
    platform::BusyWheel* ProgWheelRF() const { return progWheelRF_; }
    platform::WorkerThread* ThreadRafraichFinder() const { return thread_.get(); }
    platform::EventTimer* TimerFinRafraich() const { return timer_.get(); }

    void ThreadRafraichFinder_Run();
    void TimerFinRafraich_Action();

    void Event_Opening() override;
    bool Event_CancelClosing(bool appQuitting) override;

private:
    void Layout() override;
    void CreateControls() override;
    void BindHandlers() override;

    platform::TextLabel* staticTextRF_ = nullptr;
    platform::BusyWheel* progWheelRF_ = nullptr;
    std::unique_ptr<platform::WorkerThread> thread_;
    std::unique_ptr<platform::EventTimer> timer_;
    // Folder windows whose refresh failed; nothing fills it on this system.
    QString TampTextThr;
};
