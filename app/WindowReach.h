#pragma once
// The one place where the main window, the menus and start-up reach the tool
// windows. Each reach is one function, so a window that is not part of the
// program yet costs its callers nothing and its own issue fills in one body.
#include "platform/DateTimeStamp.h"

#include <optional>

namespace reach {

// About window, modal; with the donation reminder at start-up.
void ShowAbout(bool donationText);
// Preferences window, modal.
void ShowPrefs();
// Extension table window, modal; the caller checks the table again after.
void ShowExtTable();
// Date and time picker, modal: the chosen date, none when cancelled.
std::optional<platform::DateTimeStamp> PickDate(const platform::DateTimeStamp& start);

// Folder-cleaning window.
bool CleaningWindowShown();
void ShowCleaningWindow();  // made if needed, brought to the front
void CloseCleaningWindow(); // puts its state into the application object first
bool CleaningRunning();

// Refresh window shown at the end of a pass when the refresh option is on.
void ShowRefreshWindow();

} // namespace reach
