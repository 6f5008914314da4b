// The item operations' rules that need no window.
#include "itemops/ItemRules.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace itemrules;

// Each octal digit of the mode becomes three boxes, checked or not, for read, write and execute.
// For example, 0750 gives ☑☑☑ for the owner, ☑☐☑ for the group and ☐☐☐ for everyone else, and each
// box group follows its name.
TEST(ItemRules, PermissionsText) {
    struct Case {
        int mode;
        const char* text;
    } cases[] = {
        {0750, "root ☑☑☑ - wheel ☑☐☑ - Tous ☐☐☐"}, {0777, "root ☑☑☑ - wheel ☑☑☑ - Tous ☑☑☑"},
        {0, "root ☐☐☐ - wheel ☐☐☐ - Tous ☐☐☐"},    {0400, "root ☑☐☐ - wheel ☐☐☐ - Tous ☐☐☐"},
        {0020, "root ☐☐☐ - wheel ☐☑☐ - Tous ☐☐☐"}, {0001, "root ☐☐☐ - wheel ☐☐☐ - Tous ☐☐☑"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PermsText("root", "wheel", c.mode, "Tous"), QString::fromUtf8(c.text)) << c.mode;
    // An owner without a name shows its number, as the item gives it.
    EXPECT_EQ(PermsText("4242", "4243", 0600, "Tous"), QString::fromUtf8("4242 ☑☑☐ - 4243 ☐☐☐ - Tous ☐☐☐"));
}

TEST(ItemRules, SizeLine) {
    // The first placeholder receives the size in Ko and the second the exact byte count, both
    // grouped by thousands with spaces. The Ko figure is rounded to nearest: 1234567 / 1024 ≈
    // 1205.6 gives 1 206, 511 gives 0 and 513 gives 1.
    const QString key = QString::fromUtf8("Taille : ¿% Ko (¿% octets)");
    struct Case {
        int64_t bytes;
        const char* text;
    } cases[] = {
        {1234567, "Taille : 1 206 Ko (1 234 567 octets)"},
        {0, "Taille : 0 Ko (0 octets)"},
        {511, "Taille : 0 Ko (511 octets)"},
        {513, "Taille : 1 Ko (513 octets)"},
        {int64_t(5) << 40, "Taille : 5 368 709 120 Ko (5 497 558 138 880 octets)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SizeLine(key, c.bytes), QString::fromUtf8(c.text)) << c.bytes;
}

// The text is cut at the first CR or LF, so a leading newline gives an empty result.
TEST(ItemRules, FirstLine) {
    const char* const cases[][2] = {{"a\rb", "a"},  {"a\nb", "a"}, {"a\r\nb", "a"},
                                    {"abc", "abc"}, {"\nabc", ""}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(FirstLine(QString::fromUtf8(c[0])), QString::fromUtf8(c[1])) << c[0];
}

// The clipboard text matches only if it is exactly the 64-character sum, compared without regard
// to case.
TEST(ItemRules, ClipboardChecksum) {
    const QString sum = QString(64, u'A');
    EXPECT_EQ(CompareClipboard(true, sum.toLower(), sum), ClipboardMatch::Same);
    EXPECT_EQ(CompareClipboard(true, QString(64, u'b'), sum), ClipboardMatch::Other);
    // The 'g' is not a hex digit, so this is None rather than Other, even though the length is
    // right.
    EXPECT_EQ(CompareClipboard(true, QString(63, u'a') + u'g', sum), ClipboardMatch::None);
    EXPECT_EQ(CompareClipboard(true, sum + u'\n', sum), ClipboardMatch::None);
    EXPECT_EQ(CompareClipboard(true, "x\t" + sum, sum), ClipboardMatch::None);
    // A false first argument gives None even when the text equals the sum.
    EXPECT_EQ(CompareClipboard(false, sum, sum), ClipboardMatch::None);
    EXPECT_EQ(CompareClipboard(true, QString(), sum), ClipboardMatch::None);
}

TEST(ItemRules, ChecksumFileNamesAndVerdicts) {
    const QString sum = QString(64, u'C');
    EXPECT_EQ(ChecksumContent("photo", sum).toUtf8(),
              QByteArray("SHA-256_Checksum photo\n\n") + sum.toUtf8());
    // "SHA-256_Checksum photo" is 22 bytes, plus two newlines and the 64-byte sum, giving 88.
    EXPECT_EQ(ChecksumContent("photo", sum).toUtf8().size(), 88);

    struct Name {
        QString base;
        bool accepted;
    } names[] = {
        {"photo", true},
        {"", false},
        {"##########", false},
        {"a/b", false},
        {QString("a") + QChar(0) + "b", false},
        {"a\rb", false},
        {"a\nb", false},
        {QString(248, u'x'), true}, // 248 + "-cs.txt" = 255 bytes
        {QString(249, u'x'), false},
        {QString(124, QChar(0xE9)), true}, // 248 bytes in UTF-8
        {QString(125, QChar(0xE9)), false},
    };
    for (const Name& n : names)
        EXPECT_EQ(BaseAccepted(n.base), n.accepted) << n.base.toStdString();

    // Any line ending style is accepted as Same. Unlike the clipboard check, the sum is compared
    // with case, so a lowercase sum is Stale. The header name, however, is matched without case:
    // "PHOTO" still marks the file as the row's and gives Stale, not Foreign.
    const QString good = ChecksumContent("photo", sum);
    struct Verdict {
        QString text;
        ChecksumVerdict verdict;
    } verdicts[] = {
        {good, ChecksumVerdict::Same},
        {QString(good).replace("\n", "\r\n"), ChecksumVerdict::Same},
        {QString(good).replace("\n", "\r"), ChecksumVerdict::Same},
        {ChecksumContent("photo", sum.toLower()), ChecksumVerdict::Stale},
        {good + "\n", ChecksumVerdict::Stale},
        {good + "\nmore", ChecksumVerdict::Stale},
        {ChecksumContent("PHOTO", sum), ChecksumVerdict::Stale},
        {ChecksumContent("photo", QString(64, u'D')), ChecksumVerdict::Stale},
        // Only a whole first line equal to the header makes the file the row's.
        {ChecksumContent("photo2", sum), ChecksumVerdict::Foreign},
        {"", ChecksumVerdict::Foreign},
        {"something else", ChecksumVerdict::Foreign},
    };
    for (const Verdict& v : verdicts)
        EXPECT_EQ(JudgeChecksumFile(v.text, "photo", sum), v.verdict) << v.text.toStdString();
}

// An empty list yields the heading and the fallback text after " ◊ ". Otherwise each entry goes on
// its own line after one space, with its code's text placed before the name.
TEST(ItemRules, Report) {
    EXPECT_EQ(Report("Fin", {}, "Rien."), QString::fromUtf8("Fin\n ◊ Rien."));
    EXPECT_EQ(Report("Fin", {code::Missing + "a-cs.txt", code::Same + "b.jpg"}, "Rien."),
              QString::fromUtf8("Fin\n #? a-cs.txt\n ◊= b.jpg"));
}

TEST(ItemRules, RowToSelectAfterRemoval) {
    // Rows 2, 5, 7 of ten removed: the former row 8 is now at 5.
    EXPECT_EQ(RowToSelectAfterRemoval({2, 5, 7}, 7), 5);
    // The last row removed: the new last row.
    EXPECT_EQ(RowToSelectAfterRemoval({3, 9}, 8), 7);
    // An empty removal list gives -1, even when the second argument names a real row.
    EXPECT_EQ(RowToSelectAfterRemoval({0}, 0), -1);
    EXPECT_EQ(RowToSelectAfterRemoval({}, 5), -1);
}

// Holds is true only for a path that begins with an added folder, trailing slash included. So the
// folder itself written without a slash, such as "/a/b", does not count, and neither does a
// sibling sharing a prefix, such as "/a/bc".
TEST(ItemRules, RemovedFolders) {
    RemovedFolders gone;
    gone.Add("/a/b/");
    gone.Add("/x/");
    const struct {
        const char* path;
        bool inside;
    } cases[] = {
        {"/a/b/c", true},    {"/a/b/c/d.txt", true}, {"/x/y", true}, {"/a/bc", false},    {"/a/b", false},
        {"/a/c/b/d", false}, {"/xy/z", false},       {"/a", false},  {"/b/a/b/c", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gone.Holds(QString::fromUtf8(c.path)), c.inside) << c.path;
    // A set with no folders holds nothing.
    EXPECT_FALSE(RemovedFolders().Holds("/a/b/c"));
}

// A deletion of many folders, then many rows whose items were gone before it:
// each row is looked up in the removed folders, whose count must not weigh.
TEST(ItemRules, RemovedFoldersManyFolders) {
    constexpr int kFolders = 30000;
    RemovedFolders gone;
    for (int i = 0; i < kFolders; ++i)
        gone.Add(QStringLiteral("/home/user/Photos/2019/album_%1/").arg(i));
    QElapsedTimer t;
    t.start();
    int inside = 0;
    // No row lies under an added folder, so every lookup has to run to a negative answer.
    for (int i = 0; i < kFolders; ++i)
        inside += gone.Holds(QStringLiteral("/home/user/Photos/2019/gone/photo_%1.jpg").arg(i)) ? 1 : 0;
    EXPECT_EQ(inside, 0);
    // A lookup per folder per row takes seconds here; one per row, milliseconds.
    EXPECT_LT(t.elapsed(), 3000);
}

// The result is rebuilt from the two flags: ☑ if locked, otherwise ☐, followed by ⌷ only if
// invisible. Anything after the first mark in the cell is dropped.
TEST(ItemRules, RepairedMarks) {
    const char* const cases[][4] = {
        // cell, locked, invisible, result
        {"☐", "0", "0", "☐"},  {"☑", "0", "0", "☐"},  {"☐", "1", "0", "☑"},   {"☐", "0", "1", "☐⌷"},
        {"☑⌷", "0", "0", "☐"}, {"☐x", "0", "0", "☐"}, {"☐⌷", "1", "1", "☑⌷"}, {"?", "1", "0", "?"},
    };
    // A cell that does not start with a box mark, such as "?", is returned unchanged whatever the
    // flags.
    for (const auto& c : cases)
        EXPECT_EQ(RepairedMarks(QString::fromUtf8(c[0]), c[1][0] == '1', c[2][0] == '1'),
                  QString::fromUtf8(c[3]))
            << c[0] << c[1] << c[2];
}
