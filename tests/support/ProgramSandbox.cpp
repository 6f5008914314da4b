/*
 * Builds a private program environment: folders in the temporary tree named through the XDG
 * variables, a fixed screen size, silent sounds, no update host, and an App with its version and
 * window binding. A repeating timer then watches for the modal About window and presses its Ok
 * button, so start-up code that shows it goes on without a script; LeaveAboutToTheTest stops that
 * watching.
 */
#include "ProgramSandbox.h"

#include "app/App.h"
#include "mainwindow/UpdateCheck.h"
#include "platform/controls/AppWindow.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/ScreenSize.h"
#include "platform/media/SoundClip.h"
#include "windows/about/WinInfos.h"
#include "wiring/WindowsBinding.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <QWidget>

namespace testsupport {

ProgramSandbox::ProgramSandbox(Run run) {
    QDir().mkpath(dataHome());
    QDir().mkpath(configHome());
    env.set("XDG_DATA_HOME", dataHome().toUtf8());
    env.set("XDG_CONFIG_HOME", configHome().toUtf8());
    platform::ScreenSize::Override(1920, 1080);
    platform::AppWindow::StopMakingWindows(false);
    platform::SystemBeep::ResetCount();
    platform::SoundClip::SetSilent(true);
    platform::SoundClip::ClearPlayLog();
    updatecheck::SetHost(QString());
    app = std::make_unique<App>();
    app->SetVersion(QStringLiteral("1.7.3"));
    app->SetWindows(std::make_unique<WindowsBinding>());
    if (run == LaterRun) writePrefs("Deja Envoye Don 03 :@: True\n");
    aboutCloser_ = std::make_unique<QTimer>();
    aboutCloser_->setInterval(5);
    // Polled every 5 ms; each pass that finds the window visible and modal presses Ok and adds one
    // to aboutShown.
    QObject::connect(aboutCloser_.get(), &QTimer::timeout, [this] {
        WinInfos* w = platform::ExistingInstance<WinInfos>();
        // Only once its modal show has begun: closed before, the show
        // would have no window.
        if (!w || !w->Visible() || !w->Widget()->isModal()) return;
        ++aboutShown;
        w->BoutonOk()->Press();
    });
    aboutCloser_->start();
}

ProgramSandbox::~ProgramSandbox() {
    // Clears any update host set during the test, so none carries over.
    updatecheck::SetHost(QString());
}

void ProgramSandbox::LeaveAboutToTheTest() {
    aboutCloser_->stop();
}

void ProgramSandbox::writePrefs(const QByteArray& content) {
    QDir().mkpath(dataFolder());
    QFile f(prefsPath());
    // Truncates any earlier content; when the file cannot be opened nothing is written and no
    // error is reported.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(content);
}

QByteArray ProgramSandbox::readPrefs() const {
    QFile f(prefsPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList ProgramSandbox::messages() const {
    QStringList l;
    for (const auto& s : responder.shown)
        l << s.message;
    return l;
}

} // namespace testsupport
