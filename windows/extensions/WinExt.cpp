/*
 * Runs the extension table window. Its list is a working copy: it is filled from the current table
 * on opening and edited through the add, remove and reset buttons or by dropping files, and it
 * becomes the table only when Ok passes. Ok first checks every row's cells. It then builds a
 * snapshot of the rows with a conflict finder over it, and for each conflicting pair it offers to
 * remove one row or edit; every removal rebuilds the snapshot so indices keep matching the list.
 * Closing stores the sort column, direction, column widths and bounds for the next opening, and
 * the main window's table segment follows whether the window is open.
 */
#include "windows/extensions/WinExt.h"

#include "platform/controls/DrawingCanvas.h"
#include "platform/controls/DropItems.h"
#include "platform/controls/Form.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/TabOrder.h"
#include "platform/controls/TextLabel.h"
#include "platform/media/SoundClip.h"
#include "platform/runtime/YieldPoint.h"
#include "texts/Localisation.h"
#include "util/Fncts.h"
#include "windows/extensions/Neighbours.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace nb = extensions::neighbours;
using extensions::ExtRow;
using platform::MultiColumnList;

namespace {

using K = platform::FormKind;

// Three visible columns (extension, type, creator) and a fourth that the list's Opening handler
// pins at width 0.
constexpr int kColumns = 4;
// The widths as built, last column 0; Event_Opening reads them back from the list as
// DefLargeColListTabExt before any saved widths replace them.
constexpr char kBuiltWidths[] = "*,60,60,0";
// Where the window opens when no saved rectangle fits the screen.
constexpr WindowRect kDefaultBounds{500, 60, 280, 500};

// The window's controls in build order, which is also the tab order; the
// cover label (tab index 4) is built by the secondary windows' shared set.
// clang-format off
const platform::FormRow kWinExtForm[] = {
    // kind, name, set index, parent, left, top, width, height, locks, tab index, caption key; options
    {K::MultiColumnList, "ListBoxTabExt",    -1, "", 20,  14,  220, 410, "LTRB", 0, "ListBoxExtTitre",
     {.columns = kColumns, .columnWidths = kBuiltWidths, .header = true, .multipleSelection = true}},
    {K::PushButton,      "PushButtValFerme", -1, "", 140, 460, 100, 20,  "RB",   1, "Btn_Ok",
     {.tooltip = "Btn_OkWinExt_HT", .role = platform::FormRole::Default}},
    {K::PushButton,      "PushButtAnnuler",  -1, "", 28,  460, 100, 20,  "RB",   2, "Btn_Annuler",
     {.role = platform::FormRole::Cancel}},
    {K::DrawingCanvas,   "CanvDrag",         -1, "", 50,  429, 20,  20,  "",     3, "",
     {.hidden = true, .disabled = true, .noTabStop = true, .transparent = true}},
    {K::PushButton,      "PushButtAddExt",   -1, "", 214, 429, 26,  20,  "RB",   5, "",
     {.text = "+", .tooltip = "Btn_AddFich_HT"}},
    {K::PushButton,      "PushButtDelExt",   -1, "", 185, 429, 26,  20,  "RB",   6, "",
     {.text = "-", .tooltip = "Btn_Del_HT"}},
    {K::PushButton,      "PushButtDefTab",   -1, "", 20,  429, 26,  20,  "LB",   7, "",
     {.text = "☷", .tooltip = "Btn_DefTab_HT"}},
};
// clang-format on

void Beep() {
    // One wrapper, so every refusal and warning in this window gives the same system beep.
    platform::SystemBeep::Beep();
}

} // namespace

WinExt::WinExt() : ToolWindow(platform::WindowKind::MovableModal) {}

WinExt::~WinExt() = default;

WinExt* WinExt::Instance() {
    return platform::Instance<WinExt>();
}

void WinExt::OpenControls() {
    // Raises the list's Opening event, which sets its column types and width limits.
    listBoxTabExt_->RaiseOpening();
}

void WinExt::Layout() {
    SetTitle(Localisation::GrBoxExt());
    SetMinimumSize(260, 300);
    SetMaximumSize(32000, 32000);
    SetResizable(true);
    SetHasCloseBox(false);
    SetHasMinMaxBoxes(false);
    // The width equals the minimum width; Event_Opening then replaces the bounds with the saved or
    // default rectangle.
    SetBounds(Left(), Top(), 260, 500);
}

