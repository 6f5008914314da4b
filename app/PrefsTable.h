#pragma once
// The settings as one table: a row per key of the preferences file, in file
// order, telling how the value is read and written, what it binds (a property
// of the application object, or a control or property of a window, by name)
// and what it is when the file has no line for it. The load, the save, the
// store kept in memory, the windows' binding and the settings reset all read
// the rows; a new setting is a new row.
#include "app/PrefsFormat.h"
#include "platform/files/FileItem.h"
#include "util/WindowRect.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <span>
#include <variant>

class App;
class SettingsWindows;
struct WindowSettings;

namespace prefstable {

// How a value's text is read; the value is written back in the same form.
enum class Codec {
    Flag,    // boolean text
    Range,   // integer text, taken only from lo to hi (an index, a policy, a size)
    Counter, // counter text
    Text,    // plain text
    Path,    // a path text: the only values that keep bytes that are not UTF-8
    Widths,  // column widths, taken only with hi fields
    Bounds,  // bounds text
    List,    // tab-joined list
    Flags,   // flag-array text
    Fixed,   // read as its default whatever the line says
    Own,     // the row's own steps read it
};

// Where the value lives.
enum class Home {
    App,        // a property of the application object
    MainWindow, // the main window: a control or property named by target, or
                // the window's own bounds when target is empty
    FolderView, // the folder view settings window, likewise
};

// One load's working values: what the rows read into before the windows get
// their settings, and the values held until the last line.
struct Load {
    App& app;
    SettingsWindows& windows;
    WindowSettings& settings;
    WindowRect mainRect{-1, -1, 0, 0};
    bool folderViewPlaced = false;
    QString findText{};
    QString replText{};
    bool typeEmpty = false;
    bool creatorEmpty = false;
};

struct Save {
    const App& app;
    const WindowSettings& settings;
    bool cleaningWindowOpen;
};

using AppMember = std::variant<std::monostate, bool App::*, QString App::*, QStringList App::*,
                               QList<bool> App::*, WindowRect App::*, platform::FileItem App::*>;

struct Row {
    prefsformat::Key key;
    QString name; // the key in the file
    Home home;
    QString target;   // the control or property of a window
    AppMember member; // the property of the application object
    Codec codec;
    qint64 lo = 0, hi = 0;
    QString value{};                 // when the file has no line: a control's built state
    std::optional<QString> preset{}; // what the load puts before the first line
    bool reset = false;              // the settings reset puts value back
    // A row's own steps, where the codec does not say all. Accepted gives
    // the text to put, or none when the value is refused; Put puts an
    // accepted text; Written gives the value's text at a save; Preset puts a
    // default that no text can say.
    std::optional<QString> (*accepted)(Load&, const QString&) = nullptr;
    void (*put)(Load&, const QString&) = nullptr;
    QString (*written)(const Save&) = nullptr;
    void (*presetStep)(Load&) = nullptr;
};

// The rows, in file order: rows()[k].key == k.
std::span<const Row> rows();
const Row& row(prefsformat::Key key);

// A line's value as the row takes it: its text in the written form, or none
// when the row refuses it (the target keeps what it holds).
std::optional<QString> Accepted(const Row& r, Load& load, const QString& value);
// Puts an accepted text into the row's target.
void Put(const Row& r, Load& load, const QString& text);
// The defaults the load puts before the first line.
void Preset(Load& load);
// The value's text as the save writes it.
QString Written(const Row& r, const Save& save);

} // namespace prefstable
