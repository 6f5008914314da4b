/*
 * Checks the TextOps string helpers by comparing whole results against expected strings. The
 * expected values pin down its conventions: lengths and positions count code points rather than
 * UTF-16 units, and positions start at 1 with 0 meaning not found. Searches and comparisons ignore
 * case unless Qt::CaseSensitive is passed. Counts and positions past either end clamp or give an
 * empty result instead of failing.
 */
#include "platform/text/TextOps.h"

#include <gtest/gtest.h>

using platform::TextOps;

namespace {
// U+1F600 (an emoji) and U+1D11E (a clef) each take two UTF-16 units.
const QString kSmile = QString::fromUtf8("\xF0\x9F\x98\x80");
const QString kClef = QString::fromUtf8("\xF0\x9D\x84\x9E");
} // namespace

TEST(TextOps, AstralCharactersCountAsOne) {
    const QString t = u"a"_qs + kSmile + u"b"_qs + kClef + u"é"_qs;
    // QString::size() would give 7 here, since each astral character is a surrogate pair; Len
    // counts 5.
    EXPECT_EQ(TextOps::Len(t), 5);
    EXPECT_EQ(TextOps::Left(t, 2), u"a"_qs + kSmile);
    EXPECT_EQ(TextOps::Right(t, 2), kClef + u"é"_qs);
    EXPECT_EQ(TextOps::Mid(t, 2, 1), kSmile);
    EXPECT_EQ(TextOps::Mid(t, 3), u"b"_qs + kClef + u"é"_qs);
    // In UTF-16 units b is the fourth unit, so a result of 3 shows positions count code points
    // from 1.
    EXPECT_EQ(TextOps::InStr(t, u"b"_qs), 3);
    // The search ignores case by default, so É finds the é at code point 5.
    EXPECT_EQ(TextOps::InStr(t, u"É"_qs), 5);
    // Starting at 5 begins after the clef at 4, so nothing is found and 0 comes back.
    EXPECT_EQ(TextOps::InStr(t, kClef, 5), 0);
    // An empty separator splits into single characters, keeping the surrogate pair whole.
    EXPECT_EQ(TextOps::Split(kSmile + u"x"_qs, QString()), QStringList({kSmile, u"x"_qs}));
    // Case is ignored beyond the first plane too (Deseret capital and small letter).
    const QString deseretCapital = QString::fromUcs4(U"\U00010400"),
                  deseretSmall = QString::fromUcs4(U"\U00010428");
    // Only Deseret case folding can match here, five code points into t, so the match at 6 shows
    // folding works outside the first plane.
    EXPECT_EQ(TextOps::InStr(t + deseretCapital, deseretSmall), 6);
    EXPECT_EQ(TextOps::ReplaceAll(u"x"_qs + deseretCapital, deseretSmall, u"y"_qs), u"xy");
}

TEST(TextOps, PositionsAndBounds) {
    const QString t = u"abcabc"_qs;
    EXPECT_EQ(TextOps::Left(t, 0), QString());
    // A negative count gives an empty string, as zero does, rather than an error.
    EXPECT_EQ(TextOps::Left(t, -3), QString());
    EXPECT_EQ(TextOps::Left(t, 99), t);
    EXPECT_EQ(TextOps::Right(t, 99), t);
    EXPECT_EQ(TextOps::Mid(t, 0, 2), u"ab");
    // A start past the six characters gives an empty string; the next line shows a length past the
    // end clamps to the remaining "bc".
    EXPECT_EQ(TextOps::Mid(t, 7), QString());
    EXPECT_EQ(TextOps::Mid(t, 5, 99), u"bc");
    // The search from 3 starts on the first c, so the earlier bc at 2 is skipped and the one at 5
    // is found.
    EXPECT_EQ(TextOps::InStr(t, u"BC"_qs, 3), 5);
    EXPECT_EQ(TextOps::InStr(t, u"BC"_qs, 1, Qt::CaseSensitive), 0);
    // An empty needle reports 0, not the start position.
    EXPECT_EQ(TextOps::InStr(t, QString()), 0);
    EXPECT_EQ(TextOps::InStr(t, u"c"_qs, 7), 0);
}

TEST(TextOps, Fields) {
    const QString mark = u"¿%"_qs;
    const QString t = u"Taille : ¿% Ko (¿% octets)"_qs;
    // Two marks cut the text into three fields, numbered from 1; field 0 and field 4 are out of
    // range and come back empty.
    EXPECT_EQ(TextOps::CountFields(t, mark), 3);
    EXPECT_EQ(TextOps::NthField(t, mark, 1), u"Taille : ");
    EXPECT_EQ(TextOps::NthField(t, mark, 2), u" Ko (");
    EXPECT_EQ(TextOps::NthField(t, mark, 3), u" octets)");
    EXPECT_EQ(TextOps::NthField(t, mark, 4), QString());
    EXPECT_EQ(TextOps::NthField(t, mark, 0), QString());
    // Trailing marks still count: a¿%¿% splits into a and two empty fields, so three in all.
    EXPECT_EQ(TextOps::CountFields(u"a¿%¿%"_qs, mark), 3);
    EXPECT_EQ(TextOps::NthField(u"a¿%¿%"_qs, mark, 3), QString());
    // An empty text has no field, so an empty list round-trips.
    EXPECT_EQ(TextOps::CountFields(QString(), u"\t"_qs), 0);
    EXPECT_TRUE(TextOps::Split(QString(), u"\t"_qs).isEmpty());
    const QStringList parts{u"True"_qs, QString(), u"False"_qs};
    // The empty middle field survives Join and Split, so the list comes back unchanged.
    EXPECT_EQ(TextOps::Split(TextOps::Join(parts, u"\t"_qs), u"\t"_qs), parts);
}

