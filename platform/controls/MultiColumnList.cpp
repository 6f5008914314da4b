/*
 * Shows rows of text in columns on a Qt table view, with sorting, selection, in-place editing,
 * check boxes and reordering by dragging. TextRows keeps the default rows; ListModel shows any
 * RowSource to the view, and while batched it holds back appended rows and changed cells until
 * settle() tells the view in one insertion and one span. ListView and ListDelegate do the
 * painting, dragging and editing, and MultiColumnList ties them together: it lays out the column
 * widths and keeps a per-row selection flag array beside the view's selection model. Most public
 * calls settle first, so that the view's row count matches the source before any model index is
 * made.
 */
#include "platform/controls/MultiColumnList.h"

#include "platform/controls/ContextualMenu.h"
#include "platform/controls/ElidedPath.h"
#include "platform/controls/ThemeColour.h"

#include "platform/media/Graphics.h"
#include "platform/text/NameBytes.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace platform {

// ---------------------------------------------------------------------------
// The list's own rows, as texts: one heap row per list row, so that
// inserting, removing and sorting move pointers only.

namespace {

// One bit per column, for columns 0 to 63 only; a higher column gets no bit, so its italic and
// check state read as off. For example, Bit(3) is 8 and Bit(64) is 0. SetColumnCount clamps the
// column count to 64 for this reason.
uint64_t Bit(int c) {
    return c < 64 ? (uint64_t(1) << c) : 0;
}

// Returns whether the word really changed, so callers signal the view only on a real change. For a
// column of 64 or more the word stays the same and false comes back.
bool SetBit(uint64_t& bits, int c, bool on) {
    const uint64_t before = bits;
    bits = on ? (bits | Bit(c)) : (bits & ~Bit(c));
    return bits != before;
}

// The cells list can be shorter than the column count, and a missing cell reads as empty. italic
// and checked hold one bit per column, as Bit gives them.
struct ListRow {
    QStringList cells;
    uint64_t italic = 0;
    uint64_t checked = 0;
};

// The default RowSource. owner_ is the model, and it serves as the context of the freeing timers,
// so Qt drops a pending timer when the model is destroyed. The row index is not checked here:
// MultiColumnList checks it before calling in.
class TextRows : public RowSource {
public:
    explicit TextRows(QObject* owner) : owner_(owner) {}

    int64_t Count() const override { return int64_t(rows_.size()); }
    QString Text(int64_t row, int col) const override {
        const ListRow& r = *rows_[size_t(row)];
        // A column past the row's stored cells reads as empty rather than failing.
        return col < r.cells.size() ? r.cells[col] : QString();
    }
    bool SetText(int64_t row, int col, const QString& text) override {
        ListRow& r = *rows_[size_t(row)];
        // Pads the row with empty cells up to col, so a row added with fewer cells can still take
        // text in a later column.
        while (r.cells.size() <= col)
            r.cells.append(QString());
        // No change reports false, and the caller then sends no repaint.
        if (r.cells[col] == text) return false;
        r.cells[col] = text;
        return true;
    }
    bool Italic(int64_t row, int col) const override { return rows_[size_t(row)]->italic & Bit(col); }
    bool SetItalic(int64_t row, int col, bool on) override {
        return SetBit(rows_[size_t(row)]->italic, col, on);
    }
    bool Checked(int64_t row, int col) const override { return rows_[size_t(row)]->checked & Bit(col); }
    bool SetChecked(int64_t row, int col, bool on) override {
        return SetBit(rows_[size_t(row)]->checked, col, on);
    }
    void Insert(int64_t index, const QStringList& cells) override {
        auto r = std::make_unique<ListRow>();
        r->cells = cells;
        // index lies in 0..Count(); AddRowAt clamps it there before calling in.
        rows_.insert(rows_.begin() + index, std::move(r));
    }
    void Remove(int64_t index, int64_t count) override {
        // Each row goes to the dead list before the erase. Otherwise the erase would destroy the
        // rows now, which is the cost bury is there to put off.
        for (int64_t k = index; k < index + count; ++k)
            bury(std::move(rows_[size_t(k)]));
        rows_.erase(rows_.begin() + index, rows_.begin() + index + count);
    }
    void KeepOnly(const std::vector<char>& gone) override {
        // Compacts in a single pass and keeps order: gone needs one flag per row. With flags
        // 0,1,0, row 2 moves to slot 1, row 1 is buried, and two rows remain.
        size_t to = 0;
        for (size_t from = 0; from < rows_.size(); ++from)
            if (!gone[from])
                rows_[to++] = std::move(rows_[from]);
            else
                bury(std::move(rows_[from]));
        rows_.resize(to);
    }
    void Permute(const std::vector<int>& order) override {
        // The new row k takes the old row order[k]. Callers pass a permutation of every row, as
        // Sort checks with IsPermutation or moveSelectedRows builds it.
        std::vector<std::unique_ptr<ListRow>> next(rows_.size());
        for (size_t k = 0; k < order.size(); ++k)
            next[k] = std::move(rows_[size_t(order[k])]);
        rows_.swap(next);
    }
    void Clear() override {
        // The rows are buried rather than destroyed, so clearing a large list costs only the
        // pointer moves now.
        for (auto& r : rows_)
            bury(std::move(r));
        rows_.clear();
    }

private:
    // Removed rows are freed a slice at a time once the event loop turns, so
    // that removing many rows costs the press only their unlinking.
    void bury(std::unique_ptr<ListRow> row) {
        // A timer chain starts only when the dead list goes from empty to non-empty, so one chain
        // runs at a time however many rows are buried meanwhile.
        if (dead_->empty()) freeLater(owner_, dead_);
        dead_->push_back(std::move(row));
    }
    using Dead = std::vector<std::unique_ptr<ListRow>>;
    // Each turn of the event loop frees up to 20000 rows from the end of the dead list, and
    // schedules itself again while rows remain. For example, 50000 dead rows take three turns:
    // 30000 remain, then 10000, then none. Holding only a weak pointer stops the chain once the
    // TextRows is gone.
    static void freeLater(QObject* owner, std::weak_ptr<Dead> dead) {
        QTimer::singleShot(0, owner, [owner, dead] {
            const std::shared_ptr<Dead> d = dead.lock();
            if (!d) return;
            d->resize(d->size() > 20000 ? d->size() - 20000 : 0);
            if (!d->empty()) freeLater(owner, dead);
        });
    }
    QObject* owner_;
    std::vector<std::unique_ptr<ListRow>> rows_;
    // Shared only so that the timers can hold weak references. Destroying the TextRows (say, when
    // setSource replaces it) frees whatever dead rows are left at that moment.
    std::shared_ptr<Dead> dead_ = std::make_shared<Dead>();
};

} // namespace

// ---------------------------------------------------------------------------
// Model: the rows of the source. While rows are added at the end in a batch,
// the view hears of them at once when the batch is settled, not row by row.

