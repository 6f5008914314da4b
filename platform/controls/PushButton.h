#pragma once
#include "platform/controls/Control.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace platform {

class MenuEntry;

// A push button. A contextual click asks for a menu: the request fills the
// base entry it receives and returns true to show it; the choice is handed
// to the selection event.
class PushButton : public Control {
public:
    explicit PushButton(AppWindow* window, Control* parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& text);
    // Return presses the default button when no push button has the focus (a
    // focused one takes Return itself); Escape presses the cancel button.
    bool Default() const { return default_; }
    void SetDefault(bool on);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool on) { cancel_ = on; }

    // Raises Pressed as a click does (an enabled, visible button only).
    void Press();
    // A button without a contextual menu may take a contextual click (a right
    // press) as a press, which ContextualMenu::IsContextualClick then tells.
    bool PressedByContextualClick() const { return contextualPress_; }
    void SetPressedByContextualClick(bool on) { contextualPress_ = on; }

    std::function<void(PushButton&)> Pressed;
    std::function<bool(PushButton&, MenuEntry& base, int64_t x, int64_t y)> ConstructContextualMenu;
    std::function<bool(PushButton&, MenuEntry* chosen)> ContextualMenuItemSelected;

    // A contextual click at (x, y) in the button: its menu request, the menu
    // shown through ContextualMenu; or, without a menu, a contextual press
    // when the button takes one. True when either happened.
    bool ContextualClick(int64_t x, int64_t y);

private:
    QString caption_;
    bool default_ = false;
    bool cancel_ = false;
    bool contextualPress_ = false;
};

} // namespace platform
