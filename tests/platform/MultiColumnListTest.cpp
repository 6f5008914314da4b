#include "platform/controls/MultiColumnList.h"
#include "platform/controls/AppWindow.h"
#include "platform/media/Graphics.h"
#include "support/TestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QTableView>
#include <QTest>
#include <QUrl>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <new>
#include <unistd.h>

using namespace platform;

namespace {

struct ListFixture : ::testing::Test {
    AppWindow win;
    MultiColumnList* list = nullptr;

    void SetUp() override {
        win.SetBounds(50, 50, 820, 400);
        list = win.Make<MultiColumnList>();
        list->SetBounds(20, 14, 780, 300);
        list->SetColumnCount(10);
        list->SetColumnWidths("40,*,40,25%,60,140,20,0,0,0");
        list->SetMultipleSelection(true);
        win.Show();
        QApplication::processEvents();
    }
    QTableView* view() { return static_cast<QTableView*>(list->Widget()); }
    // Rows numbered 1..n with a name in column 3.
    void fill(const QStringList& names) {
        for (int i = 0; i < names.size(); ++i)
            list->AddRow({QString::number(i + 1), "/p", "", names[i]});
    }
    QStringList column(int col) {
        QStringList r;
        for (int64_t i = 0; i < list->RowCount(); ++i)
            r << list->CellTextAt(i, col);
        return r;
    }
};

TEST_F(ListFixture, ColumnWidthsTextSharesTheListWidth) {
    const int inner = view()->viewport()->width();
    const int quarter = inner / 4;
    EXPECT_EQ(list->ColumnWidthActual(0), 40);
    EXPECT_EQ(list->ColumnWidthActual(3), quarter);
    EXPECT_EQ(list->ColumnWidthActual(1), inner - (40 + 40 + quarter + 60 + 140 + 20));
    for (int c : {7, 8, 9}) {
        EXPECT_EQ(list->ColumnWidthActual(c), 0) << c;
        EXPECT_TRUE(view()->isColumnHidden(c)) << c;
    }
    EXPECT_EQ(list->ColumnWidths(), "40,*,40,25%,60,140,20,0,0,0");

    // The star column takes what the list gains.
    list->SetWidth(880);
    QApplication::processEvents();
    const int inner2 = view()->viewport()->width();
    EXPECT_EQ(list->ColumnWidthActual(3), inner2 / 4);
    EXPECT_EQ(list->ColumnWidthActual(1), inner2 - (40 + 40 + inner2 / 4 + 60 + 140 + 20));

    // A column the user drags keeps its new width in the text.
    view()->horizontalHeader()->resizeSection(4, 90);
    EXPECT_EQ(list->ColumnWidths(), "40,*,40,25%,90,140,20,0,0,0");
    // Limits hold against the user.
    list->SetColumnMaxWidth(4, 70);
    view()->horizontalHeader()->resizeSection(4, 200);
    EXPECT_EQ(list->ColumnWidthActual(4), 70);
}

// A set of rows goes at once, as one block or scattered: the rows that stay
// keep their order and their selection, and the top row stays in view.
TEST_F(ListFixture, RemoveRowsKeepsTheOthersAndTheirSelection) {
    struct Case {
        std::vector<int64_t> gone;
        QStringList left;
        QStringList selectedLeft;
    };
    const Case cases[] = {
        {{2, 3, 4}, {"1", "2", "6", "7", "8", "9", "10"}, {"2", "8"}},
        {{9, 0, 4, 4, 6}, {"2", "3", "4", "6", "8", "9"}, {"2", "8"}},
        {{}, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, {"2", "5", "8"}},
    };
    for (const Case& c : cases) {
        list->RemoveAllRows();
        fill({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"});
        for (int64_t r : {1, 4, 7})
            list->SetRowSelectedAt(r, true);
        int changes = 0;
        list->SelectionChanged = [&](MultiColumnList&) { ++changes; };
        list->RemoveRows(c.gone);
        list->SelectionChanged = nullptr;
        EXPECT_EQ(column(0), c.left);
        QStringList selected;
        for (int64_t r = 0; r < list->RowCount(); ++r)
            if (list->RowSelectedAt(r)) selected << list->CellTextAt(r, 0);
        EXPECT_EQ(selected, c.selectedLeft);
        EXPECT_EQ(list->SelectedRowCount(), c.selectedLeft.size());
        // Told once when a selected row went.
        EXPECT_EQ(changes > 0, c.selectedLeft.size() < 3) << changes;
    }
    EXPECT_THROW(list->RemoveRows({0, 10}), std::out_of_range);
    EXPECT_EQ(list->RowCount(), 10);

    // Scattered rows above the top row: the same row stays at the top.
    list->RemoveAllRows();
    QStringList many;
    for (int i = 0; i < 200; ++i)
        many << QString::number(i);
    fill(many);
    list->SetScrollPosition(100);
    ASSERT_EQ(list->ScrollPosition(), 100);
    list->RemoveRows({3, 5, 150});
    EXPECT_EQ(list->CellTextAt(list->ScrollPosition(), 0), "101");
}

TEST_F(ListFixture, CellsItalicsAndBounds) {
    list->AddRow(QStringList{"1", "/a"});
    list->AddRow("2");
    EXPECT_EQ(list->RowCount(), 2);
    EXPECT_EQ(list->LastAddedRowIndex(), 1);
    EXPECT_EQ(list->CellTextAt(1, 0), "2");
    EXPECT_EQ(list->CellTextAt(1, 9), ""); // hidden data columns exist on every row
    list->SetCellTextAt(1, 8, "1234567890");
    EXPECT_EQ(list->CellTextAt(1, 8), "1234567890");
    list->SetCellItalicAt(0, 1, true);
    EXPECT_TRUE(list->CellItalicAt(0, 1));
    EXPECT_FALSE(list->CellItalicAt(0, 0));
    EXPECT_TRUE(view()->model()->index(0, 1).data(Qt::FontRole).value<QFont>().italic());
    EXPECT_THROW(list->CellTextAt(2, 0), std::out_of_range);
    EXPECT_THROW(list->SetCellTextAt(0, 10, "x"), std::out_of_range);
    EXPECT_THROW(list->RemoveRowAt(-1), std::out_of_range);
    list->RemoveRowAt(0);
    EXPECT_EQ(list->CellTextAt(0, 0), "2");
    list->RemoveAllRows();
    EXPECT_EQ(list->RowCount(), 0);
    EXPECT_EQ(list->LastRowIndex(), -1);
}

TEST_F(ListFixture, SortUsesTheComparisonEventAndKeepsTheSelectionOnItsRows) {
    fill({"b", "A", "c", "a", "B"});
    list->SetRowSelectedAt(2, true); // "c"
    list->SetRowSelectedAt(3, true); // "a"
    int calls = 0;
    // Number order, as the file list does: the event decides.
    list->RowComparison = [&](MultiColumnList& l, int64_t r1, int64_t r2, int64_t col, int64_t& result) {
        ++calls;
        if (col != 0) return false;
        result = l.CellTextAt(r1, 0).toInt() > l.CellTextAt(r2, 0).toInt() ? 1 : -1;
        return true;
    };
    list->SetSortingColumn(3);
    list->Sort();
    EXPECT_GT(calls, 0);
    // Not handled: texts ignoring case, ties in their former order.
    EXPECT_EQ(column(3), QStringList({"A", "a", "b", "B", "c"}));
    EXPECT_EQ(column(0), QStringList({"2", "4", "1", "5", "3"}));
    EXPECT_EQ(list->SelectedRowCount(), 2);
    EXPECT_TRUE(list->RowSelectedAt(1)); // "a" (was 4)
    EXPECT_TRUE(list->RowSelectedAt(4)); // "c" (was 3)

    list->SetColumnSortDirectionAt(3, MultiColumnList::SortDescending);
    list->Sort();
    EXPECT_EQ(column(3), QStringList({"c", "b", "B", "A", "a"}));

    list->SetColumnSortDirectionAt(0, MultiColumnList::SortAscending);
    list->SetSortingColumn(0);
    list->Sort();
    EXPECT_EQ(column(0), QStringList({"1", "2", "3", "4", "5"}));
    EXPECT_TRUE(list->RowSelectedAt(2));
    EXPECT_TRUE(list->RowSelectedAt(3));
    EXPECT_EQ(list->SelectedRowIndex(), 2);
}

// A handler may give the whole order at once; one that is not an order of
// the rows leaves the sort to the comparisons.
TEST_F(ListFixture, SortTakesAWholeOrderFromItsEvent) {
    fill({"b", "A", "c", "a", "B"});
    list->SetRowSelectedAt(2, true); // "c"
    std::vector<int> given = {4, 3, 2, 1, 0};
    int asked = 0;
    list->SortOrder = [&](MultiColumnList&, int64_t col, std::vector<int>& order) {
        ++asked;
        EXPECT_EQ(col, 3);
        order = given;
        return true;
    };
    list->SetSortingColumn(3);
    list->Sort();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(column(3), QStringList({"B", "a", "c", "A", "b"}));
    EXPECT_EQ(list->SelectedRowIndex(), 2);
    for (const std::vector<int>& wrong :
         std::vector<std::vector<int>>{{0, 1, 2, 3}, {0, 0, 1, 2, 3}, {0, 1, 2, 3, 5}}) {
        list->RemoveAllRows();
        fill({"b", "A", "c", "a", "B"});
        given = wrong;
        list->Sort();
        EXPECT_EQ(column(3), QStringList({"A", "a", "b", "B", "c"}));
    }
}

// Handlers that fail, as when memory runs out, leave the rows as they are;
// after the first failure no comparison is asked, so a large list is not held
// by one failing comparison after another.
TEST_F(ListFixture, ASortWhoseHandlersFailLeavesTheRowsAsTheyAre) {
    QStringList names;
    for (int i = 0; i < 2000; ++i)
        names << QString("n%1").arg(i * 7919 % 2000, 4, 10, QChar('0'));
    fill(names);
    testsupport::RecordedFailures failures;
    int compared = 0;
    list->RowComparison = [&](MultiColumnList&, int64_t, int64_t, int64_t, int64_t&) -> bool {
        ++compared;
        throw std::bad_alloc();
    };
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "the whole order fails" : "the comparisons fail");
        list->SortOrder = nullptr;
        if (whole)
            list->SortOrder = [](MultiColumnList&, int64_t, std::vector<int>&) -> bool {
                throw std::bad_alloc();
            };
        compared = 0;
        list->SetSortingColumn(3);
        list->Sort();
        EXPECT_EQ(column(3), names);
        EXPECT_LE(compared, whole ? 0 : 1);
    }
    EXPECT_EQ(failures.list().size(), 2);
}

TEST_F(ListFixture, HeaderPressSortsAndTogglesDirection) {
    fill({"b", "c", "a"});
    bool cancel = false;
    list->HeaderPressed = [&](MultiColumnList&, int64_t) { return cancel; };
    QHeaderView* h = view()->horizontalHeader();
    const QPoint col3(h->sectionViewportPosition(3) + 5, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, col3);
    EXPECT_EQ(list->SortingColumn(), 3);
    EXPECT_EQ(column(3), QStringList({"a", "b", "c"}));
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, col3);
    EXPECT_EQ(list->ColumnSortDirectionAt(3), MultiColumnList::SortDescending);
    EXPECT_EQ(column(3), QStringList({"c", "b", "a"}));
    cancel = true;
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, col3);
    EXPECT_EQ(column(3), QStringList({"c", "b", "a"}));
}

