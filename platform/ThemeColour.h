#pragma once
#include <QColor>

namespace platform {

// A colour for each appearance, and the test for the dark one.
class ThemeColour {
public:
    ThemeColour(const QColor& light, const QColor& dark) : light_(light), dark_(dark) {}
    QColor Light() const { return light_; }
    QColor Dark() const { return dark_; }
    // The colour for the appearance at the moment of the call.
    QColor Current() const { return IsDarkMode() ? dark_ : light_; }

    // Dark when the application's window colour is dark. Tests may fix it.
    static bool IsDarkMode();
    static void OverrideDarkMode(bool dark);
    static void ClearOverride();

private:
    QColor light_, dark_;
};

} // namespace platform
