// The file list's rules that need no window.
#include "mainwindow/ListRules.h"
#include "mainwindow/ListPainting.h"
#include "platform/controls/ThemeColour.h"
#include "platform/media/Graphics.h"
#include "support/TestSupport.h"
#include "texts/Localisation.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <numeric>
#include <random>

using listrules::RowKey;

TEST(ListRules, RowOrderByColumnWithTiesByNumber) {
    const RowKey n1{1, "abc", 100}, n2{2, "ABC", 100}, n3{3, "abd", 50};
    const struct {
        bool idle, ascending;
        int64_t column;
        RowKey a, b;
        int64_t result;
    } cases[] = {
        {true, true, 0, n2, n1, 1},    // number order
        {true, true, 0, n1, n2, -1},   //
        {true, true, 3, n1, n2, -1},   // "abc" and "ABC" are equal: by number
        {true, true, 3, n2, n1, 1},    //
        {true, true, 3, n3, n1, 1},    // "abd" after "abc"
        {true, true, 5, n3, n1, -1},   // dates by their seconds
        {true, true, 5, n2, n1, 1},    // equal dates: by number
        {true, false, 3, n3, n1, 1},   // the list reverses a descending sort itself
        {false, true, 3, n3, n1, 1},   // busy: number order whatever the column
        {false, false, 3, n3, n1, -1}, // busy and descending: cancels the list's reversal
        {false, false, 0, n1, n2, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listrules::RowOrder(c.idle, c.ascending, c.column, c.a, c.b), c.result)
            << c.idle << c.ascending << c.column << " " << c.a.number << "/" << c.b.number;
}

namespace {

// The rows in the order a sort takes when it compares them pair by pair.
std::vector<int> OrderByPairs(bool idle, bool ascending, int64_t column, const std::vector<RowKey>& keys) {
    std::vector<int> expected(keys.size());
    std::iota(expected.begin(), expected.end(), 0);
    std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
        const int64_t r = listrules::RowOrder(idle, ascending, column, keys[size_t(a)], keys[size_t(b)]);
        return (ascending ? r : -r) < 0;
    });
    return expected;
}

// The same sort given the rows last first, each text cut after its last "/"
// into a first part that rows share and the rest, as the list's paths are.
std::vector<int> SortedFromParts(bool idle, bool ascending, int64_t column, const std::vector<RowKey>& keys,
                                 listrules::SortMemory* memory = nullptr) {
    listrules::RowSort sort(idle, ascending, column, int64_t(keys.size()), memory);
    std::map<QString, uint32_t> ids;
    for (int64_t r = int64_t(keys.size()) - 1; r >= 0; --r) {
        const RowKey& k = keys[size_t(r)];
        sort.AddRow(r, k.number, k.seconds);
        const qsizetype cut = k.text.lastIndexOf(u'/') + 1;
        const QString shared = k.text.left(cut);
        const uint32_t id = ids.emplace(shared, uint32_t(ids.size() + 1)).first->second;
        sort.AddText(id, shared, k.text.mid(cut));
    }
    std::vector<int> order = {-1}; // room from before, which the sort replaces
    sort.Order(order);
    return order;
}

// Every sort of every test in the room of the ones before: other columns,
// other sizes, the same shared part ids for other texts.
listrules::SortMemory& KeptMemory() {
    static listrules::SortMemory memory;
    return memory;
}

void ExpectSameOrders(const std::vector<RowKey>& keys) {
    for (bool idle : {true, false})
        for (bool ascending : {true, false})
            for (int64_t column : {0, 3, 5}) {
                const std::vector<int> expected = OrderByPairs(idle, ascending, column, keys);
                EXPECT_EQ(listrules::SortedRows(idle, ascending, column, keys), expected)
                    << idle << ascending << column;
                EXPECT_EQ(SortedFromParts(idle, ascending, column, keys), expected)
                    << idle << ascending << column << " in parts";
                EXPECT_EQ(SortedFromParts(idle, ascending, column, keys, &KeptMemory()), expected)
                    << idle << ascending << column << " in parts, in kept room";
            }
}