class ListModel : public QAbstractTableModel {
public:
    // Starts on its own TextRows, with the model as the timers' context.
    explicit ListModel(MultiColumnList* list) : list_(list), source_(std::make_unique<TextRows>(this)) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        // shown_, not the source's count: rows appended while batched stay unknown to the view
        // until settle().
        return parent.isValid() ? 0 : shown_;
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : columns_;
    }

    QVariant data(const QModelIndex& idx, int role) const override {
        // Rows past shown_ give nothing, because the view has not been told of them yet.
        if (!idx.isValid() || idx.row() >= shown_) return {};
        const int64_t row = idx.row();
        const int c = idx.column();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: {
            // A check-box column shows no text, only its mark. The edit role still returns the
            // stored text.
            if (list_->ColumnTypeAt(c) == MultiColumnList::TypeCheckBox && role == Qt::DisplayRole)
                return QVariant();
            const QString text = source_->Text(row, c);
            // The cell keeps the bytes of a name that is not UTF-8; it shows
            // U+FFFD, and a control character as its symbol.
            return role == Qt::DisplayRole ? NameBytes::ShownAsName(text) : text;
        }
        case Qt::FontRole:
            // The italic font is built from the view's current font, so italic cells follow a font
            // change.
            if (source_->Italic(row, c)) {
                QFont f = list_->View() ? fontOf() : QFont();
                f.setItalic(true);
                return f;
            }
            return {};
        case Qt::TextAlignmentRole:
            switch (list_->ColumnAlignment(c)) {
            case MultiColumnList::AlignCenter:
                return int(Qt::AlignCenter);
            case MultiColumnList::AlignRight:
                return int(Qt::AlignRight | Qt::AlignVCenter);
            default:
                return int(Qt::AlignLeft | Qt::AlignVCenter);
            }
        case Qt::CheckStateRole:
            // A check-box column reports a check state for each of its cells, taken from the row's
            // checked bits.
            if (list_->ColumnTypeAt(c) == MultiColumnList::TypeCheckBox)
                return source_->Checked(row, c) ? Qt::Checked : Qt::Unchecked;
            return {};
        case Qt::ToolTipRole:
            // A path column elides its text in the cell (see ListDelegate::initStyleOption), so
            // the tooltip shows the whole path.
            if (list_->ColumnHoldsPaths(c)) return NameBytes::ShownAsName(source_->Text(row, c));
            return {};
        default:
            return {};
        }
    }

    // Reached from the view when the user ticks a box or finishes an edit. The value is stored and
    // the view told first, and CellAction is raised only after that, so a handler already reads
    // the new value.
    bool setData(const QModelIndex& idx, const QVariant& v, int role) override {
        if (!idx.isValid() || idx.row() >= shown_) return false;
        const int c = idx.column();
        if (role == Qt::CheckStateRole && list_->ColumnTypeAt(c) == MultiColumnList::TypeCheckBox) {
            source_->SetChecked(idx.row(), c, v.toInt() == Qt::Checked);
            emit dataChanged(idx, idx, {Qt::CheckStateRole});
            list_->Raise("CellAction", list_->CellAction, *list_, int64_t(idx.row()), int64_t(c));
            return true;
        }
        if (role == Qt::EditRole) {
            // The edited text is stored whatever the column type; flags() lets only text-field
            // columns open an editor.
            source_->SetText(idx.row(), c, v.toString());
            emit dataChanged(idx, idx, {Qt::DisplayRole});
            list_->Raise("CellAction", list_->CellAction, *list_, int64_t(idx.row()), int64_t(c));
            return true;
        }
        return false;
    }

    Qt::ItemFlags flags(const QModelIndex& idx) const override {
        if (!idx.isValid()) return Qt::NoItemFlags;
        // Every cell is enabled and selectable. Check-box columns add user-checkable and
        // text-field columns add editable, and that is what lets the view toggle or edit them.
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
        switch (list_->ColumnTypeAt(idx.column())) {
        case MultiColumnList::TypeCheckBox:
            f |= Qt::ItemIsUserCheckable;
            break;
        case MultiColumnList::TypeTextField:
            f |= Qt::ItemIsEditable;
            break;
        default:
            break;
        }
        return f;
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
        // headers_ can be shorter than the column count; a missing heading shows as empty.
        return section < headers_.size() ? headers_[section] : QString();
    }

    QFont fontOf() const;

    void setColumns(int n) {
        if (n == columns_) return;
        // Pending changes go out first, because their span may name columns that are about to be
        // removed.
        flushChanges();
        if (n > columns_) {
            beginInsertColumns(QModelIndex(), columns_, n - 1);
            columns_ = n;
            endInsertColumns();
        } else {
            beginRemoveColumns(QModelIndex(), n, columns_ - 1);
            columns_ = n;
            endRemoveColumns();
        }
    }

    // Takes another source; the view starts again from its rows.
    void setSource(std::unique_ptr<RowSource> source) {
        // A reset makes the view reread everything. The pending span is dropped because it names
        // rows of the old source, and a null source is replaced by a fresh TextRows.
        beginResetModel();
        dropChanges();
        source_ = source ? std::move(source) : std::make_unique<TextRows>(this);
        shown_ = int(source_->Count());
        endResetModel();
    }

    // Rows added at the end wait for settle while batched.
    void insertRow(int at, const QStringList& cells) {
        // The quiet path is taken only for an append past what the view knows. Any other insert
        // settles first, so the view's count equals the source's before beginInsertRows. For
        // example, with 10 rows shown and 15 in the source, inserting at 15 only stores the row,
        // while inserting at 3 first tells the view of rows 10 to 14.
        if (batched_ && at == source_->Count() && at >= shown_) {
            source_->Insert(at, cells);
            return;
        }
        settle();
        beginInsertRows(QModelIndex(), at, at);
        source_->Insert(at, cells);
        shown_ = int(source_->Count());
        endInsertRows();
    }
    // Tells the view of the rows added since it last heard, in one insertion.
    void settle() {
        // All the rows the view has not heard of arrive in one insertion: with 100 shown and 350
        // in the source, rows 100 to 349 are announced together.
        const int n = int(source_->Count());
        if (n > shown_) {
            beginInsertRows(QModelIndex(), shown_, n - 1);
            shown_ = n;
            endInsertRows();
        }
        flushChanges();
    }
    // Tells the view of the cells changed while batched, as one span: a
    // signal per row costs a run more than the rows' own work.
    void flushChanges() {
        // The span is cleared before the signal goes out, so a cell changed by a slot during the
        // emit starts a new span instead of being lost. The span is a rectangle, so unchanged
        // cells inside it are repainted as well.
        if (changedLast_ < 0) return;
        const QModelIndex from = index(changedFirst_, changedFirstCol_);
        const QModelIndex to = index(changedLast_, changedLastCol_);
        changedFirst_ = changedLast_ = -1;
        emit dataChanged(from, to);
    }
    // Used before a reset, when the recorded rows would name stale indexes.
    void dropChanges() { changedFirst_ = changedLast_ = -1; }
    void setBatched(bool on) {
        // Leaving batch mode settles first, so that no row or change stays hidden from the view.
        if (!on) settle();
        batched_ = on;
    }
    void removeRow(int at) { removeRange(at, 1); }
    void removeRange(int at, int count) {
        // Settling first keeps the removed indexes inside the view's own count. count must be at
        // least 1.
        settle();
        beginRemoveRows(QModelIndex(), at, at + count - 1);
        source_->Remove(at, count);
        shown_ = int(source_->Count());
        endRemoveRows();
    }
    // Keeps the rows not flagged, in one pass; the view starts again from
    // the new rows.
    void keepOnly(const std::vector<char>& gone) {
        // A reset rather than row removals: for scattered rows, one removal per block would cost
        // the rows after each block.
        beginResetModel();
        dropChanges();
        source_->KeepOnly(gone);
        shown_ = int(source_->Count());
        endResetModel();
    }
    void clear() {
        // Pending changes are dropped: the rows they name are going.
        beginResetModel();
        dropChanges();
        source_->Clear();
        shown_ = 0;
        endResetModel();
    }
    void cellChanged(int row, int col) { cellsChanged(row, col, col); }
    void cellsChanged(int row, int first, int last) {
        // Unbatched, the signal goes out at once. Batched, the span grows to the rectangle around
        // every change: a change at row 5, column 2 and one at row 9, columns 0 to 1 give rows 5
        // to 9 and columns 0 to 2.
        if (row >= shown_) return; // drawn once the view hears of the row
        if (!batched_) {
            emit dataChanged(index(row, first), index(row, last));
            return;
        }
        if (changedLast_ < 0) {
            changedFirst_ = changedLast_ = row;
            changedFirstCol_ = first;
            changedLastCol_ = last;
            return;
        }
        changedFirst_ = std::min(changedFirst_, row);
        changedLast_ = std::max(changedLast_, row);
        changedFirstCol_ = std::min(changedFirstCol_, first);
        changedLastCol_ = std::max(changedLastCol_, last);
    }
    // A span of rows at once (the view hears of those it knows).
    void spanChanged(int firstRow, int lastRow, int first, int last) {
        // The span is clipped to the rows the view knows. When batched, only its two corner rows
        // are merged, since the growing rectangle then covers the rows between them.
        lastRow = std::min(lastRow, shown_ - 1);
        if (firstRow > lastRow) return;
        if (!batched_) {
            emit dataChanged(index(firstRow, first), index(lastRow, last));
            return;
        }
        cellsChanged(firstRow, first, last);
        cellsChanged(lastRow, first, last);
    }
    // Reorders the rows: the new row k is the old row order[k].
    void permute(const std::vector<int>& order) {
        // Settles first, so that every row takes part in the layout change and the persistent
        // indexes are rows the view knows.
        settle();
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        source_->Permute(order);
        // Persistent indexes (the current cell) follow their rows: the few
        // there are looked for in one pass over the order.
        const QModelIndexList old = persistentIndexList();
        if (!old.isEmpty()) {
            QModelIndexList now = old;
            std::vector<std::pair<int, int>> wanted; // (old row, index in old)
            for (int i = 0; i < old.size(); ++i)
                wanted.emplace_back(old[i].row(), i);
            std::sort(wanted.begin(), wanted.end());
            for (size_t k = 0; k < order.size(); ++k) {
                auto it = std::lower_bound(wanted.begin(), wanted.end(), std::pair<int, int>(order[k], -1));
                for (; it != wanted.end() && it->first == order[k]; ++it)
                    now[it->second] = index(int(k), old[it->second].column());
            }
            changePersistentIndexList(old, now);
        }
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    // A back pointer to the list, read for column types, alignment, paths and the events to raise.
    MultiColumnList* list_;
    std::unique_ptr<RowSource> source_;
    // Rows the view has been told of; never more than the source's count.
    int shown_ = 0;
    bool batched_ = false;
    // The span of cells changed since the view last heard; none when
    // changedLast_ is -1.
    int changedFirst_ = -1, changedLast_ = -1, changedFirstCol_ = 0, changedLastCol_ = 0;
    QStringList headers_;
    // One column to start, matching the one ColumnSpec the list creates.
    int columns_ = 1;
};

// ---------------------------------------------------------------------------
// View and delegate.

class ListView : public QTableView {
public:
    // list_ is public so that MultiColumnList::OfWidget can go from the widget back to its list.
    explicit ListView(MultiColumnList* list) : list_(list) {}
    MultiColumnList* list_ = nullptr;
    bool layoutDone = false;
    // Set once the list is built: a view shown in a window already on screen
    // is resized while the list's constructor still runs.
    bool built = false;

