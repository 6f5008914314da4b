#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// Names and paths between their bytes and the program's text. A byte that is
// not part of valid UTF-8 is carried in the text as a code point of its own,
// U+DC80 + byte, so that the text gives back the very bytes it came from and
// two such names never read alike.
class NameBytes {
public:
    static QString Text(const QByteArray& bytes);
    // The bytes a text stands for; none when it holds a lone surrogate that
    // carries no byte.
    static std::optional<QByteArray> Bytes(const QString& text);
    // The bytes of the text after those of a folder's path and a "/", made
    // in one piece; none as for Bytes.
    static std::optional<QByteArray> PathBytes(QByteArrayView folder, const QString& name);
    // The same, with such a surrogate written as U+FFFD.
    static QByteArray BytesOrReplaced(const QString& text);
    // The text as it shows: each carried byte, and any other lone surrogate,
    // as U+FFFD.
    static QString Shown(const QString& text);
    // The text as a name shows among others: as Shown, each control
    // character as its symbol (U+2400 + code, U+2421 for DEL), so that a
    // carriage return or a line feed never makes it read as another name.
    static QString ShownAsName(const QString& text);
    // The text as its bytes read back: carried bytes that together form a
    // character become that character, so that two texts of the same bytes
    // are one text. A text that makes no bytes stays as it is.
    static QString Canonical(const QString& text);
    // Whether every byte is ASCII.
    static bool IsAscii(QByteArrayView bytes);
    // Whether the text holds a carried byte.
    static bool CarriesBytes(const QString& text);
    // The bytes as one word of a POSIX shell, $'...', with every control
    // byte, backslash, quote and byte past ASCII spelled as an escape.
    static QString SpelledWord(QByteArrayView bytes);
    // The text, or its spelled word when it holds a line end (CR, LF, VT, FF,
    // NEL, U+2028, U+2029): one line wherever it is written.
    static QString OneLine(const QString& text);
};

} // namespace platform
