#pragma once
// What every window asks about the work under way: whether the
// folder-cleaning window is open and cleaning, and the Escape key's stop
// request, answered in one place for all of them.
#include <QString>

namespace runstate {

// The main window's cleaning toggle is on: the cleaning window is open.
bool CleaningWindowOpen();
// The open cleaning window's run is going; never asks a closed window.
bool CleaningRunning();
// Escape while a pass, an adding run or a cleaning run is going and no stop
// is asked yet: asks for the stop and plays the stop sound to its end. True
// when it did.
bool EscapeRequestsStop(const QString& key);

} // namespace runstate