    void updateRowHeight() {
        // The row height is the font's line height plus 6 pixels, set both as the default and as
        // the minimum of the fixed sections: a 16-pixel font gives 22-pixel rows.
        const int h = QFontMetrics(font()).height() + 6;
        verticalHeader()->setDefaultSectionSize(h);
        verticalHeader()->setMinimumSectionSize(h);
    }
    // Forces the view's delayed layout, so the scroll bar's range is up to date before it is read
    // or set.
    void layoutNow() { executeDelayedItemsLayout(); }

protected:
    void resizeEvent(QResizeEvent* e) override {
        QTableView::resizeEvent(e);
        // Star and percent widths depend on the viewport's width, so they are worked out again on
        // each resize.
        if (built) list_->relayoutColumns();
    }
    void changeEvent(QEvent* e) override {
        QTableView::changeEvent(e);
        if (e->type() == QEvent::FontChange) {
            updateRowHeight();
            // A font change also changes the row height, which is updated whether or not the list
            // is built yet.
            if (built) list_->relayoutColumns(); // the fitted widths follow the font
        }
    }
    // A CellPressed handler receives the press point relative to the cell's top-left corner, and
    // returning true swallows the press whole. Otherwise the press is remembered as the possible
    // start of a row drag before the table view handles it.
    void mousePressEvent(QMouseEvent* e) override {
        const QModelIndex i = indexAt(e->position().toPoint());
        pressRow_ = -1;
        dragging_ = false;
        if (i.isValid() && list_->CellPressed) {
            const QRect r = visualRect(i);
            const QPoint p = e->position().toPoint();
            const ContextualMenu::PressScope scope(e->button() == Qt::RightButton);
            if (list_->RaiseOr(false, "CellPressed", list_->CellPressed, *list_, int64_t(i.row()),
                               int64_t(i.column()), int64_t(p.x() - r.left()), int64_t(p.y() - r.top()))) {
                e->accept();
                return;
            }
        }
        // A press on a selected row keeps the selection when rows can be dragged.
        setDragEnabled(list_->RowDragReorder);
        if (i.isValid() && list_->RowDragReorder && e->button() == Qt::LeftButton) {
            pressRow_ = i.row();
            pressPos_ = e->position().toPoint();
        }
        QTableView::mousePressEvent(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (pressRow_ >= 0 && (e->buttons() & Qt::LeftButton)) {
            // The drag begins only once the pointer has moved the platform's drag distance
            // (Manhattan length) from the press. From then on the table view no longer sees the
            // moves, so they cannot extend the selection.
            if (!dragging_ &&
                (e->position().toPoint() - pressPos_).manhattanLength() >= QApplication::startDragDistance())
                dragging_ = true;
            if (dragging_) {
                dropAt_ = gapAt(e->position().toPoint().y());
                viewport()->update();
                return;
            }
        }
        QTableView::mouseMoveEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // A finished drag moves the selected rows into the gap under the pointer. The table view
        // never sees this release, so it does not change the selection on it.
        if (dragging_) {
            dragging_ = false;
            const int gap = gapAt(e->position().toPoint().y());
            pressRow_ = -1;
            dropAt_ = -1;
            viewport()->update();
            list_->moveSelectedRows(gap);
            return;
        }
        // Any other release clears the recorded press before the table view handles it.
        pressRow_ = -1;
        QTableView::mouseReleaseEvent(e);
    }
    void focusInEvent(QFocusEvent* e) override {
        // The view makes the first row current, unselected, when the focus
        // comes to a list without a current row: the first Down would then
        // select the second row. Without one, Down selects the first.
        const bool hadCurrent = currentIndex().isValid();
        // Whether a current row existed is read before the base handler runs, since that handler
        // is what sets one.
        QTableView::focusInEvent(e);
        if (!hadCurrent && currentIndex().isValid())
            selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        QTableView::currentChanged(current, previous);
        // The focus frame goes from the whole list to a row, or back.
        if (!current.isValid() || !previous.isValid()) viewport()->update();
    }
    void paintEvent(QPaintEvent* e) override {
        // A paint outside the pacer's (an expose) comes after what changed.
        if (auto* m = dynamic_cast<ListModel*>(model())) m->flushChanges();
        // A scattered selection is painted from the list's flags, and any other through the table
        // view.
        if (list_->SelectionScattered())
            paintCells(e);
        else
            QTableView::paintEvent(e);
        paintFocusFrame();
        if (!dragging_ || dropAt_ < 0) return;
        // The line where the dragged rows will go.
        QPainter p(viewport());
        // The drop line lies at the top of the row named by the gap, or under the last row when
        // the gap is n. With three rows of 22 pixels from y 0, gap 3 draws at y 66.
        const int n = model()->rowCount();
        int y = 0;
        if (n > 0)
            y = dropAt_ < n ? rowViewportPosition(dropAt_) : rowViewportPosition(n - 1) + rowHeight(n - 1);
        p.setPen(QPen(palette().color(QPalette::Highlight), 2));
        p.drawLine(0, y, viewport()->width(), y);
    }

private:
    // The cells as the table view paints them (no grid, spans or alternate
    // rows here), each row's selection read from the list's flags: the view
    // asks the selection of each cell, whose cost grows with its ranges, and
    // a selection scattered over a million rows made each paint take a
    // second.
    void paintCells(QPaintEvent* e) {
        // Starts from the view's own item option, so the cells match what the table view would
        // draw.
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        QPainter painter(viewport());
        QHeaderView* vh = verticalHeader();
        QHeaderView* hh = horizontalHeader();
        // Without rows or columns there are no sections to map the dirty rectangles to.
        if (hh->count() == 0 || vh->count() == 0) return;
        // The last pixel covered by the columns and rows in viewport coordinates. Dirty rectangles
        // are clipped to them, so the empty area below the rows is never mapped to a row.
        const int lastX = hh->length() - hh->offset() - 1;
        const int lastY = vh->length() - vh->offset() - 1;
        const QModelIndex current = currentIndex();
        const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
        const QPoint mouse = viewport()->mapFromGlobal(QCursor::pos());
        const QModelIndex hover =
            testAttribute(Qt::WA_UnderMouse) || viewport()->underMouse() ? indexAt(mouse) : QModelIndex();
        // The visible range of visual sections. A -1 past the end stands for the last section.
        const int firstRow = std::max(vh->visualIndexAt(0), 0);
        int lastRow = vh->visualIndexAt(vh->viewport()->height());
        if (lastRow < 0) lastRow = vh->count() - 1;
        const int firstCol = std::max(hh->visualIndexAt(0), 0);
        int lastCol = hh->visualIndexAt(hh->viewport()->width());
        if (lastCol < 0) lastCol = hh->count() - 1;
        const int width = lastCol - firstCol + 1;
        // One flag per visible cell, so that a cell covered by two dirty rectangles is painted
        // only once. Cells outside the visible range are not tracked.
        std::vector<char> drawn(size_t(std::max(0, lastRow - firstRow + 1)) * size_t(std::max(0, width)), 0);
        for (QRect dirty : e->region()) {
            dirty.setBottom(std::min(dirty.bottom(), lastY));
            if (isRightToLeft())
                dirty.setLeft(std::max(dirty.left(), viewport()->width() - (lastX + 1)));
            else
                dirty.setRight(std::min(dirty.right(), lastX));
            int left = hh->visualIndexAt(dirty.left());
            int right = hh->visualIndexAt(dirty.right());
            // In right-to-left layout the columns are laid out from the right, so the sections
            // found at the left and right edges are swapped.
            if (isRightToLeft()) std::swap(left, right);
            if (left < 0) left = 0;
            if (right < 0) right = hh->count() - 1;
            int bottom = vh->visualIndexAt(dirty.bottom());
            if (bottom < 0) bottom = vh->count() - 1;
            const int top = vh->visualIndexAt(dirty.top());
            // A rectangle that starts below the last row covers no cell.
            if (top < 0 || top > bottom) continue;
            for (int v = top; v <= bottom; ++v) {
                const int row = vh->logicalIndex(v);
                if (vh->isSectionHidden(row)) continue;
                // One flag read per row instead of a selection-model query per cell.
                const bool selected = list_->RowFlaggedSelected(row);
                for (int h = left; h <= right; ++h) {
                    if (v >= firstRow && v <= lastRow && h >= firstCol && h <= lastCol) {
                        char& done = drawn[size_t(v - firstRow) * size_t(width) + size_t(h - firstCol)];
                        if (done) continue;
                        done = 1;
                    }
                    const int col = hh->logicalIndex(h);
                    if (hh->isSectionHidden(col)) continue;
                    const QModelIndex index = model()->index(row, col);
                    if (!index.isValid()) continue;
                    QStyleOptionViewItem opt = option;
                    opt.rect = QRect(columnViewportPosition(col), rowViewportPosition(row), columnWidth(col),
                                     rowHeight(row));
                    if (selected) opt.state |= QStyle::State_Selected;
                    if (index == hover) opt.state |= QStyle::State_MouseOver;
                    // As in the table view, a cell whose flags lack enabled is drawn in the
                    // disabled colour group.
                    if (option.state & QStyle::State_Enabled) {
                        QPalette::ColorGroup group = QPalette::Normal;
                        if (!(model()->flags(index) & Qt::ItemIsEnabled)) {
                            opt.state &= ~QStyle::State_Enabled;
                            group = QPalette::Disabled;
                        }
                        opt.palette.setCurrentColorGroup(group);
                    }
                    if (focus && index == current) opt.state |= QStyle::State_HasFocus;
                    // The row panel first, then the delegate's cell, in the table view's order.
                    style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &opt, &painter, this);
                    itemDelegateForIndex(index)->paint(&painter, opt, index);
                }
            }
        }
    }
    // The keyboard's place, once the focus came by the keyboard as the style
    // shows it: the current row, or the whole list when there is none.
    void paintFocusFrame() {
        QStyleOption opt;
        opt.initFrom(this);
        // Drawn only when the list has the focus and the focus came by the keyboard, as the style
        // reports it.
        if (!(opt.state & QStyle::State_HasFocus) || !(opt.state & QStyle::State_KeyboardFocusChange)) return;
        QRect r = viewport()->rect();
        QColor colour = palette().color(QPalette::Text);
        const QModelIndex current = currentIndex();
        if (current.isValid()) {
            // The frame covers the current row only as far as the columns reach, never past the
            // viewport.
            const int right = horizontalHeader()->length() - horizontalHeader()->offset();
            r = QRect(0, rowViewportPosition(current.row()), std::min(r.width(), right),
                      rowHeight(current.row()));
            // On a selected row the frame takes the highlighted-text colour, so that it shows
            // against the highlight.
            if (list_->RowSelectedAt(current.row())) colour = palette().color(QPalette::HighlightedText);
        }
        QPainter p(viewport());
        QPen pen(colour, 1);
        pen.setDashPattern({1, 1});
        p.setPen(pen);
        // A dotted one-pixel pen, inset by half a pixel so the line falls on whole pixels.
        p.drawRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    // The gap between rows nearest to y: 0 before the first row, n after the last.
    int gapAt(int y) const {
        // Within a row, the upper half gives that row's own gap and the lower half the next one.
        // Off the rows, above gives 0 and below gives n. For example, for a row 4 whose top is 88
        // and height 22, y 95 gives gap 4 and y 100 gives gap 5.
        const int n = model()->rowCount();
        const int r = rowAt(y);
        if (r < 0) return y < 0 ? 0 : n;
        const int top = rowViewportPosition(r);
        return y < top + rowHeight(r) / 2 ? r : r + 1;
    }
    // The row under a left press that may start a drag; -1 when there is none.
    int pressRow_ = -1;
    QPoint pressPos_;
    bool dragging_ = false;
    // The gap where the drop line is drawn; -1 while there is no drag.
    int dropAt_ = -1;
};

// Called by data() only after it has checked that the list has a view.
QFont ListModel::fontOf() const {
    return list_->View()->font();
}

class ListDelegate : public QStyledItemDelegate {
public:
    ListDelegate(MultiColumnList* list, QObject* parent) : QStyledItemDelegate(parent), list_(list) {}