QString Undecoded(const QString& before, unsigned char byte, const QString& after = QString()) {
    return before + QChar(char16_t(0xDC80 + (byte & 0x7F))) + after;
}

} // namespace

// The order of a whole sort, made from each row's key once, is the order the
// rows take when compared pair by pair: texts of every kind of case, accents,
// characters beyond 16 bits, bytes that do not decode, prefixes, long shared
// beginnings and equal texts.
TEST(ListRules, SortedRowsFollowTheOrderOfTwoRows) {
    QStringList texts = {"abc",
                         "ABC",
                         "abd",
                         "Abc",
                         "ab",
                         "",
                         "é",
                         "É",
                         "e",
                         "ß",
                         "SS",
                         "ss",
                         "Σ",
                         "σ",
                         "ς",
                         "\U0001D400x",
                         "\U0001D41Ax",
                         "\U00010400",
                         "\U00010428",
                         "\uFFFDa",
                         "\uE000",
                         "İ",
                         "i",
                         "ǅ",
                         "ǆ",
                         "Ǆ",
                         "10",
                         "9",
                         "a b",
                         "a\tb",
                         "fichier_",
                         "FICHIER_",
                         "fichier",
                         "fichier_0",
                         "fichier_0001",
                         "Fichier_0001",
                         "fichier_0002",
                         "fichier_00010",
                         "/home/u/dossier_001/fichier_0001.txt",
                         "/home/u/dossier_001/fichier_0001.TXT",
                         "/home/u/dossier_001/fichier_0001.txt~",
                         "/home/u/dossier_010/fichier_0001.txt",
                         "/home/u/dossier_001/fichier_0001.tx",
                         "/home/u/dossier_001/Fichier_\u00E9t\u00E9.txt",
                         "/home/u/dossier_001/fichier_0001.txt"};
    texts << Undecoded("", 0xE9) << Undecoded("a", 0xFF) << Undecoded("a", 0x80)
          << Undecoded("fichier_", 0xE9, "x") << Undecoded("fichier_", 0xC9, "x") << "fichier_\u00E9x"
          << "fichier_\u00C9x"
          << "\u07FF"
          << "\u0800"
          << "\uFFFF"
          << "\U00010000";
    std::vector<int64_t> numbers(size_t(texts.size()));
    std::iota(numbers.begin(), numbers.end(), 1);
    std::shuffle(numbers.begin(), numbers.end(), std::mt19937(7));
    // Numbers close together, then far apart and below zero.
    for (const int64_t scale : {int64_t(1), int64_t(-1'000'000'007'000)}) {
        std::vector<RowKey> keys;
        for (int i = 0; i < texts.size(); ++i)
            keys.push_back(RowKey{numbers[size_t(i)] * scale, texts[i], int64_t(i % 4) - 2});
        ExpectSameOrders(keys);
    }
}

// Many rows of few letters, mostly sharing a long beginning, with many equal
// texts and equal dates: the same order as pair by pair comparison.
TEST(ListRules, SortedRowsOfManySimilarTexts) {
    const QString letters[] = {"a",      "A",          "b",          "_",
                               "0",      "9",          "\u00E9",     "\u00C9",
                               "\u00DF", "\U00010400", "\U00010428", QString(QChar(char16_t(0xDCE9))),
                               "/"};
    std::mt19937 random(26);
    const int n = 3000;
    std::vector<int> numbers(n);
    std::iota(numbers.begin(), numbers.end(), 1);
    std::shuffle(numbers.begin(), numbers.end(), random);
    std::vector<RowKey> keys;
    for (int i = 0; i < n; ++i) {
        QString text = i % 3 ? QStringLiteral("/home/u/dossier_") : QString();
        const int length = int(random() % 20);
        for (int k = 0; k < length; ++k)
            text += letters[random() % std::size(letters)];
        keys.push_back(RowKey{numbers[size_t(i)], text, int64_t(random() % 5) - 2});
        if (i % 7 == 0) keys.push_back(RowKey{n + i + 1, text.toUpper(), 0});
    }
    ExpectSameOrders(keys);
    // Fewer rows in the room the many left.
    keys.resize(100);
    ExpectSameOrders(keys);
}

