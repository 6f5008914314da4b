#include "mainwindow/ListRules.h"

#include "mainwindow/FileListRow.h"
#include "texts/Localisation.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <string>
#include <type_traits>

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
char* PutCaseFolded(char* o, char32_t c) {
    c = QChar::toCaseFolded(c);
    if (c < 0x80) {
        *o++ = char(c);
    } else if (c < 0x800) {
        *o++ = char(0xC0 | (c >> 6));
        *o++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *o++ = char(0xE0 | (c >> 12));
        *o++ = char(0x80 | ((c >> 6) & 0x3F));
        *o++ = char(0x80 | (c & 0x3F));
    } else {
        *o++ = char(0xF0 | (c >> 18));
        *o++ = char(0x80 | ((c >> 12) & 0x3F));
        *o++ = char(0x80 | ((c >> 6) & 0x3F));
        *o++ = char(0x80 | (c & 0x3F));
    }
    return o;
}

void AppendCaseKey(std::string& out, QStringView text) {
    const size_t at = out.size();
    out.resize(at + 4 * size_t(text.size()));
    char* o = out.data() + at;
    char32_t last = 0;
    for (const QChar ch : text) {
        const char32_t unit = ch.unicode();
        if (unit < 0x80) {
            *o++ = char(unit >= U'A' && unit <= U'Z' ? unit + 32 : unit);
            last = unit;
            continue;
        }
        char32_t c = unit;
        if (QChar::isLowSurrogate(c) && QChar::isHighSurrogate(last))
            c = QChar::surrogateToUcs4(char16_t(last), char16_t(c));
        last = unit;
        o = PutCaseFolded(o, c);
    }
    out.resize(size_t(o - out.data()));
}

// The same for Latin-1 characters, each folded once for all: they are
// characters of their own, and a few fold beyond Latin-1 (the micro sign).
void AppendCaseKey(std::string& out, QLatin1StringView text) {
    struct Folded {
        char bytes[2];
        uint8_t size;
    };
    static const std::array<Folded, 256> table = [] {
        std::array<Folded, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[size_t(b)].size = uint8_t(PutCaseFolded(t[size_t(b)].bytes, char32_t(b)) - t[size_t(b)].bytes);
        return t;
    }();
    const size_t at = out.size();
    out.resize(at + 2 * size_t(text.size()));
    char* o = out.data() + at;
    for (const char ch : text) {
        const Folded& f = table[uint8_t(ch)];
        o[0] = f.bytes[0];
        o[1] = f.bytes[1];
        o += f.size;
    }
    out.resize(size_t(o - out.data()));
}

void AppendCaseKey(std::string& out, QAnyStringView text) {
    text.visit([&](auto view) {
        using View = decltype(view);
        if constexpr (std::is_same_v<View, QStringView> || std::is_same_v<View, QLatin1StringView>)
            AppendCaseKey(out, view);
        else
            AppendCaseKey(out, QStringView(view.toString()));
    });
}

// A row in the sort: eight bytes of its key from the current depth, read as a
// big-endian number, and how many of them the key has (9: more follow).
struct SortEntry {
    uint64_t chunk;
    uint32_t row;
    uint32_t left;
};

// Sorts the entries by (chunk, left), keeping the order of equal ones: a
// byte at a time from the last for large ranges, skipping bytes all share.
void StableSortByChunk(SortEntry* first, SortEntry* last, std::vector<SortEntry>& spare) {
    const size_t n = size_t(last - first);
    if (n < 256) {
        std::stable_sort(first, last, [](const SortEntry& a, const SortEntry& b) {
            return a.chunk != b.chunk ? a.chunk < b.chunk : a.left < b.left;
        });
        return;
    }
    // Counts of each byte value: [0] for left, [1 + k] for the chunk's byte k
    // from the lowest.
    std::vector<std::array<size_t, 256>> counts(9);
    for (auto& c : counts)
        c.fill(0);
    for (const SortEntry* e = first; e != last; ++e) {
        ++counts[0][e->left & 0xFF];
        for (int k = 0; k < 8; ++k)
            ++counts[size_t(1 + k)][(e->chunk >> (8 * k)) & 0xFF];
    }
    if (spare.size() < n) spare.resize(n);
    SortEntry* from = first;
    SortEntry* to = spare.data();
    for (size_t pass = 0; pass < 9; ++pass) {
        auto& count = counts[pass];
        const uint64_t shift = pass == 0 ? 0 : 8 * (pass - 1);
        auto byteOf = [&](const SortEntry& e) {
            return pass == 0 ? size_t(e.left & 0xFF) : size_t((e.chunk >> shift) & 0xFF);
        };
        if (count[byteOf(*from)] == n) continue; // every entry shares this byte
        size_t place = 0;
        for (size_t& c : count) {
            const size_t here = c;
            c = place;
            place += here;
        }
        for (size_t i = 0; i < n; ++i)
            to[count[byteOf(from[i])]++] = from[i];
        std::swap(from, to);
    }
    if (from != first) std::copy(from, from + n, first);
}

