/*
 * Window-free rules of the extension table: column widths at opening, clamping the sort column,
 * fixed-width text cells for messages, which rows conflict and which of two is proposed to stay.
 * Lengths and cuts count Unicode code points through UCS-4, so a character outside the basic plane
 * counts as one. ConflictFinder indexes the rows once, by case-folded extension and by a
 * type-and-creator key. First then finds the earliest conflicting row without comparing every
 * earlier row.
 */
#include "windows/extensions/ExtRules.h"

#include <algorithm>

namespace extensions {

namespace {

bool SameText(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

bool CodesMatch(const QString& a, const QString& b) {
    // "****" on either side matches any code.
    return a == b || a == kAnyCode || b == kAnyCode;
}

int64_t CodePoints(const QString& s) {
    return s.toUcs4().size();
}

// The code points from..from+count-1 of a text (fewer at its end).
QString MidPoints(const QString& s, int64_t from, int64_t count) {
    const QList<uint> u = s.toUcs4();
    // A start past the end gives an empty text, and mid shortens count at the end.
    if (from >= u.size()) return QString();
    const QList<uint> part = u.mid(from, count);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(part.constData()), part.size());
}

// The last count code points of a text (the whole text when shorter).
QString RightPoints(const QString& s, int64_t count) {
    const int64_t n = CodePoints(s);
    return n <= count ? s : MidPoints(s, n - count, count);
}

QString CodesKey(const ExtRow& r) {
    // The length prefix keeps the split between type and creator unambiguous: type "AB" with
    // creator "CDE" gives "2:ABCDE", while "ABC" with "DE" gives "3:ABCDE".
    return QString::number(r.type.size()) + u':' + r.type + r.creat;
}

} // namespace

QString OpeningWidths(const QString& saved, const QString& built, int64_t columns) {
    // Saved "80,120,60" is kept for 3 columns; an empty text or any other count falls back to the
    // built widths.
    if (saved.isEmpty() || saved.split(u',').size() != columns) return built;
    return saved;
}

int16_t SortColumn(int64_t column, int64_t columns) {
    // With 3 columns, 5 becomes 2 and -1 becomes 0; zero columns give 0.
    return int16_t(std::min<int64_t>(std::max<int64_t>(0, column), std::max<int64_t>(0, columns - 1)));
}

QString MonFormat3(const QStringList& items, int32_t width, const QString& separator) {
    QString out;
    const QString pad(108, u' ');
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0) out += separator;
        // Padding before taking the last width points right-aligns each item: "ab" in width 6
        // becomes four spaces then "ab", and "abcdefgh" becomes "cdefgh".
        out += RightPoints(pad + items[i], width);
    }
    return out;
}

QString HeaderLine(const QString& tabbedTitles) {
    return u'\n' + QString(9, u' ') + MonFormat3(tabbedTitles.split(u'\t'), 6, QStringLiteral(" /")) + u'\n';
}

bool Conflicts(const ExtRow& a, const ExtRow& b) {
    if (SameText(a.ext, b.ext) && CodesMatch(a.type, b.type) && CodesMatch(a.creat, b.creat)) return true;
    // The second case compares type and creator case-sensitively, ignores the extensions, and
    // treats "****" as plain text.
    return a.type == b.type && a.creat == b.creat;
}

bool Proposition(const ExtRow& tested, const ExtRow& earlier) {
    // Same extension: a fully wildcard tested row stays, a fully wildcard earlier row stays
    // instead, and otherwise the tested row stays only if it has one wildcard.
    if (SameText(tested.ext, earlier.ext)) {
        if (tested.type == kAnyCode && tested.creat == kAnyCode) return true;
        if (earlier.type == kAnyCode && earlier.creat == kAnyCode) return false;
        return tested.type == kAnyCode || tested.creat == kAnyCode;
    }
    // An extension of four code points, such as ".pdf", wins over any other length.
    const bool shortTested = CodePoints(tested.ext) == 4;
    const bool shortEarlier = CodePoints(earlier.ext) == 4;
    if (shortTested && !shortEarlier) return true;
    if (shortEarlier && !shortTested) return false;
    // The extension names its own type: ".pdf" for "PDF ", ".jpeg" for "JPEG".
    QString four = MidPoints(tested.ext, 1, 4);
    while (CodePoints(four) < 4)
        four += u' ';
    return SameText(tested.ext, tested.type) || SameText(four, tested.type);
}

// rows_ is a reference, so the rows must outlive the finder and stay unchanged. byExt_ lists
// indices in ascending table order, and try_emplace keeps only the first index for each code key.
ConflictFinder::ConflictFinder(const std::vector<ExtRow>& rows) : rows_(rows) {
    for (int32_t k = 0; k < int32_t(rows.size()); ++k) {
        byExt_[rows[size_t(k)].ext.toCaseFolded()].push_back(k);
        firstByCodes_.try_emplace(CodesKey(rows[size_t(k)]), k);
    }
}

// When the first row with these codes is at or after before, no later one can be earlier, so the
// code rule finds nothing.
int32_t ConflictFinder::First(const ExtRow& row, int32_t before) const {
    int32_t first = -1;
    // Same type and creator: the first such row of the table.
    if (auto it = firstByCodes_.find(CodesKey(row)); it != firstByCodes_.end() && it->second < before)
        first = it->second;
    // Same extension with matching codes: rows in table order, up to the one found.
    if (auto it = byExt_.find(row.ext.toCaseFolded()); it != byExt_.end()) {
        const int32_t limit = first < 0 ? before : first;
        for (int32_t k : it->second) {
            // Only same-extension rows earlier than the code match are scanned, so the smaller of
            // the two rules' indices is returned.
            if (k >= limit) break;
            const ExtRow& r = rows_[size_t(k)];
            if (CodesMatch(r.type, row.type) && CodesMatch(r.creat, row.creat)) return k;
        }
    }
    return first;
}

} // namespace extensions
