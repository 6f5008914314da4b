#pragma once
// The dark appearance as a desktop gives it, what a user sees of the labels
// in it, and the keyboard's way to a control.
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QStringList>

namespace platform {
class AppWindow;
class Control;
} // namespace platform

class QWidget;

namespace testsupport {

// A dark palette as dark desktop themes give it.
QPalette DarkPalette();

// How far what is drawn in that part of a grab stands out from what is behind
// it (the part's commonest colour): the contrast ratio of the pixel that
// stands out most.
double StandOut(const QImage& shot, const QRect& part);

// The texts a widget and its children draw, in drawing order, as painted
// into a recording device: what the user reads, short of the pixels.
QStringList DrawnTexts(QWidget* widget);

// The window's shown labels whose text stands out from what is behind it by
// less than the readable contrast (4.5:1), measured on a grab of the window:
// each as "<name> <ratio>".
QStringList UnreadableLabels(platform::AppWindow* window);

// Presses Tab where the focus is until the control has it, as a user reaches
// it by the keyboard; false when it never comes.
bool TabTo(const platform::Control& control, int presses = 40);

} // namespace testsupport
