#include "platform/SoundClip.h"

#include <QCoreApplication>
#include <QProcess>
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

TEST(SoundLifetime, AProcessThatBeepedExitsCleanly) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RB_SOUND_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SoundLifetimeChild.BeepThenExit")});
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << child.readAllStandardError().toStdString();
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
}
