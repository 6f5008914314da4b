#pragma once
// The settings held by the main window's and the folder view settings
// window's controls, read and set through the windows themselves.
#include "app/App.h"
#include "app/SettingsWindows.h"

class WindowsBinding : public SettingsWindows, public DocumentWindow {
public:
    platform::EventTimer& TimerOpenDoc() override;
    bool DropThreadRunning() override;
    std::vector<platform::FileItem>& EltsDrop() override;
    void EnterBusyState() override;
    bool AddingRunGoing() override;

    WindowSettings Read() override;
    void Apply(const WindowSettings& s, bool snapBeside) override;
    bool StoreTemplate(bool prefix, const QString& text) override;
    QString Template(bool prefix) override;
    int ScreenWidth() override;
    int ScreenHeight() override;
    platform::AppWindow* MainWindow() override;
};
