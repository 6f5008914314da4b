#include "platform/media/SoundClip.h"
#include "util/Fncts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <cstdio>
#include <gtest/gtest.h>

#include "support/TestSupport.h"

// Run in a child process only: a real beep and a real sound, then a normal exit.
TEST(SoundLifetimeChild, BeepThenExit) {
    if (qEnvironmentVariableIsEmpty("RB_SOUND_CHILD")) GTEST_SKIP() << "runs as a child of the test below";
    platform::SoundClip::SetSilent(false);
    platform::SystemBeep::Beep();
    auto clip = platform::SoundClip::Load(QStringLiteral("Bop.wav"));
    ASSERT_TRUE(clip);
    clip->Play();
    testsupport::PumpFor(100);
}

// Same, with the exit right after the plays, while their sounds still load;
// a clip dropped while it loads, too.
TEST(SoundLifetimeChild, BeepThenExitAtOnce) {
    if (qEnvironmentVariableIsEmpty("RB_SOUND_CHILD")) GTEST_SKIP() << "runs as a child of the test below";
    platform::SoundClip::SetSilent(false);
    platform::SystemBeep::Beep();
    auto dropped = platform::SoundClip::Load(QStringLiteral("Zoum.wav"));
    ASSERT_TRUE(dropped);
    dropped->Play();
    dropped.reset();
    auto clip = platform::SoundClip::Load(QStringLiteral("Bop.wav"));
    ASSERT_TRUE(clip);
    clip->Play();
}

// Run in a child process only, on an X server that the parent then ends: a
// beep, a sound played twice at once (the second through a copy), then the
// loss of the display, on which Qt ends the process with exit(1).
TEST(SoundLifetimeChild, BeepThenLoseTheDisplay) {
    if (qEnvironmentVariableIsEmpty("RB_SOUND_CHILD")) GTEST_SKIP() << "runs as a child of the test below";
    platform::SoundClip::SetSilent(false);
    platform::SystemBeep::Beep();
    auto clip = platform::SoundClip::Load(QStringLiteral("Bop.wav"));
    ASSERT_TRUE(clip);
    Fncts::PlayT(clip.get(), false);
    Fncts::PlayT(clip.get(), false);
    testsupport::PumpFor(100);
    // On the error output, after whatever the sounds said there.
    std::fputs("ready\n", stderr);
    testsupport::PumpFor(20000);
    ADD_FAILURE() << "the display went and the process did not end";
}

namespace {
void RunChild(const char* test) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RB_SOUND_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SoundLifetimeChild.") + QString::fromUtf8(test)});
    const bool finished = child.waitForFinished(30000);
    if (!finished) child.kill(), child.waitForFinished();
    ASSERT_TRUE(finished) << test << ": the process hangs at its exit";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << child.readAllStandardError().toStdString();
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
}
} // namespace

TEST(SoundLifetime, AProcessThatBeepedExitsCleanly) {
    RunChild("BeepThenExit");
    // The hang at exit came in some runs only: a few runs.
    for (int i = 0; i < 5; ++i)
        RunChild("BeepThenExitAtOnce");
}

TEST(SoundLifetime, LosingTheDisplayAfterABeepEndsWithQtsMessageAlone) {
    // An X server of our own, on a display that nothing holds.
    int display = 0;
    for (int n = 140; n < 200 && !display; ++n)
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
            !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            display = n;
    ASSERT_NE(display, 0);
    const QString name = QStringLiteral(":%1").arg(display);
    QProcess server;
    server.start(QStringLiteral("Xvfb"), {name, QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ASSERT_TRUE(server.waitForStarted());
    ASSERT_TRUE(testsupport::PumpUntil(
        [&] { return QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display)); }, 10000));

    testsupport::TempTree runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RB_SOUND_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), name);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SoundLifetimeChild.BeepThenLoseTheDisplay")});
    QByteArray before;
    const bool ready = child.waitForStarted() &&
                       testsupport::PumpUntil(
                           [&] {
                               before += child.readAllStandardError();
                               return before.contains("ready\n") || child.state() != QProcess::Running;
                           },
                           20000) &&
                       child.state() == QProcess::Running;
    server.terminate();
    server.waitForFinished(10000);
    const bool finished = child.waitForFinished(30000);
    if (!finished) child.kill(), child.waitForFinished();
    // What the sounds said before (no audio device here, say) is not the end's.
    const qsizetype mark = before.indexOf("ready\n");
    const QString err =
        QString::fromLocal8Bit(before.mid(mark < 0 ? 0 : mark + 6) + child.readAllStandardError()).trimmed();
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    ASSERT_TRUE(ready) << out.toStdString() << before.toStdString();
    ASSERT_TRUE(finished) << "the process hangs at its exit";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(child.exitCode(), 1) << out.toStdString();
    EXPECT_TRUE(err.startsWith(QStringLiteral("The X11 connection broke")) && !err.contains(u'\n'))
        << err.toStdString();
}
