// The preferences file's text form: keys, lines and value encodings.
#include "app/PrefsFormat.h"

#include <gtest/gtest.h>

using namespace prefsformat;
using namespace prefsformat::keys;

namespace {

// keyOf ignores letter case but nothing else: "Date Launch " with its trailing space finds no key
// and gives -1, as does a name that is in no key. keyName and keyOf index the same 64 names.
TEST(PrefsFormat, SixtyFourKeysMatchedIgnoringCase) {
    EXPECT_EQ(KeyCount, 64);
    EXPECT_EQ(keyName(LaunchDate), QStringLiteral("Date Launch"));
    EXPECT_EQ(keyName(SettingsResetPolicy), QStringLiteral("Reset Reglages"));
    EXPECT_EQ(keyName(CleanConfirms), QStringLiteral("WinCl Dde ConfSupp"));
    EXPECT_EQ(keyOf(QStringLiteral("date launch")), LaunchDate);
    EXPECT_EQ(keyOf(QStringLiteral("DATE LAUNCH")), LaunchDate);
    EXPECT_EQ(keyOf(QStringLiteral("Tab Creat")), CreatorTable);
    EXPECT_EQ(keyOf(QStringLiteral("Date Launch ")), -1);
    EXPECT_EQ(keyOf(QStringLiteral("Afficher HelpTag")), -1);
    // Every index has to come back from its own name. If two names were equal when case is
    // ignored, keyOf could give only one of the two indexes and this loop would fail.
    for (int k = 0; k < KeyCount; ++k)
        EXPECT_EQ(keyOf(keyName(k)), k);
}

// CRLF, a lone CR and a lone LF each end one line. A terminator at the very end adds no empty
// line, and empty text gives no lines at all.
TEST(PrefsFormat, LinesEndWithCrLfCrOrLf) {
    EXPECT_EQ(splitLines(QStringLiteral("a\r\nb\rc\nd")), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(splitLines(QStringLiteral("a\n")), (QStringList{"a"}));
    EXPECT_EQ(splitLines(QStringLiteral("a\r\n\r\nb\r\n")), (QStringList{"a", "", "b"}));
    // LF followed by CR is not a pair, so it counts as two ends and leaves an empty line between
    // "a" and "b".
    EXPECT_EQ(splitLines(QStringLiteral("a\n\rb")), (QStringList{"a", "", "b"}));
    EXPECT_TRUE(splitLines(QString()).isEmpty());
    // A leading U+FEFF is dropped, so the first line still begins with its key.
    EXPECT_EQ(splitLines(QStringLiteral("\uFEFFDate Launch :@: x\n")), (QStringList{"Date Launch :@: x"}));
}

// The separator is " :@: " with a space on each side, and the line splits at its first one. Later
// separators stay inside the value.
TEST(PrefsFormat, LineSplitsAtItsFirstSeparator) {
    auto kv = splitLine(QStringLiteral("Caract Repl Web :@: a :@: b"));
    ASSERT_TRUE(kv);
    EXPECT_EQ(kv->key, QStringLiteral("Caract Repl Web"));
    EXPECT_EQ(kv->value, QStringLiteral("a :@: b"));
    // A separator with nothing after it still splits the line, and the value is empty.
    kv = splitLine(QStringLiteral("Key :@: "));
    ASSERT_TRUE(kv);
    EXPECT_EQ(kv->value, QString());
    // Only one space before ":@:" belongs to the separator, so any extra space stays at the end of
    // the key.
    EXPECT_EQ(splitLine(QStringLiteral("Key  :@: v"))->key, QStringLiteral("Key "));
    EXPECT_FALSE(splitLine(QStringLiteral("Key:@:v")));
    EXPECT_FALSE(splitLine(QStringLiteral("Key :@:v")));
}

// readInteger reads the longest number at the start of the text. It truncates a fraction toward
// zero, skips leading space and accepts an exponent ("1e3" gives 1000). Text with no digits reads
// as 0, but a number beyond qint64 gives nullopt instead of being clipped.
TEST(PrefsFormat, NumbersReadAtTheStartIntoSixtyFourBits) {
    struct Case {
        const char* text;
        std::optional<qint64> n;
    } cases[] = {
        {"120", 120},
        {"-5", -5},
        {"+7", 7},
        {"2.9", 2},
        {"-2.9", -2},
        {"0120", 120},
        {" 12", 12},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {".", 0},
        {".9", 0},
        {"1e3", 1000},
        {"65538", 65538},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"9223372036854775808", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"1e30", std::nullopt},
    };
    // The text is streamed on failure, so the report names the case that broke.
    for (const Case& c : cases)
        EXPECT_EQ(readInteger(QString::fromLatin1(c.text)), c.n) << c.text;
}

// readIndex(text, count) accepts only 0 to count-1 after truncation, so "2.9" gives 2 and "4" is
// refused when count is 4.
TEST(PrefsFormat, IndexesAndRangesRefuseWhatFallsOutside) {
    EXPECT_EQ(readIndex(QStringLiteral("3"), 4), 3);
    EXPECT_EQ(readIndex(QStringLiteral("2.9"), 4), 2);
    EXPECT_EQ(readIndex(QStringLiteral("4"), 4), std::nullopt);
    EXPECT_EQ(readIndex(QStringLiteral("-1"), 4), std::nullopt);
    EXPECT_EQ(readIndex(QStringLiteral("65538"), 4), std::nullopt); // no 16-bit wrap to 2
    // 4294967298 is 2^32 + 2, so a 32-bit wrap would also turn it into the valid index 2. It is
    // refused.
    EXPECT_EQ(readIndex(QStringLiteral("4294967298"), 4), std::nullopt);
    // Unreadable text reads as 0, which is a valid index here.
    EXPECT_EQ(readIndex(QStringLiteral("x"), 4), 0);
    // readInRange includes both of its ends, so 512 passes and 513 does not.
    EXPECT_EQ(readInRange(QStringLiteral("512"), 16, 512), 512);
    EXPECT_EQ(readInRange(QStringLiteral("100.9"), 16, 512), 100);
    EXPECT_EQ(readInRange(QStringLiteral("513"), 16, 512), std::nullopt);
    // "x" reads as 0, which lies below the lower end 16. It is refused, unlike the same text in
    // readIndex.
    EXPECT_EQ(readInRange(QStringLiteral("x"), 16, 512), std::nullopt);
}

// readCounter keeps a value only in its one canonical decimal form, with no plus sign, leading
// zero, fraction, space or "-0", and within qint32. Every other text gives 0.
TEST(PrefsFormat, CounterSurvivesOnlyInItsCanonicalForm) {
    struct Case {
        const char* text;
        qint32 n;
    } cases[] = {
        {"120", 120},
        {"-5", -5},
        {"0", 0},
        {"2147483647", 2147483647},
        {"0120", 0},
        {"+120", 0},
        {"120.0", 0},
        {" 120", 0},
        {"99999999999", 0},
        {"-0", 0},
        {"", 0},
        {"2147483648", 0},
        {"-2147483648", std::numeric_limits<qint32>::min()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readCounter(QString::fromLatin1(c.text)), c.n) << c.text;
    // counterText writes -5 as "-5", the form readCounter accepts.
    EXPECT_EQ(counterText(-5), QStringLiteral("-5"));
}

// readBounds fills the four fields in order from comma-separated text. Missing fields are 0, an
// unreadable field reads as 0, and a fifth field is ignored. Any field that does not fit 16 bits
// (65536 and -32769 here) refuses the whole rectangle rather than being clipped.
TEST(PrefsFormat, BoundsTextFieldsSixteenBitsOrRefused) {
    EXPECT_EQ(readBounds(QStringLiteral("20,60,860,640")), (WindowRect{20, 60, 860, 640}));
    EXPECT_EQ(readBounds(QStringLiteral("20,60")), (WindowRect{20, 60, 0, 0}));
    EXPECT_EQ(readBounds(QStringLiteral("")), (WindowRect{0, 0, 0, 0}));
    EXPECT_EQ(readBounds(QStringLiteral("-1,x,3,4,99")), (WindowRect{-1, 0, 3, 4}));
    EXPECT_EQ(readBounds(QStringLiteral("20,60,65536,640")), std::nullopt);
    EXPECT_EQ(readBounds(QStringLiteral("-32769,60,100,100")), std::nullopt);
    EXPECT_EQ(boundsText({20, -1, 860, 640}), QStringLiteral("20,-1,860,640"));
}

// readBool is true only for "true" in any letter case, with nothing added, so "1" and "True " are
// false.
TEST(PrefsFormat, BooleansListsAndFlags) {
    EXPECT_TRUE(readBool(QStringLiteral("True")));
    EXPECT_TRUE(readBool(QStringLiteral("tRUE")));
    EXPECT_FALSE(readBool(QStringLiteral("1")));
    EXPECT_FALSE(readBool(QStringLiteral("")));
    EXPECT_FALSE(readBool(QStringLiteral("True ")));
    EXPECT_EQ(boolText(true), QStringLiteral("True"));
    EXPECT_EQ(readList(QStringLiteral("a\t\tb"), QLatin1Char('\t')), (QStringList{"a", "", "b"}));
    // Empty text gives an empty list, not a list holding one empty field.
    EXPECT_TRUE(readList(QString(), QLatin1Char(':')).isEmpty());
    EXPECT_EQ(listText({"a", "", "b"}, QLatin1Char(':')), QStringLiteral("a::b"));
    // readFlags reads each tab-separated field the way readBool does, so "yes" becomes false.
    EXPECT_EQ(readFlags(QStringLiteral("True\tfalse\ttrue\tyes")), (QList<bool>{true, false, true, false}));
    EXPECT_TRUE(readFlags(QString()).isEmpty());
    EXPECT_EQ(flagsText({true, false}), QStringLiteral("True\tFalse"));
}

} // namespace

// Valid UTF-8 decodes normally. Each byte of an invalid sequence becomes U+DC00 plus that byte, so
// encodeKeepingBytes can write back exactly the bytes that were read.
TEST(PrefsFormat, BytesThatAreNotUtf8AreKeptOneByOne) {
    auto raw = [](std::initializer_list<char16_t> bytes) {
        QString t;
        for (char16_t b : bytes)
            t += QChar(char16_t(0xDC00 + b));
        return t;
    };
    const struct {
        QByteArray bytes;
        QString text;
        bool raw;
    } cases[] = {
        {"caf\xc3\xa9", QStringLiteral("caf\u00e9"), false},
        {"\xf0\x9f\x98\x80!", QStringLiteral("\U0001F600!"), false},
        {"caf\xe9", QStringLiteral("caf") + raw({0xE9}), true},
        // An overlong form, an encoded surrogate, a cut sequence, beyond U+10FFFF.
        {"\xc0\xaf", raw({0xC0, 0xAF}), true},
        {"\xed\xa0\x80", raw({0xED, 0xA0, 0x80}), true},
        {"a\xe2\x82", QStringLiteral("a") + raw({0xE2, 0x82}), true},
        {"\xf4\x90\x80\x80", raw({0xF4, 0x90, 0x80, 0x80}), true},
    };
    // Each case checks both directions and holdsRawBytes. Decoding and then encoding must give
    // back the original bytes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        EXPECT_EQ(decodeKeepingBytes(c.bytes), c.text);
        EXPECT_EQ(encodeKeepingBytes(c.text), c.bytes);
        EXPECT_EQ(holdsRawBytes(c.text), c.raw);
    }
    // The kept byte 0xE9 is replaced by U+FFFD, leaving only ordinary characters.
    EXPECT_EQ(withoutRawBytes(QStringLiteral("caf") + raw({0xE9})), QStringLiteral("caf\uFFFD"));
}