TEST_F(ListFixture, CellPressGivesCellAndPositionAndCanKeepTheSelection) {
    fill({"x", "y", "z"});
    int64_t row = -9, col = -9, x = -9, y = -9;
    bool handled = false;
    list->CellPressed = [&](MultiColumnList&, int64_t r, int64_t c, int64_t px, int64_t py) {
        row = r, col = c, x = px, y = py;
        return handled;
    };
    const QRect cell = view()->visualRect(view()->model()->index(1, 3));
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(7, 3));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 3);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 3);
    EXPECT_TRUE(list->RowSelectedAt(1));
    handled = true;
    const QRect other = view()->visualRect(view()->model()->index(2, 0));
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, other.center());
    EXPECT_EQ(row, 2);
    EXPECT_FALSE(list->RowSelectedAt(2));
    EXPECT_TRUE(list->RowSelectedAt(1));
}

TEST_F(ListFixture, CellBackgroundIsPaintedByTheEvent) {
    fill({"a", "b"});
    list->PaintCellBackground = [](MultiColumnList&, Graphics& g, int64_t row, int64_t) {
        if (row % 2 == 0) {
            g.SetDrawingColor(QColor(0xF3, 0xF6, 0xFA));
            g.FillRectangle(0, 0, g.Width(), g.Height());
        }
        return false;
    };
    view()->viewport()->update();
    QApplication::processEvents();
    const QImage img = view()->viewport()->grab().toImage();
    const QRect r0 = view()->visualRect(view()->model()->index(0, 5));
    const QRect r1 = view()->visualRect(view()->model()->index(1, 5));
    const double dpr = img.devicePixelRatio();
    EXPECT_EQ(img.pixelColor((QPointF(r0.center()) * dpr).toPoint()), QColor(0xF3, 0xF6, 0xFA));
    EXPECT_NE(img.pixelColor((QPointF(r1.center()) * dpr).toPoint()), QColor(0xF3, 0xF6, 0xFA));
}

