#pragma once
// The dark appearance as a desktop gives it, and what a user sees of the
// labels in it.
#include <QPalette>
#include <QStringList>

namespace platform {
class AppWindow;
}

namespace testsupport {

// A dark palette as dark desktop themes give it.
QPalette DarkPalette();

// The window's shown labels whose text stands out from what is behind it by
// less than the readable contrast (4.5:1), measured on a grab of the window:
// each as "<name> <ratio>".
QStringList UnreadableLabels(platform::AppWindow* window);

} // namespace testsupport
