// A key typed while a handler passes main-thread yield points waits until the
// handler returns, and is delivered then, even when nothing else happens on
// the display. On X11 (a virtual display of its own, in a child process).
#include "platform/runtime/YieldPoint.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <thread>

namespace {

// A window that only records the keys it is given: it paints nothing, so
// it gives the display no reason to send events of its own.
struct KeyRecorder : QWidget {
    QString keys;
    bool duringHandler = false;
    bool inHandler = false;
    void keyPressEvent(QKeyEvent* e) override {
        keys += e->text();
        duringHandler = duringHandler || inHandler;
    }
};

int RunTool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(10000);
    return p.exitCode();
}

} // namespace

TEST(HeldInputChild, AKeyTypedDuringAYieldComesWhenTheHandlerReturns) {
    if (qEnvironmentVariableIsEmpty("RB_HELD_INPUT_CHILD"))
        GTEST_SKIP() << "runs as a child of the test below";
    KeyRecorder w;
    w.setWindowTitle(QStringLiteral("held-input"));
    w.resize(200, 100);
    w.show();
    w.setFocus();
    ASSERT_EQ(
        RunTool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"),
                 QStringLiteral("^held-input$"), QStringLiteral("windowfocus"), QStringLiteral("--sync")}),
        0);
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QApplication::processEvents();

    // A handler that works for 600 ms, passing yield points; the key is typed
    // while it runs.
    QEventLoop loop;
    QElapsedTimer sinceReturn;
    QTimer::singleShot(0, &w, [&] {
        w.inHandler = true;
        std::thread typist([] {
            QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("x")});
        });
        QElapsedTimer busy;
        busy.start();
        while (busy.elapsed() < 600)
            platform::YieldPoint();
        typist.join();
        w.inHandler = false;
        sinceReturn.start();
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!w.keys.isEmpty() || (sinceReturn.isValid() && sinceReturn.elapsed() > 5000)) loop.quit();
    });
    poll.start(1000);
    loop.exec();
    EXPECT_EQ(w.keys, QStringLiteral("x"));
    EXPECT_FALSE(w.duringHandler);
}

TEST(HeldInput, AKeyTypedDuringAYieldComesWhenTheHandlerReturns) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RB_HELD_INPUT_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Under a server of its own, whatever the temporary folder's path holds.
    child.start(
        QStringLiteral("bash"),
        {QStringLiteral(RB_SOURCE_DIR "/tests/support/xvfb_run.sh"), QStringLiteral("640x480x24"),
         QCoreApplication::applicationFilePath(),
         QStringLiteral("--gtest_filter=HeldInputChild.AKeyTypedDuringAYieldComesWhenTheHandlerReturns")});
    const bool finished = child.waitForFinished(60000);
    if (!finished) child.kill(), child.waitForFinished();
    const QString out = QString::fromLocal8Bit(child.readAll());
    ASSERT_TRUE(finished) << out.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test")) &&
                !out.contains(QStringLiteral("SKIPPED")))
        << out.toStdString();
}