void WinExt::CreateControls() {
    BuildRows(kWinExtForm);
    listBoxTabExt_ = form().Get<MultiColumnList>(QStringLiteral("ListBoxTabExt"));
    pushButtValFerme_ = form().Get<platform::PushButton>(QStringLiteral("PushButtValFerme"));
    pushButtAnnuler_ = form().Get<platform::PushButton>(QStringLiteral("PushButtAnnuler"));
    canvDrag_ = form().Get<platform::DrawingCanvas>(QStringLiteral("CanvDrag"));
    pushButtAddExt_ = form().Get<platform::PushButton>(QStringLiteral("PushButtAddExt"));
    pushButtDelExt_ = form().Get<platform::PushButton>(QStringLiteral("PushButtDelExt"));
    pushButtDefTab_ = form().Get<platform::PushButton>(QStringLiteral("PushButtDefTab"));
    // Tab index 4, left free in kWinExtForm, goes to the cover label.
    BuildCoverLabels(4);
}

void WinExt::BindHandlers() {
    platform::Form& f = form();
    RB_BIND(f, MultiColumnList, ListBoxTabExt, Opening);
    RB_BIND(f, MultiColumnList, ListBoxTabExt, DropObject);
    RB_BIND(f, MultiColumnList, ListBoxTabExt, PaintCellBackground);
    RB_BIND(f, MultiColumnList, ListBoxTabExt, DragEnter);
    RB_BIND(f, MultiColumnList, ListBoxTabExt, DragExit);
    RB_BIND(f, PushButton, PushButtValFerme, Pressed);
    RB_BIND(f, PushButton, PushButtAnnuler, Pressed);
    RB_BIND(f, DrawingCanvas, CanvDrag, Paint);
    RB_BIND(f, PushButton, PushButtAddExt, Pressed);
    RB_BIND(f, PushButton, PushButtDelExt, Pressed);
    RB_BIND(f, PushButton, PushButtDefTab, Pressed);
}

// ---- Opening, closing, activation ----

void WinExt::Event_Opening() {
    Fncts::DecPosCtrl(this);
    LockMovableModal();

    // OpeningRect gets the saved rectangle, the minimum size, the screen and kDefaultBounds; the
    // saved value is written back only when the returned rectangle differs from it.
    const QSize screen = nb::ScreenSize();
    const WindowRect saved = nb::SavedBounds();
    const WindowRect b =
        OpeningRect(saved, MinimumWidth(), MinimumHeight(), screen.width(), screen.height(), kDefaultBounds);
    if (b != saved) nb::SetSavedBounds(b);
    SetBounds(b.left, b.top, b.width, b.height);

    nb::SetTableSegment(true);
    const nb::Table t = nb::CurrentTable();
    AfficherTabExt(t.exts, t.types, t.creats);

    MultiColumnList* list = listBoxTabExt_;
    // Read after building and before the saved widths are applied, so it keeps the built widths
    // that Ctrl+Alt with the add button restores.
    DefLargeColListTabExt = list->ColumnWidths();
    // A saved text that does not give the four columns gives way to the built widths.
    const QString widths = extensions::OpeningWidths(nb::SavedWidths(), DefLargeColListTabExt, kColumns);
    list->SetColumnWidths(widths);
    // Stored at once, so the saved text is the one the list was just given.
    nb::SetSavedWidths(widths);
    list->SetAcceptFileDrop(true);
}

bool WinExt::Event_CancelClosing(bool appQuitting) {
    (void)appQuitting; // a quit is refused like any other close from outside
    // Returning true cancels the close; when CloseRefused holds, nothing is saved.
    if (CloseRefused()) return true;
    MultiColumnList* list = listBoxTabExt_;
    // The heading index is passed through extensions::SortColumn with the column count before it
    // is used as a column, both for saving and for reading its sort direction.
    const int16_t column = extensions::SortColumn(list->HeadingIndex(), list->ColumnCount());
    nb::SetSavedSortColumn(column);
    nb::SetSavedSortAscending(list->ColumnSortDirectionAt(column) == MultiColumnList::SortAscending);
    nb::SetSavedWidths(list->ColumnWidths());
    nb::SetSavedBounds(WindowRect::Stored(Left(), Top(), Width(), Height()));
    // The main window's segment is released only once the close has got this far.
    nb::SetTableSegment(false);
    return AllowClose();
}

void WinExt::PushButtAnnuler_Pressed(platform::PushButton&) {
    // Cancel drops the working list; only ReCreerTabExt on Ok sets the table.
    CloseByOwnButton();
}

// ---- The list ----

