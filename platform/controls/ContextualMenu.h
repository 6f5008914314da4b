#pragma once
#include <QPoint>
#include <functional>

class QWidget;

namespace platform {

class MenuEntry;

// Shows the entries of a base menu entry as a pop-up menu and returns the one
// chosen (none when dismissed). Tests answer through the chooser instead.
class ContextualMenu {
public:
    static MenuEntry* Popup(MenuEntry& base, QWidget* over, QPoint at);

    // While set, Popup asks this instead of showing a menu. Every call records
    // the base it was given (the entries shown) for the test to read.
    static void SetChooser(std::function<MenuEntry*(MenuEntry& base)> chooser);
    static int ShownCount();

    // Whether the press being handled is a contextual click (a right press).
    // Tests may fix the answer.
    static bool IsContextualClick();
    static void OverrideContextualClick(bool contextual);
    static void ClearContextualClickOverride();

    // Held by the layer while it hands a press to the program.
    class PressScope {
    public:
        explicit PressScope(bool contextual);
        ~PressScope();
        PressScope(const PressScope&) = delete;
        PressScope& operator=(const PressScope&) = delete;

    private:
        bool saved_;
    };
};

} // namespace platform
