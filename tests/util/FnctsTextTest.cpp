// Text and value helpers: placeholder pieces, flag-array texts, escapes, the
// build description and date copies.
#include "util/Fncts.h"

#include <gtest/gtest.h>

TEST(FnctsFlagArrays, WrittenAndReadBack) {
    const QString tab = "\t";
    EXPECT_EQ(Fncts::TransfTabDrapTxt(2, tab, {true, false, true}), "True\tFalse\tTrue");
    EXPECT_EQ(Fncts::TransfTxtTabDrap(3, tab, "True\tFalse\tTrue"), (QList<bool>{true, false, true}));
    EXPECT_EQ(Fncts::TransfTabDrapTxt(0, tab, {false, true}), "False");
    EXPECT_EQ(Fncts::TransfTabDrapTxt(-1, tab, {true}), "");
    EXPECT_EQ(Fncts::TransfTabDrapTxt(0, tab, {}), "");
    // An index past the end is clamped, never read beyond the array.
    EXPECT_EQ(Fncts::TransfTabDrapTxt(40000, tab, {true, false}), "True\tFalse");

    const struct {
        int count;
        const char* text;
        QList<bool> flags;
    } reads[] = {
        {2, "True", {true, false}},                           // fields past the end are false
        {0, "True\tTrue", {}},                                // no count, no array
        {-3, "True", {}},                                     //
        {4, "TRUE\ttrue\t\tyes", {true, true, false, false}}, // any case; empty and other words false
        {1, " True", {false}},                                // no trimming
    };
    for (const auto& r : reads)
        EXPECT_EQ(Fncts::TransfTxtTabDrap(r.count, tab, r.text), r.flags) << r.text;

    // A long array keeps every element (no 16-bit limit on the way).
    QList<bool> many(40000, false);
    many[39999] = true;
    const QString text = Fncts::TransfTabDrapTxt(39999, tab, many);
    EXPECT_EQ(Fncts::TransfTxtTabDrap(40000, tab, text), many);
}

TEST(FnctsTexts, AmpersandEscapes) {
    EXPECT_EQ(Fncts::MenuLabEt("Tom & Jerry", true), "Tom && Jerry");
    EXPECT_EQ(Fncts::MenuLabEt("plain", true), "plain");
    EXPECT_EQ(Fncts::MenuLabEt("A && B && C", false), "A & B & C");
    EXPECT_EQ(Fncts::MenuLabEt(Fncts::MenuLabEt("x&&y&z", true), false), "x&&y&z");
}

TEST(FnctsTexts, BuildDescriptionIsLinuxAndStable) {
    const QString d = Fncts::TypeCompil();
    EXPECT_TRUE(d.startsWith("Linux 64-bit (")) << d.toStdString();
    EXPECT_TRUE(d.endsWith(")"));
    EXPECT_TRUE(d.contains("Qt 6."));
    EXPECT_EQ(Fncts::TypeCompil(), d);
}

TEST(FnctsTexts, DateCopyIsIndependent) {
    EXPECT_TRUE(Fncts::MemeDate(platform::DateTimeStamp()).IsNone());
    const platform::DateTimeStamp d = platform::DateTimeStamp::FromParts(2009, 3, 13, 19, 3, 2);
    platform::DateTimeStamp copy = Fncts::MemeDate(d);
    EXPECT_EQ(copy.SecondsSince1970(), d.SecondsSince1970());
    copy = platform::DateTimeStamp::FromParts(2020, 1, 1);
    EXPECT_EQ(d.Year(), 2009);
}