    // The focus ring is removed from each cell. A PaintCellBackground handler draws in cell-local
    // coordinates, clipped to the cell, and the painter is restored afterwards so the later
    // drawing is untouched.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        opt.state &= ~QStyle::State_HasFocus; // no focus ring
        if (list_->PaintCellBackground) {
            painter->save();
            painter->translate(opt.rect.topLeft());
            painter->setClipRect(QRect(0, 0, opt.rect.width(), opt.rect.height()));
            Graphics g(painter, opt.rect.width(), opt.rect.height());
            const bool handled = list_->RaiseOr(false, "PaintCellBackground", list_->PaintCellBackground,
                                                *list_, g, int64_t(index.row()), int64_t(index.column()));
            painter->restore();
            // The handler drew the whole background, selection included.
            if (handled) opt.state &= ~QStyle::State_Selected;
        }
        QStyledItemDelegate::paint(painter, opt, index);
        if (list_->ColumnTypeAt(index.column()) == MultiColumnList::TypeCheckBox)
            outlineCheckBox(painter, opt, index);
    }

    // Path cells are elided to the style's text rectangle, less the focus-frame margin on both
    // sides: a 200-pixel text rectangle with a 3-pixel margin leaves 194 pixels.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!list_->ColumnHoldsPaths(index.column()) || option->text.isEmpty()) return;
        // The room the style leaves the text in the cell.
        const QStyle* style = option->widget ? option->widget->style() : QApplication::style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, option, option->widget) + 1;
        const int room = style->subElementRect(QStyle::SE_ItemViewItemText, option, option->widget).width();
        option->text = ElidedPath(option->text, QFontMetrics(option->font), room - 2 * margin);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        // Remembers the editor and its cell. The persistent index lets the cell follow its row
        // when rows move or are removed while the editor is open.
        QWidget* e = QStyledItemDelegate::createEditor(parent, option, index);
        editor_ = e;
        edited_ = index;
        return e;
    }
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        // Only the remembered editor clears the record, so destroying an older editor leaves a
        // newer one known.
        if (editor == editor_) {
            editor_ = nullptr;
            edited_ = QPersistentModelIndex();
        }
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    // The cell whose editor is open; invalid when none is.
    QModelIndex Edited() const { return editor_ && edited_.isValid() ? QModelIndex(edited_) : QModelIndex(); }
    // Hands the typed text to the cell and closes the editor.
    void Commit() {
        // commitData writes the text through setData, which raises CellAction, and closeEditor
        // then closes the editor.
        QWidget* e = editor_;
        if (!e || !edited_.isValid()) return;
        emit commitData(e);
        emit closeEditor(e, QAbstractItemDelegate::NoHint);
    }

private:
    // Styles draw a check box's outline from the window's colour, which can
    // melt into the list (1.2:1 in dark palettes): it is drawn again, in a
    // shade that stands out from the list.
    void outlineCheckBox(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
        // The option is filled for this index again to find the check indicator's rectangle. Boxes
        // smaller than 3 pixels are left alone.
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        const QRect box = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, opt.widget);
        if (box.width() < 3 || box.height() < 3) return;
        const QColor back = opt.palette.color(QPalette::Base);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        // The outline colour is a shade taken from the list's base colour toward its text colour
        // at the given contrast.
        painter->setPen(ThemeColour::Shade(back, opt.palette.color(QPalette::Text), kOutlineContrast));
        painter->setBrush(Qt::NoBrush);
        // Drawn one pixel in from the right and bottom, so the outline lies inside the indicator's
        // rectangle.
        painter->drawRect(box.adjusted(0, 0, -1, -1));
        painter->restore();
    }
    // 3:1 with room for the rows' bands, a shade off the list's own colour.
    static constexpr double kOutlineContrast = 3.6;

    MultiColumnList* list_;
    // mutable because the editor hooks that set these are const in QStyledItemDelegate.
    mutable QPointer<QWidget> editor_;
    mutable QPersistentModelIndex edited_;
};

// ---------------------------------------------------------------------------

MultiColumnList::MultiColumnList(AppWindow* window, Control* parent)
    : Control(window, new ListView(this), "MultiColumnList", parent) {
    // The widget handed to Control is the ListView made in the initializer, so the cast holds.
    view_ = static_cast<ListView*>(Widget());
    model_ = new ListModel(this);
    // The model goes when the view does, and its rows with it.
    model_->setParent(view_); // goes with the view, and its rows with it
    view_->setModel(model_);
    delegate_ = new ListDelegate(this, view_);
    view_->setItemDelegate(delegate_);
    view_->setShowGrid(false);
    view_->setWordWrap(false);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Selection is of whole rows, one at a time, until SetMultipleSelection.
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The vertical bar is shown at all times until SetScrollBarsAutomatic; the horizontal one is
    // off because the columns are laid out to fit the width.
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Per-item scrolling makes the scroll bar's value a row number, which ScrollPosition and
    // SetScrollPosition rely on.
    view_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view_->setDragDropMode(QAbstractItemView::NoDragDrop);
    view_->setTabKeyNavigation(false);
    view_->setCornerButtonEnabled(false);
    QHeaderView* vh = view_->verticalHeader();
    vh->hide();
    // Fixed sections: every row has the height set by updateRowHeight.
    vh->setSectionResizeMode(QHeaderView::Fixed);
    view_->updateRowHeight();
    QHeaderView* hh = view_->horizontalHeader();
    hh->setSectionsClickable(true);
    hh->setSectionsMovable(false);
    hh->setStretchLastSection(false);
    hh->setHighlightSections(false);
    hh->setSectionResizeMode(QHeaderView::Interactive);
    // A minimum of zero lets relayoutColumns set any small width; a zero width hides the column
    // instead.
    hh->setMinimumSectionSize(0);
    hh->setSortIndicatorShown(false);
    // The headings never show the selection, yet the toolkit asks the view's
    // selection for each heading it paints, which walks every selected row:
    // they get a selection of their own, always empty.
    hh->setSelectionModel(new QItemSelectionModel(model_, hh));
    // Resizes made by relayoutColumns come with inLayout_ set and are ignored; only a drag by the
    // user is recorded as a width.
    QObject::connect(hh, &QHeaderView::sectionResized, view_, [this](int col, int, int w) {
        if (!inLayout_) userResizedColumn(col, w);
    });
    QObject::connect(hh, &QHeaderView::sectionClicked, view_, [this](int col) { headerClicked(col); });
    QObject::connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, view_,
                     [this](const QItemSelection& on, const QItemSelection& off) {
                         // The flags are moved before the handler runs, so SelectionChanged
                         // handlers read the selection as it now is.
                         selectionMoved(on, off);
                         Raise("SelectionChanged", SelectionChanged, *this);
                     });
    // Any change of rows or columns renews the selection flags when next asked.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved,
                        &QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
        QObject::connect(model_, signal, view_, [this] { selValid_ = false; });
    QObject::connect(model_, &QAbstractItemModel::modelReset, view_, [this] { selValid_ = false; });
    QObject::connect(model_, &QAbstractItemModel::layoutChanged, view_, [this] { selValid_ = false; });
    drop_ = new DropTarget(view_, view_->viewport());
    // Drops on the viewport are passed on to this list.
    drop_->ForwardTo(*this);
    // One column spec, matching the model's single starting column.
    cols_.resize(1);
    // From here on, resize and font events lay out the columns.
    view_->built = true;
    relayoutColumns(); // for the resizes it had while being built
}

