#pragma once
// Puts back, when a test ends, the process-wide state that tests and the
// program's code change, so that no test sees what an earlier one left.
#include "platform/files/FileItem.h"
#include "platform/text/TextEncodingTag.h"

#include <QString>
#include <utility>
#include <vector>

namespace platform {
class AppWindow;
class MenuEntry;
} // namespace platform

namespace testsupport {

// Made first in a test (or as a fixture's first member), it deletes on its
// end every window opened since, gives the module flags and the data folder
// back their values, lifts the screen and keyboard overrides and releases the
// modifier keys that simulated key clicks leave held in Qt. The menu bar's
// items get back their enabled states and check marks.
class GlobalStateGuard {
public:
    GlobalStateGuard();
    ~GlobalStateGuard();
    GlobalStateGuard(const GlobalStateGuard&) = delete;
    GlobalStateGuard& operator=(const GlobalStateGuard&) = delete;

private:
    std::vector<platform::AppWindow*> windows_;
    bool affHelpTag_, ainitProg_, alertVerAjour_, arretUrg_, drapDiagBox_, drapMenu_;
    bool stopMaking_;
    QString texteVerMaJ_;
    platform::TextEncodingTag encoding_;
    platform::FileItem dossierPref_;
    struct ItemState {
        platform::MenuEntry* item;
        bool enabled, checked;
    };
    std::vector<ItemState> menuItems_;
};

} // namespace testsupport
