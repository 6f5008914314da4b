#pragma once
// The refresh window shown at the end of a pass when the refresh option is
// on. There is no refresh to make on this system: the window tells the user
// for about 100 ms and closes itself, waiting while one of the program's
// dialogs is up.
#include "platform/AppWindow.h"
#include "util/LabBlockUISet.h"

#include <QString>
#include <memory>

namespace platform {
class BusyWheel;
class EventTimer;
class Form;
class TextLabel;
class WorkerThread;
} // namespace platform

class WinRafr : public platform::AppWindow {
public:
    WinRafr();
    ~WinRafr() override;

    // The window's one instance, made (built, opened, shown) on first use.
    static WinRafr* Instance();

    platform::TextLabel* StaticTextRF() const { return staticTextRF_; }
    platform::BusyWheel* ProgWheelRF() const { return progWheelRF_; }
    platform::WorkerThread* ThreadRafraichFinder() const { return thread_.get(); }
    platform::EventTimer* TimerFinRafraich() const { return timer_.get(); }
    platform::TextLabel* LabBlockUI(int64_t index) const { return labBlockUI_(index); }

    const platform::Form& FormBuilt() const;

    void ThreadRafraichFinder_Run();
    void TimerFinRafraich_Action();
    void LabBlockUI_Opening(platform::TextLabel& label);

    void Event_Opening() override;
    bool Event_CancelClosing(bool appQuitting) override;
    void Event_Activated() override;

protected:
    void BuildForm() override;

private:
    platform::TextLabel* staticTextRF_ = nullptr;
    platform::BusyWheel* progWheelRF_ = nullptr;
    std::unique_ptr<platform::WorkerThread> thread_;
    std::unique_ptr<platform::EventTimer> timer_;
    std::unique_ptr<platform::Form> form_;
    LabBlockUISet labBlockUI_;
    // Folder windows whose refresh failed; nothing fills it on this system.
    QString TampTextThr;
};
