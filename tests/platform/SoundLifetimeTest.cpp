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
