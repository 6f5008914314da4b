#pragma once
// The settings that live in the main window and in the folder view settings
// window, gathered in one value so that the preferences load and save can
// read and set them in one place. A binding reads them from the windows and
// puts them back; the store binding keeps them in memory.
#include "app/PrefsFormat.h"
#include "util/WindowRect.h"

#include <QString>
#include <array>
#include <memory>

namespace platform {
class AppWindow;
}

// Each setting held by a window, as its text in the preferences file, by
// key; it starts at the rows' values (the controls as built).
struct WindowSettings {
    WindowSettings();
    const QString& text(prefsformat::Key key) const { return texts[static_cast<size_t>(key)]; }
    void set(prefsformat::Key key, const QString& t) { texts[static_cast<size_t>(key)] = t; }
    bool flag(prefsformat::Key key) const;
    qint64 number(prefsformat::Key key) const;
    WindowRect bounds(prefsformat::Key key) const;

    std::array<QString, prefsformat::KeyCount> texts;
    // The main window's smallest size.
    int mainMinWidth = 820;
    int mainMinHeight = 560;
};

class SettingsWindows {
public:
    virtual ~SettingsWindows() = default;
    // The windows' present state.
    virtual WindowSettings Read() = 0;
    // Puts loaded settings into the windows. The main window takes its
    // bounds as they are; the folder view settings window is placed by its
    // own rule, beside the main window when snapBeside, else at its stored
    // left and top brought inside the screen.
    virtual void Apply(const WindowSettings& s, bool snapBeside) = 0;
    // The name template store: false when it refuses the text (a second run
    // of colons); the text as it keeps it otherwise.
    virtual bool StoreTemplate(bool prefix, const QString& text) = 0;
    virtual QString Template(bool prefix) = 0;
    // The main screen's size.
    virtual int ScreenWidth() = 0;
    virtual int ScreenHeight() = 0;
    // The main window, when there is one.
    virtual platform::AppWindow* MainWindow() { return nullptr; }
};

// Keeps the settings in memory: used until the windows exist, and by tests.
class SettingsStore : public SettingsWindows {
public:
    WindowSettings Read() override { return s_; }
    void Apply(const WindowSettings& s, bool snapBeside) override;
    bool StoreTemplate(bool prefix, const QString& text) override;
    QString Template(bool prefix) override;
    int ScreenWidth() override { return screenWidth; }
    int ScreenHeight() override { return screenHeight; }

    WindowSettings& settings() { return s_; }
    bool lastSnapBeside = false;
    int screenWidth = 1920;
    int screenHeight = 1080;

private:
    WindowSettings s_;
};