MultiColumnList::~MultiColumnList() = default;

void MultiColumnList::RaiseOpening() {
    // Raised once only, however often it is called.
    if (opened_) return;
    opened_ = true;
    Raise("Opening", Opening, *this);
}

void MultiColumnList::checkRow(int64_t row, const char* what) const {
    // RowCount is the source's count, so rows not yet shown to the view are in bounds. The message
    // names the calling method and the row.
    if (row < 0 || row >= RowCount())
        throw std::out_of_range(std::string("MultiColumnList.") + what + ": row " + std::to_string(row) +
                                " out of bounds");
}

void MultiColumnList::checkCell(int64_t row, int64_t col, const char* what) const {
    // A cell is checked row first, so a bad row is reported even when the column is also wrong.
    checkRow(row, what);
    if (col < 0 || col >= ColumnCount())
        throw std::out_of_range(std::string("MultiColumnList.") + what + ": column " + std::to_string(col) +
                                " out of bounds");
}

// --- Columns ---------------------------------------------------------------

int64_t MultiColumnList::ColumnCount() const {
    // The model's count, which SetColumnCount keeps equal to the number of column specs.
    return model_->columns_;
}

void MultiColumnList::SetColumnCount(int64_t n) {
    // Clamped to 1..64, the number of columns that have italic and check bits: 0 becomes 1 and 100
    // becomes 64. New specs start with their defaults.
    n = std::clamp<int64_t>(n, 1, 64);
    model_->setColumns(int(n));
    cols_.resize(size_t(n));
    relayoutColumns();
}

QString MultiColumnList::ColumnWidths() const {
    // One comma-separated spec per column. A column the user resized appears as its pixel number.
    QStringList parts;
    for (const ColumnSpec& c : cols_)
        parts << c.width;
    return parts.join(',');
}

void MultiColumnList::SetColumnWidths(const QString& widths) {
    // A missing or empty part becomes "*", and extra parts are ignored. User sizing is cleared, so
    // fit text applies again. With three columns, "100, 2*" gives "100", "2*" and "*".
    const QStringList parts = widths.split(',');
    for (size_t c = 0; c < cols_.size(); ++c) {
        QString w = c < size_t(parts.size()) ? parts[int(c)].trimmed() : QString();
        cols_[c].width = w.isEmpty() ? QStringLiteral("*") : w;
        cols_[c].userSized = false;
    }
    relayoutColumns();
}

int64_t MultiColumnList::ColumnWidthActual(int64_t col) const {
    // A hidden (zero-width) column reports 0, as does a column out of range.
    if (col < 0 || col >= ColumnCount()) return 0;
    return view_->horizontalHeader()->isSectionHidden(int(col)) ? 0 : view_->columnWidth(int(col));
}

void MultiColumnList::SetColumnAlignment(int64_t col, Alignment a) {
    if (col < 0 || col >= ColumnCount()) return;
    cols_[size_t(col)].align = a;
    // Only a repaint: the model reads the alignment on each paint.
    view_->viewport()->update();
}

MultiColumnList::Alignment MultiColumnList::ColumnAlignment(int64_t col) const {
    return col >= 0 && col < int64_t(cols_.size()) ? cols_[size_t(col)].align : AlignDefault;
}

void MultiColumnList::SetColumnMinWidth(int64_t col, int64_t w) {
    if (col < 0 || col >= ColumnCount()) return;
    // A negative minimum becomes 0.
    cols_[size_t(col)].minWidth = int(std::max<int64_t>(0, w));
    relayoutColumns();
}

void MultiColumnList::SetColumnMaxWidth(int64_t col, int64_t w) {
    if (col < 0 || col >= ColumnCount()) return;
    // Any negative maximum is stored as -1, which means no maximum.
    cols_[size_t(col)].maxWidth = w < 0 ? -1 : int(w);
    relayoutColumns();
}

void MultiColumnList::SetColumnFitText(int64_t col, const QString& text) {
    if (col < 0 || col >= ColumnCount()) return;
    cols_[size_t(col)].fitText = text;
    relayoutColumns();
}

// The width the style asks for the text, its margins included.
int MultiColumnList::fitWidth(int col) const {
    // The widest of the plain and italic renderings, because any cell may be italic. Empty fit
    // text gives 0, which adds no floor.
    const QString& text = cols_[size_t(col)].fitText;
    if (text.isEmpty()) return 0;
    QStyleOptionViewItem opt;
    opt.initFrom(view_);
    opt.features = QStyleOptionViewItem::HasDisplay;
    opt.text = text;
    QFont font = view_->font();
    int w = 0;
    for (bool italic : {false, true}) {
        font.setItalic(italic);
        opt.font = font;
        opt.fontMetrics = QFontMetrics(font);
        w = std::max(w,
                     view_->style()->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), view_).width());
    }
    return w;
}

void MultiColumnList::SetColumnType(int64_t col, ColumnType t) {
    if (col < 0 || col >= ColumnCount()) return;
    // Only a repaint: flags() and data() read the column type on each query.
    cols_[size_t(col)].type = t;
    view_->viewport()->update();
}

MultiColumnList::ColumnType MultiColumnList::ColumnTypeAt(int64_t col) const {
    return col >= 0 && col < int64_t(cols_.size()) ? cols_[size_t(col)].type : TypeDefault;
}

void MultiColumnList::SetColumnHoldsPaths(int64_t col, bool on) {
    if (col < 0 || col >= ColumnCount()) return;
    cols_[size_t(col)].paths = on;
    view_->viewport()->update();
}

bool MultiColumnList::ColumnHoldsPaths(int64_t col) const {
    return col >= 0 && col < int64_t(cols_.size()) && cols_[size_t(col)].paths;
}

// Widths: pixels, percent of the list's inner width, or shares of the rest.
void MultiColumnList::relayoutColumns() {
    // Fixed widths are taken first, and the rest of the viewport is shared among the star columns.
    // With a 500-pixel viewport and "100,2*,*", 400 pixels are left and shared in thirds: column 1
    // gets int(266.67) = 266 and column 2 int(133.33) = 133. The pixel lost to rounding goes to
    // the last star column, so it ends at 134 and the widths add up to 500.
    const int n = int(cols_.size());
    const int avail = std::max(0, view_->viewport()->width());
    std::vector<int> px(static_cast<size_t>(n), 0);
    std::vector<double> star(static_cast<size_t>(n), 0);
    int used = 0;
    double stars = 0;
    for (int c = 0; c < n; ++c) {
        const QString w = cols_[size_t(c)].width;
        if (w.endsWith('*')) {
            bool ok = true;
            // "*" weighs 1 and "2.5*" weighs 2.5, while a bad or negative weight counts as 1. A
            // weight of 0 gives the column no width, so it is hidden.
            const QString k = w.left(w.size() - 1).trimmed();
            double weight = k.isEmpty() ? 1.0 : k.toDouble(&ok);
            if (!ok || weight < 0) weight = 1.0;
            star[size_t(c)] = weight;
            stars += weight;
        } else {
            // "25%" of 500 pixels gives 125. A number that does not parse gives 0, which hides the
            // column.
            px[size_t(c)] = w.endsWith('%') ? int(avail * w.left(w.size() - 1).toDouble() / 100.0)
                                            : std::max(0, int(w.toDouble()));
            // Fit text widens a fixed width the user has not set, but never opens a zero width.
            if (px[size_t(c)] > 0 && !cols_[size_t(c)].userSized)
                px[size_t(c)] = std::max(px[size_t(c)], fitWidth(c));
            used += px[size_t(c)];
        }
    }
    // When the fixed widths exceed the viewport, the star columns get nothing and are hidden.
    const int rest = std::max(0, avail - used);
    int given = 0, lastStar = -1;
    for (int c = 0; c < n; ++c)
        if (star[size_t(c)] > 0) {
            px[size_t(c)] = int(rest * star[size_t(c)] / stars);
            given += px[size_t(c)];
            lastStar = c;
        }
    if (lastStar >= 0) px[size_t(lastStar)] += rest - given; // rounding goes to the last share
    // Marks these resizes as the layout's own, so that the sectionResized handler does not take
    // them for the user's.
    inLayout_ = true;
    QHeaderView* hh = view_->horizontalHeader();
    for (int c = 0; c < n; ++c) {
        const ColumnSpec& s = cols_[size_t(c)];
        // The minimum applies first and the maximum last, so the maximum wins when the two
        // conflict.
        int w = std::max(px[size_t(c)], s.minWidth);
        if (s.maxWidth >= 0) w = std::min(w, s.maxWidth);
        // A zero-width column holds data only: the user cannot open it.
        hh->setSectionHidden(c, w == 0);
        if (w > 0) hh->resizeSection(c, w);
    }
    inLayout_ = false;
}

