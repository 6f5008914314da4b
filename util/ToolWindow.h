#pragma once
// The skeleton the tool windows stand on: the controls built from the
// window's table of rows, its handlers bound apart, its cover labels, the
// activation they share and, for the movable-modal ones, the lock that
// refuses every close but the one their own buttons ask for.
#include "platform/controls/AppWindow.h"
#include "util/LabBlockUISet.h"

#include <cstdint>
#include <memory>
#include <span>

namespace platform {
class Form;
struct FormRow;
class TextLabel;
} // namespace platform

class ToolWindow : public platform::AppWindow {
public:
    ~ToolWindow() override;

    // From the opening until one of its own buttons closes it: every close
    // request is refused meanwhile (movable-modal windows).
    bool DrapMovableModal = false;
    // The idle flag saved at opening, put back when the window closes.
    bool DrapMenuTemp = false;

    // The rows the controls were built from and the handlers bound to them.
    const platform::Form& FormBuilt() const;
    platform::TextLabel* LabBlockUI(int64_t index) const { return labBlockUI_(index); }

    // Handlers.
    void LabBlockUI_Opening(platform::TextLabel& label);

    // The cover labels' bookkeeping for the window brought to the front.
    void Event_Activated() override;

protected:
    explicit ToolWindow(platform::WindowKind kind = platform::WindowKind::Document);

    // Layout, the controls, the handlers, the tab order, then the openings of
    // the controls that open with the window and of the cover labels.
    void BuildForm() final;
    virtual void Layout() = 0;
    virtual void CreateControls() = 0;
    virtual void BindHandlers() = 0;
    // The controls that open before the cover labels, as the window opens.
    virtual void OpenControls() {}

    // Makes the controls of the rows; the window then finds them by name.
    platform::Form& BuildRows(std::span<const platform::FormRow> rows);
    // The cover label, at its tab index in the window, its opening bound.
    void BuildCoverLabels(int tabIndex);

    // At opening: locked, the idle flag saved and held down.
    void LockMovableModal();
    // While locked, a close request is refused with a beep.
    bool CloseRefused();
    // The close allowed: the idle flag gets its saved value back.
    bool AllowClose();
    // One of its own buttons: the lock lifted, the window closed.
    void CloseByOwnButton();

    platform::Form& form() const { return *form_; }
    LabBlockUISet labBlockUI_;

private:
    std::unique_ptr<platform::Form> form_;
};
