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

    // The contrast ratio of two colours (1 to 21), as the accessibility
    // guidelines measure it.
    static double Contrast(const QColor& a, const QColor& b);
    // The colour that shows a text given in `given` on the windows'
    // background: `given` itself, unless the appearance is dark and it could
    // not be read there; then the palette's text colour for a black or a
    // grey, a lighter shade of the same hue for a colour.
    static QColor ReadableOnWindow(const QColor& given);
    // The shade on the way from `back` to `toward` nearest to `back` that
    // stands out from it by `ratio`; `toward` when none does.
    static QColor Shade(const QColor& back, const QColor& toward, double ratio);

private:
    QColor light_, dark_;
};

} // namespace platform
