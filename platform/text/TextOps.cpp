/*
 * Works on text by code points while QString stores UTF-16 units. UnitsAt and CodePointAt treat a
 * valid surrogate pair as one character and a lone surrogate as a character of its own. UnitOffset
 * and CharIndex translate between the two counts, and the public methods use them to turn 1-based
 * character positions into unit offsets before calling the toolkit. Case mapping goes through
 * ByStretches so that lone surrogates come through it unchanged.
 */
#include "platform/text/TextOps.h"

#include <QChar>

namespace platform {

namespace {

// Number of UTF-16 units of the code point that starts at offset i.
inline qsizetype UnitsAt(const QString& s, qsizetype i) {
    // A high surrogate in the last unit, or one not followed by a low surrogate, is one unit: a
    // lone surrogate always counts as a whole character.
    return (i + 1 < s.size() && s.at(i).isHighSurrogate() && s.at(i + 1).isLowSurrogate()) ? 2 : 1;
}

inline char32_t CodePointAt(const QString& s, qsizetype i) {
    if (UnitsAt(s, i) == 2) return QChar::surrogateToUcs4(s.at(i), s.at(i + 1));
    return s.at(i).unicode();
}

// Combining marks count as word characters, so an accent written after its letter does not end the
// word and start a new title-cased one.
bool IsWordChar(char32_t c) {
    if (QChar::isLetterOrNumber(c)) return true;
    const auto cat = QChar::category(c);
    return cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining ||
           cat == QChar::Mark_Enclosing;
}

bool IsApostrophe(char32_t c) {
    return c == U'\'' || c == U'\u2019';
}

bool IsBlank(char32_t c) {
    return QChar::isSpace(c);
}

// The toolkit's case mapping turns a lone surrogate (the carried byte of a
// name that is not UTF-8) into U+FFFD: the stretches between them are mapped
// on their own, and they stay.
template <typename Map> QString ByStretches(const QString& text, Map map) {
    QString out;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); i += UnitsAt(text, i)) {
        // Only a lone surrogate cuts the text: for "ab", U+DC80, "cd" the stretches "ab" and "cd"
        // are mapped and the surrogate is copied between them.
        if (!text.at(i).isSurrogate() || UnitsAt(text, i) == 2) continue;
        if (start == 0) out.reserve(text.size());
        out += map(text.mid(start, i - start));
        out += text.at(i);
        start = i + 1;
    }
    // start stays 0 only when no lone surrogate was met, and then the whole text is mapped in one
    // call.
    return start == 0 ? map(text) : out + map(text.mid(start));
}

} // namespace

qsizetype TextOps::UnitOffset(const QString& text, qint64 charIndex) {
    qsizetype i = 0;
    // For "a😀b" (four units), character index 2 is unit offset 3; an index past the end stops at
    // the size.
    for (qint64 n = 0; n < charIndex && i < text.size(); ++n)
        i += UnitsAt(text, i);
    return i;
}

qint64 TextOps::CharIndex(const QString& text, qsizetype unitOffset) {
    qint64 n = 0;
    // An offset inside a pair counts the whole pair: in "a😀b" offsets 2 and 3 both give index 2.
    for (qsizetype i = 0; i < unitOffset && i < text.size(); i += UnitsAt(text, i))
        ++n;
    return n;
}

qint64 TextOps::Len(const QString& text) {
    qint64 n = 0;
    for (qsizetype i = 0; i < text.size(); i += UnitsAt(text, i))
        ++n;
    return n;
}

QString TextOps::Left(const QString& text, qint64 n) {
    if (n <= 0) return QString();
    return text.left(UnitOffset(text, n));
}

QString TextOps::Right(const QString& text, qint64 n) {
    if (n <= 0) return QString();
    const qint64 len = Len(text);
    if (n >= len) return text;
    return text.mid(UnitOffset(text, len - n));
}

QString TextOps::Mid(const QString& text, qint64 start, qint64 length) {
    if (start < 1) start = 1;
    const qsizetype from = UnitOffset(text, start - 1);
    // A start past the end or a length of 0 gives empty text; Mid("a😀b", 2, 1) gets from 1 and to
    // 3, the whole emoji.
    if (from >= text.size() || length == 0) return QString();
    if (length < 0) return text.mid(from);
    qsizetype to = from;
    for (qint64 n = 0; n < length && to < text.size(); ++n)
        to += UnitsAt(text, to);
    return text.mid(from, to - from);
}

qint64 TextOps::InStr(const QString& text, const QString& find, qint64 start, Qt::CaseSensitivity cs) {
    if (find.isEmpty()) return 0;
    if (start < 1) start = 1;
    const qsizetype from = UnitOffset(text, start - 1);
    if (from >= text.size()) return 0;
    const qsizetype at = text.indexOf(find, from, cs);
    // The match's unit offset becomes a 1-based character position: "b" in "a😀b" is at unit 3 and
    // reports 3.
    return at < 0 ? 0 : CharIndex(text, at) + 1;
}

qint64 TextOps::CountFields(const QString& text, const QString& separator) {
    if (text.isEmpty()) return 0;
    // An empty separator never cuts, so any nonempty text is one field.
    if (separator.isEmpty()) return 1;
    return text.count(separator, Qt::CaseSensitive) + 1;
}

