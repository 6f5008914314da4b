#pragma once
// The one place where the tool windows are reached: the main window, its
// menus and its passes ask through the answers installed from here
// (mainwindow/ToolWindows.h), which these functions give.
#include "platform/text/DateTimeStamp.h"

#include <cstdint>
#include <optional>

namespace platform {
class AppWindow;
}

namespace reach {

// About window, modal; with the donation reminder at start-up.
void ShowAbout(bool donationText);
// Preferences window, modal.
void ShowPrefs();
// Extension table window, modal; the caller checks the table again after.
void ShowExtTable();
// Date and time picker, modal, asked at (left, top) in screen pixels and kept
// on the screen: the chosen date, none when cancelled. displayMode: 0 date and
// time, 1 date only, 2 time only.
std::optional<platform::DateTimeStamp> PickDate(const platform::DateTimeStamp& start, bool closeOnClick,
                                                int16_t displayMode, int16_t left, int16_t top);

// Folder-cleaning window.
bool CleaningWindowShown();
void ShowCleaningWindow();  // made if needed, brought to the front
void CloseCleaningWindow(); // puts its state into the application object first
bool CleaningRunning();
// The open cleaning window, none when it is closed; never makes one.
platform::AppWindow* CleaningWindow();
// Its folder, names list and confirmation choices follow the idle flag, and
// its start button reads "Traiter" when idle, "Arrêter" when busy. The
// window's own opening runs the same routine, so that a window opened while
// busy shows the busy state at once.
void CleaningCommandState(bool idle);

// Refresh window shown at the end of a pass when the refresh option is on.
void ShowRefreshWindow();

// Folder view settings window, made if needed.
void ShowFolderView();
void HideFolderView();
void PlaceFolderView(); // beside the main window after that one moved
void ResetFolderViewChoices();
platform::AppWindow* FolderViewWindow(); // the open one; never makes one
void FolderViewCommandState(bool idle);

// Installs these as the main window's answers; the start-up runs it first.
void InstallToolWindows();

} // namespace reach
