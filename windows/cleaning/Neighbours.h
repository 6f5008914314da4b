#pragma once
// What the cleaning and refresh windows read and set in the rest of the
// program: the application object's names list, folder, choices and flags,
// the main window's toggle and quit timer, the shared list paintings, the
// command state, keys, screen and sounds.
#include "platform/files/FileItem.h"
#include "util/WindowRect.h"

#include <QList>
#include <QSize>
#include <QStringList>
#include <array>
#include <cstdint>

namespace platform {
class AppWindow;
class Graphics;
} // namespace platform

namespace cleaning::neighbours {

QStringList Names();
QList<bool> Flags();
void SetNamesList(const QStringList& names, const QList<bool>& flags);

platform::FileItem FolderToClean();
void SetFolderToClean(const platform::FileItem& folder);
platform::FileItem LastChosenItem();

bool ConfirmEach();
void SetConfirmEach(bool on);

WindowRect SavedBounds();
void SetSavedBounds(const WindowRect& b);

bool QuitDecided();
bool PassRunning(); // a pass or an adding run of the main window
void ArmDeferredQuit();
void SetFrontWindow(platform::AppWindow* w);

// Segment 0 of the main window's cleaning toggle mirrors the window.
bool CleaningSegmentOn();
void SetCleaningSegment(bool selected);

// The command state of every window, after a change of the idle flag.
void EnableMenuBoutons();

QSize ScreenSize();
bool ShiftKeyDown();
void PlayStopSound();    // returns once the sound has ended
void PlayEndSound();     // returns once the sound has ended
void PlayRemovedSound(); // does not wait

bool PaintRowBackground(platform::Graphics& g, int64_t row);
void PaintDropFrame(platform::Graphics& g);

} // namespace cleaning::neighbours
