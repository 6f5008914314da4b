// Test entry: an offscreen application for every test program, the tool
// windows reached as the program's start-up installs them; a failure that an
// event handler reports fails the running test.
#include "TempRoot.h"
#include "TestSupport.h"
#include "wiring/WindowReach.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testsupport::EnterPrivateTemp();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    reach::InstallToolWindows();
    platform::SetFailureHook(testsupport::FailTestOnReportedFailure);
    return testsupport::LeavePrivateTemp(RUN_ALL_TESTS());
}