void WinExt::ListBoxTabExt_Opening(MultiColumnList& list) {
    // Columns 0 to 2 are editable text fields that can shrink to 10 pixels.
    for (int64_t c = 0; c <= 2; ++c) {
        list.SetColumnType(c, MultiColumnList::TypeTextField);
        list.SetColumnMinWidth(c, 10);
    }
    // Column 3 is held at exactly 0 wide, so it cannot be dragged open.
    list.SetColumnMinWidth(3, 0);
    list.SetColumnMaxWidth(3, 0);
}

bool WinExt::ListBoxTabExt_PaintCellBackground(MultiColumnList&, platform::Graphics& g, int64_t row,
                                               int64_t) {
    // Uses the row bands shared with the program's other lists and hands their result back to the
    // list.
    return nb::PaintRowBackground(g, row);
}

void WinExt::CanvDrag_Paint(platform::DrawingCanvas&, platform::Graphics& g, const std::vector<QRect>&) {
    nb::PaintDropFrame(g);
}

void WinExt::AfficherTabExt(const QStringList& exts, const QStringList& types, const QStringList& creats) {
    MultiColumnList* list = listBoxTabExt_;
    // Starts from an empty list, so a reset or a reopening never doubles rows.
    list->RemoveAllRows();
    // Columns of unequal lengths (a damaged preferences file) show every row,
    // the missing cells empty: Ok saves what is shown, so a row hidden here
    // would be lost.
    const qsizetype rows = std::max({exts.size(), types.size(), creats.size()});
    for (qsizetype i = 0; i < rows; ++i) {
        // QStringList::value gives an empty string past the end: 5 extensions with 4 types give a
        // fifth row with an empty type.
        list->AddRow(QStringList{exts.value(i), types.value(i), creats.value(i)});
        // Lets other events run between rows of a long table.
        platform::YieldPoint();
    }
    // The saved column is normalised against the column count and written back, then the rows are
    // sorted by it in the saved direction.
    const int16_t column = extensions::SortColumn(nb::SavedSortColumn(), list->ColumnCount());
    nb::SetSavedSortColumn(column);
    list->SetHeadingIndex(column);
    list->SetColumnSortDirectionAt(column, nb::SavedSortAscending() ? MultiColumnList::SortAscending
                                                                    : MultiColumnList::SortDescending);
    list->SetSortingColumn(column);
    list->Sort();
}

void WinExt::ReCreerTabExt() {
    nb::Table t;
    const MultiColumnList* list = listBoxTabExt_;
    const int64_t count = list->RowCount();
    // Reads the rows in their displayed order, after any sort, and leaves out the hidden fourth
    // column.
    for (int64_t r = 0; r < count; ++r) {
        t.exts << list->CellTextAt(r, 0);
        t.types << list->CellTextAt(r, 1);
        t.creats << list->CellTextAt(r, 2);
        platform::YieldPoint();
    }
    nb::SetTable(t);
}

void WinExt::AddLigne(const platform::FileItem& item) {
    platform::FileItem chosen = item;
    // A null item comes from the add button; a cancelled file dialog adds nothing.
    if (chosen.IsNull()) {
        chosen = Fncts::MyDialogLoad(nb::LastChosenItem(), Localisation::Txt_SelectFichier(),
                                     nb::AnyFileFilter(), nullptr);
        if (chosen.IsNull()) return;
    }
    // Items carry no type or creator code here.
    MultiColumnList* list = listBoxTabExt_;
    // Only the extension comes from the file; type and creator start empty, and the extension cell
    // of the added row opens for editing at once.
    list->AddRow(QStringList{Fncts::Extension_f(chosen), QString(), QString()});
    list->EditCellAt(list->LastAddedRowIndex(), 0);
}

void WinExt::PushButtAddExt_Pressed(platform::PushButton&) {
    // Ctrl+Alt with the add button restores the built column widths instead of adding a row.
    if (nb::AltKeyDown() && nb::ControlKeyDown()) {
        listBoxTabExt_->SetColumnWidths(DefLargeColListTabExt);
        return;
    }
    AddLigne(platform::FileItem());
}

void WinExt::PushButtDelExt_Pressed(platform::PushButton&) {
    MultiColumnList* list = listBoxTabExt_;
    std::vector<int64_t> gone;
    for (int64_t r = 0; r < list->RowCount(); ++r) {
        // Indices are collected in rising order, which the follow-up selection below relies on.
        if (list->RowSelectedAt(r)) gone.push_back(r);
        platform::YieldPoint();
    }
    if (gone.empty()) {
        // Nothing selected: beep and keep every row.
        Beep();
        return;
    }
    // All at once: one by one, each removal moves every row below it.
    list->RemoveRows(gone);
    nb::PlayRemovedSound();
    // The row that followed the last removed one.
    const int64_t follow = gone.back() - int64_t(gone.size()) + 1;
    // Clamped to the last row; when the list became empty, next is -1 and nothing is selected.
    const int64_t next = std::min(follow, list->RowCount() - 1);
    if (next >= 0) list->SetSelectedRowIndex(next);
}

