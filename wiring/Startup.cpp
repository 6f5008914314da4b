#include "wiring/Startup.h"

#include "app/App.h"
#include "app/FileTypes.h"
#include "mainwindow/MenuBar1.h"
#include "mainwindow/WinMain.h"
#include "platform/application/ToolkitApplication.h"
#include "platform/runtime/Guarded.h"
#include "util/FailureNotice.h"
#include "wiring/WindowReach.h"
#include "wiring/WindowsBinding.h"

#include <memory>

namespace {
std::unique_ptr<App> gTheApp;
} // namespace

void _NewAppInstance() {
    if (gTheApp) return;
    gTheApp = std::make_unique<App>();
    gTheApp->SetVersion(QStringLiteral("1.7.3"));
    gTheApp->SetWindows(std::make_unique<WindowsBinding>());
}

void _EarlyStartup() {
    // High pixel density and the dark appearance are Qt's own on this
    // platform; nothing to switch on.
    FileTypes::_Initialize();
    reach::InstallToolWindows();
    _NewAppInstance();
    _ApplicationAddMenuHandlers();
}

void _MakeDefaultView() {
    WinMain::Instance();
}

void _LateStartup() {
    _MakeDefaultView();
    // Items opened with the program wait until the main window has opened.
    if (App* app = App::instance()) app->StartupDone();
}

int RunRebaptor(int argc, char** argv) {
    platform::ToolkitApplication toolkit(argc, argv);
    // A failure caught by the guard is told to the user, not only to stderr.
    platform::SetFailureHook(failurenotice::Report);
    platform::HoldMemoryReserve();
    _EarlyStartup();
    const int rc = gTheApp->Start(argc, argv, _LateStartup) ? toolkit.RunEventLoop() : gTheApp->ExitCode();
    gTheApp.reset();
    return rc;
}
