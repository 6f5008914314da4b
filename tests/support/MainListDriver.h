#pragma once
// Drives the main window's file list as the user fills it.
#include <QString>
#include <QStringList>

class WinMain;
namespace platform {
class MultiColumnList;
}

namespace testsupport {

// Idle: no adding run going, its worker and its timer stopped.
bool MainListIdle(WinMain& w);
// Drops the paths on the list and waits for the adding run's end; false when
// it did not end in time.
bool DropOnMainList(WinMain& w, const QStringList& paths);
// The texts of one column, row by row.
QStringList ColumnTexts(const platform::MultiColumnList& list, int column);

} // namespace testsupport
