// The main list's row store gives back every cell's text exactly as given.
#include "mainwindow/FileListStore.h"
#include "engine/NameRules.h"
#include "mainwindow/UpathTable.h"
#include "platform/files/FileItem.h"
#include "platform/text/NameBytes.h"
#include "support/TestSupport.h"
#include "util/Fncts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <numeric>
#include <unistd.h>

using Col = FileListRow::Column;

TEST(FileListStore, EveryCellGivesBackItsText) {
    const struct {
        int col;
        QString text;
    } cases[] = {
        {Col::ColNumber, "1"},
        {Col::ColNumber, "100001"},
        {Col::ColNumber, "007"}, // not as a number writes it: kept as text
        {Col::ColNumber, "-5"},
        {Col::ColNumber, "##########"},
        {Col::ColNumber, "99999999999999999999"}, // beyond 64 bits
        {Col::ColSeconds, "1236967382"},
        {Col::ColSeconds, "0"},
        {Col::ColSeconds, "-86400"},
        {Col::ColSeconds, " 12"},
        {Col::ColPath, "/tmp/dossier/fichier.txt"},
        {Col::ColPath, "/tmp/dossier/"},
        {Col::ColPath, QString::fromUtf8("/tmp/été/名前.txt")},
        // A carried stray byte, and two carried bytes that would read as
        // one UTF-8 character if written back and read again.
        {Col::ColPath, QString("/tmp/a") + QChar(0xDCE9) + ".txt"},
        {Col::ColPath, QString("/tmp/") + QChar(0xDCC3) + QChar(0xDCA9)},
        {Col::ColPath, QString("/tmp/") + QChar(0xD800)}, // a surrogate that carries no byte
        {Col::ColPath, "/"},
        {Col::ColPath, "/a"},
        {Col::ColPath, "a"},
        {Col::ColPath, "//"},
        {Col::ColPath, QString("/tmp/") + QChar(0xDCE9) + "/"},
        {Col::ColLock, QString::fromUtf8("☐⌷")},
        {Col::ColBase, "fichier_0001"},
        {Col::ColBase, QString::fromUtf8("café")},
        {Col::ColBase, QString::fromUtf8("日本")},
        {Col::ColBase, QString("x") + QChar(0xDC80)},
        {Col::ColExt, ".txt"},
        {Col::ColExt, "1234567"},
        {Col::ColExt, "12345678"},
        {Col::ColExt, QString::fromUtf8("é")},
        {Col::ColExt, QString(QChar(0))},
        {Col::ColExt, QString::fromUtf8("ƒ")},
        {Col::ColDate, "13/03/2009 19:03:02"},
        {Col::ColDate, "00/00/0000 00:00:00"},
        {Col::ColDate, "99/99/9999 99:99:99"},
        {Col::ColDate, "13/03/2009 19:03:0x"},
        {Col::ColDate, "13-03-2009 19:03:02"},
        {Col::ColStatus, QString::fromUtf8("•")},
        {Col::ColStatus, " "},
        {Col::ColNewName, "IMG_00001_FICHIER.txt"},
        {Col::ColUnused, "x"},
    };
    FileListStore store;
    for (const auto& c : cases) {
        QStringList cells(FileListRow::ColumnCount);
        cells[c.col] = c.text;
        store.Insert(store.Count(), cells);
        const int64_t row = store.Count() - 1;
        EXPECT_EQ(store.Text(row, c.col), c.text) << c.col << " " << qPrintable(c.text);
        for (int other = 0; other < FileListRow::ColumnCount; ++other)
            if (other != c.col) {
                EXPECT_EQ(store.Text(row, other), QString()) << other;
            }
        // Written over, then back.
        EXPECT_TRUE(store.SetText(row, c.col, "2"));
        EXPECT_EQ(store.Text(row, c.col), "2");
        EXPECT_TRUE(store.SetText(row, c.col, c.text));
        EXPECT_FALSE(store.SetText(row, c.col, c.text));
        EXPECT_EQ(store.Text(row, c.col), c.text);
        // A number given as one reads as its text, over any cell.
        EXPECT_TRUE(store.SetNumber(row, c.col, -42));
        EXPECT_EQ(store.Text(row, c.col), "-42");
        EXPECT_FALSE(store.SetNumber(row, c.col, -42));
        EXPECT_FALSE(store.SetText(row, c.col, "-42"));
    }
    store.Insert(0, {"12", "/p", "", "", "", "", "", "", "007"});
    EXPECT_EQ(store.NumberAt(0, Col::ColNumber), 12);
    EXPECT_EQ(store.NumberAt(0, Col::ColSeconds), std::nullopt);
    EXPECT_EQ(store.NumberAt(0, Col::ColPath), std::nullopt);
}

