#pragma once
// What the folder view settings window reads and sets in the rest of the
// program: the main window, the cleaning window, the application object.
#include <QRect>
#include <QSize>
#include <QString>

namespace platform {
class AppWindow;
}

namespace folderview::neighbours {

bool QuitDecided(); // the quit is decided: every close is allowed
// Escape while work is going: the stop request, with its sound.
bool EscapeRequestsStop(const QString& key);
void SetFrontWindow(platform::AppWindow* w);
void ArmDeferredQuit();
void DeselectFolderViewSegment();
QRect MainWindowBounds();
QSize ScreenSize();
bool AltKeyDown();

} // namespace folderview::neighbours
