// Test entry for the rules and the passes: an offscreen application and no
// window of the program; a failure that an event handler reports fails the
// running test.
#include "support/TempRoot.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testsupport::EnterPrivateTemp();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    platform::SetFailureHook(testsupport::FailTestOnReportedFailure);
    return testsupport::LeavePrivateTemp(RUN_ALL_TESTS());
}