// Sorts the entries by their keys' bytes from depth on, eight at a time,
// keeping the order of equal keys: only rows whose keys agree so far are
// sorted again on their next eight bytes, so a long shared beginning costs one
// look per row, not one per comparison.
void SortByBytes(SortEntry* first, SortEntry* last, size_t depth, const std::string& bytes,
                 const std::vector<size_t>& start, std::vector<SortEntry>& spare) {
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
        if (!same) StableSortByChunk(first, last, spare);
        for (SortEntry* run = first; run != last;) {
            SortEntry* end = run + 1;
            while (end != last && end->chunk == run->chunk && end->left == run->left)
                ++end;
            if (run->left == 9 && end - run > 1) SortByBytes(run, end, depth + 8, bytes, start, spare);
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
    RowSort sort(idle, ascending, column, int64_t(keys.size()));
    for (const RowKey& key : keys) {
        sort.AddRow(key.number, key.seconds);
        sort.AddText(key.text);
    }
    return sort.Order();
}

RowSort::RowSort(bool idle, bool ascending, int64_t column, int64_t count)
    : idle_(idle), ascending_(ascending), byDate_(idle && column == ColDate),
      byText_(idle && column != ColNumber && !byDate_) {
    const size_t n = size_t(std::max<int64_t>(count, 0));
    numbers_.reserve(n);
    if (byDate_) seconds_.reserve(n);
    if (byText_) start_.reserve(n + 1);
}

RowSort::~RowSort() = default;

void RowSort::AddRow(int64_t number, int64_t seconds) {
    numbers_.push_back(number);
    if (byDate_) seconds_.push_back(seconds);
}

void RowSort::AddText(uint32_t sharedId, QStringView shared, QAnyStringView rest) {
    if (!byText_) return;
    // Room guessed from the first rows, so that the buffer seldom moves.
    if (start_.size() == 1024 && numbers_.capacity() > 2048)
        bytes_.reserve(bytes_.size() / 1024 * numbers_.capacity() * 9 / 8);
    start_.push_back(bytes_.size());
    if (!shared.isEmpty()) {
        if (sharedAt_.size() <= sharedId) {
            sharedAt_.resize(size_t(sharedId) + 1, 0);
            sharedEnd_.resize(size_t(sharedId) + 1, 0);
        }
        if (sharedAt_[sharedId] == 0) {
            sharedAt_[sharedId] = shared_.size() + 1;
            AppendCaseKey(shared_, shared);
            sharedEnd_[sharedId] = shared_.size();
        }
        // The shared part ends with a whole character (a folder's "/"), so
        // its form begins the whole text's.
        const size_t from = sharedAt_[sharedId] - 1;
        bytes_.append(shared_, from, sharedEnd_[sharedId] - from);
    }
    AppendCaseKey(bytes_, rest);
}

std::vector<int> RowSort::Order() {
    // Row numbers differ, so the order of two rows is a strict order: a
    // descending sort is the ascending one reversed, and the busy order is
    // the number order whatever the direction. The rows go in number order
    // first; the sorts after keep the order of equal keys.
    const size_t n = numbers_.size();
    if (byText_) {
        start_.resize(n, bytes_.size()); // rows given no text have an empty one
        start_.push_back(bytes_.size());
    }

    // The sign bit flipped, so that numbers order as unsigned.
    auto unsignedOf = [](int64_t v) { return uint64_t(v) ^ (uint64_t(1) << 63); };
    std::vector<SortEntry> entries(n);
    std::vector<SortEntry> spare;
    bool inNumberOrder = true;
    int64_t low = n ? numbers_[0] : 0, high = low;
    for (size_t r = 0; r < n; ++r) {
        inNumberOrder = inNumberOrder && (r == 0 || numbers_[r - 1] <= numbers_[r]);
        low = std::min(low, numbers_[r]);
        high = std::max(high, numbers_[r]);
    }
    bool placed = inNumberOrder;
    if (inNumberOrder) {
        for (size_t r = 0; r < n; ++r)
            entries[r].row = uint32_t(r);
    } else if (uint64_t(high) - uint64_t(low) < 4 * uint64_t(n) + 1024) {
        // Numbers few apart (a list's are its rows' slots): each row put at
        // its number's place at once, unless two rows share one.
        std::vector<uint32_t> at(size_t(high - low) + 1, UINT32_MAX);
        placed = true;
        for (size_t r = 0; r < n && placed; ++r) {
            uint32_t& slot = at[size_t(numbers_[r] - low)];
            placed = slot == UINT32_MAX;
            slot = uint32_t(r);
        }
        if (placed) {
            size_t k = 0;
            for (const uint32_t r : at)
                if (r != UINT32_MAX) entries[k++].row = r;
        }
    }
    if (!placed) {
        for (size_t r = 0; r < n; ++r)
            entries[r] = SortEntry{unsignedOf(numbers_[r]), uint32_t(r), 0};
        StableSortByChunk(entries.data(), entries.data() + n, spare);
    }

    if (byDate_) {
        for (SortEntry& e : entries) {
            e.chunk = unsignedOf(seconds_[e.row]);
            e.left = 0;
        }
        StableSortByChunk(entries.data(), entries.data() + n, spare);
    } else if (byText_) {
        // What every key begins with is passed over at once.
        size_t depth = n ? start_[1] - start_[0] : 0;
        for (size_t r = 1; r < n && depth > 0; ++r) {
            const char* a = bytes_.data() + start_[0];
            const char* b = bytes_.data() + start_[r];
            const size_t most = std::min(depth, start_[r + 1] - start_[r]);
            size_t same = 0;
            while (same < most && a[same] == b[same])
                ++same;
            depth = same;
        }
        SortByBytes(entries.data(), entries.data() + n, depth, bytes_, start_, spare);
    }
    std::vector<int> order(n);
    for (size_t k = 0; k < n; ++k)
        order[k] = int(entries[k].row);
    if (idle_ && !ascending_) std::reverse(order.begin(), order.end());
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
