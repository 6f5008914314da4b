#pragma once
// Lets a benchmark open the main window through the program's own start-up
// without touching the user's settings or waiting on a box: the data and
// preferences folders live in a temporary folder, boxes answer themselves and
// the screen is large enough.
#include "app/App.h"
#include "app/WindowsBinding.h"
#include "platform/DialogResponder.h"
#include "platform/ScreenSize.h"

#include <QTemporaryDir>
#include <memory>

struct QuietStart {
    QuietStart() {
        qputenv("XDG_DATA_HOME", (dir.path() + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toUtf8());
        // The offscreen screen is smaller than the window needs.
        platform::ScreenSize::Override(1920, 1080);
        app.SetVersion(QStringLiteral("1.7.3"));
        app.SetWindows(std::make_unique<WindowsBinding>());
    }
    QTemporaryDir dir;
    platform::DialogResponder responder;
    App app;
};