// A number cell reads as the number it holds, else as its text reads as a
// number anywhere (an empty cell, a row not previewed yet: 0), for the sort
// as for the program; a list emptied and filled again reads its new texts.
TEST(FileListStore, NumberCellsReadAsTheirTextsReadAsNumbers) {
    const struct {
        QString text;
        int64_t number;
    } cases[] = {
        {"", 0},
        {"12", 12},
        {"-3", -3},
        {"007", 7},
        {"+5", 5},
        {"12abc", 12},
        {"1.9", 1},
        {"abc", 0},
        {engine::kNoValue, 0},
        {"9223372036854775808", INT64_MAX},
    };
    FileListStore store;
    for (int round = 0; round < 2; ++round) {
        store.Clear();
        for (const auto& c : cases) {
            // The second round gives each text another's place among the texts met.
            const QString text = round == 0 ? c.text : cases[std::size(cases) - 1 - store.Count()].text;
            QStringList cells(FileListRow::ColumnCount);
            cells[Col::ColNumber] = cells[Col::ColSeconds] = cells[Col::ColBase] = text;
            store.Insert(store.Count(), cells);
        }
        std::vector<int64_t> sortNumbers, sortSeconds;
        store.ForEachSortCells(Col::ColDate, false, [&](int64_t, const FileListStore::SortCells& cells) {
            sortNumbers.push_back(cells.number);
            sortSeconds.push_back(cells.seconds);
        });
        for (int64_t row = 0; row < store.Count(); ++row) {
            const size_t k = size_t(round == 0 ? row : int64_t(std::size(cases)) - 1 - row);
            SCOPED_TRACE(qPrintable(cases[k].text));
            for (const int col : {Col::ColNumber, Col::ColSeconds, Col::ColBase})
                EXPECT_EQ(store.NumberOf(row, col), cases[k].number) << col;
            EXPECT_EQ(sortNumbers[size_t(row)], cases[k].number);
            EXPECT_EQ(sortSeconds[size_t(row)], cases[k].number);
        }
    }
}

