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
};

} // namespace platform