// Texts the store holds as Latin-1 characters come as such: every character
// of Latin-1, alone or among letters of both cases, at every place of eight
// (the most names are read eight characters at a time), sorts as its text.
TEST(ListRules, LatinTextsSortAsTheirTexts) {
    std::vector<RowKey> keys;
    for (int c = 1; c < 256; ++c)
        for (const int at : {0, 3, 7, 8, 12}) {
            QString text = QStringLiteral("fIcHiEr_0Z@[`{");
            text[at] = QChar(char16_t(c));
            keys.push_back(RowKey{int64_t(keys.size()) + 1, text, 0});
            keys.push_back(RowKey{int64_t(keys.size()) + 1, QString(QChar(char16_t(c))), 0});
        }
    std::vector<QByteArray> latin;
    for (const RowKey& k : keys)
        latin.push_back(k.text.toLatin1());
    for (const bool ascending : {true, false}) {
        listrules::RowSort sort(true, ascending, 3, int64_t(keys.size()));
        for (size_t r = 0; r < keys.size(); ++r) {
            sort.AddRow(int64_t(r), keys[r].number, 0);
            sort.AddText(QLatin1StringView(latin[r]));
        }
        EXPECT_EQ(sort.Order(), OrderByPairs(true, ascending, 3, keys)) << ascending;
    }
}

// Room made ready apart from the window, or asked back while it is being
// made, sorts as fresh room does.
TEST(ListRules, SortsInRoomMadeReadyAhead) {
    std::vector<RowKey> keys;
    for (int i = 0; i < 2000; ++i)
        keys.push_back(
            RowKey{(i * 7919) % 2000 + 1, QStringLiteral("/d%1/F%2").arg(i % 3).arg(i % 50), i % 9});
    listrules::SortMemory memory;
    memory.Prepare(listrules::SortMemory::kPreparedRows);
    for (const int64_t column : {3, 5, 0})
        EXPECT_EQ(SortedFromParts(true, true, column, keys, &memory), OrderByPairs(true, true, column, keys))
            << column;
    memory.Release();
    memory.Prepare(4 * listrules::SortMemory::kPreparedRows);
    memory.Release(); // while being made
    EXPECT_EQ(SortedFromParts(true, false, 3, keys, &memory), OrderByPairs(true, false, 3, keys));
    // A sort asked while the room is being made takes the part made.
    memory.Release();
    memory.Prepare(4 * listrules::SortMemory::kPreparedRows);
    EXPECT_EQ(SortedFromParts(true, true, 1, keys, &memory), OrderByPairs(true, true, 1, keys));
    EXPECT_EQ(SortedFromParts(true, false, 5, keys, &memory), OrderByPairs(true, false, 5, keys));
}

// Where the system gives no thread (the user's limit of processes reached),
// the room is not made ready ahead and the sort maps it as it goes.
TEST(ListRules, SortsWhenNoThreadCanMakeItsRoomReady) {
    std::vector<RowKey> keys;
    for (int i = 0; i < 500; ++i)
        keys.push_back(RowKey{(i * 7919) % 500 + 1, QStringLiteral("/d/F%1").arg(i % 40), 0});
    const std::vector<int> expected = OrderByPairs(true, true, 3, keys);
    const int code = testsupport::ExitCodeWithoutNewThreads([&] {
        listrules::SortMemory memory;
        memory.Prepare(listrules::SortMemory::kPreparedRows);
        return SortedFromParts(true, true, 3, keys, &memory) == expected ? 0 : 3;
    });
    if (code == 77) GTEST_SKIP() << "threads start in spite of the limit here";
    EXPECT_EQ(code, 0);
}