// One text given to a column of many rows at once leaves each cell as
// writing it row by row does, whatever each held (a short text kept in the
// row, a longer or a wider one in a block, a date), touches no row outside
// and tells whether any cell changed.
TEST(FileListStore, OneTextGivenToManyRowsReadsAsGivenRowByRow) {
    const QStringList held{"",
                           "ab",
                           "##",
                           "##########",
                           "a_much_longer_name_0001.txt",
                           QString::fromUtf8("日本語の名前"),
                           "13/03/2009 19:03:02",
                           "12345678"};
    const QStringList given{"",
                            "x",
                            "##########",
                            "a_much_longer_name_0001.txt",
                            QString::fromUtf8("∆"),
                            QString::fromUtf8("日本"),
                            "13/03/2009 19:03:02",
                            "77"};
    for (const int col : {int(Col::ColNumber), int(Col::ColPath), int(Col::ColLock), int(Col::ColBase),
                          int(Col::ColExt), int(Col::ColDate), int(Col::ColStatus), int(Col::ColNewName),
                          int(Col::ColSeconds), int(Col::ColUnused)}) {
        for (const QString& text : given) {
            SCOPED_TRACE(testing::Message() << col << " " << qPrintable(text));
            FileListStore bulk, one;
            // Each held text on a row of its own, twice, the first and last
            // rows kept out.
            for (int k = 0; k < 2 * int(held.size()) + 2; ++k) {
                QStringList cells(FileListRow::ColumnCount);
                cells[col] = k == 0 ? QStringLiteral("first") : held[(k - 1) % held.size()];
                bulk.Insert(bulk.Count(), cells);
                one.Insert(one.Count(), cells);
            }
            const int64_t last = bulk.Count() - 1;
            bool changed = false;
            for (int64_t row = 1; row < last; ++row)
                changed = one.SetText(row, col, text) || changed;
            EXPECT_EQ(bulk.SetTextIn(1, last, col, text), changed);
            for (int64_t row = 0; row <= last; ++row)
                EXPECT_EQ(bulk.Text(row, col), one.Text(row, col)) << row;
            EXPECT_FALSE(bulk.SetTextIn(1, last, col, text));
            // Written over by a short text and back, through the blocks reused.
            EXPECT_TRUE(bulk.SetTextIn(0, bulk.Count(), col, "1"));
            bulk.SetTextIn(0, bulk.Count(), col, text);
            for (int64_t row = 0; row <= last; ++row)
                EXPECT_EQ(bulk.Text(row, col), text) << row;
        }
    }
    // Out of the table's rows: nothing.
    FileListStore store;
    store.Insert(0, QStringList(FileListRow::ColumnCount));
    EXPECT_FALSE(store.SetTextIn(1, 5, Col::ColStatus, "x"));
    EXPECT_TRUE(store.SetTextIn(-3, 5, Col::ColStatus, "x"));
    EXPECT_EQ(store.Text(0, Col::ColStatus), "x");
}

// Texts given to several columns at once, a mark, a packed text and the path
// among them, leave the rows as writing each cell does.
TEST(FileListStore, TextsGivenToSeveralColumnsAtOnceReadAsGivenRowByRow) {
    FileListStore bulk, one;
    for (int k = 0; k < 6; ++k) {
        QStringList cells(FileListRow::ColumnCount);
        cells[Col::ColPath] = QStringLiteral("/d/f%1").arg(k);
        cells[Col::ColStatus] = k % 2 ? QStringLiteral("x") : QString();
        cells[Col::ColNewName] = k % 3 ? QStringLiteral("a_much_longer_name_%1.txt").arg(k) : QString();
        bulk.Insert(k, cells);
        one.Insert(k, cells);
    }
    const std::pair<int, QString> status{Col::ColStatus, "x"}, newName{Col::ColNewName, "-"},
        path{Col::ColPath, "/e/g"};
    for (int64_t row = 1; row < 5; ++row)
        for (const auto& [col, text] : {status, newName, path})
            one.SetText(row, col, text);
    EXPECT_TRUE(bulk.SetTextsIn(1, 5, {status, newName, path}));
    for (int64_t row = 0; row < 6; ++row)
        for (const int col : {Col::ColStatus, Col::ColNewName, Col::ColPath})
            EXPECT_EQ(bulk.Text(row, col), one.Text(row, col)) << row << " " << col;
    EXPECT_FALSE(bulk.SetTextsIn(1, 5, {status, newName, path}));
}