void MultiColumnList::userResizedColumn(int col, int newWidth) {
    // The clamped pixel width becomes the column's spec, so later layouts keep it and fit text no
    // longer widens it. If the clamp changed the width, a relayout sets the header back: dragging
    // to 30 with a minimum of 50 stores "50" and shows 50.
    if (col < 0 || col >= int(cols_.size())) return;
    ColumnSpec& s = cols_[size_t(col)];
    int w = std::max(newWidth, s.minWidth);
    if (s.maxWidth >= 0) w = std::min(w, s.maxWidth);
    s.width = QString::number(w);
    s.userSized = true;
    if (w != newWidth) relayoutColumns();
}

// --- Header ----------------------------------------------------------------

bool MultiColumnList::HasHeader() const {
    // Shown or not, the header keeps its headings.
    return !view_->horizontalHeader()->isHidden();
}

void MultiColumnList::SetHasHeader(bool on) {
    view_->horizontalHeader()->setVisible(on);
}

void MultiColumnList::SetInitialValue(const QString& tabbedHeadings) {
    // One heading per tab-separated part. Parts beyond the column count are dropped.
    const QStringList h = tabbedHeadings.split('\t');
    for (int c = 0; c < h.size() && c < ColumnCount(); ++c)
        SetHeaderAt(c, h[c]);
}

QString MultiColumnList::HeaderAt(int64_t col) const {
    return col >= 0 && col < model_->headers_.size() ? model_->headers_[int(col)] : QString();
}

void MultiColumnList::SetHeaderAt(int64_t col, const QString& text) {
    if (col < 0 || col >= ColumnCount()) return;
    // Pads the headings with empty ones, so any column in range can take one.
    while (model_->headers_.size() <= col)
        model_->headers_.append(QString());
    model_->headers_[int(col)] = text;
    // Only the one heading is repainted.
    emit model_->headerDataChanged(Qt::Horizontal, int(col), int(col));
}

// --- Rows --------------------------------------------------------------------

void MultiColumnList::SetRowSource(std::unique_ptr<RowSource> source) {
    model_->setSource(std::move(source));
    // The new source's rows were not added through this list, so there is no last-added row.
    lastAdded_ = -1;
    selValid_ = false;
}

RowSource* MultiColumnList::Source() const {
    return model_->source_.get();
}

// const because it changes only what the view has been told, not the rows themselves.
void MultiColumnList::settle() const {
    model_->settle();
}

int64_t MultiColumnList::RowCount() const {
    // Counts the rows not yet shown to the view as well.
    return model_->source_->Count();
}

void MultiColumnList::AddRow(const QStringList& cells) {
    AddRowAt(RowCount(), cells);
}

void MultiColumnList::AddRowAt(int64_t index, const QStringList& cells) {
    // The model and view index rows with int, hence the limit. The index is clamped into
    // 0..RowCount(), and cells beyond the column count are dropped.
    if (RowCount() >= int64_t(std::numeric_limits<int>::max()))
        throw std::length_error("MultiColumnList.AddRow: too many rows");
    index = std::clamp<int64_t>(index, 0, RowCount());
    model_->insertRow(int(index), cells.mid(0, int(ColumnCount())));
    // The index the row went in at, as clamped.
    lastAdded_ = index;
}

void MultiColumnList::RemoveRowAt(int64_t row) {
    checkRow(row, "RemoveRowAt");
    model_->removeRow(int(row));
    // Keeps lastAdded_ within the rows that remain.
    if (lastAdded_ >= RowCount()) lastAdded_ = RowCount() - 1;
}

void MultiColumnList::RemoveRows(const std::vector<int64_t>& rows) {
    // Settles so that the removals use the view's full count.
    settle();
    const int64_t n = RowCount();
    std::vector<char> gone(size_t(n), 0);
    int64_t count = 0, first = n, last = -1;
    // Every row is checked before any is removed, so a bad index removes nothing. Duplicate rows
    // are counted once.
    for (int64_t r : rows) {
        checkRow(r, "RemoveRows");
        if (gone[size_t(r)]) continue;
        gone[size_t(r)] = 1;
        ++count;
        first = std::min(first, r);
        last = std::max(last, r);
    }
    if (count == 0) return;
    // A contiguous set is removed as one range: {4,5,6} gives first 4, last 6 and a count of 3.
    // {2,5} takes the reset path.
    if (last - first + 1 == count) {
        // One block: the view moves only what follows it.
        model_->removeRange(int(first), int(count));
    } else {
        // Removed one at a time, each removal would cost the rows after it.
        // The selection, the current row and the top row follow the rows
        // that stay across the view's reset.
        QItemSelectionModel* sm = view_->selectionModel();
        // The flags are read before the reset, which clears the view's selection.
        renewSelectionFlags();
        const bool hadSelection = selCount_ > 0;
        std::vector<int64_t> newIndex(size_t(n), -1);
        std::vector<char> sel;
        sel.reserve(size_t(n - count));
        // newIndex maps each kept old row to its new row, and sel keeps the selection flag of each
        // kept row in its new order.
        for (int64_t r = 0, k = 0; r < n; ++r)
            if (!gone[size_t(r)]) {
                newIndex[size_t(r)] = k++;
                sel.push_back(selFlags_[size_t(r)]);
            }
        const int64_t top = ScrollPosition();
        const QModelIndex current = sm->currentIndex();
        const int64_t currentRow = current.isValid() ? newIndex[size_t(current.row())] : -1;
        const int currentColumn = current.isValid() ? current.column() : 0;
        int64_t newTop = 0;
        // The new top is the nearest kept row at or above the old top row. With the top at 10 and
        // rows 3 and 10 removed, old row 9 (new row 8) becomes the top.
        for (int64_t r = std::min(top, n - 1); r >= 0 && newTop == 0; --r)
            if (newIndex[size_t(r)] >= 0) newTop = newIndex[size_t(r)];
        {
            // With signals blocked, clearing the selection in the reset and restoring the current
            // row raise nothing. One SelectionChanged follows below if there was a selection.
            const QSignalBlocker block(sm);
            model_->keepOnly(gone);
            if (currentRow >= 0)
                sm->setCurrentIndex(model_->index(int(currentRow), currentColumn),
                                    QItemSelectionModel::NoUpdate);
        }
        // Rows that stay keep their selection, now at their new indexes.
        selectRows([&](int k) { return sel[size_t(k)] != 0; });
        SetScrollPosition(newTop);
        // selectRows ran with signals blocked, so the flags were not moved and are worked out
        // again when next asked.
        selValid_ = false;
        if (hadSelection) Raise("SelectionChanged", SelectionChanged, *this);
    }
    if (lastAdded_ >= RowCount()) lastAdded_ = RowCount() - 1;
}

void MultiColumnList::RemoveAllRows() {
    // A reset empties the view. Unlike RemoveRows, no SelectionChanged is raised here.
    model_->clear();
    lastAdded_ = -1;
    // Swapping with an empty vector frees the sort buffer's memory, not only its contents.
    std::vector<int>().swap(sortOrder_);
}

QString MultiColumnList::CellTextAt(int64_t row, int64_t col) const {
    checkCell(row, col, "CellTextAt");
    // Returns the stored text, not the form data() shows for names that are not UTF-8.
    return model_->source_->Text(row, int(col));
}

void MultiColumnList::SetCellTextAt(int64_t row, int64_t col, const QString& text) {
    checkCell(row, col, "SetCellTextAt");
    // Only a real change reaches the view.
    if (model_->source_->SetText(row, int(col), text)) model_->cellChanged(int(row), int(col));
}

void MultiColumnList::CellsChangedAt(int64_t row, int64_t firstCol, int64_t lastCol) {
    // For rows whose cells changed in the source itself; both ends of the column range are
    // checked.
    checkCell(row, firstCol, "CellsChangedAt");
    checkCell(row, lastCol, "CellsChangedAt");
    model_->cellsChanged(int(row), int(firstCol), int(lastCol));
}

void MultiColumnList::CellsChangedIn(int64_t firstRow, int64_t lastRow, int64_t firstCol, int64_t lastCol) {
    // Both corner cells are checked; the model clips the rows to those the view knows.
    checkCell(firstRow, firstCol, "CellsChangedIn");
    checkCell(lastRow, lastCol, "CellsChangedIn");
    model_->spanChanged(int(firstRow), int(lastRow), int(firstCol), int(lastCol));
}

bool MultiColumnList::CellItalicAt(int64_t row, int64_t col) const {
    checkCell(row, col, "CellItalicAt");
    return model_->source_->Italic(row, int(col));
}

void MultiColumnList::SetCellItalicAt(int64_t row, int64_t col, bool on) {
    checkCell(row, col, "SetCellItalicAt");
    // Only a real change is signalled; a column past 63 has no bit and never changes.
    if (model_->source_->SetItalic(row, int(col), on)) model_->cellChanged(int(row), int(col));
}

bool MultiColumnList::CellCheckBoxValueAt(int64_t row, int64_t col) const {
    checkCell(row, col, "CellCheckBoxValueAt");
    return model_->source_->Checked(row, int(col));
}

void MultiColumnList::SetCellCheckBoxValueAt(int64_t row, int64_t col, bool on) {
    checkCell(row, col, "SetCellCheckBoxValueAt");
    if (model_->source_->SetChecked(row, int(col), on)) model_->cellChanged(int(row), int(col));
}

