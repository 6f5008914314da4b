/*
 * Fills the main window's file list as a drop would and reads it back: DropOnMainList feeds the
 * list's own drop handling, then pumps events until MainListIdle holds, so ColumnTexts sees the
 * finished rows.
 */
#include "MainListDriver.h"

#include "TestSupport.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/DropItems.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/runtime/EventTimer.h"
#include "platform/runtime/WorkerThread.h"
#include "util/Fncts.h"

#include <QFile>

namespace testsupport {

bool MainListIdle(WinMain& w) {
    // All three must hold at once: Fncts::DrapMenu set, the worker not running and the timer's
    // mode Off.
    return Fncts::DrapMenu && !w.ThreadDropElts()->IsRunning() &&
           w.TimerDropElts()->RunMode() == platform::EventTimer::Mode::Off;
}

bool DropOnMainList(WinMain& w, const QStringList& paths) {
    QList<QByteArray> native;
    for (const QString& p : paths)
        native << QFile::encodeName(p);
    platform::MultiColumnList* list = w.ListBoxFich();
    list->DropObject(*list, platform::DropItems(native), platform::DropActionCopy);
    return PumpUntil([&] { return MainListIdle(w); }, 60000);
}

QStringList ColumnTexts(const platform::MultiColumnList& list, int column) {
    QStringList r;
    for (int64_t i = 0; i < list.RowCount(); ++i)
        r << list.CellTextAt(i, column);
    return r;
}

} // namespace testsupport
