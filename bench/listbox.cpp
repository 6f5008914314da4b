// The file list with 100,000 rows of ten cells: adding them, rewriting one
// column, sorting by a column (through the list's row comparison), then a
// scroll to the middle. Prints each time in milliseconds.
#include "mainwindow/WinMain.h"
#include "platform/MultiColumnList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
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

    std::printf("rows: %lld\nadd 100000 rows: %lld ms\nrewrite column 3: %lld ms\nsort by column 3: %lld ms\n"
                "scroll to middle: %lld ms\nfirst row after sort: %s\n",
                (long long)list->RowCount(), (long long)add, (long long)rewrite, (long long)sort,
                (long long)scroll, qPrintable(list->CellTextAt(0, 3)));
    return 0;
}
