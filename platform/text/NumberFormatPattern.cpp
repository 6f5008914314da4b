/*
 * Writes whole numbers through a pattern and reads numbers back from the start of a text. Each
 * Format reduces its value to the magnitude's decimal digits and a sign, and Render lays those
 * digits over the placeholders that Parse finds in the pattern. Val, ValInt64 and IsNumeric share
 * ScanNumber, which measures the leading number so that only that stretch is converted. TruncInt32
 * and TruncInt64 hold doubles within their integer ranges.
 */
#include "platform/text/NumberFormatPattern.h"

#include <QLocale>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

struct Token {
    enum Kind { Required, Optional, Minus, Plus, Literal } kind;
    QChar ch;
};

QVector<Token> Parse(const QString& pattern) {
    QVector<Token> out;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // A backslash makes the next character literal, so "\0" and "\#" print as themselves; a
        // backslash at the very end has nothing to escape and is kept as a literal backslash.
        if (c == u'\\' && i + 1 < pattern.size()) {
            out.append({Token::Literal, pattern.at(++i)});
        } else if (c == u'0') {
            out.append({Token::Required, c});
        } else if (c == u'#') {
            out.append({Token::Optional, c});
        } else if (c == u'-') {
            out.append({Token::Minus, c});
        } else if (c == u'+') {
            out.append({Token::Plus, c});
        } else {
            out.append({Token::Literal, c});
        }
    }
    return out;
}

// digits: the magnitude's decimal digits without leading zeros ("" for 0).
QString Render(const QString& digits, bool negative, const QString& pattern) {
    const QVector<Token> tokens = Parse(pattern);
    qsizetype placeholders = 0, firstRequired = -1;
    for (const Token& t : tokens) {
        if (t.kind == Token::Required && firstRequired < 0) firstRequired = placeholders;
        if (t.kind == Token::Required || t.kind == Token::Optional) ++placeholders;
    }
    const qsizetype minDigits = firstRequired < 0 ? 0 : placeholders - firstRequired;
    QString shown = digits;
    if (shown.size() < minDigits) shown = QString(minDigits - shown.size(), u'0') + shown;
    const bool hasSign = std::any_of(tokens.begin(), tokens.end(), [](const Token& t) {
        return t.kind == Token::Minus || t.kind == Token::Plus;
    });
    // Placeholder k (from the left) shows shown[k - (placeholders - shown.size())] when that index is valid.
    const qsizetype offset = placeholders - shown.size();
    QString out;
    qsizetype k = 0;
    bool digitShown = false;
    // With no sign token, a negative number's "-" waits for the first digit actually written, so
    // "$#0" writes -5 as "$-5".
    bool signPending = negative && !hasSign;
    for (const Token& t : tokens) {
        switch (t.kind) {
        case Token::Minus:
            if (negative) out += u'-';
            break;
        case Token::Plus:
            out += negative ? u'-' : u'+';
            break;
        case Token::Literal:
            if (digitShown || k == 0 || k == placeholders) out += t.ch;
            break;
        case Token::Required:
        case Token::Optional: {
            QString part;
            // More digits than placeholders makes offset negative, and the leftmost placeholder
            // takes the surplus: 1234567 with "##0" has offset -4, so placeholder 0 writes
            // "12345", then "6" and "7".
            if (k == 0 && offset < 0)
                part = shown.left(-offset + 1); // the digits the pattern has no room for
            else if (k - offset >= 0)
                part = shown.at(k - offset);
            if (!part.isEmpty()) {
                if (signPending) {
                    out += u'-';
                    signPending = false;
                }
                out += part;
                digitShown = true;
            }
            ++k;
            break;
        }
        }
    }
    if (signPending && !shown.isEmpty()) out.prepend(u'-');
    return out;
}