// A preview written as values leaves every cell as writing its texts one by
// one would, and tells exactly the cells that changed.
TEST(FileListStore, APreviewWrittenAsValuesGivesTheCellsTexts) {
    using Kind = FileListRow::Kind;
    using Status = FileListRow::Status;
    const auto row = [](Kind kind, Status status, bool locked, bool invisible, int64_t seconds,
                        const QString& base, const QString& ext) {
        FileListRow v;
        v.kind = kind;
        v.status = status;
        v.locked = locked;
        v.invisible = invisible;
        v.seconds = seconds;
        v.base = base;
        v.ext = ext;
        v.newName = base + ext;
        return v;
    };
    const FileListRow values[] = {
        row(Kind::File, Status::Change, false, false, 1236967382, "IMG_00001_FICHIER", ".txt"),
        row(Kind::File, Status::Same, true, false, 0, "a", ""),
        row(Kind::File, Status::NotShown, false, true, -86400, ".cache", ""),
        row(Kind::Folder, Status::Problem, true, true, 4102444800, QString::fromUtf8("日本語の名前"), ""),
        row(Kind::Alias, Status::ChangeNoExt, false, false, 1, QString::fromUtf8("été"), ".jpeg"),
        row(Kind::DeadAlias, Status::SameNoExt, false, false, 1, QString("x") + QChar(0xDC80), ".md"),
    };
    // What a row held before: nothing, a preview's texts, odd texts.
    const QStringList before[] = {
        QStringList(),
        {"1", "/t/a", QString::fromUtf8("☑⌷"), "a", ".txt", "13/03/2009 19:03:02", QString::fromUtf8("•"),
         "a.txt", "1236967382"},
        {"1", "/t/a", "?", QString(40, u'b'), QString::fromUtf8("ƒ"), "x", " ", engine::kNoValue, "007"},
    };
    for (const QStringList& cells : before)
        for (const FileListRow& v : values) {
            FileListStore byValue, byText;
            byValue.Insert(0, cells);
            byText.Insert(0, cells);
            uint16_t changedByText = 0;
            const auto set = [&](int col, const QString& text) {
                if (byText.SetText(0, col, text)) changedByText |= uint16_t(1u << col);
            };
            set(Col::ColNewName, v.newName);
            set(Col::ColBase, v.base);
            set(Col::ColExt, v.KindCell());
            set(Col::ColLock, rowmark::LockCell(v.locked, v.invisible));
            if (v.status != Status::NotShown) set(Col::ColStatus, FileListRow::StatusMark(v.status));
            set(Col::ColDate, v.DateCell());
            set(Col::ColSeconds, QString::number(v.seconds));

            EXPECT_EQ(byValue.SetPreview(0, v), changedByText) << qPrintable(v.newName);
            for (int col = 0; col < FileListRow::ColumnCount; ++col)
                EXPECT_EQ(byValue.Text(0, col), byText.Text(0, col)) << col << " " << qPrintable(v.newName);
            EXPECT_EQ(byValue.NumberAt(0, Col::ColSeconds), v.seconds);
            EXPECT_EQ(byValue.SetPreview(0, v), 0) << "written again";
        }
    // Marks met before the list was emptied are written right after it.
    FileListStore store;
    store.Insert(0, {});
    store.SetPreview(0, values[0]);
    store.Clear();
    store.Insert(0, {"1", "/t/a", "x", "", "", "", "y"});
    store.SetPreview(0, values[0]);
    EXPECT_EQ(store.Text(0, Col::ColLock), rowmark::LockCell(false, false));
    EXPECT_EQ(store.Text(0, Col::ColStatus), rowmark::Change);
}

