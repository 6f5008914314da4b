#pragma once
// Lets a benchmark open the main window through the program's own start-up
// without touching the user's settings or waiting on a box: offscreen unless
// a platform is named, the data and preferences folders in a temporary folder
// with a preferences file as a later run finds it (so no About window opens),
// boxes answered at once, no update host, no sound and a screen large enough.
//
// Made before the application object: QuietStart start; QApplication app(...).
#include "app/App.h"
#include "mainwindow/UpdateCheck.h"
#include "platform/controls/DialogResponder.h"
#include "platform/controls/ScreenSize.h"
#include "platform/media/SoundClip.h"
#include "wiring/WindowReach.h"
#include "wiring/WindowsBinding.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

struct QuietStart {
    QuietStart() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        const QString data = dir.path() + QStringLiteral("/data");
        qputenv("XDG_DATA_HOME", data.toUtf8());
        qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toUtf8());
        qputenv("XDG_RUNTIME_DIR", dir.path().toUtf8());
        const QString folder = data + QStringLiteral("/fr.Vesmark.Rebaptor Datas");
        QDir().mkpath(folder);
        QFile prefs(folder + QStringLiteral("/Rebaptor Prefs.txt"));
        if (prefs.open(QIODevice::WriteOnly)) prefs.write("Deja Envoye Don 03 :@: True\n");
    }
    // The rest once the application object exists.
    void Open() {
        platform::ScreenSize::Override(1920, 1080);
        platform::SoundClip::SetSilent(true);
        updatecheck::SetHost(QString());
        responder = std::make_unique<platform::DialogResponder>();
        app = std::make_unique<App>();
        app->SetVersion(QStringLiteral("1.7.3"));
        app->SetWindows(std::make_unique<WindowsBinding>());
        reach::InstallToolWindows();
    }
    QTemporaryDir dir;
    std::unique_ptr<platform::DialogResponder> responder;
    std::unique_ptr<App> app;
};
