// The file list with 100,000 rows of ten cells: adding them, rewriting one
// column, sorting by a column (through the list's row comparison), then a
// scroll to the middle. Prints each time in milliseconds, beside the same
// steps done with Qt's stock item model and table view as the baseline.
#include "QuietStart.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/MultiColumnList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardItemModel>
#include <QTableView>
#include <cstdio>
#include <cstdlib>

namespace {
QList<QStandardItem*> Row(int i) {
    QList<QStandardItem*> r;
    for (const QString& s :
         {QString::number(i + 1), QStringLiteral("/home/user/Documents/dossier/fichier_%1.txt").arg(i),
          QStringLiteral("☐"), QStringLiteral("fichier_%1").arg(i), QStringLiteral(".txt"),
          QStringLiteral("13/03/2009 19:03:02"), QStringLiteral("•"), QStringLiteral("fichier_%1.txt").arg(i),
          QString::number(1236967382 + i), QString()})
        r << new QStandardItem(s);
    return r;
}

// The baseline: the same steps on a stock model in a stock view.
struct Baseline {
    qint64 add, rewrite, sort, scroll;
};
Baseline RunBaseline(QApplication& app, int n) {
    // Left to the process's end: the stock model takes minutes to tear down
    // its rows one by one, which is no part of what is measured.
    QStandardItemModel& model = *new QStandardItemModel(0, 10);
    QTableView& view = *new QTableView;
    view.setModel(&model);
    view.resize(780, 134);
    QElapsedTimer t;
    Baseline b{};
    t.start();
    for (int i = 0; i < n; ++i)
        model.appendRow(Row(i));
    app.processEvents();
    b.add = t.elapsed();
    t.restart();
    for (int i = 0; i < n; ++i)
        model.item(i, 3)->setText(QStringLiteral("nom_%1").arg((i * 7919) % n, 6, 10, QChar('0')));
    app.processEvents();
    b.rewrite = t.elapsed();
    t.restart();
    model.sort(3);
    app.processEvents();
    b.sort = t.elapsed();
    t.restart();
    view.scrollTo(model.index(n / 2, 0));
    app.processEvents();
    b.scroll = t.elapsed();
    return b;
}
} // namespace

int main(int argc, char** argv) {
    QuietStart start;
    QApplication app(argc, argv);
    start.Open();
    WinMain* w = WinMain::Instance();
    platform::MultiColumnList* list = w->ListBoxFich();
    app.processEvents();
    const int n = 100000;
    QElapsedTimer t;

    t.start();
    for (int i = 0; i < n; ++i)
        list->AddRow({QString::number(i + 1),
                      QStringLiteral("/home/user/Documents/dossier/fichier_%1.txt").arg(i),
                      QStringLiteral("☐"), QStringLiteral("fichier_%1").arg(i), QStringLiteral(".txt"),
                      QStringLiteral("13/03/2009 19:03:02"), QStringLiteral("•"),
                      QStringLiteral("fichier_%1.txt").arg(i), QString::number(1236967382 + i), QString()});
    app.processEvents();
    const qint64 add = t.elapsed();

    t.restart();
    for (int i = 0; i < n; ++i)
        list->SetCellTextAt(i, 3, QStringLiteral("nom_%1").arg((i * 7919) % n, 6, 10, QChar('0')));
    app.processEvents();
    const qint64 rewrite = t.elapsed();

    // Sorted by column 3 through a comparison event that reads the cells, as
    // the program's does (texts ignoring case, row number on a tie).
    list->RowComparison = [](platform::MultiColumnList& l, int64_t r1, int64_t r2, int64_t col,
                             int64_t& result) {
        const int c = QString::compare(l.CellTextAt(r1, col), l.CellTextAt(r2, col), Qt::CaseInsensitive);
        if (c != 0)
            result = c > 0 ? 1 : -1;
        else
            result = l.CellTextAt(r1, 0).toLongLong() > l.CellTextAt(r2, 0).toLongLong() ? 1 : -1;
        return true;
    };
    t.restart();
    list->SetSortingColumn(3);
    list->Sort();
    app.processEvents();
    const qint64 sort = t.elapsed();

    t.restart();
    list->SetScrollPosition(n / 2);
    app.processEvents();
    const qint64 scroll = t.elapsed();

    std::printf("rows: %lld, first row after sort: %s\n", (long long)list->RowCount(),
                qPrintable(list->CellTextAt(0, 3)));
    const Baseline b = RunBaseline(app, n);
    auto line = [](const char* step, qint64 ours, qint64 base) {
        std::printf("%-22s ours %6lld ms   stock model %6lld ms   ratio %.2f\n", step, (long long)ours,
                    (long long)base, base > 0 ? double(ours) / double(base) : 0.0);
    };
    line("add 100000 rows", add, b.add);
    line("rewrite column 3", rewrite, b.rewrite);
    line("sort by column 3", sort, b.sort);
    line("scroll to middle", scroll, b.scroll);
    // Ends without tearing down the windows and the stock model; the private
    // data folder goes first.
    std::fflush(stdout);
    start.dir.remove();
    std::_Exit(0);
}
