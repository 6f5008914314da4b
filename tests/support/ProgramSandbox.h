#pragma once
// What a test needs to run the program's own start-up and quit: the user's
// data and preferences folders in a temporary folder, a screen large enough,
// the scripted dialog responder, the application object as the program makes
// it, and no update host.
#include "EnvGuard.h"
#include "GlobalState.h"
#include "TestSupport.h"
#include "platform/controls/DialogResponder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class App;
class QTimer;

namespace testsupport {

class ProgramSandbox {
public:
    // A first run has no preferences file; a later run has one that holds
    // only the donation choice made, so that the start-up shows no box.
    enum Run { FirstRun, LaterRun };
    explicit ProgramSandbox(Run run = FirstRun);
    ~ProgramSandbox();
    // Leaves the About window to the test's own script from now on.
    void LeaveAboutToTheTest();
    ProgramSandbox(const ProgramSandbox&) = delete;
    ProgramSandbox& operator=(const ProgramSandbox&) = delete;

    QString dataHome() const { return tree.abs(QStringLiteral("data")); }
    QString configHome() const { return tree.abs(QStringLiteral("config")); }
    QString dataFolder() const { return dataHome() + QStringLiteral("/fr.Vesmark.Rebaptor Datas"); }
    QString prefsPath() const { return dataFolder() + QStringLiteral("/Rebaptor Prefs.txt"); }
    // Writes the preferences file, making the data folder.
    void writePrefs(const QByteArray& content);
    QByteArray readPrefs() const;
    // The messages of the dialogs shown so far, in order.
    QStringList messages() const;

    GlobalStateGuard guard;
    TempTree tree;
    EnvGuard env;
    platform::DialogResponder responder;
    std::unique_ptr<App> app;
    // The About window shown modally (the first run's, the donation
    // reminder's, a menu's) is closed by its Ok button as the user would,
    // and counted here, so that the start-up goes on.
    int aboutShown = 0;

private:
    std::unique_ptr<QTimer> aboutCloser_;
};

} // namespace testsupport
