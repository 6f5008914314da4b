#pragma once
// What the folder view settings window reads and sets in the rest of the
// program: the main window, the cleaning window, the application object.
#include <QRect>
#include <QSize>

namespace platform {
class AppWindow;
}

namespace folderview::neighbours {

bool QuitDecided();       // the quit is decided: every close is allowed
bool PassRunning();       // a pass or an adding run is going on
bool CleaningSegmentOn(); // the cleaning window is open
bool CleaningRunning();   // its run is going on
void SetFrontWindow(platform::AppWindow* w);
void PlayStopSound(); // returns once the sound has ended
void ArmDeferredQuit();
void DeselectFolderViewSegment();
QRect MainWindowBounds();
QSize ScreenSize();
bool AltKeyDown();

} // namespace folderview::neighbours
