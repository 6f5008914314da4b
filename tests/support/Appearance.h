#pragma once
// The dark appearance as a desktop gives it, what a user sees of the labels
// in it, and the keyboard's way to a control.
#include <QPalette>
#include <QStringList>

namespace platform {
class AppWindow;
class Control;
} // namespace platform

namespace testsupport {

// A dark palette as dark desktop themes give it.
QPalette DarkPalette();

// The window's shown labels whose text stands out from what is behind it by
// less than the readable contrast (4.5:1), measured on a grab of the window:
// each as "<name> <ratio>".
QStringList UnreadableLabels(platform::AppWindow* window);

// Presses Tab where the focus is until the control has it, as a user reaches
// it by the keyboard; false when it never comes.
bool TabTo(const platform::Control& control, int presses = 40);

} // namespace testsupport