// A path given as its bytes reads as the text those bytes make, and a path
// cell is compared with bytes exactly as with that text.
TEST(FileListStore, APathGivenAsBytesReadsAsItsText) {
    const QByteArray paths[] = {
        "/tmp/dossier/fichier.txt",
        "/tmp/dossier/FICHIER.txt",
        "/tmp/dossier/a",
        "/tmp/autre/a",
        "/tmp/\xC3\xA9t\xC3\xA9/\xE5\x90\x8D\xE5\x89\x8D.txt",
        "/tmp/\xE9/nom_un_peu_long.txt", // a stray byte in the folder
        "/tmp/\xC3/\xA9",                // a UTF-8 pair cut by "/"
        "/tmp/d/\xC3\xA9\xFF\xFE"
        "abcdefgh", // stray bytes in a long name
        "/tmp/d/\xFF",
        "/",
        "/a",
    };
    const auto textOf = [](const QByteArray& path, bool mark) {
        return platform::NameBytes::Text(path) + (mark ? "/" : "");
    };
    for (const bool mark : {false, true})
        for (const QByteArray& start : paths)
            for (const QByteArray& path : paths) {
                FileListStore byBytes, byText;
                byBytes.Insert(0, {"1", textOf(start, mark)});
                byText.Insert(0, {"1", textOf(start, mark)});
                const QString text = textOf(path, mark);
                for (const QByteArray& other : paths)
                    for (const bool otherMark : {false, true})
                        EXPECT_EQ(byBytes.PathIs(0, other, otherMark),
                                  textOf(other, otherMark) == byText.Text(0, 1))
                            << start.constData() << " " << other.constData();
                EXPECT_EQ(byBytes.SetPathBytes(0, path, mark), byText.SetText(0, 1, text))
                    << start.constData() << " " << path.constData();
                EXPECT_EQ(byBytes.Text(0, 1), text);
                EXPECT_TRUE(byBytes.PathIs(0, path, mark));
                EXPECT_FALSE(byBytes.SetPathBytes(0, path, mark));
            }
    // One row renamed again and again, names growing and shrinking: each
    // write reads back whole, in the one packed form its bytes have.
    FileListStore chain;
    chain.Insert(0, {"1", "/tmp/d/x"});
    FileListStore::Packed packed = FileListStore::Packed::OfText("nom_de_d\u00e9part.txt");
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < std::size(paths); ++i) {
            const QByteArray& path = paths[round == 0 ? i : std::size(paths) - 1 - i];
            chain.SetPathBytes(0, path, false);
            EXPECT_EQ(chain.Text(0, 1), textOf(path, false)) << path.constData();
            EXPECT_TRUE(chain.PathIs(0, path, false)) << path.constData();
            packed.SetBytes(path);
            EXPECT_TRUE(packed == FileListStore::Packed::OfBytes(path)) << path.constData();
            EXPECT_EQ(packed.Text(), platform::NameBytes::Text(path)) << path.constData();
        }
}

TEST(FileListStore, RowsMoveWholeWithTheirMarks) {
    FileListStore store;
    for (int i = 0; i < 6; ++i) {
        store.Insert(store.Count(), {QString::number(i + 1), QStringLiteral("/f%1").arg(i)});
        store.SetItalic(i, Col::ColPath, i % 2 == 0);
    }
    store.Permute({5, 0, 4, 1, 3, 2});
    store.KeepOnly({0, 1, 0, 0, 1, 0});
    store.Remove(0, 1);
    store.Insert(1, {"9", "/g"});
    QStringList numbers, paths;
    for (int64_t r = 0; r < store.Count(); ++r) {
        numbers << store.Text(r, Col::ColNumber);
        paths << store.Text(r, Col::ColPath);
        EXPECT_EQ(store.Italic(r, Col::ColPath), r != 1 && store.NumberAt(r, Col::ColNumber).value() % 2 == 1)
            << r;
    }
    EXPECT_EQ(numbers.join(QLatin1Char(',')), "5,9,2,3");
    EXPECT_EQ(paths.join(QLatin1Char(',')), "/f4,/g,/f1,/f2");
    // Again, rows written to after they moved.
    store.Permute({2, 0, 3, 1});
    EXPECT_TRUE(store.SetText(0, Col::ColBase, "b2"));
    store.Insert(2, {"7", "/h"});
    store.Remove(3, 2);
    store.Insert(0, {"8", "/i"});
    numbers.clear();
    paths.clear();
    for (int64_t r = 0; r < store.Count(); ++r) {
        numbers << store.Text(r, Col::ColNumber);
        paths << store.Text(r, Col::ColPath);
    }
    EXPECT_EQ(numbers.join(QLatin1Char(',')), "8,2,5,7");
    EXPECT_EQ(paths.join(QLatin1Char(',')), "/i,/f1,/f4,/h");
    EXPECT_EQ(store.Text(1, Col::ColBase), "b2");
    EXPECT_TRUE(store.Italic(2, Col::ColPath));
    store.Clear();
    EXPECT_EQ(store.Count(), 0);
}

