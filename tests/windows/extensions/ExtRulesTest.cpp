// The extension table window's rules without a window: the widths it takes, the layout of its messages,
// conflicts and proposals.
#include "windows/extensions/ExtRules.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using extensions::ExtRow;

namespace {

// The plain scan the index must answer as: the first earlier row that conflicts.
int32_t ScanFirst(const std::vector<ExtRow>& rows, const ExtRow& row, int32_t before) {
    // Tries each earlier row in order and returns the lowest index below before whose row
    // conflicts with row, or -1 when none does.
    for (int32_t k = 0; k < before; ++k)
        if (extensions::Conflicts(rows[size_t(k)], row)) return k;
    return -1;
}

} // namespace

// Saved widths are taken only when they hold exactly four entries, the column count passed; empty,
// two-, three- and five-entry strings give the built string. Star and percent entries such as 2*
// and 10% are kept as saved.
TEST(ExtRules, WidthsTakenAtOpening) {
    const QString built = "*,60,60,0";
    const struct {
        const char* saved;
        const char* taken;
    } cases[] = {
        {"", "*,60,60,0"},          {"10,20", "*,60,60,0"},
        {"1,2,3,4,5", "*,60,60,0"}, {"100,70,50,0", "100,70,50,0"},
        {"*,60,60", "*,60,60,0"},   {"2*,10%,40,0", "2*,10%,40,0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(extensions::OpeningWidths(c.saved, built, 4), c.taken) << c.saved;
}

// Worked with four columns: negatives go to 0, and anything above 3, such as 7 or 32767, goes to
// the last column, 3.
TEST(ExtRules, SortColumnIsBroughtIntoTheColumns) {
    const struct {
        int64_t saved;
        int16_t column;
    } cases[] = {{0, 0}, {3, 3}, {7, 3}, {-1, 0}, {-2, 0}, {32767, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(extensions::SortColumn(c.saved, 4), c.column) << c.saved;
}

// Each cell is right-aligned in six characters and cells are joined by " /", with nothing after
// the last. Longer ones keep their last six characters, so .abcdefgh gives cdefgh. An empty cell
// is six spaces, and Créat counts five characters, not its UTF-8 bytes, so one space goes before
// it.
TEST(ExtRules, CellsOfFixedWidth) {
    EXPECT_EQ(extensions::MonFormat3({}, 6, " /"), "");
    EXPECT_EQ(extensions::MonFormat3({".taz", "ZIVU", "SITx"}, 6, " /"), "  .taz /  ZIVU /  SITx");
    EXPECT_EQ(extensions::MonFormat3({".abcdefgh", "", "PDF "}, 6, " /"), "cdefgh /       /  PDF ");
    EXPECT_EQ(extensions::MonFormat3({QString::fromUtf8("Créat")}, 6, " /"), QString::fromUtf8(" Créat"));
    // The header line has four cells, the hidden column's "3" among them.
    EXPECT_EQ(extensions::HeaderLine(QString::fromUtf8("Ext\tType\tCréat\t3")),
              QString::fromUtf8("\n            Ext /  Type / Créat /     3\n"));
}

// Each case is checked in both orders, so Conflicts is expected to be symmetric. Extensions match
// ignoring case, while type and creator codes match case-sensitively. **** matches any code, but
// only between rows of the same extension, and equal codes conflict whatever the extensions.
TEST(ExtRules, WhichRowsConflict) {
    const struct {
        ExtRow a, b;
        bool conflict;
        const char* why;
    } cases[] = {
        {{".txt", "TEXT", "ttxt"}, {".txt", "TEXT", "ttxt"}, true, "the same row"},
        {{".JPG", "JPEG", "****"},
         {".jpg", "JPEG", "ogle"},
         true,
         "extension ignoring case, wildcard creator"},
        {{".txt", "TEXT", "ttxt"}, {".txt", "text", "ttxt"}, false, "codes count case"},
        {{".txt", "TEXT", "****"}, {".txt", "TEXT", "ttxt"}, true, "wildcard creator"},
        {{".jpeg", "JPEG", "ogle"}, {".jpg", "JPEG", "ogle"}, true, "same codes, other extensions"},
        {{".jpg", "", ""}, {".png", "", ""}, true, "empty codes alike"},
        {{".jpg", "", "****"}, {".png", "", "ogle"}, false, "wildcard only with the same extension"},
        {{".a", "****", "****"}, {".A", "XXXX", "YYYY"}, true, "both wildcards"},
        {{".a", "XXXX", "YYYY"}, {".b", "XXXX", "YYYZ"}, false, "nothing shared"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(extensions::Conflicts(c.a, c.b), c.conflict) << c.why;
        EXPECT_EQ(extensions::Conflicts(c.b, c.a), c.conflict) << c.why << " (other order)";
    }
}

// Proposition is true when the tested row should stay over the earlier one. With the same
// extension, the row with more wildcards stays, and identical rows keep the upper one. Otherwise a
// four-character extension such as .jpg comes first, even against a short one that names its type
// as .pd does; failing that, an extension naming its type wins.
TEST(ExtRules, WhichOfTwoRowsIsProposedToStay) {
    const struct {
        ExtRow tested, earlier;
        bool testedStays;
        const char* why;
    } cases[] = {
        {{".txt", "****", "****"}, {".txt", "TEXT", "****"}, true, "same extension, tested all wildcards"},
        {{".txt", "TEXT", "ttxt"}, {".TXT", "****", "****"}, false, "same extension, earlier all wildcards"},
        {{".txt", "TEXT", "****"}, {".txt", "TEXT", "ttxt"}, true, "same extension, tested one wildcard"},
        {{".txt", "TEXT", "ttxt"}, {".txt", "TEXT", "****"}, false, "same extension, earlier one wildcard"},
        {{".taz", "ZIVU", "SITx"}, {".taz", "ZIVU", "SITx"}, false, "identical rows: the upper one stays"},
        {{".jpg", "JPEG", "ogle"}, {".jpeg", "JPEG", "ogle"}, true, "four characters below"},
        {{".jpeg", "JPEG", "ogle"}, {".jpg", "JPEG", "ogle"}, false, "four characters above"},
        {{".png", "", ""}, {".jpg", "", ""}, false, "both of four characters, neither names its type"},
        {{".jpeg", "JPEG", "prvw"}, {".jfif", "JPEG", "prvw"}, true, "five characters naming the type"},
        {{".jfif", "JPEG", "prvw"}, {".jpeg", "JPEG", "prvw"}, false, "five characters, not naming it"},
        {{".pd", "PD  ", "CARO"}, {".fdf", "PD  ", "CARO"}, false, "four characters above comes first"},
        {{".ab", "AB  ", "x"}, {".abcde", "AB  ", "x"}, true, "short extension padded with spaces"},
        {{".WP41", ".WP41", "x"}, {".z", ".WP41", "x"}, true, "extension equal to its type"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(extensions::Proposition(c.tested, c.earlier), c.testedStays) << c.why;
}

// The indexed search answers exactly as the row-by-row scan, on tables with
// many repeats of a few extensions and codes, empty ones and wildcards.
TEST(ExtRules, IndexedSearchAnswersAsTheScan) {
    const QStringList exts = {".a", ".A", ".b", ".jpg", ".JPG", ""};
    const QStringList codes = {"", "****", "TEXT", "text", "JPEG"};
    QRandomGenerator rng(7);
    for (int round = 0; round < 20; ++round) {
        std::vector<ExtRow> rows;
        const int n = 1 + int(rng.bounded(60));
        for (int i = 0; i < n; ++i)
            rows.push_back({exts[int(rng.bounded(exts.size()))], codes[int(rng.bounded(codes.size()))],
                            codes[int(rng.bounded(codes.size()))]});
        const extensions::ConflictFinder finder(rows);
        for (int32_t r = 0; r < n; ++r)
            ASSERT_EQ(finder.First(rows[size_t(r)], r), ScanFirst(rows, rows[size_t(r)], r))
                << round << " " << r;
    }
}
