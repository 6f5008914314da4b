#pragma once
// Invariants every window built from a form table keeps; each check answers
// what breaks it, one case a line, empty when it holds.
#include <QString>
#include <QStringList>

namespace platform {
class AppWindow;
class Control;
class Form;
} // namespace platform

namespace testsupport {

// "Name" for a single control, "Name(index)" for an element of a set.
QString ControlLabel(const platform::Control* c);

// Controls that stand, wholly or partly, outside their parent group (or the
// window's content area for a control without a parent); with visibleOnly,
// hidden controls are left out (they are placed when they are shown).
QString ControlsOutsideTheirParent(const platform::AppWindow* window, bool visibleOnly = false);

// Tab indexes that two controls of a form's rows, of one parent and taking
// the focus by Tab, share, as "Parent 3: A, B" ("window" for the window itself).
QString SharedTabIndexes(const platform::Form& form);

// The shown, enabled buttons of a window (push, icon and segment buttons)
// that Tab, pressed from the window's focus, never reaches, or that Space on
// them does not press once, one a line. Shows the window and makes it active;
// the buttons' handlers are set aside meanwhile, so nothing they do runs.
QString ButtonsNotByKeyboard(platform::AppWindow* window);

// The control handlers a window class declares in its header (the test
// programs know the source root as RB_SOURCE_DIR): members named Name_Event
// whose first parameter is a platform object.
QStringList DeclaredHandlers(const QString& headerPath);

// The declared handlers that the form bound not exactly once, and the bound
// ones the header does not declare, as "twice: A; unbound: B; undeclared: C".
QString HandlersNotBoundOnce(const platform::Form& form, const QString& headerPath);

} // namespace testsupport