void MultiColumnList::EditCellAt(int64_t row, int64_t col) {
    // Settles before the check, so the cell exists in the view when the index is made.
    settle();
    checkCell(row, col, "EditCellAt");
    // One editor at a time: an open one keeps what was typed and gives way.
    delegate_->Commit();
    const QModelIndex i = model_->index(int(row), int(col));
    view_->setCurrentIndex(i);
    // Made current first, so the keyboard's place is the cell being edited.
    view_->edit(i);
}

std::pair<int64_t, int64_t> MultiColumnList::EditedCell() const {
    // Row and column of the open editor, or (-1, -1) when none is open.
    const QModelIndex i = delegate_->Edited();
    return i.isValid() ? std::pair<int64_t, int64_t>(i.row(), i.column())
                       : std::pair<int64_t, int64_t>(-1, -1);
}

void MultiColumnList::CommitEdit() {
    // Does nothing when no editor is open.
    delegate_->Commit();
}

// --- Selection ---------------------------------------------------------------

void MultiColumnList::SetMultipleSelection(bool on) {
    // Turning multiple selection off does not trim a selection that is already there.
    multiple_ = on;
    view_->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

// The selection model answers "is this row selected" in proportion to its
// ranges, which a sort can multiply up to half the rows: the list keeps one
// flag per row beside it, renewed in one pass after a change of rows and moved
// along with each change of the selection.
void MultiColumnList::renewSelectionFlags() const {
    // Settles first so that the selection ranges cover every row, and the flags count every
    // selected row.
    settle();
    computeSelectionFlags();
}

// Rows not shown yet are never selected: the flags need not wait for them.
void MultiColumnList::computeSelectionFlags() const {
    // Ranges over all columns set their rows' flags directly. A partial range only counts its rows
    // when isRowSelected finds every column selected. Runs are then counted in one pass: flags
    // 1,1,0,1 give two runs.
    if (selValid_) return;
    QItemSelectionModel* sm = view_->selectionModel();
    const int cols = int(ColumnCount());
    selFlags_.assign(size_t(RowCount()), 0);
    selCount_ = 0;
    for (const QItemSelectionRange& r : sm->selection()) {
        const bool wholeRows = r.left() == 0 && r.right() == cols - 1;
        for (int k = r.top(); k <= r.bottom(); ++k)
            if (!selFlags_[size_t(k)] && (wholeRows || sm->isRowSelected(k, QModelIndex()))) {
                selFlags_[size_t(k)] = 1;
                ++selCount_;
            }
    }
    selRuns_ = 0;
    for (size_t k = 0; k < selFlags_.size(); ++k)
        if (selFlags_[k] && (k == 0 || !selFlags_[k - 1])) ++selRuns_;
    selValid_ = true;
}

void MultiColumnList::selectionMoved(const QItemSelection& on, const QItemSelection& off) {
    // Kept up to date only while the flags are valid. A change in the row count since they were
    // made means they are worked out again from scratch.
    if (!selValid_) return;
    if (int64_t(selFlags_.size()) != RowCount()) {
        selValid_ = false;
        return;
    }
    QItemSelectionModel* sm = view_->selectionModel();
    const int cols = int(ColumnCount());
    // Rows in the deselected ranges lose their flag, then rows in the selected ranges gain one, on
    // the same terms as in computeSelectionFlags.
    for (const QItemSelectionRange& r : off)
        for (int k = r.top(); k <= r.bottom(); ++k)
            if (selFlags_[size_t(k)]) flipSelectionFlag(k);
    for (const QItemSelectionRange& r : on) {
        const bool wholeRows = r.left() == 0 && r.right() == cols - 1;
        for (int k = r.top(); k <= r.bottom(); ++k)
            if (!selFlags_[size_t(k)] && (wholeRows || sm->isRowSelected(k, QModelIndex())))
                flipSelectionFlag(k);
    }
}

// A row's flag turned, the count of selected runs following: a row between
// two selected ones joins them, one between two others makes a run.
void MultiColumnList::flipSelectionFlag(int64_t k) const {
    const size_t at = size_t(k);
    // The neighbours are counted before the flip. For flags 1,0,1, turning the middle on adds 1 -
    // 2 = -1 run (two runs join into one), and turning it off again adds 2 - 1 = +1.
    const int neighbours = (at > 0 && selFlags_[at - 1]) + (at + 1 < selFlags_.size() && selFlags_[at + 1]);
    const bool on = !selFlags_[at];
    selFlags_[at] = on;
    selCount_ += on ? 1 : -1;
    selRuns_ += on ? 1 - neighbours : neighbours - 1;
}

// Asked by each paint: it settles no rows (a paint must not change them) and
// costs nothing without a selection, as while rows are being added.
bool MultiColumnList::SelectionScattered() const {
    // Scattered means more selected runs than kScatteredRuns. It decides whether ListView paints
    // from the flags.
    if (!view_->selectionModel()->hasSelection()) return false;
    computeSelectionFlags();
    return selRuns_ > kScatteredRuns;
}

bool MultiColumnList::RowSelectedAt(int64_t row) const {
    checkRow(row, "RowSelectedAt");
    // The flags cover the source's rows, so any row that passed the check has one.
    renewSelectionFlags();
    return selFlags_[size_t(row)] != 0;
}

void MultiColumnList::SetRowSelectedAt(int64_t row, bool on) {
    settle();
    checkRow(row, "SetRowSelectedAt");
    const QModelIndex i = model_->index(int(row), 0);
    // In single mode, selecting a row first drops the others. The current row is not moved.
    if (on && !multiple_) view_->selectionModel()->clearSelection();
    view_->selectionModel()->select(i, (on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                           QItemSelectionModel::Rows);
}

int64_t MultiColumnList::SelectedRowCount() const {
    renewSelectionFlags();
    return selCount_;
}

int64_t MultiColumnList::SelectedRowIndex() const {
    // The lowest top among the selection ranges, or -1 when nothing is selected.
    settle();
    int64_t best = -1;
    for (const QItemSelectionRange& r : view_->selectionModel()->selection())
        if (best < 0 || r.top() < best) best = r.top();
    return best;
}

void MultiColumnList::SetSelectedRowIndex(int64_t row) {
    settle();
    // A negative row deselects all rather than failing.
    if (row < 0) {
        DeselectAll();
        return;
    }
    checkRow(row, "SetSelectedRowIndex");
    const QModelIndex i = model_->index(int(row), 0);
    // Moves the current row as well as the selection, clearing any other selected rows.
    view_->selectionModel()->setCurrentIndex(i,
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void MultiColumnList::SelectAll() {
    settle();
    if (RowCount() == 0) return;
    // In single mode, selecting all selects only the first row.
    if (!multiple_) {
        SetSelectedRowIndex(0);
        return;
    }
    // One range over every cell; the flags then count every row.
    view_->selectionModel()->select(
        QItemSelection(model_->index(0, 0), model_->index(int(RowCount() - 1), int(ColumnCount() - 1))),
        QItemSelectionModel::ClearAndSelect);
}

MultiColumnList* MultiColumnList::OfWidget(QWidget* widget) {
    // Null for a widget that is not a list's view.
    auto* view = dynamic_cast<ListView*>(widget);
    return view ? view->list_ : nullptr;
}

void MultiColumnList::DeselectAll() {
    // The current row stays as it is.
    view_->selectionModel()->clearSelection();
}

// --- Sorting -----------------------------------------------------------------

namespace {
// Each row met is marked in the order itself, by the sign bit of the entry
// at its place, and the marks are taken off after: a table of a million
// flags made for each sort cost more in fresh pages than the check.
bool IsPermutation(std::vector<int>& order, int n) {
    // Every entry is checked to lie in 0..n-1 first, so that no entry starts with its sign bit
    // set. For {2,0,1}, entries 2, 0 and 1 are each marked once and the check passes. For {1,1,0},
    // the second visit finds entry 1 already marked, and the check fails. The marks are cleared in
    // both cases.
    if (int64_t(order.size()) != n) return false;
    for (const int r : order)
        if (r < 0 || r >= n) return false;
    bool once = true;
    for (size_t k = 0; k < order.size() && once; ++k) {
        int& at = order[size_t(order[k] & INT_MAX)];
        once = at >= 0;
        at |= INT_MIN;
    }
    for (int& r : order)
        r &= INT_MAX;
    return once;
}
} // namespace

void MultiColumnList::SetSortingColumn(int64_t col) {
    // An index out of range leaves the list with no sorting column. The rows are not sorted here.
    sortColumn_ = (col >= 0 && col < ColumnCount()) ? col : -1;
    updateSortIndicator();
}

MultiColumnList::SortDirection MultiColumnList::ColumnSortDirectionAt(int64_t col) const {
    return col >= 0 && col < int64_t(cols_.size()) ? cols_[size_t(col)].dir : SortNone;
}

void MultiColumnList::SetColumnSortDirectionAt(int64_t col, SortDirection d) {
    if (col < 0 || col >= ColumnCount()) return;
    cols_[size_t(col)].dir = d;
    updateSortIndicator();
}

void MultiColumnList::updateSortIndicator() {
    QHeaderView* hh = view_->horizontalHeader();
    // The indicator shows only for a sorting column that has a direction.
    const bool shown = sortColumn_ >= 0 && ColumnSortDirectionAt(sortColumn_) != SortNone;
    hh->setSortIndicatorShown(shown);
    if (shown)
        hh->setSortIndicator(int(sortColumn_), ColumnSortDirectionAt(sortColumn_) == SortDescending
                                                   ? Qt::DescendingOrder
                                                   : Qt::AscendingOrder);
}

void MultiColumnList::headerClicked(int col) {
    // A HeaderPressed handler that returns true stops the sort. A click on the sorting column
    // reverses its direction, and a column with none takes ascending. A new column keeps any
    // direction it had, or takes ascending.
    if (RaiseOr(false, "HeaderPressed", HeaderPressed, *this, int64_t(col))) return;
    if (col == sortColumn_) {
        SortDirection d = ColumnSortDirectionAt(col);
        SetColumnSortDirectionAt(col, d == SortAscending ? SortDescending : SortAscending);
    } else {
        if (ColumnSortDirectionAt(col) == SortNone) SetColumnSortDirectionAt(col, SortAscending);
        SetSortingColumn(col);
    }
    Sort();
}

void MultiColumnList::Sort() {
    // Settles first, so that every row is sorted.
    settle();
    const int64_t col = sortColumn_;
    const int n = int(RowCount());
    if (col < 0 || n < 2) return;
    const SortDirection dir = ColumnSortDirectionAt(col);
    if (dir == SortNone) return;
    std::vector<int>& order = sortOrder_;
    order.clear();
    bool ordered = false;
    // A SortOrder handler can fill order with a whole order and return true. If the result is not
    // a permutation of every row, the comparison sort is used instead.
    if (SortOrder) {
        // A handler that failed (memory running out, often) leaves the rows
        // as they are: a sort by comparisons of a large list would hold the
        // window long, each comparison failing in turn.
        const std::optional<bool> given = RaiseAnswer<bool>("SortOrder", SortOrder, *this, col, order);
        if (!given) return;
        ordered = *given;
    }
    if (ordered && IsPermutation(order, n)) {
        bool same = true;
        for (int k = 0; k < n && same; ++k)
            same = order[size_t(k)] == k;
        // An order that leaves every row in place changes nothing, and the selection is not
        // touched.
        if (same) return;
    } else {
        order.resize(size_t(n));
        std::iota(order.begin(), order.end(), 0);
        // False from the comparison sort means the rows were already in order or a comparison
        // failed; either way the rows stay as they are.
        if (!sortedByComparisons(col, dir, order)) return;
    }
    applyOrder(order);
}

// Sorts order by the comparison event (or the cells' texts); false when the
// rows were in order already.
bool MultiColumnList::sortedByComparisons(int64_t col, SortDirection dir, std::vector<int>& order) {
    const RowSource& rows = *model_->source_;
    // After a comparison that failed the rest are not asked, and the rows
    // stay as they are.
    bool failed = false;
    // A RowComparison handler that answers true sets the result. Otherwise the cells' texts are
    // compared without regard to case, and descending order reverses the sign. For "apple" and
    // "Banana", apple comes first ascending and Banana first descending.
    auto cmp = [&](int a, int b) {
        // Once a comparison has failed, every later one answers false, so the sort ends quickly
        // and its order is then thrown away.
        if (failed) return false;
        int64_t result = 0;
        bool handled = false;
        if (RowComparison) {
            const std::optional<bool> r =
                RaiseAnswer<bool>("RowComparison", RowComparison, *this, int64_t(a), int64_t(b), col, result);
            failed = !r;
            if (failed) return false;
            handled = *r;
        }
        if (!handled) {
            result = QString::compare(rows.Text(a, int(col)), rows.Text(b, int(col)), Qt::CaseInsensitive);
        }
        if (dir == SortDescending) result = -result;
        return result < 0;
    };
    // Rows already in order stay as they are: one look at each pair.
    if (std::is_sorted(order.begin(), order.end(), cmp)) return false;
    // Stable, and safe with a comparison that is not a strict order.
    std::stable_sort(order.begin(), order.end(), cmp);
    return !failed;
}

void MultiColumnList::applyOrder(const std::vector<int>& order) {
    // The selection follows its rows; kept as flags so that a large selection
    // costs one pass.
    QItemSelectionModel* sm = view_->selectionModel();
    // The flags are copied before the selection is cleared, because the clearing is silent and
    // does not update them.
    const bool hadSelection = sm->hasSelection();
    std::vector<char> sel;
    if (hadSelection) {
        renewSelectionFlags();
        sel = selFlags_;
    }
    {
        const QSignalBlocker block(sm);
        // Cleared before the permutation, so that the layout change has no selection ranges to
        // move.
        sm->clearSelection();
    }
    model_->permute(order);
    // New row k is selected when old row order[k] was selected.
    if (hadSelection) selectRows([&](int k) { return sel[size_t(order[size_t(k)])] != 0; });
    selValid_ = false;
}

void MultiColumnList::selectRows(const std::function<bool(int)>& on) {
    // Builds one range per run of selected rows: flags 1,1,0,1 give rows 0 to 1 and row 3. The
    // loop runs to n inclusive, so a run ending at the last row is closed too.
    QItemSelection s;
    const int n = int(RowCount());
    for (int k = 0, start = -1; k <= n; ++k) {
        const bool in = k < n && on(k);
        if (in && start < 0) start = k;
        if (!in && start >= 0) {
            s.select(model_->index(start, 0), model_->index(k - 1, int(ColumnCount() - 1)));
            start = -1;
        }
    }
    QItemSelectionModel* sm = view_->selectionModel();
    // Signals are blocked, so neither the flags nor SelectionChanged follow here; callers mark the
    // flags stale and raise the event themselves as needed.
    const QSignalBlocker block(sm);
    sm->select(s, QItemSelectionModel::Select);
    view_->viewport()->update();
}

// --- Reordering by dragging ---------------------------------------------------

void MultiColumnList::moveSelectedRows(int gap) {
    // The gap lies between 0 and n. The new order is the unselected rows before the gap, then the
    // selected rows in their old order, then the rest. With 5 rows, rows 1 and 3 selected and gap
    // 5, the order is 0,2,4,1,3 and rows 3 to 4 end up selected. With gap 0 it is 1,3,0,2,4.
    settle();
    const int n = int(RowCount());
    QItemSelectionModel* sm = view_->selectionModel();
    std::vector<int> moved;
    for (int r = 0; r < n; ++r)
        if (RowSelectedAt(r)) moved.push_back(r);
    if (moved.empty()) return;
    std::vector<int> order;
    order.reserve(size_t(n));
    std::vector<char> isMoved(size_t(n), 0);
    for (int r : moved)
        isMoved[size_t(r)] = 1;
    for (int r = 0; r <= n; ++r) {
        if (r == gap)
            for (int m : moved)
                order.push_back(m);
        if (r < n && !isMoved[size_t(r)]) order.push_back(r);
    }
    // Where the moved block begins in the new order, found from where its first row landed.
    int first = 0;
    while (first < n && order[size_t(first)] != moved.front())
        ++first;
    {
        const QSignalBlocker block(sm);
        sm->clearSelection();
    }
    model_->permute(order);
    // The moved rows are selected with signals blocked: RowsReordered is raised, SelectionChanged
    // is not.
    const QSignalBlocker block(sm);
    sm->select(QItemSelection(model_->index(first, 0),
                              model_->index(first + int(moved.size()) - 1, int(ColumnCount() - 1))),
               QItemSelectionModel::Select);
    view_->viewport()->update();
    selValid_ = false;
    Raise("RowsReordered", RowsReordered, *this);
}

// --- Scrolling and drops -----------------------------------------------------

void MultiColumnList::SetScrollBarsAutomatic(bool on) {
    // Automatic shows the vertical bar only when the rows overflow.
    view_->setVerticalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn);
}

bool MultiColumnList::ScrollBarsAutomatic() const {
    return view_->verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded;
}

int64_t MultiColumnList::ScrollPosition() const {
    // With per-item scrolling the value is the top row's index. Settling and running the layout
    // first make the bar's range current.
    settle();
    view_->layoutNow();
    return view_->verticalScrollBar()->value();
}

void MultiColumnList::SetScrollPosition(int64_t row) {
    settle();
    view_->layoutNow();
    QScrollBar* sb = view_->verticalScrollBar();
    // A row beyond the scroll bar's range is clamped to it, so scrolling past the end stops at the
    // last position.
    sb->setValue(int(std::clamp<int64_t>(row, sb->minimum(), sb->maximum())));
}

// While paced, the view hears of new rows and changed cells once a tick, in
// one insertion and one span: it paints what shows of them then, and nothing
// for rows out of sight.
void MultiColumnList::SetPaintsPaced(bool on) {
    // While paced, a 100 ms timer settles the rows. Turning pacing off settles at once through
    // setBatched(false), then drops the timer; the view_ context ends the connection if the view
    // goes first.
    if (on == PaintsPaced()) return;
    model_->setBatched(on);
    if (!on) {
        pacer_.reset();
        return;
    }
    pacer_ = std::make_unique<QTimer>();
    pacer_->setInterval(100);
    QObject::connect(pacer_.get(), &QTimer::timeout, view_, [this] { settle(); });
    pacer_->start();
}

void MultiColumnList::SetAcceptFileDrop(bool on) {
    // Stored on the drop target made in the constructor.
    drop_->AcceptFileDrop = on;
}

bool MultiColumnList::AcceptFileDrop() const {
    return drop_->AcceptFileDrop;
}

} // namespace platform