TEST_F(ListFixture, DropsTakeLocalFilesOnly) {
    testsupport::TempTree t;
    const QString a = t.file("a.txt"), d = t.dir("dir");
    QStringList entered, dropped;
    int exits = 0;
    list->DragEnter = [&](MultiColumnList&, const DropItems& i, int64_t) {
        entered = i.Paths();
        return false;
    };
    list->DragExit = [&](MultiColumnList&, const DropItems&, int64_t) { ++exits; };
    DropItems lastDrop;
    list->DropObject = [&](MultiColumnList&, const DropItems& i, int64_t) {
        dropped = i.Paths();
        lastDrop = i;
    };
    QWidget* vp = view()->viewport();
    auto send = [&](QEvent& e) { QApplication::sendEvent(vp, &e); };

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(d + "/"), QUrl("https://example.org/x")});
    {
        QDragEnterEvent e(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
        send(e);
        EXPECT_FALSE(e.isAccepted()) << "drops are off until switched on";
    }
    list->SetAcceptFileDrop(true);
    {
        QDragEnterEvent e(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
        send(e);
        EXPECT_TRUE(e.isAccepted());
        EXPECT_EQ(entered, QStringList({a, d}));
        QDragLeaveEvent l;
        send(l);
        EXPECT_EQ(exits, 1);
    }
    {
        QDragEnterEvent e(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
        send(e);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
        send(drop);
        EXPECT_EQ(dropped, QStringList({a, d}));
    }
    // A name that is not valid UTF-8 keeps its bytes and still names its item.
    const QByteArray odd = QFile::encodeName(t.path()) + "/caf\xe9.txt";
    const int fd = ::open(odd.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    QMimeData oddMime;
    oddMime.setUrls({QUrl::fromEncoded("file://" + odd.toPercentEncoding("/"))});
    {
        QDragEnterEvent e(QPoint(5, 5), Qt::CopyAction, &oddMime, Qt::LeftButton, {});
        send(e);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &oddMime, Qt::LeftButton, {});
        send(drop);
    }
    ASSERT_EQ(lastDrop.Count(), 1);
    EXPECT_EQ(lastDrop.NativePaths().at(0), odd);
    EXPECT_TRUE(lastDrop.Items().at(0).Exists());

    QMimeData web;
    web.setUrls({QUrl("https://example.org/x")});
    QDragEnterEvent e(QPoint(5, 5), Qt::CopyAction, &web, Qt::LeftButton, {});
    send(e);
    EXPECT_FALSE(e.isAccepted());
}

TEST_F(ListFixture, ScrollPositionIsTheTopRow) {
    for (int i = 0; i < 200; ++i)
        list->AddRow(QString::number(i + 1));
    list->SetScrollPosition(10);
    EXPECT_EQ(list->ScrollPosition(), 10);
    EXPECT_EQ(view()->rowAt(0), 10);
    list->SetFontSize(16);
    EXPECT_EQ(list->FontSize(), 16);
    EXPECT_GE(view()->rowHeight(0), QFontMetrics(view()->font()).height());
}

TEST_F(ListFixture, LargeListsCostTheRowsOwnWork) {
    // 100,000 rows: adding, rewriting a column, sorting and selecting stay
    // linear (well below the time a per-row cost in the list's size takes).
    QElapsedTimer t;
    t.start();
    const int n = 100000;
    for (int i = 0; i < n; ++i)
        list->AddRow({QString::number(i + 1), "/folder/file" + QString::number(i), "☐", "name", ".txt",
                      "01/01/2020 10:00:00", "•", "x", QString::number(i), ""});
    for (int i = 0; i < n; ++i)
        list->SetCellTextAt(i, 3, "n" + QString::number((i * 7919) % n));
    list->SelectAll();
    list->SetSortingColumn(3);
    list->Sort();
    EXPECT_EQ(list->SelectedRowCount(), n);
    list->SetScrollPosition(n / 2);
    QApplication::processEvents();
    EXPECT_LT(t.elapsed(), 60000);
    EXPECT_EQ(list->RowCount(), n);
    EXPECT_EQ(list->CellTextAt(0, 3), "n0");
}

} // namespace

namespace {

TEST_F(ListFixture, DraggedRowsMoveToTheGapWhereTheyAreDropped) {
    fill({"a", "b", "c", "d", "e"});
    list->RowDragReorder = true;
    int reordered = 0;
    list->RowsReordered = [&](MultiColumnList&) { ++reordered; };
    list->SetRowSelectedAt(0, true);
    list->SetRowSelectedAt(1, true);
    QWidget* vp = view()->viewport();
    const QRect from = view()->visualRect(view()->model()->index(1, 3));
    const QRect to = view()->visualRect(view()->model()->index(3, 3));
    const QPoint drop(to.center().x(), to.bottom() - 2); // lower half of "d": after it
    QTest::mousePress(vp, Qt::LeftButton, {}, from.center());
    QMouseEvent move(QEvent::MouseMove, QPointF(drop), vp->mapToGlobal(QPointF(drop)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(vp, &move);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, drop);
    EXPECT_EQ(reordered, 1);
    EXPECT_EQ(column(3).join(""), "cdabe");
    EXPECT_TRUE(list->RowSelectedAt(2));
    EXPECT_TRUE(list->RowSelectedAt(3));
    EXPECT_EQ(list->SelectedRowCount(), 2);
}

} // namespace

namespace {

TEST_F(ListFixture, CheckBoxAndEditableColumnsReportCellActions) {
    list->SetColumnType(0, MultiColumnList::TypeCheckBox);
    list->SetColumnType(1, MultiColumnList::TypeTextField);
    fill({"x", "y"});
    QList<std::pair<int64_t, int64_t>> actions;
    list->CellAction = [&](MultiColumnList&, int64_t r, int64_t c) { actions << std::make_pair(r, c); };
    // The user ticks the box of row 1 (the view writes the check state).
    EXPECT_TRUE(view()->model()->setData(view()->model()->index(1, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(list->CellCheckBoxValueAt(1, 0));
    EXPECT_FALSE(list->CellCheckBoxValueAt(0, 0));
    // Column 1 is edited in place.
    list->EditCellAt(0, 1);
    auto* editor = view()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "Icon");
    QTest::keyClick(editor, Qt::Key_Return);
    testsupport::PumpUntil([&] { return list->CellTextAt(0, 1) == "Icon"; }, 2000);
    EXPECT_EQ(list->CellTextAt(0, 1), "Icon");
    EXPECT_EQ(actions, (QList<std::pair<int64_t, int64_t>>{{1, 0}, {0, 1}}));
    // A code change raises no cell action.
    list->SetCellCheckBoxValueAt(0, 0, true);
    EXPECT_EQ(actions.size(), 2);
    // Other columns are not editable.
    EXPECT_FALSE(view()->model()->flags(view()->model()->index(0, 3)) & Qt::ItemIsEditable);
}

} // namespace

namespace {

TEST_F(ListFixture, ASelectionPassOverEveryRowAfterASortIsLinear) {
    // 50,000 rows, the first half selected, then sorted so that selected and
    // other rows alternate: the selection is then 25,000 ranges.
    const int n = 50000;
    for (int i = 0; i < n / 2; ++i)
        list->AddRow({QString::number(i)});
    list->SelectAll();
    for (int i = n / 2; i < n; ++i)
        list->AddRow({QString::number(i)});
    for (int i = 0; i < n; ++i) // row i goes to place 2i or 2(i - n/2) + 1
        list->SetCellTextAt(i, 1,
                            QString::number(i < n / 2 ? 2 * i : 2 * (i - n / 2) + 1).rightJustified(6, '0'));
    list->SetSortingColumn(1);
    list->Sort();
    ASSERT_EQ(list->CellTextAt(1, 1), "000001");

    QElapsedTimer t;
    t.start();
    int64_t selected = 0;
    bool alternate = true;
    for (int64_t r = 0; r < n; ++r) {
        const bool on = list->RowSelectedAt(r);
        selected += on;
        alternate &= on == (r % 2 == 0);
    }
    const qint64 ms = t.elapsed();
    EXPECT_LT(ms, 1000); // 25,000 ranges read per row take seconds
    EXPECT_EQ(selected, n / 2);
    EXPECT_TRUE(alternate);
    EXPECT_EQ(list->SelectedRowCount(), n / 2);
    RecordProperty("pass_ms", int(ms));
}

TEST_F(ListFixture, RowSelectedAtFollowsEveryChangeOfTheSelection) {
    fill({"e", "b", "d", "a", "c", "f"});
    QItemSelectionModel* sm = view()->selectionModel();
    auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        int64_t count = 0;
        for (int64_t r = 0; r < list->RowCount(); ++r) {
            EXPECT_EQ(list->RowSelectedAt(r), sm->isRowSelected(int(r), QModelIndex())) << r;
            count += sm->isRowSelected(int(r), QModelIndex());
        }
        EXPECT_EQ(list->SelectedRowCount(), count);
    };
    check("none");
    list->SetRowSelectedAt(1, true);
    list->SetRowSelectedAt(3, true);
    check("two rows");
    list->SetRowSelectedAt(1, false);
    check("one taken off");
    list->SelectAll();
    check("all");
    list->RemoveRowAt(0);
    check("a row removed");
    list->AddRowAt(2, {"9", "/p", "", "z"});
    check("a row inserted");
    list->SetSortingColumn(3);
    list->Sort();
    check("sorted");
    list->SetRowSelectedAt(4, false);
    list->SetColumnCount(11);
    check("a column more");
    list->SetColumnCount(10);
    list->SelectAll();
    list->SetRowSelectedAt(0, false);
    list->SetRowSelectedAt(2, false);
    list->moveSelectedRows(0);
    check("dragged");
    list->SetSelectedRowIndex(3);
    check("one row alone");
    list->SetMultipleSelection(false);
    list->SetRowSelectedAt(1, true);
    check("single selection");
    list->DeselectAll();
    check("cleared");
    list->RemoveAllRows();
    check("emptied");
}

} // namespace

namespace {

// Rows kept as numbers: a cell's text is made when asked, and every ask is
// counted.
struct NumberRows : RowSource {
    std::vector<int> values;
    mutable int64_t asked = 0;
    int64_t Count() const override { return int64_t(values.size()); }
    QString Text(int64_t row, int col) const override {
        ++asked;
        return col == 0 ? QString::number(values[size_t(row)])
                        : QStringLiteral("v%1").arg(values[size_t(row)]);
    }
    bool SetText(int64_t row, int, const QString& text) override {
        const int v = text.toInt();
        if (values[size_t(row)] == v) return false;
        values[size_t(row)] = v;
        return true;
    }
    bool Italic(int64_t row, int) const override { return values[size_t(row)] < 0; }
    bool SetItalic(int64_t, int, bool) override { return false; }
    bool Checked(int64_t, int) const override { return false; }
    bool SetChecked(int64_t, int, bool) override { return false; }
    void Insert(int64_t index, const QStringList& cells) override {
        values.insert(values.begin() + index, cells.value(0).toInt());
    }
    void Remove(int64_t index, int64_t count) override {
        values.erase(values.begin() + index, values.begin() + index + count);
    }
    void KeepOnly(const std::vector<char>& gone) override {
        std::vector<int> kept;
        for (size_t r = 0; r < values.size(); ++r)
            if (!gone[r]) kept.push_back(values[r]);
        values.swap(kept);
    }
    void Permute(const std::vector<int>& order) override {
        std::vector<int> next;
        for (int r : order)
            next.push_back(values[size_t(r)]);
        values.swap(next);
    }
    void Clear() override { values.clear(); }
};

TEST_F(ListFixture, ASourceGivesTheCellsAndFollowsSortRemovalAndDrag) {
    auto owned = std::make_unique<NumberRows>();
    NumberRows* rows = owned.get();
    list->SetRowSource(std::move(owned));
    const int n = 100000;
    for (int i = 0; i < n; ++i)
        list->AddRow(QString::number(n - i));
    QApplication::processEvents();
    // Only what is drawn is asked for: a screenful, not the 100,000 rows.
    rows->asked = 0;
    view()->viewport()->repaint();
    EXPECT_GT(rows->asked, 0);
    EXPECT_LT(rows->asked, 2000);
    EXPECT_EQ(list->CellTextAt(0, 3), "v100000");
    EXPECT_EQ(view()->model()->index(1, 3).data().toString(), "v99999");

    // Sorting, removing and dragging reorder the source with the view and
    // its selection.
    list->SetRowSelectedAt(n - 1, true); // the row of 1
    list->SetSortingColumn(0);
    list->SortOrder = [&](MultiColumnList&, int64_t, std::vector<int>& order) {
        order.resize(size_t(n));
        for (int k = 0; k < n; ++k)
            order[size_t(k)] = n - 1 - k;
        return true;
    };
    list->Sort();
    EXPECT_EQ(rows->values.front(), 1);
    EXPECT_TRUE(list->RowSelectedAt(0));
    EXPECT_EQ(list->SelectedRowCount(), 1);
    list->RemoveRows({1, 3, 5});
    EXPECT_EQ((std::vector<int>(rows->values.begin(), rows->values.begin() + 4)),
              (std::vector<int>{1, 3, 5, 7}));
    EXPECT_TRUE(list->RowSelectedAt(0));
    list->RowDragReorder = true;
    list->moveSelectedRows(3);
    EXPECT_EQ((std::vector<int>(rows->values.begin(), rows->values.begin() + 4)),
              (std::vector<int>{3, 5, 1, 7}));
    EXPECT_TRUE(list->RowSelectedAt(2));
    list->SetCellTextAt(2, 0, "-1");
    EXPECT_TRUE(list->CellItalicAt(2, 0));
    EXPECT_TRUE(view()->model()->index(2, 1).data(Qt::FontRole).value<QFont>().italic());
    list->RemoveAllRows();
    EXPECT_TRUE(rows->values.empty());
}

TEST_F(ListFixture, RowsAddedWhilePacedReachTheViewTogether) {
    QAbstractItemModel* model = view()->model();
    int insertions = 0;
    QObject::connect(model, &QAbstractItemModel::rowsInserted, [&] { ++insertions; });
    list->SetPaintsPaced(true);
    fill({"a", "b", "c"});
    for (int i = 0; i < 997; ++i)
        list->AddRow({QString::number(i + 4), "/p", "", "x"});
    // The rows are there for the program at once, their cells writable.
    EXPECT_EQ(list->RowCount(), 1000);
    list->SetCellTextAt(999, 3, "last");
    EXPECT_EQ(list->CellTextAt(999, 3), "last");
    EXPECT_EQ(insertions, 0);
    // The next paint brings them to the view in one insertion.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return model->rowCount() == 1000; }));
    EXPECT_EQ(insertions, 1);
    // Whatever needs the view's rows settles those added meanwhile first.
    list->AddRow({"1001", "/p", "", "y"});
    list->SelectAll();
    EXPECT_EQ(list->SelectedRowCount(), 1001);
    EXPECT_EQ(model->rowCount(), 1001);
    list->AddRow({"1002", "/p", "", "z"});
    list->SetPaintsPaced(false);
    EXPECT_EQ(model->rowCount(), 1002);
    EXPECT_EQ(insertions, 3);
}

} // namespace

// A list made in a window already on screen is shown, hence resized, while it
// is being built; its columns are laid out once it is done.
TEST(MultiColumnListInShownWindow, IsBuiltAndLaidOut) {
    AppWindow win;
    win.SetBounds(50, 50, 500, 300);
    win.Show();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return win.Widget()->isVisible(); }));
    MultiColumnList* list = win.Make<MultiColumnList>();
    list->SetBounds(10, 10, 400, 200);
    list->SetColumnCount(2);
    list->SetColumnWidths("100,*");
    QApplication::processEvents();
    const int inner = static_cast<QTableView*>(list->Widget())->viewport()->width();
    EXPECT_EQ(list->ColumnWidthActual(0), 100);
    EXPECT_EQ(list->ColumnWidthActual(1), inner - 100);
}

