// The names list's rules, the cleaning of a typed name and the remove plan.
#include "windows/cleaning/CleanRules.h"

#include <gtest/gtest.h>

using namespace cleaning;

namespace {
const QString kIcon = QStringLiteral("Icon\r");
const QString kDs = QStringLiteral(".DS_Store");
} // namespace

// Each case passes rows of name and tick to FromRows and checks the normal form. The two fixed
// entries always lead. Empty names are dropped. A repeated name keeps its first place and is
// ticked if any copy was. Tabs and line ends are stripped, but case and spaces are kept. For
// example, rows x, y, kIcon✓, z, .DS_Store✓ give kIcon✓, kDs✓, x, y✓, z.
TEST(CleanRules, RowsGiveTheNormalForm) {
    const struct {
        const char* what;
        std::vector<NameRow> rows;
        NamesList want;
    } cases[] = {
        {"no rows: the two fixed entries, unticked", {}, {{kIcon, kDs}, {false, false}}},
        {"empty rows dropped, other rows in order",
         {{"a", true}, {"", true}, {"b", false}},
         {{kIcon, kDs, "a", "b"}, {false, false, true, false}}},
        {"fixed rows dragged down come back in front",
         {{"x", false}, {"y", true}, {kIcon, true}, {"z", false}, {".DS_Store", true}},
         {{kIcon, kDs, "x", "y", "z"}, {true, true, false, true, false}}},
        {"a second Icon row gives its tick to entry 0",
         {{kIcon, false}, {kDs, false}, {"Icon\n", true}},
         {{kIcon, kDs}, {true, false}}},
        {"an Icon row in capitals with a line feed is the fixed entry",
         {{"ICON\n", true}},
         {{kIcon, kDs}, {true, false}}},
        {".ds_store folded into entry 1, ticked when either is",
         {{kIcon, false}, {kDs, false}, {".ds_store", true}},
         {{kIcon, kDs}, {false, true}}},
        {"three copies, only the last ticked: one entry, first place, ticked",
         {{"n", false}, {"m", false}, {"n", false}, {"n", true}},
         {{kIcon, kDs, "n", "m"}, {false, false, true, false}}},
        {"names differing by case are two names",
         {{"Thumbs.db", true}, {"thumbs.db", false}},
         {{kIcon, kDs, "Thumbs.db", "thumbs.db"}, {false, false, true, false}}},
        {"a typed Icon is an ordinary name", {{"Icon", true}}, {{kIcon, kDs, "Icon"}, {false, false, true}}},
        {"a name never keeps a tab or a line end",
         {{"a\tb", true}, {"\r\n", true}},
         {{kIcon, kDs, "ab"}, {false, false, true}}},
        {"spaces stay", {{" s ", true}}, {{kIcon, kDs, " s "}, {false, false, true}}},
    };
    for (const auto& c : cases) {
        const Normalised n = FromRows(c.rows);
        EXPECT_EQ(n.list.names, c.want.names) << c.what;
        EXPECT_EQ(n.list.flags, c.want.flags) << c.what;
        EXPECT_FALSE(n.message) << c.what;
    }
}

// ForOpening reads the stored names and flags. A stored "Icon?" in any case becomes kIcon, and a
// missing .DS_Store is added unticked. Names beyond the number of flags are cut. A .DS_Store found
// out of place stays where it is, with a message.
TEST(CleanRules, OpeningTakesTheStoredList) {
    const struct {
        const char* what;
        QStringList names;
        QList<bool> flags;
        NamesList want;
        bool message;
    } cases[] = {
        {"first run", {}, {}, {{kIcon, kDs}, {false, false}}, false},
        {"stored form with a third name",
         {"Icon?", kDs, "x"},
         {true, false, true},
         {{kIcon, kDs, "x"}, {true, false, true}},
         false},
        {"stored form in lower case", {"icon?", kDs}, {true, true}, {{kIcon, kDs}, {true, true}}, false},
        {"Icon? alone is converted too", {"Icon?"}, {true}, {{kIcon, kDs}, {true, false}}, false},
        {"more names than flags: the names cut",
         {"Icon?", kDs, "a", "b"},
         {false, true},
         {{kIcon, kDs}, {false, true}},
         false},
        {"a stored Icon stays an ordinary name",
         {"Icon?", kDs, "Icon"},
         {false, false, true},
         {{kIcon, kDs, "Icon"}, {false, false, true}},
         false},
        {".DS_Store out of place is reported and stays",
         {"Icon?", "a", kDs},
         {false, false, true},
         {{kIcon, "a", kDs}, {false, false, true}},
         true},
    };
    for (const auto& c : cases) {
        const Normalised n = ForOpening(c.names, c.flags);
        EXPECT_EQ(n.list.names, c.want.names) << c.what;
        EXPECT_EQ(n.list.flags, c.want.flags) << c.what;
        EXPECT_EQ(bool(n.message), c.message) << c.what;
    }
    // Stored again: entry 0 reads "Icon?", and reads back the same.
    const NamesList stored = ForStoring(FromRows({{kIcon, true}, {"a", true}}).list);
    EXPECT_EQ(stored.names, (QStringList{"Icon?", kDs, "a"}));
    EXPECT_EQ(ForOpening(stored.names, stored.flags).list,
              (NamesList{{kIcon, kDs, "a"}, {true, false, true}}));
}

