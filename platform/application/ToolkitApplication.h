#pragma once
#include <memory>

class QApplication;

namespace platform {

// The toolkit's side of the process, made first and destroyed last: it picks
// the display connection (ApplicationObject::PreferX11), then makes the
// toolkit's application, which windows, timers and sounds need. The program's
// application object is made after it and destroyed before it.
class ToolkitApplication {
public:
    // argc must outlive this object: the toolkit keeps a reference to it.
    ToolkitApplication(int& argc, char** argv);
    ~ToolkitApplication();
    ToolkitApplication(const ToolkitApplication&) = delete;
    ToolkitApplication& operator=(const ToolkitApplication&) = delete;

    // Runs the event loop until the program quits; its exit code.
    int RunEventLoop();

    // Qt's own dialogs (file choosers, standard buttons) speak French, as the
    // program does, whatever the session's language: the toolkit's default
    // locale is French (sizes, dates and file types), and its French
    // translations are loaded. False when they are not installed.
    static bool SpeakFrench();

    // Every window shows the program's icon, and the desktop groups the
    // windows under the launcher: the window class and the desktop file name
    // are the desktop entry's.
    static void NameWindows();
    static const char* DesktopEntryName() { return "fr.vesmark.rebaptor"; }
    static const char* WindowClass() { return "Rebaptor"; }

private:
    std::unique_ptr<QApplication> app_;
};

} // namespace platform
