#pragma once
#include "platform/controls/Control.h"
#include "platform/controls/DropItems.h"
#include "platform/controls/RowSource.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QItemSelection;
class QTimer;

namespace platform {

class Graphics;
class ListDelegate;
class ListModel;
class ListView;

// A list of rows of text cells with a header, backed by a table model so that
// the cost of any change is the row's own, whatever the number of rows.
// Row indexes are display indexes: sorting reorders the rows themselves.
class MultiColumnList : public Control {
public:
    enum ColumnType : int64_t { TypeDefault = 0, TypeCheckBox = 1, TypeTextField = 2 };
    enum Alignment : int64_t { AlignDefault = 0, AlignLeft = 1, AlignCenter = 2, AlignRight = 3 };
    enum SortDirection : int64_t { SortDescending = -1, SortNone = 0, SortAscending = 1 };

    explicit MultiColumnList(AppWindow* window, Control* parent = nullptr);
    ~MultiColumnList() override;

    // Columns.
    int64_t ColumnCount() const;
    void SetColumnCount(int64_t n);
    // One width per column joined by ",": pixels, "n%" of the list's width,
    // "*" (or "k*") for a share of what remains.
    QString ColumnWidths() const;
    void SetColumnWidths(const QString& widths);
    int64_t ColumnWidthActual(int64_t col) const;
    void SetColumnAlignment(int64_t col, Alignment a);
    Alignment ColumnAlignment(int64_t col) const;
    void SetColumnMinWidth(int64_t col, int64_t w);
    void SetColumnMaxWidth(int64_t col, int64_t w); // < 0: no limit
    // The column is never narrower than this text needs in the list's font,
    // upright or italic, whatever its width text says, until the user
    // resizes it.
    void SetColumnFitText(int64_t col, const QString& text);
    void SetColumnType(int64_t col, ColumnType t);
    ColumnType ColumnTypeAt(int64_t col) const;
    // A column of paths: a path too long for it loses the middle of its
    // folder part, never the item's own name, and the whole path is the
    // cell's tooltip.
    void SetColumnHoldsPaths(int64_t col, bool on);
    bool ColumnHoldsPaths(int64_t col) const;

    // Header.
    bool HasHeader() const;
    void SetHasHeader(bool on);
    // The headings as TAB-separated fields (the designed initial value).
    void SetInitialValue(const QString& tabbedHeadings);
    QString HeaderAt(int64_t col) const;
    void SetHeaderAt(int64_t col, const QString& text);

    // Rows. They live in the list's own text cells unless a source is given,
    // which then holds them (the list takes it; null goes back to text cells).
    void SetRowSource(std::unique_ptr<RowSource> source);
    RowSource* Source() const;
    int64_t RowCount() const;
    int64_t LastRowIndex() const { return RowCount() - 1; }
    int64_t LastAddedRowIndex() const { return lastAdded_; }
    // Adds a row whose cells are the given texts (missing ones empty).
    void AddRow(const QStringList& cells);
    void AddRow(const QString& cell0) { AddRow(QStringList{cell0}); }
    void AddRowAt(int64_t index, const QStringList& cells);
    void RemoveRowAt(int64_t row);
    // Removes every row named (in any order, repeats ignored) in one pass
    // over the rows; the rows that stay keep their selection and the top
    // visible row stays where it was when it stays.
    void RemoveRows(const std::vector<int64_t>& rows);
    void RemoveAllRows();

    QString CellTextAt(int64_t row, int64_t col) const;
    void SetCellTextAt(int64_t row, int64_t col, const QString& text);
    // The source changed these cells of a row itself (columns first to
    // last): they are drawn again.
    void CellsChangedAt(int64_t row, int64_t firstCol, int64_t lastCol);
    // The same for these cells of the rows first to last, in one notice.
    void CellsChangedIn(int64_t firstRow, int64_t lastRow, int64_t firstCol, int64_t lastCol);
    bool CellItalicAt(int64_t row, int64_t col) const;
    void SetCellItalicAt(int64_t row, int64_t col, bool on);
    bool CellCheckBoxValueAt(int64_t row, int64_t col) const;
    void SetCellCheckBoxValueAt(int64_t row, int64_t col, bool on);
    // Opens the in-place editor of a text-field cell.
    void EditCellAt(int64_t row, int64_t col);
    // The cell whose editor is open (row, column), (-1, -1) when none is.
    std::pair<int64_t, int64_t> EditedCell() const;
    // Ends an open edit, the cell taking what was typed (Return in the
    // editor hands the text over only after the default button's press).
    void CommitEdit();

    // Selection.
    bool MultipleSelection() const { return multiple_; }
    void SetMultipleSelection(bool on);
    bool RowSelectedAt(int64_t row) const;
    void SetRowSelectedAt(int64_t row, bool on);
    int64_t SelectedRowCount() const;
    // The first selected row, or -1.
    int64_t SelectedRowIndex() const;
    void SetSelectedRowIndex(int64_t row); // selects that row alone; -1 clears
    void SelectAll();
    void DeselectAll();

    // Sorting: the row comparison event decides, else the cells' texts
    // compared ignoring case.
    int64_t SortingColumn() const { return sortColumn_; }
    void SetSortingColumn(int64_t col); // -1: none
    SortDirection ColumnSortDirectionAt(int64_t col) const;
    void SetColumnSortDirectionAt(int64_t col, SortDirection d);
    void Sort();
    int64_t HeadingIndex() const { return sortColumn_; }
    void SetHeadingIndex(int64_t col) { SetSortingColumn(col); }

