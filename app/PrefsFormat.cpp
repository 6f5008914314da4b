/*
 * Turns the preferences file's text into lines, key/value pairs and typed values, and turns typed
 * values back into text. Decoding and encoding that keep stray bytes are passed on to
 * platform::NameBytes. splitLines and splitLine break the decoded text up, and the read functions
 * each parse one value. readInRange, readIndex, readCounter and readBounds all rest on
 * readInteger. Each text function gives the form its matching read takes back.
 */
#include "app/PrefsFormat.h"
#include "platform/text/NameBytes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace prefsformat {

namespace {

// Only space and tab count as leading blanks for readInteger; any other whitespace stops the scan,
// so "\n5" reads as 0.
bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

QString decodeKeepingBytes(const QByteArray& bytes) {
    return platform::NameBytes::Text(bytes);
}

QByteArray encodeKeepingBytes(const QString& text) {
    return platform::NameBytes::BytesOrReplaced(text);
}

bool holdsRawBytes(const QString& text) {
    return platform::NameBytes::CarriesBytes(text);
}

QString withoutRawBytes(const QString& text) {
    return platform::NameBytes::Shown(text);
}

QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    // A byte-order mark is skipped only at the very start; one found anywhere else stays in the
    // text.
    if (text.startsWith(QChar(0xFEFF))) start = 1;
    const qsizetype n = text.size();
    qsizetype i = start;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            // CR followed by LF ends one line, not two: the LF is stepped over, and start moves
            // past it.
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) ++i;
            start = i + 1;
        }
        ++i;
    }
    // Text after the last line end becomes a final line, but a trailing end adds no empty line. So
    // "a\nb\n" gives two lines, "a\n\n" gives "a" and "", and empty text gives no lines.
    if (start < n) lines.append(text.mid(start));
    return lines;
}

std::optional<KeyValue> splitLine(const QString& line) {
    // Only the first separator splits the line, so the value may itself contain the separator.
    const qsizetype at = line.indexOf(kSeparator);
    if (at < 0) return std::nullopt;
    return KeyValue{line.left(at), line.mid(at + kSeparator.size())};
}