void WinExt::PushButtDefTab_Pressed(platform::PushButton&) {
    Beep();
    const int answer =
        Fncts::MyDialogBox(Localisation::Txt_ResetListExt(), QString(), Localisation::Btn_ResetList(),
                           Localisation::Btn_Annuler(), QString(), 0, nullptr);
    // Only the first button (reset) goes on; any other answer leaves the list as it is.
    if (answer != 1) return;
    const nb::Table t = nb::DefaultTable();
    // Only the list is reset; the table itself changes only if Ok then passes.
    AfficherTabExt(t.exts, t.types, t.creats);
}

// ---- Drags and drops ----

bool WinExt::ListBoxTabExt_DragEnter(MultiColumnList& list, const platform::DropItems&, int64_t) {
    // Covers the whole list with the drop frame while a drag is over it.
    AffCanvDrag(list.Left(), list.Top(), list.Width(), list.Height());
    return false;
}

void WinExt::ListBoxTabExt_DragExit(MultiColumnList&, const platform::DropItems&, int64_t) {
    // A negative size hides the frame.
    AffCanvDrag(0, 0, -1, -1);
}

void WinExt::ListBoxTabExt_DropObject(MultiColumnList&, const platform::DropItems& items, int64_t) {
    AffCanvDrag(0, 0, -1, -1);
    // Entries that are no local item (a web address) are skipped too.
    bool skipped = items.NonItemCount() > 0;
    for (const platform::FileItem& item : items.Items()) {
        // Null items and items that no longer exist are skipped; every other item is added through
        // AddLigne, which asks for no file because the item is not null.
        if (item.IsNull() || !item.Exists())
            skipped = true;
        else
            AddLigne(item);
        platform::YieldPoint();
    }
    if (skipped) Beep();
}

void WinExt::AffCanvDrag(int32_t left, int32_t top, int32_t width, int32_t height) {
    platform::DrawingCanvas* canvas = canvDrag_;
    // Hiding also refreshes the canvas and parks it at 20 x 20 beside the reset button: left 20 +
    // 30 = 50 and the button's top, 429, as built.
    if (width < 0 || height < 0) {
        canvas->SetVisible(false);
        canvas->Refresh();
        canvas->SetBounds(pushButtDefTab_->Left() + 30, pushButtDefTab_->Top(), 20, 20);
        return;
    }
    // Showing only moves and reveals the canvas; its Paint handler draws the shared drop frame.
    canvas->SetBounds(left, top, width, height);
    canvas->SetVisible(true);
}

// ---- Validation on Ok ----

QString WinExt::MonFormat3(const QStringList& items, int32_t width, const QString& separator) {
    // Forwards to extensions::MonFormat3 so that the window keeps a static entry point for it.
    return extensions::MonFormat3(items, width, separator);
}

bool WinExt::Proposition(const QString& ext1, const QString& type1, const QString& creat1,
                         const QString& ext2, const QString& type2, const QString& creat2) {
    // Packs the six cells as two rows for extensions::Proposition; Ok puts the first row in place
    // 1 when this is true.
    return extensions::Proposition({ext1, type1, creat1}, {ext2, type2, creat2});
}

ExtRow WinExt::RowAt(int32_t row) const {
    const MultiColumnList* list = listBoxTabExt_;
    // Only the three visible cells are read.
    return {list->CellTextAt(row, 0), list->CellTextAt(row, 1), list->CellTextAt(row, 2)};
}

void WinExt::Snapshot() {
    // The finder is dropped before rows_, which it was built from, is cleared and refilled.
    finder_.reset();
    rows_.clear();
    const int64_t count = listBoxTabExt_->RowCount();
    rows_.reserve(size_t(count));
    for (int32_t r = 0; r < count; ++r) {
        rows_.push_back(RowAt(r));
        platform::YieldPoint();
    }
    // Made last, from the complete rows_.
    finder_ = std::make_unique<extensions::ConflictFinder>(rows_);
}

void WinExt::RemoveRow(int32_t row) {
    listBoxTabExt_->RemoveRowAt(row);
    // Only while a snapshot exists (the Ok run): it is rebuilt so that rows_ indices keep matching
    // the list after the removal.
    if (finder_) Snapshot();
}