// The refused flag is set only when an ordinary name lost a tab or a line end. An Icon spelling
// that ends in a line end becomes the fixed name without refusal. For example, "ICON\n" gives
// "Icon\r" with refused false, and plain "Icon" is left alone.
TEST(CleanRules, TypedNamesLoseTabsAndLineEnds) {
    const struct {
        const char* typed;
        const char* want;
        bool refused;
    } cases[] = {
        {"plain", "plain", false},   {"a\tb", "ab", true},    {"x\r", "x", true}, {"ICON\n", "Icon\r", false},
        {"icon\r", "Icon\r", false}, {"Icon", "Icon", false}, {"", "", false},
    };
    for (const auto& c : cases) {
        const CleanedName n = CleanName(QString::fromUtf8(c.typed));
        EXPECT_EQ(n.name, QString::fromUtf8(c.want)) << c.typed;
        EXPECT_EQ(n.refused, c.refused) << c.typed;
    }
    // A NUL character between letters is dropped as well, leaving "ab".
    EXPECT_EQ(CleanName(QStringLiteral("a") + QChar(0) + "b").name, "ab");
}

// PlanRemoval lists the removed rows from highest to lowest, as in 4, 3, 2, so each removal leaves
// the lower indexes in place. Selected rows 0 and 1 are skipped with no refusal. A fixed name
// lower down, or a typed "Icon", sets refused and stays. The reselect value is the lowest removed
// row, or -1 when nothing goes.
TEST(CleanRules, RemovalPlanSparesTheFixedRows) {
    const struct {
        const char* what;
        QStringList names;
        QList<bool> selected;
        std::vector<int64_t> removed;
        bool refused;
        int64_t reselect;
    } cases[] = {
        {"rows 0 and 1 never", {kIcon, kDs, "a"}, {true, true, false}, {}, false, -1},
        {"a fixed name further down is refused",
         {kIcon, kDs, "a", ".ds_store", "b", "c"},
         {false, true, false, true, false, true},
         {5},
         true,
         5},
        {"three rows in a row",
         {kIcon, kDs, "a", "b", "c", "d", "e"},
         {false, false, true, true, true, false, false},
         {4, 3, 2},
         false,
         2},
        {"a typed Icon is refused", {kIcon, kDs, "Icon"}, {false, false, true}, {}, true, -1},
    };
    for (const auto& c : cases) {
        const RemovalPlan p = PlanRemoval(c.names, c.selected);
        EXPECT_EQ(p.removed, c.removed) << c.what;
        EXPECT_EQ(p.refused, c.refused) << c.what;
        EXPECT_EQ(p.reselect, c.reselect) << c.what;
    }
}

// Only ticked entries are run names. A ticked entry 0 gives both "Icon\n" and kIcon. Matching is
// exact, so "A", "Icon" and the unticked "b" are not listed. When entry 0 is unticked, only the
// ticked .DS_Store remains.
TEST(CleanRules, RunNamesAndExactMatching) {
    const QStringList names = RunNames({{kIcon, kDs, "a", "b"}, {true, false, true, false}});
    EXPECT_EQ(names, (QStringList{"Icon\n", kIcon, "a"}));
    EXPECT_TRUE(NameListed(names, "Icon\n"));
    EXPECT_TRUE(NameListed(names, kIcon));
    EXPECT_FALSE(NameListed(names, "A"));
    EXPECT_FALSE(NameListed(names, "b"));
    EXPECT_FALSE(NameListed(names, "Icon"));
    EXPECT_EQ(RunNames({{kIcon, kDs}, {false, true}}), (QStringList{kDs}));
}