    // Top visible row.
    int64_t ScrollPosition() const;
    void SetScrollPosition(int64_t row);
    // The user may drag the selected rows to another place.
    bool RowDragReorder = false;
    // The vertical scroll bar only while needed (else always shown); there is
    // never a horizontal one.
    void SetScrollBarsAutomatic(bool on);
    bool ScrollBarsAutomatic() const;

    // While on, the list is painted at most ten times a second, however many
    // rows a run adds or changes meanwhile, and rows added at the end reach
    // the view together at each paint (or when anything else needs them);
    // off, it is painted again at once.
    void SetPaintsPaced(bool on);
    bool PaintsPaced() const { return pacer_ != nullptr; }

    // Drops of file-system items.
    void SetAcceptFileDrop(bool on);
    bool AcceptFileDrop() const;

    // Events. A Boolean result is true when the handler has dealt with it.
    std::function<void(MultiColumnList&)> Opening;
    std::function<bool(MultiColumnList&, Graphics&, int64_t row, int64_t col)> PaintCellBackground;
    // A press of any button; ContextualMenu::IsContextualClick tells a right one.
    std::function<bool(MultiColumnList&, int64_t row, int64_t col, int64_t x, int64_t y)> CellPressed;
    std::function<void(MultiColumnList&, int64_t row, int64_t col)> CellAction;
    std::function<bool(MultiColumnList&, int64_t row1, int64_t row2, int64_t col, int64_t& result)>
        RowComparison;
    // The whole order at once, before any comparison is asked: order[k] is
    // the row that goes to place k, the column's direction already applied.
    // True when the handler gave it; an order that is not one of the rows
    // leaves the sort to the comparisons. A handler that fails, this one or
    // a comparison, leaves the rows as they are.
    std::function<bool(MultiColumnList&, int64_t col, std::vector<int>& order)> SortOrder;
    // True cancels the sort that the press would do.
    std::function<bool(MultiColumnList&, int64_t col)> HeaderPressed;
    std::function<void(MultiColumnList&)> SelectionChanged;
    // After the user has dragged rows to another place.
    std::function<void(MultiColumnList&)> RowsReordered;
    // True refuses the drag.
    std::function<bool(MultiColumnList&, const DropItems&, int64_t action)> DragEnter;
    std::function<void(MultiColumnList&, const DropItems&, int64_t action)> DragExit;
    std::function<void(MultiColumnList&, const DropItems&, int64_t action)> DropObject;

    // Runs the opening event once (the window calls it when it opens).
    void RaiseOpening();

    // For the view's internals.
    ListModel* Model() const { return model_; }
    // The selection is in many separate runs of rows (each one costs every
    // cell the view paints a look): the view reads the rows' flags instead.
    static constexpr int64_t kScatteredRuns = 256;
    bool SelectionScattered() const;
    // A row's selection as the flags hold it, once SelectionScattered has
    // been asked.
    bool RowFlaggedSelected(int64_t row) const {
        return row >= 0 && size_t(row) < selFlags_.size() && selFlags_[size_t(row)];
    }
    ListView* View() const { return view_; }
    // The list whose view that widget is; null for any other widget.
    static MultiColumnList* OfWidget(QWidget* widget);
    void relayoutColumns();
    void userResizedColumn(int col, int newWidth);
    void headerClicked(int col);
    // Moves the selected rows, in their order, to the gap before row gap.
    void moveSelectedRows(int gap);

private:
    struct ColumnSpec {
        QString width = "*";
        Alignment align = AlignDefault;
        int minWidth = 0;
        int maxWidth = -1;
        ColumnType type = TypeDefault;
        SortDirection dir = SortAscending;
        QString fitText;
        bool userSized = false;
        bool paths = false;
    };
    void checkRow(int64_t row, const char* what) const;
    // Lets the view hear of the rows added since it last did.
    void settle() const;
    void renewSelectionFlags() const;
    void computeSelectionFlags() const;
    void selectionMoved(const QItemSelection& on, const QItemSelection& off);
    void checkCell(int64_t row, int64_t col, const char* what) const;
    int fitWidth(int col) const;
    void updateSortIndicator();
    bool sortedByComparisons(int64_t col, SortDirection dir, std::vector<int>& order);
    // Puts the rows in that order, their selection with them.
    void applyOrder(const std::vector<int>& order);
    // Adds the rows for which on(row) holds to the selection, silently.
    void selectRows(const std::function<bool(int)>& on);

    ListView* view_ = nullptr;
    ListModel* model_;
    ListDelegate* delegate_;
    DropTarget* drop_;
    std::vector<ColumnSpec> cols_;
    bool multiple_ = false;
    int64_t sortColumn_ = -1;
    // The last sort's order, its room kept for the next: a million rows'
    // order is megabytes the kernel would map anew each time.
    std::vector<int> sortOrder_;
    int64_t lastAdded_ = -1;
    bool inLayout_ = false;
    // One flag per row, true when the whole row is selected (when valid).
    mutable std::vector<char> selFlags_;
    mutable int64_t selCount_ = 0;
    mutable int64_t selRuns_ = 0; // runs of selected rows in selFlags_
    void flipSelectionFlag(int64_t k) const;
    mutable bool selValid_ = false;
    bool opened_ = false;
    std::unique_ptr<QTimer> pacer_;
};

} // namespace platform