QString boolText(bool b) {
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

bool readBool(const QString& value) {
    // Any text other than "True", in any letter case, reads as false, blanks included: " True" is
    // false.
    return value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

std::optional<qint64> readInteger(const QString& value) {
    const qsizetype n = value.size();
    qsizetype i = 0;
    while (i < n && isBlank(value.at(i)))
        ++i;
    bool negative = false;
    if (i < n && (value.at(i) == QLatin1Char('-') || value.at(i) == QLatin1Char('+'))) {
        negative = value.at(i) == QLatin1Char('-');
        ++i;
    }
    const qsizetype digitsStart = i;
    // isDigit alone would also take digits of other scripts; the code-point test keeps ASCII
    // digits only.
    while (i < n && value.at(i).isDigit() && value.at(i).unicode() < 128)
        ++i;
    const qsizetype intEnd = i;
    qsizetype fracEnd = i;
    if (i < n && value.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < n && value.at(i).unicode() >= '0' && value.at(i).unicode() <= '9')
            ++i;
        fracEnd = i;
    }
    // No integer digits and at most a bare point, so "abc", "-" and "." all read as 0.
    if (intEnd == digitsStart && fracEnd <= intEnd + 1) return 0; // no digit at all
    // Exponent, only after a mantissa.
    long exponent = 0;
    if (i < n && (value.at(i) == QLatin1Char('e') || value.at(i) == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        bool expNeg = false;
        if (j < n && (value.at(j) == QLatin1Char('-') || value.at(j) == QLatin1Char('+'))) {
            expNeg = value.at(j) == QLatin1Char('-');
            ++j;
        }
        const qsizetype expDigits = j;
        long e = 0;
        while (j < n && value.at(j).unicode() >= '0' && value.at(j).unicode() <= '9') {
            // Digits past the cap are still consumed but no longer added, so a very long exponent
            // cannot overflow e.
            if (e < 100000) e = e * 10 + (value.at(j).unicode() - '0');
            ++j;
        }
        // An "e" with no digits after it, as in "5e", leaves the exponent at 0, so the text reads
        // as 5.
        if (j > expDigits) exponent = expNeg ? -e : e;
    }
    const QString mantissa = value.mid(digitsStart, fracEnd - digitsStart);
    // Without an exponent the fraction is dropped: "-3.9" gives -3 and ".5" gives 0.
    if (exponent == 0) {
        // Exact path for plain integers and decimals: the integer part only.
        const QString whole = value.mid(digitsStart, intEnd - digitsStart);
        if (whole.isEmpty()) return 0;
        qint64 acc = 0;
        for (QChar c : whole) {
            const int d = c.unicode() - '0';
            // The check runs before the multiply, so "9223372036854775808" gives nullopt instead
            // of wrapping.
            if (acc > (std::numeric_limits<qint64>::max() - d) / 10) return std::nullopt;
            acc = acc * 10 + d;
        }
        return negative ? -acc : acc;
    }
    bool ok = false;
    // With an exponent, the unsigned mantissa, fraction included, is scaled as floating point.
    // "-12.7e1" is 12.7 times 10, 127, then negated to -127; "12e-1" truncates 1.2 to 1.
    long double v = mantissa.toDouble(&ok);
    if (!ok) return 0;
    v *= std::pow(10.0L, static_cast<long double>(exponent));
    v = std::trunc(v);
    if (negative) v = -v;
    // The range test is written negated so that a NaN product also gives nullopt.
    if (!(v >= -9.2233720368547758e18L && v < 9.2233720368547758e18L)) return std::nullopt;
    return static_cast<qint64>(v);
}

std::optional<int> readIndex(const QString& value, int count) {
    // count is widened before subtracting, so a count of 0 gives hi -1 and every value is refused.
    const auto n = readInRange(value, 0, static_cast<qint64>(count) - 1);
    if (!n) return std::nullopt;
    return static_cast<int>(*n);
}

std::optional<qint64> readInRange(const QString& value, qint64 lo, qint64 hi) {
    const auto n = readInteger(value);
    if (!n || *n < lo || *n > hi) return std::nullopt;
    return n;
}

qint32 readCounter(const QString& value) {
    const auto n = readInteger(value);
    if (!n || *n < std::numeric_limits<qint32>::min() || *n > std::numeric_limits<qint32>::max()) return 0;
    // Only the canonical text is taken: "+5", "05" and " 5" each read as 0, although readInteger
    // gives 5 for them.
    if (counterText(*n).compare(value, Qt::CaseInsensitive) != 0) return 0;
    return static_cast<qint32>(*n);
}

QString counterText(qint64 n) {
    return QString::number(n);
}

std::optional<WindowRect> readBounds(const QString& value) {
    const QStringList fields = value.split(QLatin1Char(','));
    WindowRect b;
    // Fields fill left, top, width and height in order. A fifth field or any later one is ignored,
    // and fields missing from a short text keep b's constructed values.
    int32_t* const parts[] = {&b.left, &b.top, &b.width, &b.height};
    for (int i = 0; i < 4; ++i) {
        if (i >= fields.size()) break;
        const auto n =
            readInRange(fields.at(i), std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
        if (!n) return std::nullopt;
        *parts[i] = static_cast<int32_t>(*n);
    }
    return b;
}

QString boundsText(const WindowRect& r) {
    return QStringLiteral("%1,%2,%3,%4").arg(r.left).arg(r.top).arg(r.width).arg(r.height);
}

QStringList readList(const QString& value, QChar sep) {
    // QString::split on an empty text would give one empty item, so an empty value is turned into
    // an empty list instead.
    if (value.isEmpty()) return {};
    return value.split(sep);
}

QString listText(const QStringList& list, QChar sep) {
    return list.join(sep);
}

QList<bool> readFlags(const QString& value) {
    QList<bool> flags;
    for (const QString& f : readList(value, QLatin1Char('\t')))
        flags.append(readBool(f));
    return flags;
}

QString flagsText(const QList<bool>& flags) {
    QStringList words;
    for (bool f : flags)
        words.append(boolText(f));
    return words.join(QLatin1Char('\t'));
}

} // namespace prefsformat