TEST(ListRules, ExportModeByKeys) {
    const struct {
        bool alt, control, shift, contextual;
        int16_t mode;
    } cases[] = {
        {false, false, false, false, 0}, {true, false, false, false, 1}, {true, false, true, false, 2},
        {false, true, true, false, 3},   {false, true, false, false, 4}, {false, false, false, true, 5},
        {true, true, false, true, 1},    {false, true, false, true, 4},  {false, false, true, false, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listrules::ExportMode(c.alt, c.control, c.shift, c.contextual), c.mode)
            << c.alt << c.control << c.shift << c.contextual;
}

TEST(ListRules, ExtensionTextLeavesOutKindMarks) {
    EXPECT_EQ(listrules::ExtensionText(".txt"), ".txt");
    EXPECT_EQ(listrules::ExtensionText(""), "");
    EXPECT_EQ(listrules::ExtensionText("ƒ"), "");
    EXPECT_EQ(listrules::ExtensionText("»"), "");
    EXPECT_EQ(listrules::ExtensionText("»!"), "");
}

TEST(ListRules, AddingSummaryJoinsTheRefusalsInOrder) {
    const QString p = "\n \n";
    const QString tip = Localisation::Txt_TipsErrChqElt();
    EXPECT_EQ(listrules::AddingSummary(false, false, false), "");
    EXPECT_EQ(listrules::AddingSummary(true, false, false),
              "Certains fichiers n'ont pas été traités car leur nom existait déjà." + p + tip);
    EXPECT_EQ(listrules::AddingSummary(true, true, true),
              Localisation::Txt_CertainsFichEnDouble() + p + Localisation::Txt_CertainsFichAliasVide() + p +
                  Localisation::Txt_CertainsFichPasTraites() + p + tip);
}

namespace {
// Paints one cell or canvas of the given size on white and reads a pixel.
template <class Paint> QColor painted(Paint paint, QPoint at = QPoint(10, 5)) {
    QImage img(40, 20, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    platform::Graphics g(&p, 40, 20);
    paint(g);
    p.end();
    return img.pixelColor(at);
}
} // namespace

TEST(ListPainting, RowBandsByAppearance) {
    struct Reset {
        ~Reset() { platform::ThemeColour::ClearOverride(); }
    } reset;
    const QColor white(Qt::white);
    platform::ThemeColour::OverrideDarkMode(false);
    EXPECT_EQ(painted([](platform::Graphics& g) { EXPECT_FALSE(listpainting::PaintRowBackground(g, 0)); }),
              QColor(0xF3, 0xF6, 0xFA));
    EXPECT_EQ(painted([](platform::Graphics& g) { listpainting::PaintRowBackground(g, 1); }), white);
    platform::ThemeColour::OverrideDarkMode(true);
    EXPECT_EQ(painted([](platform::Graphics& g) { listpainting::PaintRowBackground(g, 2); }),
              QColor(0x29, 0x26, 0x26));
    EXPECT_EQ(painted([](platform::Graphics& g) { listpainting::PaintRowBackground(g, 3); }),
              QColor(0x21, 0x1E, 0x1E));
}

TEST(ListPainting, DropFrameIsABlackVeilWithRoundCorners) {
    const QColor inside = painted([](platform::Graphics& g) { listpainting::PaintDropFrame(g); });
    // Black at 30 % over white.
    EXPECT_NEAR(inside.red(), 178, 2);
    EXPECT_EQ(inside.red(), inside.blue());
    const QColor corner =
        painted([](platform::Graphics& g) { listpainting::PaintDropFrame(g); }, QPoint(0, 0));
    EXPECT_EQ(corner, QColor(Qt::white));
}
