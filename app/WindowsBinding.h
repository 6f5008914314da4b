#pragma once
// The settings held by the main window's controls and properties, read and
// set through the window itself. The folder view settings are kept here
// until their window takes them.
#include "app/App.h"
#include "app/SettingsWindows.h"

class WindowsBinding : public SettingsWindows, public DocumentWindow {
public:
    platform::EventTimer& TimerOpenDoc() override;
    bool DropThreadRunning() override;
    std::vector<platform::FileItem>& EltsDrop() override;
    void ShowBusyWheel() override;

    WindowSettings Read() override;
    void Apply(const WindowSettings& s, bool snapBeside) override;
    bool StoreTemplate(bool prefix, const QString& text) override;
    QString Template(bool prefix) override;
    int ScreenWidth() override;
    int ScreenHeight() override;
    platform::AppWindow* MainWindow() override;

private:
    WindowSettings folderView_;
};
