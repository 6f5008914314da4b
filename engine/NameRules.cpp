/*
 * Computes an item's new base name and extension from its current ones and NameOptions, plus text
 * helpers for title case, web-safe names, canonical number fields and day offsets. ComputeName
 * applies its steps in a fixed order: extension mode, search and replace, numbered prefix and
 * suffix, web replace then clean, then letter case. Each step works on the previous step's result.
 */
#include "engine/NameRules.h"

#include "platform/text/NumberFormatPattern.h"
#include "platform/text/TextOps.h"

#include <QSet>

using platform::NumberFormatPattern;
using platform::TextOps;

namespace engine {

namespace {

// Case::Leave falls out of the switch and returns the text unchanged.
QString WithCase(const QString& text, Case c) {
    switch (c) {
    case Case::Lower:
        return TextOps::Lowercase(text);
    case Case::Upper:
        return TextOps::Uppercase(text);
    case Case::Title:
        return TitleCase(text);
    case Case::Leave:
        break;
    }
    return text;
}

// One character's simple case folding; a lone surrogate stays itself.
char32_t Folded(const QString& c) {
    // Two units are a surrogate pair joined into one code point; a single unit, even a lone
    // surrogate, is used as it is.
    const char32_t u = c.size() == 2 ? QChar::surrogateToUcs4(c.at(0), c.at(1)) : c.at(0).unicode();
    return QChar::toCaseFolded(u);
}

} // namespace

QString TitleCase(const QString& text) {
    QString t = TextOps::Titlecase(text);
    for (qsizetype p = t.indexOf(QLatin1Char('(')); p >= 0 && p + 1 < t.size();
         p = t.indexOf(QLatin1Char('('), p + 1)) {
        // A high surrogate after "(" upper-cases both units of the pair. A "(" that is the last
        // character is skipped by the loop test.
        const qsizetype len = t.at(p + 1).isHighSurrogate() && p + 2 < t.size() ? 2 : 1;
        t.replace(p + 1, len, TextOps::Uppercase(t.mid(p + 1, len)));
    }
    return t;
}

QString WebReplace(const QString& name, const QStringList& find, const QStringList& repl) {
    QString t = name;
    for (qsizetype i = 0; i < find.size(); ++i)
        t = TextOps::ReplaceAll(t, find.at(i), repl.value(i), Qt::CaseSensitive);
    return t;
}

QString WebClean(const QString& name, const QString& allowed) {
    // Character by character, a lone surrogate (a carried byte) as one: the
    // toolkit's code point lists would make it U+FFFD.
    QSet<char32_t> keep;
    // Allowed characters are kept by their folded form, so "a" in allowed also keeps "A".
    for (const QString& c : TextOps::Split(allowed, QString()))
        keep.insert(Folded(c));
    QString t = name;
    // Spaces become "_" before the filter, so they survive only if "_" is allowed.
    t.replace(QLatin1Char(' '), QLatin1Char('_'));
    QString kept;
    for (const QString& c : TextOps::Split(t, QString()))
        if (keep.contains(Folded(c))) kept += c;
    return kept;
}

NewName ComputeName(const QString& base, const QString& ext, bool folderOrAlias, int64_t row,
                    const NameOptions& o) {
    QString name = base;
    QString e = ext;
    // For Add and Auto, the old extension joins the base: with Add and extToAdd ".bak", "a" +
    // ".txt" gives base "a.txt" and extension ".bak".
    if (!folderOrAlias) {
        switch (o.extMode) {
        case ExtMode::Add:
            name += e;
            e = o.extToAdd;
            break;
        case ExtMode::Auto:
            name += e;
            e = o.autoExt;
            break;
        case ExtMode::Remove:
            e.clear();
            break;
        case ExtMode::Leave:
            break;
        }
    }
    if (o.replaceOn) {
        const Qt::CaseSensitivity cs = o.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
        if (o.search == QLatin1String(":"))
            name = o.replacement;
        else if (o.search.startsWith(QLatin1Char(':')))
            name = TextOps::ReplaceAll(name, o.search.mid(1), o.replacement, cs);
        else
            name = TextOps::Replace(name, o.search, o.replacement, cs);
    }
    // Row 3 with offset 10 renders 13 in both templates.
    const int64_t number = row + o.offset;
    if (o.prefixOn) name.prepend(o.prefix.Render(number));
    if (o.suffixOn) name += o.suffix.Render(number);
    if (o.webClean) name = WebClean(WebReplace(name, o.webFind, o.webRepl), o.webAllowed);
    name = WithCase(name, o.nameCase);
    if (o.extCase == Case::Title)
        e = TextOps::Left(e, 1) + TitleCase(TextOps::Mid(e, 2));
    else
        e = WithCase(e, o.extCase);
    // Applied last, after casing, so an emptied base still yields a name.
    if (name.isEmpty()) name = QStringLiteral("NoName");
    return {name, e};
}

std::optional<int32_t> CanonicalNumber(const QString& text) {
    const qint32 n = NumberFormatPattern::TruncInt32(NumberFormatPattern::Val(text));
    const QString canonical = (text.startsWith(QLatin1Char('+')) ? QStringLiteral("+") : QString()) +
                              NumberFormatPattern::Format(qint64(n), QStringLiteral("-#################0"));
    // Only the exact round-trip text passes, so "007" and " 7" are rejected. A leading "+" is kept
    // only when the input had it.
    if (canonical != text) return std::nullopt;
    return n;
}

QString OffsetText(int32_t seconds, const QString& daysWord) {
    // Widened before negating, so INT32_MIN has a positive magnitude.
    const qint64 a = seconds < 0 ? -qint64(seconds) : qint64(seconds);
    const qint64 days = a / 86400;
    qint64 rest = a - days * 86400;
    const qint64 hours = rest / 3600;
    rest -= hours * 3600;
    const qint64 minutes = rest / 60;
    // For example, 90061 seconds gives 1 day, 1 hour, 1 minute and 1 second: "+1", the days word,
    // then "1:01:01".
    const qint64 secs = rest - minutes * 60;
    // From 1000 days up, the pattern with an escaped space is used.
    const QString dayPattern = days < 1000 ? QStringLiteral("##0") : QStringLiteral("##\\ ##0");
    return (seconds < 0 ? QStringLiteral("-") : QStringLiteral("+")) +
           NumberFormatPattern::Format(days, dayPattern) + daysWord +
           NumberFormatPattern::Format(hours, QStringLiteral("#0")) + QLatin1Char(':') +
           NumberFormatPattern::Format(minutes, QStringLiteral("00")) + QLatin1Char(':') +
           NumberFormatPattern::Format(secs, QStringLiteral("00"));
}

} // namespace engine
