/*
 * Parses and renders numbered name templates, where the first run of colons becomes a zero-padded
 * row number, and checks the walk depth text. Parse uses ColonRun both to measure the run and to
 * reject a second one, and Render rebuilds the text around the formatted number.
 */
#include "util/OptionTexts.h"

#include "platform/text/NumberFormatPattern.h"

#include <algorithm>
#include <cmath>

using platform::NumberFormatPattern;

namespace {
const QChar kColon(u':');
}

int32_t ColonRun(const QString& text, qsizetype first) {
    // end starts just past the colon at first, so a run is at least 1 long.
    qsizetype end = first + 1;
    while (end < text.size() && text.at(end) == kColon)
        ++end;
    // Any colon after the run, however far away, rejects the text: for "a::b:" first is 1, end is
    // 3, and the colon found at 4 gives -1.
    if (text.indexOf(kColon, end) >= 0) return -1;
    return static_cast<int32_t>(end - first);
}

std::optional<NameTemplate> NameTemplate::Parse(const QString& text) {
    const qsizetype p = text.indexOf(kColon);
    // No colon: the whole text is the head, with empty zeros, so Render returns it unchanged for
    // every number.
    if (p < 0) return NameTemplate{text, {}, {}};
    const int32_t run = ColonRun(text, p);
    if (run < 0) return std::nullopt;
    // zeros is capped at kMaxTemplateDigits, but the tail skips the full run, so every colon of a
    // 40-colon run is dropped.
    return NameTemplate{text.left(p), QString(std::min(run, kMaxTemplateDigits), QLatin1Char('0')),
                        text.mid(p + run)};
}

QString NameTemplate::Text() const {
    return head + QString(zeros.size(), kColon) + tail;
}

QString NameTemplate::Render(int64_t number) const {
    if (zeros.isEmpty()) return head;
    // The magnitude of the smallest 64-bit number does not fit a signed one.
    const uint64_t magnitude =
        number < 0 ? uint64_t(0) - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
    // Made in one text: it is rendered for every row of a pass.
    char16_t digits[20];
    qsizetype n = 0;
    // Digits are stored least significant first; the n == 0 test makes zero give one digit, and
    // the 20 slots hold the 20 digits of the largest 64-bit magnitude.
    for (uint64_t m = magnitude; n == 0 || m != 0; m /= 10)
        digits[n++] = char16_t(u'0' + m % 10);
    QString out;
    out.reserve(head.size() + 1 + std::max(n, zeros.size()) + tail.size());
    out += head;
    if (number < 0) out += QLatin1Char('-');
    // Padding counts digits only, not the sign: -5 with zeros "000" becomes "-005".
    for (qsizetype k = n; k < zeros.size(); ++k)
        out += QLatin1Char('0');
    while (n > 0)
        out += QChar(digits[--n]);
    out += tail;
    return out;
}

bool DepthAccepted(const QString& text) {
    QString t = text;
    t.remove(QLatin1Char(' '));
    // Blanks go before the numeric test, so "1 000" is checked as "1000".
    if (!NumberFormatPattern::IsNumeric(t)) return false;
    // Only the whole part is bounded: 9999.9 truncates to 9999 and passes, and -0.5 truncates to
    // -0, which compares equal to 0 and passes.
    const double whole = std::trunc(NumberFormatPattern::Val(t));
    return whole >= 0 && whole <= 9999;
}
