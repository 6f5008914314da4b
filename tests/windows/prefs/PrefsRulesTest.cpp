/*
 * Tests the window-free rules behind the preferences window. CheckPairs tidies the find and
 * replacement lists and reports whether it corrected anything. SuppCarCtrl strips control
 * characters, SplitItems turns a colon-separated text into items, and OpeningPlace centres the
 * window under the main window while keeping it on the screen. The helpers Fit and Check give
 * CheckPairs a list-resizing function and a cleaning function built on engine::WebClean, so no
 * window is needed.
 */
#include "windows/prefs/PrefsRules.h"

#include "engine/NameRules.h"

#include <gtest/gtest.h>

using namespace prefs;

namespace {

// Resizes a copy so its last index equals lastFind, dropping extra items or padding with empty
// ones; the third argument is ignored. E.g. {"x"} with lastFind 2 grows to {"x", "", ""}, the "x"
// to "x::" case below.
QStringList Fit(const QStringList& list, int lastFind, int) {
    QStringList l = list;
    while (l.size() - 1 > lastFind)
        l.removeLast();
    while (l.size() - 1 < lastFind)
        l.append(QString());
    return l;
}

// The colon is added to the allowed characters so the item separators count as allowed when a text
// is cleaned.
PairCheck Check(const QString& find, const QString& repl, const QString& allowed) {
    const QString keep = allowed + QLatin1Char(':');
    return CheckPairs(
        find, repl, [&keep](const QString& t) { return engine::WebClean(t, keep); }, Fit);
}

} // namespace

// Each case gives the typed texts, extra allowed characters, both lists as shown after the check
// (joined with colons) and whether a correction was reported. E.g. "a::b" loses its empty middle
// item, so it shows "a:b" and counts as changed.
TEST(PrefsRules, PairsAreCorrectedOrTakenAsTheyAre) {
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    const struct {
        const char* find;
        const char* repl;
        const char* allowed;
        const char* findShown;
        const char* replShown;
        bool changed;
    } cases[] = {
        {"a::b", "x:y", "", "a:b", "x:y", true},
        {"a:::::b", "x:y", "", "a:b", "x:y", true},
        {":a:b:", "x:y", "", "a:b", "x:y", true},
        {"a:b:c", "x", "", "a:b:c", "x::", true},
        {"a", "x:y:z", "", "a", "x", true},
        {"a:b", "x y:z", "_", "a:b", "x_y:z", true},
        {"a", "ñ", "", "a", "", true},         // a character not allowed goes
        {"a:b", "x:", "", "a:b", "x:", false}, // an empty replacement item is fine
        {"a:b", "x:y", "", "a:b", "x:y", false},
        // An empty find list is no pair, never one empty find item.
        {":::", "", "", "", "", true},
        {"", "", "", "", "", false},
        {"", "x", "", "", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.find) + " / " + c.repl);
        const PairCheck r = Check(QString::fromUtf8(c.find), QString::fromUtf8(c.repl),
                                  letters + QString::fromUtf8(c.allowed));
        EXPECT_EQ(JoinItems(r.find), QString::fromUtf8(c.findShown));
        EXPECT_EQ(JoinItems(r.repl), QString::fromUtf8(c.replShown));
        EXPECT_EQ(r.changed, c.changed);
        // When nothing was corrected, the two lists must already pair item for item.
        if (!r.changed) {
            EXPECT_EQ(r.find.size(), r.repl.size());
        }
    }
}

TEST(PrefsRules, ControlCharactersGoWithoutCountingAsAChange) {
    // Tab, newline, carriage return and NUL go, while the colon stays.
    EXPECT_EQ(SuppCarCtrl(QString::fromUtf8("a\tb\nc\rd") + QChar(0) + "e:f"), "abcde:f");
    // The stripping is done before the check, so the tab and the trailing "\r\n" leave nothing for
    // the check to correct.
    const PairCheck r = Check(SuppCarCtrl("a\t:b"), SuppCarCtrl("x\n:y\r\n"), "abcdefghijklmnopqrstuvwxyz");
    EXPECT_FALSE(r.changed);
    EXPECT_EQ(r.find, QStringList({"a", "b"}));
    EXPECT_EQ(r.repl, QStringList({"x", "y"}));
}

// The empty text is the only text with no item; any other text has one item more than it has
// colons, so ":" gives two empty items.
TEST(PrefsRules, AnEmptyListTextIsNoItem) {
    EXPECT_TRUE(SplitItems("").isEmpty());
    EXPECT_EQ(SplitItems(":"), QStringList({"", ""}));
    EXPECT_EQ(SplitItems("a"), QStringList({"a"}));
}

// Each case gives the main window's left, top and width and the expected top-left corner. In the
// first case, left is 20 + (860 - 540) / 2 = 180; in the third, 0 + (300 - 540) / 2 = -120 is
// raised to 0.
TEST(PrefsRules, OpensCentredUnderTheMainWindowAndOnTheScreen) {
    const struct {
        int mainLeft, mainTop, mainWidth;
        int left, top;
    } cases[] = {
        {20, 60, 860, 180, 90},    // the default main window
        {1500, 60, 860, 1380, 90}, // near the right edge: capped at 1920 - 540
        {0, 60, 300, 0, 90},       // narrower than the window at the left edge
        {20, 900, 860, 180, 593},  // low on the screen: the bottom stays on it (1080 - 487)
        {20, -100, 860, 180, 0},   // above the screen
        {-400, 60, 860, 0, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mainLeft << "," << c.mainTop << "," << c.mainWidth);
        // The last four arguments are the window's width and height, then the screen's width and
        // height.
        const Place p = OpeningPlace(c.mainLeft, c.mainTop, c.mainWidth, 540, 487, 1920, 1080);
        EXPECT_EQ(p.left, c.left);
        EXPECT_EQ(p.top, c.top);
    }
}
