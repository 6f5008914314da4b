#pragma once
// What the main window, its menus and its passes ask of the tool windows,
// which stand above them: the wiring installs the answers that reach the real
// windows at start-up. Until then there is no tool window: nothing is shown,
// no date is picked and no cleaning runs.
#include "platform/text/DateTimeStamp.h"

#include <cstdint>
#include <optional>

namespace platform {
class AppWindow;
}

struct ToolWindows {
    using PickedDate = std::optional<platform::DateTimeStamp>;

    // About window, modal; with the donation reminder at start-up.
    void (*showAbout)(bool donationText) = [](bool) {};
    // Preferences window, modal.
    void (*showPrefs)() = [] {};
    // Extension table window, modal; the caller checks the table again after.
    void (*showExtTable)() = [] {};
    // Date and time picker, modal, asked at (left, top) in screen pixels: the
    // chosen date, none when cancelled. displayMode: 0 date and time, 1 date
    // only, 2 time only.
    PickedDate (*pickDate)(const platform::DateTimeStamp& start, bool closeOnClick, int16_t displayMode,
                           int16_t left, int16_t top) = [](const auto&, auto...) { return PickedDate(); };

    // Folder-cleaning window: shown (made if needed, brought to the front),
    // closed, its run, the open one (never made to answer), and its controls
    // following the idle flag.
    void (*showCleaningWindow)() = [] {};
    void (*closeCleaningWindow)() = [] {};
    bool (*cleaningRunning)() = [] { return false; };
    platform::AppWindow* (*cleaningWindow)() = []() -> platform::AppWindow* { return nullptr; };
    void (*cleaningCommandState)(bool idle) = [](bool) {};
    // Refresh window shown at the end of a pass when the refresh option is on.
    void (*showRefreshWindow)() = [] {};

    // Folder view settings window (made if needed): shown, hidden, placed
    // beside the main window after that one moved, its choices reset; the
    // open one (never made to answer), and its controls following the idle
    // flag.
    void (*showFolderView)() = [] {};
    void (*hideFolderView)() = [] {};
    void (*placeFolderView)() = [] {};
    void (*resetFolderViewChoices)() = [] {};
    platform::AppWindow* (*folderViewWindow)() = []() -> platform::AppWindow* { return nullptr; };
    void (*folderViewCommandState)(bool idle) = [](bool) {};

    // The answers installed.
    static const ToolWindows& Get();
    static void Install(const ToolWindows& answers);
};