// A cleared table takes new rows at once while its old ones are freed as
// the event loop turns, also when it is cleared again or goes meanwhile.
TEST(FileListStore, ClearedRowsLeaveWhileNewOnesCome) {
    auto fill = [](FileListStore& store, const QString& tag, int n) {
        for (int i = 0; i < n; ++i)
            store.Insert(store.Count(),
                         {QString::number(i + 1), QStringLiteral("/%1/nom_%2.txt").arg(tag).arg(i), "",
                          QStringLiteral("nom_long_%1").arg(i)});
    };
    auto expectRows = [](const FileListStore& store, const QString& tag, int n) {
        ASSERT_EQ(store.Count(), n);
        for (int i = 0; i < n; i += 997) {
            EXPECT_EQ(store.Text(i, Col::ColPath), QStringLiteral("/%1/nom_%2.txt").arg(tag).arg(i));
            EXPECT_EQ(store.Text(i, Col::ColBase), QStringLiteral("nom_long_%1").arg(i));
        }
    };
    {
        FileListStore store;
        fill(store, "a", 50000);
        store.Clear();
        fill(store, "b", 30000);
        store.Clear(); // the first rows not all freed yet
        fill(store, "c", 25000);
        for (int k = 0; k < 20; ++k)
            QCoreApplication::processEvents();
        expectRows(store, "c", 25000);
        store.Clear();
        EXPECT_EQ(store.Count(), 0);
        fill(store, "d", 10);
        expectRows(store, "d", 10);
    } // gone with rows still to free
    QCoreApplication::processEvents();
}