// Length of the number at the start of s (from 'from'); sets integral when it
// has neither a fraction nor an exponent.
qsizetype ScanNumber(const QString& s, qsizetype from, bool* integral) {
    qsizetype i = from;
    if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-')) ++i;
    qsizetype digits = 0;
    while (i < s.size() && s.at(i) >= u'0' && s.at(i) <= u'9')
        ++i, ++digits;
    *integral = true;
    if (i < s.size() && s.at(i) == u'.') {
        qsizetype j = i + 1, frac = 0;
        while (j < s.size() && s.at(j) >= u'0' && s.at(j) <= u'9')
            ++j, ++frac;
        // A point belongs to the number only with a digit beside it: ".5" and "1." are numbers,
        // "." alone is not.
        if (digits + frac > 0) {
            i = j;
            digits += frac;
            *integral = false;
        }
    }
    if (digits == 0) return 0;
    if (i < s.size() && (s.at(i) == u'e' || s.at(i) == u'E')) {
        qsizetype j = i + 1;
        if (j < s.size() && (s.at(j) == u'+' || s.at(j) == u'-')) ++j;
        const qsizetype expStart = j;
        while (j < s.size() && s.at(j) >= u'0' && s.at(j) <= u'9')
            ++j;
        // An "e" with no digits after it stays outside the number, so "12e" reads as 12 and stays
        // integral.
        if (j > expStart) {
            i = j;
            *integral = false;
        }
    }
    return i - from;
}

qsizetype SkipBlanks(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && (s.at(i) == u' ' || s.at(i) == u'\t'))
        ++i;
    return i;
}

} // namespace

QString NumberFormatPattern::Format(qint64 value, const QString& pattern) {
    const bool negative = value < 0;
    // Magnitude as unsigned so that the smallest 64-bit value works too.
    const quint64 mag = negative ? quint64(0) - quint64(value) : quint64(value);
    return Render(mag == 0 ? QString() : QString::number(mag), negative, pattern);
}

QString NumberFormatPattern::Format(double value, const QString& pattern) {
    if (std::isnan(value)) return QStringLiteral("NaN");
    // std::round takes halves away from zero; -0.4 rounds to -0.0, which is not below zero, so it
    // prints with no sign.
    const double r = std::round(value);
    if (std::isinf(r)) return r < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
    QString digits = QString::number(std::fabs(r), 'f', 0);
    if (digits == u"0") digits.clear();
    return Render(digits, r < 0, pattern);
}

double NumberFormatPattern::Val(const QString& text) {
    const qsizetype from = SkipBlanks(text);
    bool integral = true;
    const qsizetype n = ScanNumber(text, from, &integral);
    if (n == 0) return 0.0;
    bool ok = false;
    const double v = QLocale::c().toDouble(QStringView(text).mid(from, n), &ok);
    return ok ? v : 0.0;
}

qint64 NumberFormatPattern::ValInt64(const QString& text) {
    const qsizetype from = SkipBlanks(text);
    bool integral = true;
    const qsizetype n = ScanNumber(text, from, &integral);
    if (n == 0) return 0;
    if (!integral) return TruncInt64(Val(text));
    qsizetype i = from;
    bool negative = false;
    if (text.at(i) == u'+' || text.at(i) == u'-') negative = text.at(i++) == u'-';
    // Accumulate as a negative number: its range holds every 64-bit value.
    const qint64 low = std::numeric_limits<qint64>::min();
    qint64 acc = 0;
    for (; i < from + n; ++i) {
        const int d = text.at(i).unicode() - u'0';
        // Division truncates toward zero, so acc below (low + d) / 10 means acc * 10 - d would
        // pass the lowest value; the result is then held at the limit of its sign.
        if (acc < (low + d) / 10) return negative ? low : std::numeric_limits<qint64>::max();
        acc = acc * 10 - d;
    }
    if (negative) return acc;
    // An unsigned "9223372036854775808" reaches low exactly and is held at the maximum.
    return acc == low ? std::numeric_limits<qint64>::max() : -acc;
}

bool NumberFormatPattern::IsNumeric(const QString& text) {
    bool integral = true;
    return !text.isEmpty() && ScanNumber(text, 0, &integral) == text.size();
}

qint32 NumberFormatPattern::TruncInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<qint32>::max();
    if (value <= -2147483648.0) return std::numeric_limits<qint32>::min();
    return qint32(value);
}

qint64 NumberFormatPattern::TruncInt64(double value) {
    if (std::isnan(value)) return 0;
    // As a double this literal is 2^63, so every value below it fits in a qint64.
    if (value >= 9223372036854775807.0) return std::numeric_limits<qint64>::max();
    if (value <= -9223372036854775808.0) return std::numeric_limits<qint64>::min();
    return qint64(value);
}

} // namespace platform
