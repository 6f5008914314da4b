/*
 * Tests that NumberFormatPattern writes whole numbers and doubles through a digit pattern, reads
 * text back as numbers, and truncates to 32 bits. In these patterns '#' is an optional digit, '0'
 * a forced digit, a backslash makes the next character literal, and a leading '-' or '+' governs
 * the sign. Digits the pattern lacks room for are still printed in full.
 */
#include "platform/text/NumberFormatPattern.h"

#include <gtest/gtest.h>
#include <limits>

using platform::NumberFormatPattern;

// The grouped cases show that an escaped space appears only between printed digits: 999 gives
// "999", not " 999". 1206 checks that a zero inside a group is kept.
TEST(NumberFormatPattern, PatternsOnATableOfCases) {
    const QString plain = u"-#################0"_qs;
    const QString grouped = u"-###\\ ###\\ ###\\ ###\\ ###\\ ##0"_qs;
    struct Case {
        qint64 value;
        QString pattern;
        QString expected;
    } cases[] = {
        {0, plain, u"0"_qs},
        {7, plain, u"7"_qs},
        {-42, plain, u"-42"_qs},
        {1234567890123456789, plain, u"1234567890123456789"_qs}, // longer than the pattern
        {std::numeric_limits<qint64>::min(), plain, u"-9223372036854775808"_qs},
        {0, grouped, u"0"_qs},
        {999, grouped, u"999"_qs},
        {1000, grouped, u"1 000"_qs},
        {1234567, grouped, u"1 234 567"_qs},
        {-1234567, grouped, u"-1 234 567"_qs},
        {1206, grouped, u"1 206"_qs},
        {7, u"-000"_qs, u"007"_qs},
        {-7, u"-000"_qs, u"-007"_qs},
        {12345, u"-000"_qs, u"12345"_qs},
        {5, u"##0"_qs, u"5"_qs},
        {24855, u"##\\ ##0"_qs, u"24 855"_qs},
        {1000, u"##\\ ##0"_qs, u"1 000"_qs},
        {3, u"#0"_qs, u"3"_qs},
        {0, u"#0"_qs, u"0"_qs},
        {5, u"00"_qs, u"05"_qs},
        {-5, u"00"_qs, u"-05"_qs}, // no sign in the pattern: the minus still shows
        {5, u"+0"_qs, u"+5"_qs},
        {0, u"#"_qs, QString()},
        {12, u"\\#0 Ko"_qs, u"#12 Ko"_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberFormatPattern::Format(c.value, c.pattern), c.expected)
            << c.value << " " << c.pattern.toStdString();
    // Doubles round half away from zero, so 2.5 gives 3 and -2.5 gives -3. -0.4 gives "0" with no
    // minus, and 1e20, past qint64, still prints every digit.
    EXPECT_EQ(NumberFormatPattern::Format(2.5, plain), u"3");
    EXPECT_EQ(NumberFormatPattern::Format(-2.5, plain), u"-3");
    EXPECT_EQ(NumberFormatPattern::Format(-0.4, plain), u"0");
    EXPECT_EQ(NumberFormatPattern::Format(1e20, plain), u"100000000000000000000");
}

// Val and ValInt64 read the leading number after spaces, while IsNumeric requires the whole text
// to be one. So "  34abc" reads 34 but is not numeric, and "2e" reads 2. ValInt64 keeps 2^53+1
// exact where a double cannot, and clamps at the qint64 limits.
TEST(NumberFormatPattern, TextReadAsANumber) {
    struct Case {
        QString text;
        double value;
        qint64 whole;
        bool numeric;
    } cases[] = {
        {u"12"_qs, 12, 12, true},
        {u"+12"_qs, 12, 12, true},
        {u"-12"_qs, -12, -12, true},
        {u"  34abc"_qs, 34, 34, false},
        {u"abc"_qs, 0, 0, false},
        {QString(), 0, 0, false},
        {u"-"_qs, 0, 0, false},
        {u"1.75"_qs, 1.75, 1, true},
        {u"-1.75"_qs, -1.75, -1, true},
        {u".5"_qs, 0.5, 0, true},
        {u"2e3"_qs, 2000, 2000, true},
        {u"2e"_qs, 2, 2, false},
        {u"1 2"_qs, 1, 1, false},
        {u"9007199254740993"_qs, 9007199254740993.0, 9007199254740993, true}, // exact beyond double
        {u"99999999999999999999"_qs, 1e20, std::numeric_limits<qint64>::max(), true},
        {u"-99999999999999999999"_qs, -1e20, std::numeric_limits<qint64>::min(), true},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(NumberFormatPattern::Val(c.text), c.value) << c.text.toStdString();
        EXPECT_EQ(NumberFormatPattern::ValInt64(c.text), c.whole) << c.text.toStdString();
        EXPECT_EQ(NumberFormatPattern::IsNumeric(c.text), c.numeric) << c.text.toStdString();
    }
}

TEST(NumberFormatPattern, CanonicalTextRefusesValuesOutside32Bits) {
    // The offset fields keep a text only when it is the pattern's text of the value read.
    auto canonical = [](const QString& t) {
        return NumberFormatPattern::Format(
            qint64(NumberFormatPattern::TruncInt32(NumberFormatPattern::Val(t))), u"-#################0"_qs);
    };
    // 2147483648 is one past the 32-bit maximum, so it does not survive the round trip. "007"
    // reads as 7 and prints back as "7".
    EXPECT_EQ(canonical(u"2147483647"_qs), u"2147483647");
    EXPECT_EQ(canonical(u"-2147483648"_qs), u"-2147483648");
    EXPECT_NE(canonical(u"2147483648"_qs), u"2147483648");
    EXPECT_NE(canonical(u"007"_qs), u"007");
    // NaN truncates to 0, and -1.9 truncates toward zero, giving -1.
    EXPECT_EQ(NumberFormatPattern::TruncInt32(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(NumberFormatPattern::TruncInt32(-1.9), -1);
}
