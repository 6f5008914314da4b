#pragma once
// The main window opened offscreen through the program's start-up, as at a
// later run: a private data folder with its preferences, the scripted dialog
// responder, a temporary tree for the items, sounds silent and the beeps
// counted from the test's start.
#include "ProgramSandbox.h"
#include "TestSupport.h"
#include "platform/controls/DialogResponder.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

class App;
class WinMain;
namespace platform {
class FileItem;
class MultiColumnList;
} // namespace platform

namespace testsupport {

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // No adding run going, its worker and its timer stopped.
    bool idle() const;
    // Drops the paths on the file list and waits for the adding run's end.
    void drop(const QStringList& paths);
    // A row as the adding run makes it (number and path); its index.
    int addRow(const platform::FileItem& item);
    // Waits for the pass or the command going to end.
    void waitForRun();
    // The texts of one column of the file list, row by row.
    QStringList column(int col) const;
    // The messages of the dialogs shown so far, in order.
    QStringList messages() const;
    int beeps() const;

    ProgramSandbox sandbox{ProgramSandbox::LaterRun};
    // Made after the sandbox's, so it is the one that answers.
    platform::DialogResponder responder;
    App& app = *sandbox.app;
    TempTree tree;
    WinMain* w = nullptr;
    platform::MultiColumnList* list = nullptr;
};

} // namespace testsupport
