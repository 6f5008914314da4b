// The commands a user gives on a long list, each timed through the real main
// window once the files of a tree are listed: select-all, the clipboard export
// (plain and with Alt), cell presses, a change of the list's text size, a
// preview pass started by a change of the options, renumbering, the start of
// the information, copy and deletion commands (and their rows' handling with
// every item gone), a paint and removals with a scattered selection, and
// emptying the list. One line per command: "hold <what>: <longest hold of
// the event loop> ms (call <the command's own time> ms, until idle <until the
// program is idle again> ms)".
//
// bench_commands [TREE [FOLDERS]]: TREE is made when it does not exist (and
// then removed), with FOLDERS folders of 1,000 files (100 unless given); a
// million rows: bench_commands /tmp/arbre 1000.
#include "QuietStart.h"
#include "app/App.h"
#include "bench/BenchSupport.h"
#include "bench/ListFiles.h"
#include "engine/FileListRow.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/DialogResponder.h"
#include "platform/controls/KeyboardState.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/PopupList.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/RadioButton.h"
#include "platform/runtime/EventTimer.h"
#include "util/Fncts.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

using namespace bench;
using platform::MultiColumnList;

namespace {

QApplication* theApp = nullptr;

bool Idle() {
    const App* app = App::instance();
    return Fncts::DrapMenu && !(app && app->TraitEnCours);
}

void WaitIdle() {
    while (!Idle())
        theApp->processEvents(QEventLoop::AllEvents, 5);
}

// Runs the command, then turns the event loop until the program is idle and
// for a moment after (so that what it left for later is counted too).
void Hold(const char* what, const std::function<void()>& command) {
    HoldProbe probe;
    QElapsedTimer t;
    timespec m0;
    ::clock_gettime(CLOCK_MONOTONIC, &m0);
    probe.start();
    t.start();
    command();
    const qint64 call = t.elapsed();
    WaitIdle();
    const qint64 took = t.elapsed();
    QElapsedTimer after;
    after.start();
    while (after.elapsed() < 300)
        theApp->processEvents(QEventLoop::AllEvents, 5);
    probe.stop();
    timespec m1;
    ::clock_gettime(CLOCK_MONOTONIC, &m1);
    if (qEnvironmentVariableIsSet("BENCH_CLOCK"))
        std::printf("clock %ld.%09ld,%ld.%09ld\n", long(m0.tv_sec), m0.tv_nsec, long(m1.tv_sec), m1.tv_nsec);
    std::printf("hold %s: %lld ms (call %lld ms, until idle %lld ms)\n", what, (long long)probe.longest,
                (long long)call, (long long)took);
    std::fflush(stdout);
}

QTableView* ViewOf(MultiColumnList* list) {
    return static_cast<QTableView*>(list->Widget());
}

// Selects the rows for which on(row) holds, in one change of the selection.
void SelectWhere(MultiColumnList* list, const std::function<bool(int64_t)>& on) {
    list->DeselectAll();
    QTableView* view = ViewOf(list);
    QAbstractItemModel* model = view->model();
    QItemSelection s;
    const int64_t n = list->RowCount();
    for (int64_t k = 0, start = -1; k <= n; ++k) {
        const bool in = k < n && on(k);
        if (in && start < 0) start = k;
        if (!in && start >= 0) {
            s.select(model->index(int(start), 0), model->index(int(k - 1), model->columnCount() - 1));
            start = -1;
        }
    }
    view->selectionModel()->select(s, QItemSelectionModel::Select);
    // Its paint is the selection's own cost, not the next command's.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300)
        theApp->processEvents(QEventLoop::AllEvents, 5);
}

void PressCell(MultiColumnList* list, int64_t row, int col, bool control) {
    QTableView* view = ViewOf(list);
    view->scrollTo(view->model()->index(int(row), col));
    theApp->processEvents();
    platform::KeyboardState::Override(false, control, false);
    const QPoint at = view->visualRect(view->model()->index(int(row), col)).center();
    const QPointF global = view->viewport()->mapToGlobal(QPointF(at));
    const Qt::KeyboardModifiers keys = control ? Qt::ControlModifier : Qt::NoModifier;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, keys);
    QApplication::sendEvent(view->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton, keys);
    QApplication::sendEvent(view->viewport(), &release);
    platform::KeyboardState::ClearOverride();
}

} // namespace

