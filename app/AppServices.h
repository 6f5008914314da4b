#pragma once
// The few services of the shared utilities and the platform that the
// application object leans on, in one place.
#include "platform/controls/AppWindow.h"
#include "platform/files/FileItem.h"

#include <QString>

namespace appservices {

// The plain one-button box that reports a state that must never occur.
void ConsistencyMessage(const QString& text);
// Lets workers and timers run during long loops on the main thread.
void Yield();
// count system beeps, 10 ticks apart.
void Beeps(int count);
void Beep();
// A line on the standard error, where a session's log keeps it.
void SayOnStderr(const QString& text);

// The data folder that holds the preferences file; none when not set.
platform::FileItem DataFolder();
void SetDataFolder(const platform::FileItem& folder);
// The item exists (and, when asked, a link leads to a real item).
bool Exists(const platform::FileItem& item, bool aliasMustResolve);
// An item's absolute path text, a folder's ending with "/".
QString AbsPath(const platform::FileItem& item);
// The item an absolute path text names, or none.
platform::FileItem ItemOfAbsPath(const QString& text);
// The help tag setting read from the preferences file.
void SetHelpTags(bool on);
// UTF-8 for the program's text files.
void SetTextEncoding();
// Reports windows other than the main window opened before the settings
// are read.
void CheckWindowsOpen(platform::AppWindow* mainWindow);
// The text normalisation of texts read from files.
QString Normalised(const QString& text);

} // namespace appservices
