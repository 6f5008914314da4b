#include "mainwindow/ListRules.h"

#include "mainwindow/FileListRow.h"
#include "texts/Localisation.h"

#include <QStringList>
#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>

namespace listrules {

namespace {
const QString kParagraph = QStringLiteral("\n \n");
} // namespace

namespace {

using enum FileListRow::Column;

// The order of two rows, their texts compared by textOrder() when the column
// needs them.
template <class TextOrder>
int64_t OrderOf(bool idle, bool ascending, int64_t column, const RowKey& a, const RowKey& b,
                const TextOrder& textOrder) {
    const int64_t byNumber = a.number > b.number ? 1 : -1;
    if (!idle) return ascending ? byNumber : -byNumber;
    if (column == ColNumber) return byNumber;
    if (column == ColDate) {
        if (a.seconds != b.seconds) return a.seconds > b.seconds ? 1 : -1;
        return byNumber;
    }
    const int c = textOrder();
    if (c != 0) return c > 0 ? 1 : -1;
    return byNumber;
}

// A text as QString::compare(..., Qt::CaseInsensitive) sees it, made once and
// appended to out: each UTF-16 unit folded, a low surrogate after a high one
// as its whole character folded, each value written as UTF-8 writes a code
// point (lone surrogates too). Two such keys compared byte by byte, the shorter
// first when one begins the other, order as that comparison orders the texts.
void AppendCaseKey(std::string& out, const QString& text) {
    char32_t last = 0;
    for (const QChar ch : text) {
        const char32_t unit = ch.unicode();
        char32_t c = unit;
        if (QChar::isLowSurrogate(c) && QChar::isHighSurrogate(last))
            c = QChar::surrogateToUcs4(char16_t(last), char16_t(c));
        last = unit;
        if (c < 0x80) {
            out += char(c >= U'A' && c <= U'Z' ? c + 32 : c);
            continue;
        }
        c = QChar::toCaseFolded(c);
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
}

// A row in the sort: eight bytes of its key from the current depth, read as a
// big-endian number, and how many of them the key has (9: more follow).
struct SortEntry {
    uint64_t chunk;
    int64_t number;
    uint32_t row;
    uint32_t left;
};

bool EntryBefore(const SortEntry& a, const SortEntry& b) {
    if (a.chunk != b.chunk) return a.chunk < b.chunk;
    if (a.left != b.left) return a.left < b.left;
    if (a.number != b.number) return a.number < b.number;
    return a.row < b.row;
}

// Sorts the entries by their keys' bytes from depth on, eight at a time: only
// rows whose keys agree so far are sorted again on their next eight bytes, so
// a long shared beginning costs one look per row, not one per comparison.
void SortByBytes(SortEntry* first, SortEntry* last, size_t depth, const std::string& bytes,
                 const std::vector<size_t>& start) {
    while (last - first > 1) {
        bool same = true;
        for (SortEntry* e = first; e != last; ++e) {
            const size_t from = start[e->row] + depth, end = start[e->row + 1];
            const size_t n = from < end ? std::min<size_t>(end - from, 9) : 0;
            uint64_t chunk = 0;
            for (size_t k = 0; k < std::min<size_t>(n, 8); ++k)
                chunk |= uint64_t(uint8_t(bytes[from + k])) << (56 - 8 * k);
            e->chunk = chunk;
            e->left = uint32_t(n);
            same = same && chunk == first->chunk && n == first->left;
        }
        if (same && first->left == 9) {
            depth += 8;
            continue;
        }
        std::sort(first, last, EntryBefore);
        for (SortEntry* run = first; run != last;) {
            SortEntry* end = run + 1;
            while (end != last && end->chunk == run->chunk && end->left == run->left)
                ++end;
            if (run->left == 9 && end - run > 1) SortByBytes(run, end, depth + 8, bytes, start);
            run = end;
        }
        return;
    }
}

} // namespace

int64_t RowOrder(bool idle, bool ascending, int64_t column, const RowKey& a, const RowKey& b) {
    return OrderOf(idle, ascending, column, a, b,
                   [&] { return QString::compare(a.text, b.text, Qt::CaseInsensitive); });
}

std::vector<int> SortedRows(bool idle, bool ascending, int64_t column, std::vector<RowKey> keys) {
    // Row numbers differ, so the order of two rows is a strict order: a
    // descending sort is the ascending one reversed, and the busy order is
    // the number order whatever the direction.
    const bool byText = idle && column != ColNumber && column != ColDate;
    const bool byDate = idle && column == ColDate;
    std::vector<SortEntry> entries(keys.size());
    for (size_t r = 0; r < keys.size(); ++r) {
        // The seconds' sign bit flipped, so that they order as unsigned.
        const uint64_t seconds = uint64_t(keys[r].seconds) ^ (uint64_t(1) << 63);
        entries[r] = SortEntry{byDate ? seconds : 0, keys[r].number, uint32_t(r), 0};
    }
    if (byText) {
        // The texts' keys side by side in one buffer; each text gives way to
        // its key as the key is made, so the two are never all held at once.
        std::string bytes;
        std::vector<size_t> start(keys.size() + 1);
        for (size_t r = 0; r < keys.size(); ++r) {
            start[r] = bytes.size();
            AppendCaseKey(bytes, keys[r].text);
            keys[r].text = QString();
        }
        start[keys.size()] = bytes.size();
        SortByBytes(entries.data(), entries.data() + entries.size(), 0, bytes, start);
    } else {
        std::sort(entries.begin(), entries.end(), EntryBefore);
    }
    std::vector<int> order(entries.size());
    for (size_t k = 0; k < entries.size(); ++k)
        order[k] = int(entries[k].row);
    if (idle && !ascending) std::reverse(order.begin(), order.end());
    return order;
}

int16_t ExportMode(bool alt, bool control, bool shift, bool contextual) {
    if (alt) return shift ? 2 : 1;
    if (control) return shift ? 3 : 4;
    return contextual ? 5 : 0;
}

QString ExtensionText(const QString& cell4) {
    if (cell4 == rowmark::Folder || cell4.startsWith(rowmark::Alias)) return QString();
    return cell4;
}

QString AddingSummary(bool duplicates, bool aliasesNowhere, bool otherProblems) {
    QStringList parts;
    if (duplicates) parts << Localisation::Txt_CertainsFichEnDouble();
    if (aliasesNowhere) parts << Localisation::Txt_CertainsFichAliasVide();
    if (otherProblems) parts << Localisation::Txt_CertainsFichPasTraites();
    if (parts.isEmpty()) return QString();
    return parts.join(kParagraph) + kParagraph + Localisation::Txt_TipsErrChqElt();
}

} // namespace listrules