QString TextOps::NthField(const QString& text, const QString& separator, qint64 n) {
    if (n < 1 || text.isEmpty()) return QString();
    if (separator.isEmpty()) return n == 1 ? text : QString();
    qsizetype from = 0;
    // Skips n - 1 separators: for ("a,b,c", ",", 2) from moves to 2 and the next comma at 3 ends
    // the field, giving "b"; n = 4 runs out of separators and gives empty text.
    for (qint64 k = 1; k < n; ++k) {
        const qsizetype at = text.indexOf(separator, from, Qt::CaseSensitive);
        if (at < 0) return QString();
        from = at + separator.size();
    }
    const qsizetype end = text.indexOf(separator, from, Qt::CaseSensitive);
    return end < 0 ? text.mid(from) : text.mid(from, end - from);
}

QStringList TextOps::Split(const QString& text, const QString& separator) {
    QStringList out;
    if (text.isEmpty()) return out;
    // Each piece is one code point by UnitsAt, so a surrogate pair stays whole and a lone
    // surrogate is a piece of its own.
    if (separator.isEmpty()) {
        for (qsizetype i = 0; i < text.size();) {
            const qsizetype u = UnitsAt(text, i);
            out.append(text.mid(i, u));
            i += u;
        }
        return out;
    }
    // Empty parts are kept, so "a,,b" gives "a", "" and "b".
    return text.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

QString TextOps::Join(const QStringList& parts, const QString& separator) {
    return parts.join(separator);
}

QString TextOps::Replace(const QString& text, const QString& find, const QString& with,
                         Qt::CaseSensitivity cs) {
    if (find.isEmpty()) return text;
    const qsizetype at = text.indexOf(find, 0, cs);
    if (at < 0) return text;
    QString out = text;
    return out.replace(at, find.size(), with);
}

QString TextOps::ReplaceAll(const QString& text, const QString& find, const QString& with,
                            Qt::CaseSensitivity cs) {
    if (find.isEmpty()) return text;
    QString out = text;
    return out.replace(find, with, cs);
}

QString TextOps::ReplaceLineEndings(const QString& text, const QString& lineEnd) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            // A CR directly followed by LF is one line end, so "a\r\nb" gets one lineEnd, not two.
            if (i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
            out += lineEnd;
        } else if (c == u'\n') {
            out += lineEnd;
        } else {
            out += c;
        }
    }
    return out;
}

QString TextOps::Uppercase(const QString& text) {
    return ByStretches(text, [](const QString& t) { return t.toUpper(); });
}

QString TextOps::Lowercase(const QString& text) {
    return ByStretches(text, [](const QString& t) { return t.toLower(); });
}

QString TextOps::Titlecase(const QString& text) {
    const QString lower = Lowercase(text);
    QString out;
    out.reserve(lower.size());
    char32_t prev = 0;
    bool inWord = false;
    for (qsizetype i = 0; i < lower.size();) {
        const qsizetype u = UnitsAt(lower, i);
        const char32_t c = CodePointAt(lower, i);
        bool word = IsWordChar(c);
        // An apostrophe joins the word only after a letter and before one: "l'été" becomes
        // "L'été", while "rock 'n' roll" becomes "Rock 'N' Roll" because each quote touches a
        // blank.
        if (!word && IsApostrophe(c) && inWord && QChar::isLetter(prev)) {
            // Part of the word only when a letter follows.
            const qsizetype j = i + u;
            word = j < lower.size() && QChar::isLetter(CodePointAt(lower, j));
        }
        if (word && !inWord && !IsApostrophe(c)) {
            const char32_t t = QChar::toTitleCase(c);
            // The title case of a character beyond the BMP takes two units, written as its
            // surrogate pair.
            if (QChar::requiresSurrogates(t)) {
                out += QChar(QChar::highSurrogate(t));
                out += QChar(QChar::lowSurrogate(t));
            } else {
                out += QChar(char16_t(t));
            }
        } else {
            out += lower.mid(i, u);
        }
        inWord = word;
        prev = c;
        i += u;
    }
    return out;
}

QString TextOps::Trim(const QString& text) {
    return LTrim(RTrim(text));
}

QString TextOps::LTrim(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && IsBlank(CodePointAt(text, i)))
        i += UnitsAt(text, i);
    return text.mid(i);
}

QString TextOps::RTrim(const QString& text) {
    qsizetype end = text.size();
    while (end > 0) {
        qsizetype start = end - 1;
        // Steps back over a whole surrogate pair, so a blank is tested by its full code point,
        // never by half of one.
        if (start > 0 && text.at(start).isLowSurrogate() && text.at(start - 1).isHighSurrogate()) --start;
        if (!IsBlank(CodePointAt(text, start))) break;
        end = start;
    }
    return text.left(end);
}

int TextOps::Compare(const QString& a, const QString& b, Qt::CaseSensitivity cs) {
    const int r = QString::compare(a, b, cs);
    // The toolkit's result may be any int; only its sign is kept, as -1, 0 or 1.
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

bool TextOps::Equal(const QString& a, const QString& b, Qt::CaseSensitivity cs) {
    return QString::compare(a, b, cs) == 0;
}

bool TextOps::BeginsWith(const QString& text, const QString& start, Qt::CaseSensitivity cs) {
    return text.startsWith(start, cs);
}

bool TextOps::EndsWith(const QString& text, const QString& end, Qt::CaseSensitivity cs) {
    return text.endsWith(end, cs);
}

qint64 TextOps::IndexOf(const QStringList& list, const QString& text, Qt::CaseSensitivity cs) {
    for (qsizetype i = 0; i < list.size(); ++i)
        if (QString::compare(list.at(i), text, cs) == 0) return i;
    return -1;
}

} // namespace platform