namespace {

// Calls back at each paint of a widget.
struct PaintWatch : QObject {
    std::function<void()> painted;
    PaintWatch(QWidget* w, std::function<void()> f) : painted(std::move(f)) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted();
        return false;
    }
};

// The view hears of every cell changed during a paced run before the list
// is painted again (its screen-reader update goes with it), and of nothing
// outside its rows.
// A selection in many separate runs paints as one in few: the rows in sight
// look the same whatever is selected out of sight. Its selected count and
// runs follow each change.
TEST_F(ListFixture, AScatteredSelectionPaintsAsTheViewDoes) {
    QStringList names;
    for (int i = 0; i < 3000; ++i)
        names << QStringLiteral("nom_%1.txt").arg(i);
    fill(names);
    list->PaintCellBackground = [](MultiColumnList&, Graphics& g, int64_t row, int64_t) {
        if (row % 2 == 0) g.FillRectangle(0, 0, double(g.Width()), double(g.Height()));
        return false;
    };
    list->SetCellItalicAt(3, 3, true);
    QItemSelectionModel* sm = view()->selectionModel();
    auto selectEvery = [&](int from, int to, int step) {
        QItemSelection s;
        for (int r = from; r < to; r += step)
            s.select(view()->model()->index(r, 0), view()->model()->index(r, 9));
        sm->select(s, QItemSelectionModel::Select);
    };
    sm->setCurrentIndex(view()->model()->index(5, 1), QItemSelectionModel::NoUpdate);
    selectEvery(1, 40, 3);
    list->SetRowSelectedAt(2, true);
    QApplication::processEvents();
    ASSERT_FALSE(list->SelectionScattered());
    const QImage few = view()->viewport()->grab().toImage();

    selectEvery(1000, 3000, 2); // out of sight
    ASSERT_TRUE(list->SelectionScattered());
    EXPECT_EQ(list->SelectedRowCount(), 13 + 1 + 1000);
    const QImage many = view()->viewport()->grab().toImage();
    EXPECT_TRUE(few == many);

    // Rows in sight changed while scattered: drawn as the view would.
    list->SetRowSelectedAt(8, true);
    list->SetRowSelectedAt(4, false);
    list->SetRowSelectedAt(7, false);
    view()->viewport()->repaint();
    const QImage scattered = view()->viewport()->grab().toImage();
    sm->select(QItemSelection(view()->model()->index(1000, 0), view()->model()->index(2999, 9)),
               QItemSelectionModel::Deselect);
    ASSERT_FALSE(list->SelectionScattered());
    EXPECT_TRUE(view()->viewport()->grab().toImage() == scattered);
    EXPECT_EQ(list->SelectedRowCount(), 13 + 1 + 1 - 2);
}