int main(int argc, char** argv) {
    QuietStart start; // boxes answered at once
    QApplication app(argc, argv);
    theApp = &app;
    start.Open();
    platform::DialogResponder& responder = *start.responder;

    QTemporaryDir made;
    const BenchTree tree(argc, argv, made.path());
    const QString root = tree.Root();

    WinMain* w = WinMain::Instance();
    w->SetBounds(0, 0, 1400, 900);
    w->Show();
    // A date taken from a cell is the chosen date of the passes.
    w->RadioButtModifDate(1)->SetValue(true);
    ListFiles(w, root, [](const std::function<bool()>& done) {
        while (!done())
            theApp->processEvents(QEventLoop::AllEvents, 5);
    });
    MultiColumnList* list = w->ListBoxFich();
    const int64_t rows = list->RowCount();
    Fncts::AinitProg = true;
    app.processEvents();
    std::printf("rows: %lld\n", (long long)rows);

    Hold("select-all", [&] { list->SelectAll(); });
    list->DeselectAll();
    Hold("select-all in the view (Ctrl+A)", [&] { ViewOf(list)->selectAll(); });

    Hold("clipboard export", [&] { w->PushButtPressPapList()->Press(); });
    platform::KeyboardState::Override(true, false, false);
    Hold("clipboard export, shell paths (Alt)", [&] { w->PushButtPressPapList()->Press(); });
    platform::KeyboardState::ClearOverride();

    Hold("Ctrl-press on a path cell, all rows selected",
         [&] { PressCell(list, rows / 2, FileListRow::ColPath, true); });
    list->SelectAll();
    Hold("Ctrl-press on a date cell (a preview pass follows), all rows selected",
         [&] { PressCell(list, rows / 3, FileListRow::ColDate, true); });

    Hold("text size 14", [&] { w->PopupTailleTextListe()->SetSelectedRowIndex(5); });
    Hold("text size 11", [&] { w->PopupTailleTextListe()->SetSelectedRowIndex(2); });

    Hold("preview pass after a change of the options", [&] { w->CheckBoxPrefix()->SetValue(true); });

    list->SetSortingColumn(FileListRow::ColPath);
    list->SetColumnSortDirectionAt(FileListRow::ColPath, MultiColumnList::SortDescending);
    list->Sort();
    Hold("renumbering (a preview pass follows)", [&] { w->PushButtReordNoList()->Press(); });

    // The information command on the second half: one box, cancelled.
    SelectWhere(list, [&](int64_t r) { return r >= rows / 2; });
    responder.DefaultAnswer = {platform::AlertDialog::Button::Cancel, {}};
    Hold("information, second half selected (first box cancelled)", [&] { w->PushButtInfo()->Press(); });

    // Copy and deletion: the chooser and the question cancelled.
    list->SelectAll();
    Hold("copy, all selected (chooser cancelled)", [&] { w->EltsSelCopy(); });
    Hold("deletion, all selected (question cancelled)", [&] { w->EltsSelSupp(); });

    // The same with every item gone: each row costs its bookkeeping only.
    const QString away = root + QStringLiteral(".away");
    QDir().rename(root, away);
    QTemporaryDir dest;
    responder.DefaultAnswer = {platform::AlertDialog::Button::Action,
                               platform::FileItem::FromPath(dest.path())};
    Hold("copy, all selected, items gone", [&] { w->EltsSelCopy(); });
    Hold("deletion, all selected, items gone", [&] { w->EltsSelSupp(); });
    SelectWhere(list, [&](int64_t r) { return r >= rows / 2; });
    responder.DefaultAnswer = {platform::AlertDialog::Button::Action, {}};
    Hold("information, second half selected, items gone", [&] { w->PushButtInfo()->Press(); });
    QDir().rename(away, root);

    SelectWhere(list, [](int64_t r) { return r % 2 == 1; });
    Hold("a paint of the list, every other row selected", [&] { ViewOf(list)->viewport()->repaint(); });
    Hold("deselecting every other row", [&] { list->DeselectAll(); });
    SelectWhere(list, [](int64_t r) { return r % 2 == 1; });
    Hold("removing every other row", [&] { w->PushButtDelElt()->Press(); });
    const int64_t left = list->RowCount();
    SelectWhere(list, [&](int64_t r) { return r < left / 2; });
    Hold("removing the first half", [&] { w->PushButtDelElt()->Press(); });
    // The press waits for its sound while the events but input go on: the
    // emptying itself ends where the first timer comes through.
    QElapsedTimer sinceEmptying;
    qint64 emptiedMs = -1;
    QTimer::singleShot(0, [&] { emptiedMs = sinceEmptying.elapsed(); });
    sinceEmptying.start();
    Hold("emptying the list (the sound's wait included)", [&] { w->PushButtDelList()->Press(); });
    std::printf("hold emptying the list, before its sound's wait: %lld ms\n", (long long)emptiedMs);
    std::printf("rows at the end: %lld\n", (long long)list->RowCount());
    delete w;
    return 0;
}
