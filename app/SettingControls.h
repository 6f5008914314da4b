#pragma once
// A window's control that holds a setting, read and set as the setting's text
// in the preferences file: a check box, or a toggle's first segment, as a
// boolean text; a set of radio buttons as the index of its last element on
// (-1 for none); a pop-up as its selected row; a slider as its value; a text
// field as its text; a list as its column widths.
#include <QString>
#include <optional>

namespace platform {
class AppWindow;
}

namespace settingcontrols {

// The control's setting text; none when the window has no such control.
std::optional<QString> Text(const platform::AppWindow& window, const QString& name);
// Sets the control from a setting text. A value the control cannot take (an
// element or row that does not exist, a size out of the slider's range)
// leaves it as it is; so does a window without such a control (false).
bool Set(platform::AppWindow& window, const QString& name, const QString& text);

} // namespace settingcontrols