int32_t WinExt::VerifCombi(const QString& ext, const QString& type, const QString& creat, int32_t row) {
    // During the Ok run the existing finder answers.
    if (finder_) return finder_->First({ext, type, creat}, row);
    // Outside the Ok run: the rows as they stand now.
    Snapshot();
    // The temporary snapshot is dropped once First has given the result, so a later call outside
    // Ok snapshots afresh.
    const Fncts::ScopeExit drop([this] {
        finder_.reset();
        rows_.clear();
    });
    return finder_->First({ext, type, creat}, row);
}

void WinExt::PushButtValFerme_Pressed(platform::PushButton&) {
    MultiColumnList* list = listBoxTabExt_;
    // A cell still being edited counts with what was typed in it.
    list->CommitEdit();
    const QString header = extensions::HeaderLine(Localisation::ListBoxExtTitre());
    const QString separator = QStringLiteral(" /");
    const QString supp = Localisation::Btn_Supp();
    const QString edit = Localisation::Btn_Edit();
    // Each row is shown as its three cells formatted by MonFormat3 to width 6 with the separator "
    // /".
    auto cells = [&](const ExtRow& r) { return MonFormat3({r.ext, r.type, r.creat}, 6, separator); };

    // Every row's format, from the last row up.
    for (int32_t n = int32_t(list->RowCount()) - 1; n >= 0; --n) {
        platform::YieldPoint();
        // Going from the last row up, removing row n moves only rows below it, which have been
        // checked already.
        const ExtRow r = RowAt(n);
        // A row passes when its extension is accepted and survives saving, and its type and
        // creator are both accepted as type/creator texts.
        if (nb::TextAccepted(r.ext, QStringLiteral("Ext")) && nb::KeptBySave(r.ext) &&
            nb::TextAccepted(r.type, QStringLiteral("TypeCreat")) &&
            nb::TextAccepted(r.creat, QStringLiteral("TypeCreat")))
            continue;
        Beep();
        const QString message = Localisation::Txt_CombiPasConf() + header + QString(6, u' ') + cells(r);
        // Button 1 removes the row and goes on; the other answer opens its type cell for editing
        // and leaves the window open with nothing saved.
        if (Fncts::MyDialogBox(message, QString(), supp, edit, QString(), 0, nullptr) == 1) {
            list->RemoveRowAt(n);
            continue;
        }
        list->EditCellAt(n, 1);
        return;
    }

    // Every conflicting pair, each row against the rows above it.
    Snapshot();
    // The snapshot and its finder are dropped on every way out, including the return inside the
    // loop.
    const Fncts::ScopeExit done([this] {
        finder_.reset();
        rows_.clear();
    });
    for (int32_t n = int32_t(list->RowCount()) - 1; n >= 0; --n) {
        platform::YieldPoint();
        // Copied, since RemoveRow below rebuilds rows_.
        const ExtRow tested = rows_[size_t(n)];
        // a is the conflicting row that the finder reports for row n, or -1 for none.
        const int32_t a = VerifCombi(tested.ext, tested.type, tested.creat, n);
        if (a < 0) continue;
        Beep();
        const ExtRow earlier = rows_[size_t(a)];
        const bool testedStays =
            Proposition(tested.ext, tested.type, tested.creat, earlier.ext, earlier.type, earlier.creat);
        // Proposition's answer puts the row it keeps in place 1 and the other row in place 2.
        const int32_t first = testedStays ? n : a;
        const int32_t second = testedStays ? a : n;
        const QString message = Localisation::Txt_CombiExisteDeja() + header + QStringLiteral("1-") +
                                QString(3, u' ') + cells(rows_[size_t(first)]);
        const QString explanation = QStringLiteral(" 2-") + QString(5, u' ') + cells(rows_[size_t(second)]);
        // Answer 1 removes row 2 and answer 3 removes row 1; any other answer opens row 2's type
        // cell and ends the Ok run without saving.
        switch (Fncts::MyDialogBox(message, explanation, supp + QStringLiteral(" 2"), edit,
                                   supp + QStringLiteral(" 1"), 0, nullptr)) {
        case 1:
            RemoveRow(second);
            break;
        case 3:
            RemoveRow(first);
            break;
        default:
            list->EditCellAt(second, 1);
            return;
        }
    }

    // Every row has passed both checks, so the list, in its displayed order, becomes the table.
    ReCreerTabExt();
    CloseByOwnButton();
}
