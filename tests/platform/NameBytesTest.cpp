#include "platform/text/NameBytes.h"

#include <gtest/gtest.h>

using platform::NameBytes;

// Every byte string comes back whole from its text; a byte that is not part
// of well-formed UTF-8 is one code point U+DC80 + byte, shown as U+FFFD.
TEST(NameBytes, BytesComeBackWholeAndEachStrayByteIsOneCharacter) {
    const struct {
        QByteArray bytes;
        int carried; // code points U+DC80..U+DCFF in the text
    } cases[] = {
        {"plain.txt", 0},
        {"caf\xC3\xA9", 0},      // é in UTF-8
        {"caf\xE9", 1},          // é in Latin-1
        {"\xF0\x9F\x98\x80", 0}, // an emoji
        {"\xC0\xAF", 2},         // overlong "/"
        {"\xED\xA0\x80", 3},     // a surrogate in UTF-8
        {"\xF4\x90\x80\x80", 4}, // past U+10FFFF
        {"\xE2\x82", 2},         // cut short at the end
        {"\xE2\x82x\x80", 3},    // cut short, then a lone continuation
        {"\xEF\xBF\xBD", 0},     // U+FFFD itself
        {QByteArray("\xFF\x00\x80", 3), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        const QString text = NameBytes::Text(c.bytes);
        int carried = 0;
        for (const QChar ch : text)
            if (ch.unicode() >= 0xDC80 && ch.unicode() <= 0xDCFF) ++carried;
        EXPECT_EQ(carried, c.carried);
        EXPECT_EQ(NameBytes::CarriesBytes(text), c.carried > 0);
        EXPECT_EQ(NameBytes::Bytes(text), std::optional<QByteArray>(c.bytes));
        EXPECT_FALSE(NameBytes::Shown(text).contains(QChar(char16_t(0xDCE9))));
        if (c.carried == 0) {
            EXPECT_EQ(text, QString::fromUtf8(c.bytes));
        }
    }
    EXPECT_EQ(NameBytes::Shown(NameBytes::Text("caf\xE9")), QStringLiteral("caf\uFFFD"));
    EXPECT_NE(NameBytes::Text("caf\xE9"), NameBytes::Text("caf\xE8"));
}

TEST(NameBytes, OtherLoneSurrogatesStandForNoBytes) {
    for (const char16_t u : {char16_t(0xD800), char16_t(0xDBFF), char16_t(0xDC00), char16_t(0xDC7F)}) {
        EXPECT_FALSE(NameBytes::Bytes(QStringLiteral("a") + QChar(u) + QStringLiteral("b"))) << int(u);
        EXPECT_EQ(NameBytes::Shown(QString(QChar(u))), QStringLiteral("\uFFFD"));
    }
    EXPECT_EQ(NameBytes::Bytes(QString(QChar(char16_t(0xDCFF)))), std::optional<QByteArray>("\xFF"));
}

// A folder's path, "/" and the name's bytes, whatever the name's length and
// wherever a character beyond ASCII falls in it.
TEST(NameBytes, APathIsTheFolderThenTheNameAtEveryLength) {
    const QByteArray folder = "/tmp/d\xC3\xA9j\xC3\xA0";
    for (int length = 0; length <= 40; ++length) {
        QString name;
        for (int i = 0; i < length; ++i)
            name += QChar(char16_t(i % 2 ? 0x7F - i : 0x20 + i));
        SCOPED_TRACE(length);
        EXPECT_EQ(NameBytes::PathBytes(folder, name),
                  std::optional<QByteArray>(folder + '/' + name.toUtf8()));
        // A unit past ASCII anywhere, whichever of its bytes is set.
        for (int at = 0; at < length; ++at)
            for (const char16_t past : {char16_t(0x80), char16_t(0xE9), char16_t(0x100), char16_t(0x3042)}) {
                QString other = name;
                other[at] = QChar(past);
                EXPECT_EQ(NameBytes::PathBytes(folder, other),
                          std::optional<QByteArray>(folder + '/' + other.toUtf8()))
                    << at << " " << int(past);
            }
    }
    EXPECT_EQ(NameBytes::PathBytes("/", QStringLiteral("a")), std::optional<QByteArray>("/a"));
}

// A byte past ASCII is found wherever it lies, at every length.
TEST(NameBytes, ABytePastAsciiIsFoundAnywhere) {
    for (int length = 0; length <= 40; ++length) {
        SCOPED_TRACE(length);
        const QByteArray ascii(length, '\x7F');
        EXPECT_TRUE(NameBytes::IsAscii(ascii));
        for (int at = 0; at < length; ++at) {
            QByteArray other = ascii;
            other[at] = '\x80';
            EXPECT_FALSE(NameBytes::IsAscii(other)) << at;
        }
    }
}
