#pragma once
// The files of a tree listed in the main window by its own adding run, with
// the folders inside it as rows too when asked, else only the files.
#include "engine/FileListRow.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/TextEntryField.h"
#include "platform/runtime/EventTimer.h"
#include "platform/runtime/WorkerThread.h"
#include "util/Fncts.h"

#include <functional>

namespace bench {

// wait turns the event loop until its argument says the run is over.
inline void ListFiles(WinMain* w, const QString& root, const std::function<void(std::function<bool()>)>& wait,
                      bool folderRows = false) {
    Fncts::DrapMenu = true;
    Fncts::AinitProg = false;
    w->CheckBoxContDoss()->SetValue(true);
    if (folderRows) w->CheckBoxListSsDoss()->SetValue(true);
    w->EditFieldNivSsDoss()->SetText(QStringLiteral("10"));
    w->ActButtAddDoss(platform::FileItem::FromPath(root));
    wait([w] {
        return Fncts::DrapMenu && !w->ThreadDropElts()->IsRunning() &&
               w->TimerDropElts()->RunMode() == platform::EventTimer::Mode::Off;
    });
    platform::MultiColumnList* list = w->ListBoxFich();
    if (folderRows) return;
    list->DeselectAll();
    for (int64_t r = 0; r < list->RowCount(); ++r)
        if (list->CellTextAt(r, FileListRow::ColPath).endsWith(QLatin1Char('/')))
            list->SetRowSelectedAt(r, true);
    if (list->SelectedRowCount() > 0) w->PushButtDelElt()->Press();
}

} // namespace bench