// Cells a source changed itself over many rows reach the view in one notice,
// at once or, while paced, with the next paint.
TEST_F(ListFixture, CellsChangedInARowSpanReachTheViewInOneNotice) {
    fill({"a", "b", "c", "d"});
    std::vector<std::pair<int, int>> told;
    QObject::connect(
        view()->model(), &QAbstractItemModel::dataChanged,
        [&](const QModelIndex& a, const QModelIndex& b) { told.emplace_back(a.row(), b.row()); });
    list->CellsChangedIn(0, 3, 0, 0);
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{0, 3}}));
    told.clear();
    list->SetPaintsPaced(true);
    list->CellsChangedIn(1, 2, 0, 1);
    EXPECT_TRUE(told.empty());
    list->SetPaintsPaced(false);
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_THROW(list->CellsChangedIn(0, 4, 0, 0), std::out_of_range);
}

TEST_F(ListFixture, CellsChangedWhilePacedReachTheViewBeforeThePaint) {
    fill({"a", "b", "c", "d"});
    QAbstractItemModel* model = view()->model();
    std::vector<std::pair<int, int>> told; // rows of each data change the view heard of
    QObject::connect(
        model, &QAbstractItemModel::dataChanged,
        [&](const QModelIndex& a, const QModelIndex& b) { told.emplace_back(a.row(), b.row()); });
    auto heard = [&](int row) {
        return std::any_of(told.begin(), told.end(),
                           [row](auto s) { return s.first <= row && row <= s.second; });
    };
    win.Show();
    std::vector<std::pair<bool, bool>> atPaint; // rows 1 and 3 heard of, at each paint
    PaintWatch watch(view()->viewport(), [&] { atPaint.emplace_back(heard(1), heard(3)); });
    // The window's first paint is behind it.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !atPaint.empty(); }));
    QApplication::processEvents();
    atPaint.clear();

    list->SetPaintsPaced(true);
    list->SetCellTextAt(1, 3, "B");
    list->SetCellTextAt(3, 3, "D");
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !atPaint.empty(); }));
    EXPECT_EQ(atPaint.front(), std::make_pair(true, true));
    EXPECT_EQ(view()->model()->index(3, 3).data().toString(), "D");

    // A row changed then removed: what is told after stays within the rows left.
    list->SetCellTextAt(3, 3, "D2");
    list->RemoveRowAt(3);
    told.clear();
    list->SetCellTextAt(0, 3, "A");
    list->SetPaintsPaced(false);
    EXPECT_TRUE(heard(0));
    for (auto [first, last] : told)
        EXPECT_LT(last, list->RowCount());
}

} // namespace

// A name's control characters are shown, never acted on: "Icon" with its
// carriage return, or a name cut by a line feed, must not show as the name
// beside it. The cell keeps its text.
TEST_F(ListFixture, ControlCharactersInANameShowAsSymbols) {
    const QStringList pairs[] = {{"Icon\r", "Icon"}, {"photo.jpg\n.txt", "photo.jpg"}, {"a\tb", "a b"}};
    for (const QStringList& pair : pairs) {
        list->RemoveAllRows();
        fill(pair);
        QApplication::processEvents();
        const auto cell = [&](int row) {
            return view()->viewport()->grab(view()->visualRect(view()->model()->index(row, 3))).toImage();
        };
        EXPECT_NE(cell(0), cell(1)) << pair[0].toStdString();
        EXPECT_EQ(list->CellTextAt(0, 3), pair[0]);
    }
}
