#include "platform/text/NameBytes.h"

#include <algorithm>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace platform {

namespace {

constexpr char16_t kCarried = 0xDC80; // U+DC80 + byte, for bytes 0x80 to 0xFF

bool Continuation(uchar b) {
    return (b & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence that starts at i, 0 when the
// byte there starts none (overlong forms, surrogates and code points past
// U+10FFFF are not well formed).
int SequenceAt(const uchar* s, qsizetype i, qsizetype n) {
    const uchar b = s[i];
    if (b < 0x80) return 1;
    auto in = [&](qsizetype k, uchar lo, uchar hi) { return i + k < n && s[i + k] >= lo && s[i + k] <= hi; };
    auto cont = [&](qsizetype k) { return i + k < n && Continuation(s[i + k]); };
    if (b >= 0xC2 && b <= 0xDF) return cont(1) ? 2 : 0;
    if (b == 0xE0) return in(1, 0xA0, 0xBF) && cont(2) ? 3 : 0;
    if (b == 0xED) return in(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
    if (b >= 0xE1 && b <= 0xEF) return cont(1) && cont(2) ? 3 : 0;
    if (b == 0xF0) return in(1, 0x90, 0xBF) && cont(2) && cont(3) ? 4 : 0;
    if (b >= 0xF1 && b <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
    if (b == 0xF4) return in(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
    return 0;
}

bool IsCarried(char16_t u) {
    return u >= kCarried && u <= 0xDCFF;
}

} // namespace

QString NameBytes::Text(const QByteArray& bytes) {
    const auto* s = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype n = bytes.size();
    // Most names are plain ASCII: one conversion.
    if (std::all_of(s, s + n, [](uchar b) { return b < 0x80; })) return QString::fromLatin1(bytes);
    QString out;
    out.reserve(n);
    qsizetype i = 0;
    while (i < n) {
        // Valid stretches go through the toolkit's decoder at once.
        qsizetype j = i;
        int len = 0;
        while (j < n && (len = SequenceAt(s, j, n)) > 0)
            j += len;
        if (j > i) out += QString::fromUtf8(bytes.constData() + i, j - i);
        if (j < n) out += QChar(char16_t(kCarried + (s[j] - 0x80)));
        i = j + 1;
    }
    return out;
}

namespace {

// Whether every unit is ASCII, sixteen at a time where the processor can: an
// apply asks it of every row's name.
bool AllAscii(const char16_t* units, qsizetype n) {
    qsizetype i = 0;
#ifdef __SSE2__
    // A unit past 0x7F gets its top bit from the saturating add.
    const __m128i lift = _mm_set1_epi16(0x7F80);
    for (; i + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i + 8));
        if (_mm_movemask_epi8(_mm_adds_epu16(_mm_or_si128(a, b), lift)) & 0xAAAA) return false;
    }
    for (; i + 8 <= n; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        if (_mm_movemask_epi8(_mm_adds_epu16(a, lift)) & 0xAAAA) return false;
    }
#endif
    char16_t seen = 0;
    for (; i < n; ++i)
        seen |= units[i];
    return seen < 0x80;
}

// ASCII units to their bytes, sixteen at a time where the processor can: an
// apply makes a path for every row.
void NarrowAscii(const char16_t* from, qsizetype n, char* to) {
    qsizetype i = 0;
#ifdef __SSE2__
    for (; i + 16 <= n; i += 16) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(low, high));
    }
#endif
    for (; i < n; ++i)
        to[i] = char(from[i]);
}

// The bytes of a text; a lone surrogate that carries no byte is U+FFFD's, or
// makes none when refused. With a folder, they come after its path and a "/".
std::optional<QByteArray> Encoded(const QString& text, bool refuseLone,
                                  const QByteArrayView* folder = nullptr) {
    const qsizetype head = folder ? folder->size() + 1 : 0;
    auto begin = [&](QByteArray& out) {
        if (!folder) return out.data();
        char* at = std::copy(folder->begin(), folder->end(), out.data());
        *at++ = '/';
        return at;
    };
    if (AllAscii(QStringView(text).utf16(), text.size())) {
        if (!folder) return text.toLatin1();
        QByteArray out(head + text.size(), Qt::Uninitialized);
        NarrowAscii(QStringView(text).utf16(), text.size(), begin(out));
        return out;
    }
    QByteArray out;
    out.reserve(head + text.size());
    if (folder) {
        out.resize(head);
        begin(out);
    }
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text.at(i).unicode();
        if (u < 0x80) {
            out += char(u);
        } else if (u < 0x800) {
            out += char(0xC0 | (u >> 6));
            out += char(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            const char32_t c = QChar::surrogateToUcs4(u, text.at(++i).unicode());
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else if (IsCarried(u)) {
            out += char(0x80 + (u - kCarried));
        } else if (QChar::isSurrogate(u) && refuseLone) {
            return std::nullopt;
        } else if (QChar::isSurrogate(u)) {
            out += "\xEF\xBF\xBD";
        } else {
            out += char(0xE0 | (u >> 12));
            out += char(0x80 | ((u >> 6) & 0x3F));
            out += char(0x80 | (u & 0x3F));
        }
    }
    return out;
}

} // namespace

std::optional<QByteArray> NameBytes::Bytes(const QString& text) {
    return Encoded(text, true);
}

std::optional<QByteArray> NameBytes::PathBytes(QByteArrayView folder, const QString& name) {
    // The root's children: "/" is their folder's whole text.
    if (folder == "/") folder = {};
    return Encoded(name, true, &folder);
}

QByteArray NameBytes::BytesOrReplaced(const QString& text) {
    return *Encoded(text, false);
}

QString NameBytes::Shown(const QString& text) {
    QString out = text;
    const qsizetype n = out.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = out.at(i);
        if (c.isHighSurrogate() && i + 1 < n && out.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            out[i] = QChar::ReplacementCharacter;
    }
    return out;
}

QString NameBytes::ShownAsName(const QString& text) {
    QString out = Shown(text);
    const auto control = [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; };
    // Drawn for every cell shown: most names hold none, and keep their text.
    if (std::none_of(out.cbegin(), out.cend(), control)) return out;
    for (QChar& c : out) {
        if (c.unicode() < 0x20)
            c = QChar(char16_t(0x2400 + c.unicode()));
        else if (c.unicode() == 0x7F)
            c = QChar(char16_t(0x2421));
    }
    return out;
}

QString NameBytes::Canonical(const QString& text) {
    if (!CarriesBytes(text)) return text;
    const std::optional<QByteArray> bytes = Bytes(text);
    return bytes ? Text(*bytes) : text;
}

bool NameBytes::IsAscii(QByteArrayView bytes) {
    const char* at = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype i = 0;
#ifdef __SSE2__
    for (; i + 16 <= n; i += 16)
        if (_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + i))) != 0) return false;
#endif
    uchar seen = 0;
    for (; i < n; ++i)
        seen |= uchar(at[i]);
    return seen < 0x80;
}

bool NameBytes::CarriesBytes(const QString& text) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (IsCarried(c.unicode()))
            return true;
    }
    return false;
}

QString NameBytes::SpelledWord(QByteArrayView bytes) {
    QString word = QStringLiteral("$'");
    for (const char ch : bytes) {
        const auto b = static_cast<uchar>(ch);
        if (b == '\\' || b == '\'') word += QLatin1Char('\\');
        if (b < 0x20 || b >= 0x7F)
            word += QStringLiteral("\\%1").arg(b, 3, 8, QLatin1Char('0'));
        else
            word += QLatin1Char(ch);
    }
    return word + QLatin1Char('\'');
}

QString NameBytes::OneLine(const QString& text) {
    const bool lineEnd = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
    });
    return lineEnd ? SpelledWord(BytesOrReplaced(text)) : text;
}

} // namespace platform