TEST(TextOps, ReplaceWithAndWithoutCase) {
    struct Case {
        const char16_t *text, *find, *with;
        bool all;
        Qt::CaseSensitivity cs;
        const char16_t* expected;
    } cases[] = {
        {u"abAB ab", u"ab", u"x", false, Qt::CaseInsensitive, u"xAB ab"},
        {u"ABab ab", u"ab", u"x", false, Qt::CaseSensitive, u"ABx ab"},
        {u"abAB ab", u"ab", u"x", true, Qt::CaseInsensitive, u"xx x"},
        {u"abAB ab", u"ab", u"x", true, Qt::CaseSensitive, u"xAB x"},
        {u"Été été", u"ÉTÉ", u"hiver", true, Qt::CaseInsensitive, u"hiver hiver"},
        {u"abc", u"", u"x", true, Qt::CaseInsensitive, u"abc"},
        {u"abc", u"", u"x", false, Qt::CaseInsensitive, u"abc"},
        {u"aaa", u"aa", u"b", true, Qt::CaseSensitive, u"ba"},
    };
    for (const Case& c : cases) {
        const QString t = QString::fromUtf16(c.text), f = QString::fromUtf16(c.find),
                      w = QString::fromUtf16(c.with);
        // Replace changes only the first match and ReplaceAll every one. An empty find leaves the
        // text alone. In aaa, matching aa gives ba: matches do not overlap, and the search goes on
        // after the replaced part.
        const QString got = c.all ? TextOps::ReplaceAll(t, f, w, c.cs) : TextOps::Replace(t, f, w, c.cs);
        EXPECT_EQ(got, QString::fromUtf16(c.expected)) << t.toStdString() << " / " << f.toStdString();
    }
    // CR LF counts as one line ending and a lone CR or LF as one each, so d followed by CR, CR LF
    // becomes d and two LFs.
    EXPECT_EQ(TextOps::ReplaceLineEndings(u"a\r\nb\rc\nd\r\r\n"_qs, u"\n"_qs), u"a\nb\nc\nd\n\n");
}

TEST(TextOps, CaseChanges) {
    struct Case {
        const char16_t *text, *title;
    } cases[] = {
        {u"jean (dupont) (martin)", u"Jean (Dupont) (Martin)"},
        {u"HELLO wORLD", u"Hello World"},
        {u"l'été à paris", u"L'été À Paris"},
        {u"élan_vital-2nd", u"Élan_Vital-2nd"},
        {u"((a", u"((A"},
        {u"", u""},
    };
    // The rest of each word is lowercased, so HELLO becomes Hello. A letter after an apostrophe or
    // a digit stays lowercase. One after a space, parenthesis or underscore is capitalized.
    for (const Case& c : cases)
        EXPECT_EQ(TextOps::Titlecase(QString::fromUtf16(c.text)), QString::fromUtf16(c.title));
    // ß uppercases to SS, so the result is one character longer than the input.
    EXPECT_EQ(TextOps::Uppercase(u"straße é"_qs), u"STRASSE É");
    EXPECT_EQ(TextOps::Lowercase(u"ÉTÉ"_qs), u"été");
}

TEST(TextOps, TrimsAndComparisons) {
    EXPECT_EQ(TextOps::Trim(u" \t a b \r\n"_qs), u"a b");
    EXPECT_EQ(TextOps::LTrim(u"  a "_qs), u"a ");
    // RTrim also strips the non-breaking space, not only ASCII blanks.
    EXPECT_EQ(TextOps::RTrim(u"  a \u00A0"_qs), u"  a");
    EXPECT_EQ(TextOps::Trim(u"   "_qs), QString());
    EXPECT_TRUE(TextOps::Equal(u"Été"_qs, u"éTÉ"_qs));
    EXPECT_FALSE(TextOps::Equal(u"Été"_qs, u"été"_qs, Qt::CaseSensitive));
    EXPECT_TRUE(TextOps::BeginsWith(u"release notes 1.7"_qs, u"Release Notes"_qs));
    // Unlike InStr, IndexOf gives a 0-based list index and -1 when nothing matches.
    EXPECT_EQ(TextOps::IndexOf({u"Icon\r"_qs, u".DS_Store"_qs}, u".ds_store"_qs), 1);
    EXPECT_EQ(TextOps::IndexOf({u"a"_qs}, u"A"_qs, Qt::CaseSensitive), -1);
}

// A byte of a name that is not UTF-8 is carried as a lone surrogate: case
// changes keep it as it is, and it counts as one character.
TEST(TextOps, CarriedBytesSurviveCaseChanges) {
    const QChar e9(char16_t(0xDCE9)), c3(char16_t(0xDCC3));
    const QString t = u"ab"_qs + e9 + u"cd"_qs + c3;
    // Each lone surrogate counts as one character: a, b, e9, c, d, c3.
    EXPECT_EQ(TextOps::Len(t), 6);
    EXPECT_EQ(TextOps::Mid(t, 3, 1), QString(e9));
    EXPECT_EQ(TextOps::Uppercase(t), u"AB"_qs + e9 + u"CD"_qs + c3);
    EXPECT_EQ(TextOps::Lowercase(u"AB"_qs + e9 + u"CD"_qs + c3), t);
    // The C right after the carried byte keeps its capital, so the byte ends a word the way a
    // space would.
    EXPECT_EQ(TextOps::Titlecase(u"AB"_qs + e9 + u"CD"_qs), u"Ab"_qs + e9 + u"Cd"_qs);
}