// A name that is not UTF-8, as the walk lists it: the path cell names the
// very item again.
TEST(FileListStore, APathWithStrayBytesStillNamesItsItem) {
    testsupport::TempTree dir;
    const QByteArray path = QFile::encodeName(dir.path()) + "/caf\xE9 \xC3\xA9.txt";
    {
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    const platform::FileItem item = platform::FileItem::FromNativePath(path);
    FileListStore store;
    store.Insert(0, {"1", Fncts::AbsPath_f(item, false)});
    const platform::FileItem back = Fncts::GetFitemAbsPath(store.Text(0, Col::ColPath), false);
    ASSERT_FALSE(back.IsNull());
    EXPECT_EQ(back.NativePathBytes(), path);
    EXPECT_TRUE(back.Exists());
}

// The item table's path index follows every write: a path stays held while
// any slot holds it, whatever order the slots change in.
TEST(UpathTable, HoldsEachPathWhileASlotHoldsIt) {
    UpathTable t;
    t.Append("/t/a");
    t.Append("/t/a");
    EXPECT_TRUE(t.AppendNew("/t/b"));
    EXPECT_FALSE(t.AppendNew("/t/a"));
    EXPECT_EQ(t.size(), 3);
    t.Set(0, "/t/c");
    EXPECT_TRUE(t.Contains("/t/a")) << "slot 1 still holds it";
    t.Set(1, "/t/b");
    EXPECT_FALSE(t.Contains("/t/a"));
    t.Set(2, QByteArray()); // a removed row's slot
    EXPECT_TRUE(t.Contains("/t/b"));
    EXPECT_FALSE(t.Contains(QByteArray()));
    t.Resize(1);
    EXPECT_FALSE(t.Contains("/t/b"));
    EXPECT_TRUE(t.Contains("/t/c"));
    t.Resize(3);
    EXPECT_EQ(t.at(2), QByteArray());
    t.Set(2, "/t/A");
    EXPECT_TRUE(t.Contains("/t/A"));
    EXPECT_FALSE(t.Contains("/t/a")) << "letter case counts";
    t.Clear();
    EXPECT_FALSE(t.Contains("/t/c"));
    EXPECT_TRUE(t.AppendNew("/t/c"));
}

// A pass writes most slots before the next question (renamed, emptied, one
// taking another's path): the index answers for the slots as they are then.
TEST(UpathTable, AnswersAfterMostSlotsAreWrittenAtOnce) {
    constexpr int n = 5000;
    UpathTable t;
    for (int k = 0; k < n; ++k)
        t.Append("/t/f_" + QByteArray::number(k));
    for (int k = 0; k < n; ++k)
        if (k % 100 == 7)
            t.Set(k, QByteArray());
        else if (k != n - 1)
            t.Set(k, "/t/R_f_" + QByteArray::number(k));
    t.Set(n - 1, "/t/R_f_0"); // now held twice
    for (int k = 0; k < n - 1; ++k) {
        ASSERT_FALSE(t.Contains("/t/f_" + QByteArray::number(k))) << k;
        ASSERT_EQ(t.Contains("/t/R_f_" + QByteArray::number(k)), k % 100 != 7) << k;
    }
    EXPECT_FALSE(t.AppendNew("/t/R_f_1"));
    EXPECT_TRUE(t.AppendNew("/t/f_1"));
    // Emptied once, the first of the two holders still holds the path.
    t.Set(n - 1, QByteArray());
    EXPECT_TRUE(t.Contains("/t/R_f_0"));
    t.Set(0, QByteArray());
    EXPECT_FALSE(t.Contains("/t/R_f_0"));
}

// Many writes in any order, slots holding one path or none, the index
// growing and shrinking: it answers as the slots themselves do.
TEST(UpathTable, AnswersAsTheSlotsDoAfterManyWrites) {
    UpathTable t;
    std::vector<QByteArray> model;
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    auto path = [&](uint32_t k) { return k == 0 ? QByteArray() : "/t/" + QByteArray::number(k); };
    for (int step = 0; step < 20000; ++step) {
        const uint32_t op = next(10);
        if (op < 4 || model.empty()) {
            const QByteArray p = path(next(300));
            if (op == 0) {
                const bool held = !p.isEmpty() && std::count(model.begin(), model.end(), p) > 0;
                ASSERT_EQ(t.AppendNew(p), !held);
                if (!held) model.push_back(p);
            } else {
                t.Append(p);
                model.push_back(p);
            }
        } else if (op < 9) {
            const size_t k = next(uint32_t(model.size()));
            model[k] = path(next(300));
            t.Set(qsizetype(k), model[k]);
        } else {
            model.resize(next(uint32_t(model.size()) + 1));
            t.Resize(qsizetype(model.size()));
        }
        if (step % 499 == 0) {
            // The slots renumbered as rows are: shuffled, some emptied.
            std::vector<int64_t> to(model.size());
            std::iota(to.begin(), to.end(), 0);
            for (size_t k = to.size(); k > 1; --k)
                std::swap(to[k - 1], to[next(uint32_t(k))]);
            for (int64_t& d : to)
                if (next(5) == 0) d = -1;
            std::vector<QByteArray> moved(model.size());
            for (size_t k = 0; k < to.size(); ++k)
                if (to[k] >= 0) moved[size_t(to[k])] = model[k];
            model.swap(moved);
            t.Renumber(to);
            for (size_t k = 0; k < model.size(); ++k)
                ASSERT_EQ(t.at(qsizetype(k)), model[k]) << "step " << step << " slot " << k;
        }
        if (step % 97 == 0)
            for (uint32_t k = 0; k < 300; ++k) {
                const QByteArray p = path(k);
                ASSERT_EQ(t.Contains(p), !p.isEmpty() && std::count(model.begin(), model.end(), p) > 0)
                    << "step " << step << " path " << p.constData();
            }
    }
    ASSERT_EQ(t.size(), qsizetype(model.size()));
    // Thousands of writes with no question between them, as a pass makes.
    for (int step = 0; step < 5000; ++step) {
        const size_t k = next(uint32_t(model.size()));
        model[k] = path(next(600));
        t.Set(qsizetype(k), model[k]);
    }
    for (uint32_t k = 0; k < 600; ++k) {
        const QByteArray p = path(k);
        ASSERT_EQ(t.Contains(p), !p.isEmpty() && std::count(model.begin(), model.end(), p) > 0)
            << p.constData();
    }
}
