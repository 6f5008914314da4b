#include "mainwindow/ListRules.h"

#include "engine/FileListRow.h"
#include "platform/runtime/LargeTables.h"
#include "texts/Localisation.h"

#include <QStringList>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <type_traits>

namespace listrules {

namespace {
const QString kParagraph = QStringLiteral("\n \n");
} // namespace

// The sort's tables, large ones in huge pages.
template <class T> using Table = std::vector<T, platform::LargeTableAllocator<T>>;
using Bytes = std::basic_string<char, std::char_traits<char>, platform::LargeTableAllocator<char>>;

// A row in the sort: eight bytes of its key from the current depth, read as a
// big-endian number, and how many of them the key has (9: more follow); row
// is the row's turn in the sort's input.
struct SortEntry {
    uint64_t chunk;
    uint32_t row;
    uint32_t left;
};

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

void AppendCaseKey(Bytes& out, QStringView text) {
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
void AppendCaseKey(Bytes& out, QLatin1StringView text) {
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
    // Through a buffer of the stack, so that out is written once.
    char buffer[512];
    constexpr uint64_t kHigh = 0x8080808080808080;
    for (qsizetype done = 0; done < text.size();) {
        const qsizetype part = std::min<qsizetype>(text.size() - done, qsizetype(sizeof buffer / 2));
        const char* from = text.data() + done;
        char* o = buffer;
        qsizetype i = 0;
        // ASCII, most names, eight at a time: only A to Z fold, each to its
        // small letter, 32 above.
        for (; i + 8 <= part; i += 8) {
            uint64_t w;
            std::memcpy(&w, from + i, 8);
            if (w & kHigh) break;
            const uint64_t fromA = (w + 0x3F3F3F3F3F3F3F3F) & kHigh;  // 'A' and above
            const uint64_t aboveZ = (w + 0x2525252525252525) & kHigh; // above 'Z'
            w |= (fromA & ~aboveZ) >> 2;
            std::memcpy(o, &w, 8);
            o += 8;
        }
        for (; i < part; ++i) {
            const Folded& f = table[uint8_t(from[i])];
            o[0] = f.bytes[0];
            o[1] = f.bytes[1];
            o += f.size;
        }
        out.append(buffer, size_t(o - buffer));
        done += part;
    }
}

void AppendCaseKey(Bytes& out, QAnyStringView text) {
    text.visit([&](auto view) {
        using View = decltype(view);
        if constexpr (std::is_same_v<View, QStringView> || std::is_same_v<View, QLatin1StringView>)
            AppendCaseKey(out, view);
        else
            AppendCaseKey(out, QStringView(view.toString()));
    });
}

// Room the sort's steps share, made once.
struct SortRoom {
    Table<SortEntry> spare;
    Table<uint32_t> keys, counts;
};

// Sorts the entries by (chunk, left), keeping the order of equal ones.
void StableSortByChunk(SortEntry* first, SortEntry* last, SortRoom& room) {
    const size_t n = size_t(last - first);
    if (n < 64) {
        std::stable_sort(first, last, [](const SortEntry& a, const SortEntry& b) {
            return a.chunk != b.chunk ? a.chunk < b.chunk : a.left < b.left;
        });
        return;
    }
    // Place 0 is left, place 1 + k the chunk's byte k from the lowest; the
    // values met at each place, ranked.
    const auto valueAt = [](const SortEntry& e, int place) {
        return place == 0 ? size_t(e.left & 0xFF) : size_t((e.chunk >> (8 * (place - 1))) & 0xFF);
    };
    // The places where entries differ at all, then the values met there.
    // Entries already in order (a list added in name order, sorted by its
    // paths) stay as they are.
    uint64_t differ = 0;
    uint32_t differLeft = 0;
    bool inOrder = true;
    for (const SortEntry* e = first; e != last; ++e) {
        differ |= e->chunk ^ first->chunk;
        differLeft |= e->left ^ first->left;
        inOrder = inOrder && (e == first || e[-1].chunk < e->chunk ||
                              (e[-1].chunk == e->chunk && e[-1].left <= e->left));
    }
    if (inOrder) return;
    std::array<std::array<uint32_t, 256>, 9> rank{};
    if (differLeft != 0)
        for (const SortEntry* e = first; e != last; ++e)
            rank[0][e->left & 0xFF] = 1;
    for (int place = 1; place < 9; ++place) {
        const int shift = 8 * (place - 1);
        if (((differ >> shift) & 0xFF) == 0) continue;
        std::array<uint32_t, 256>& met = rank[size_t(place)];
        for (const SortEntry* e = first; e != last; ++e)
            met[(e->chunk >> shift) & 0xFF] = 1;
    }
    // The places where entries differ, the most significant first.
    int varying[9];
    uint32_t kinds[9];
    int nVarying = 0;
    uint64_t product = 1;
    for (int place = 8; place >= 0; --place) {
        uint32_t kind = 0;
        for (uint32_t& r : rank[size_t(place)])
            r = r ? kind++ : 0;
        if (kind < 2) continue;
        kinds[nVarying] = kind;
        varying[nVarying++] = place;
        product = std::min<uint64_t>(product * kind, uint64_t(1) << 40);
    }
    if (nVarying == 0) return;
    if (room.spare.size() < n) room.spare.resize(n);
    if (product <= 2 * n) {
        // Few kinds of keys (a list's texts often differ in a few places
        // only): each entry's ranks read as one number, in the order of the
        // places (each rank weighed at once by the kinds of the places
        // after it), and the entries placed by it in one pass.
        uint32_t weight = 1;
        for (int v = nVarying - 1; v >= 0; --v) {
            for (uint32_t& r : rank[size_t(varying[v])])
                r *= weight;
            weight *= kinds[v];
        }
        const bool byLeft = varying[nVarying - 1] == 0;
        const int nChunk = nVarying - (byLeft ? 1 : 0);
        if (room.keys.size() < n) room.keys.resize(n);
        room.counts.assign(size_t(product) + 1, 0);
        for (size_t i = 0; i < n; ++i) {
            const uint64_t chunk = first[i].chunk;
            uint32_t key = byLeft ? rank[0][first[i].left & 0xFF] : 0;
            for (int v = 0; v < nChunk; ++v)
                key += rank[size_t(varying[v])][(chunk >> (8 * (varying[v] - 1))) & 0xFF];
            room.keys[i] = key;
            ++room.counts[size_t(key) + 1];
        }
        for (size_t k = 1; k < room.counts.size(); ++k)
            room.counts[k] += room.counts[k - 1];
        for (size_t i = 0; i < n; ++i)
            room.spare[room.counts[room.keys[i]]++] = first[i];
        std::copy(room.spare.data(), room.spare.data() + n, first);
        return;
    }
    // Else a byte at a time from the least significant, over the places
    // where entries differ.
    SortEntry* from = first;
    SortEntry* to = room.spare.data();
    std::array<size_t, 256> count;
    for (int v = nVarying - 1; v >= 0; --v) {
        const int place = varying[v];
        count.fill(0);
        for (size_t i = 0; i < n; ++i)
            ++count[valueAt(from[i], place)];
        size_t at = 0;
        for (size_t& c : count) {
            const size_t here = c;
            c = at;
            at += here;
        }
        for (size_t i = 0; i < n; ++i)
            to[count[valueAt(from[i], place)]++] = from[i];
        std::swap(from, to);
    }
    if (from != first) std::copy(from, from + n, first);
}

} // namespace

// Eight bytes of s from at on as they lie, zeros past its end.
uint64_t Load8(std::string_view s, size_t at) {
    uint64_t v = 0;
    if (at + 8 <= s.size())
        std::memcpy(&v, s.data() + at, 8);
    else if (at < s.size())
        std::memcpy(&v, s.data() + at, s.size() - at);
    return v;
}

// The rows' keys: each a shared first part (a folder's, kept once for all its
// rows) and the rest.
struct KeyBytes {
    const Bytes& rests;
    const Table<size_t>& start; // row r's rest from start[r] to start[r + 1]
    const Bytes& shared;
    const Table<uint32_t>& sharedOf; // each row's part, 0 for none; empty: none for all
    const Table<size_t>& sharedAt;   // a part's first byte in shared, plus one
    const Table<size_t>& sharedEnd;

    // Eight bytes of row r's key from depth, read as a big-endian number,
    // and how many the key has from there (9: more follow).
    uint64_t Chunk(uint32_t r, size_t depth, uint32_t& left) const {
        size_t sFrom = 0, sSize = 0;
        if (!sharedOf.empty() && sharedOf[r] != 0) {
            sFrom = sharedAt[sharedOf[r]] - 1;
            sSize = sharedEnd[sharedOf[r]] - sFrom;
        }
        const size_t rFrom = start[r], size = sSize + start[r + 1] - rFrom;
        const size_t n = depth < size ? std::min<size_t>(size - depth, 9) : 0;
        left = uint32_t(n);
        if (n == 0) return 0;
        uint64_t chunk;
        if (depth >= sSize) {
            chunk = Load8(rests, rFrom + (depth - sSize));
        } else if (depth + 8 <= sSize) {
            std::memcpy(&chunk, shared.data() + sFrom + depth, 8);
        } else {
            char joined[16];
            std::memcpy(joined, shared.data() + sFrom + depth, sSize - depth);
            const uint64_t rest = Load8(rests, rFrom);
            std::memcpy(joined + (sSize - depth), &rest, 8);
            std::memcpy(&chunk, joined, 8);
        }
        chunk = qFromBigEndian(chunk);
        return n < 8 ? chunk & (~uint64_t(0) << (64 - 8 * n)) : chunk;
    }
};

namespace {

// Sorts the entries by their keys' bytes from depth on, eight at a time,
// keeping the order of equal keys: only rows whose keys agree so far are
// sorted again on their next eight bytes, so a long shared beginning costs one
// look per row, not one per comparison.
void SortByBytes(SortEntry* first, SortEntry* last, size_t depth, const KeyBytes& keys, SortRoom& room) {
    while (last - first > 1) {
        bool same = true;
        for (SortEntry* e = first; e != last; ++e) {
            e->chunk = keys.Chunk(e->row, depth, e->left);
            same = same && e->chunk == first->chunk && e->left == first->left;
        }
        if (same && first->left == 9) {
            depth += 8;
            continue;
        }
        if (!same) StableSortByChunk(first, last, room);
        for (SortEntry* run = first; run != last;) {
            SortEntry* end = run + 1;
            while (end != last && end->chunk == run->chunk && end->left == run->left)
                ++end;
            if (run->left == 9 && end - run > 1) SortByBytes(run, end, depth + 8, keys, room);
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
    for (size_t r = 0; r < keys.size(); ++r) {
        sort.AddRow(int64_t(r), keys[r].number, keys[r].seconds);
        sort.AddText(keys[r].text);
    }
    return sort.Order();
}

// A sort's tables, empty between sorts, their room kept.
struct SortTables {
    // One per row given: its number, then what the order reads.
    Table<SortEntry> entries;
    Table<int64_t> seconds;
    // The place of each row given, when they did not come in place order.
    Table<uint32_t> rows;
    // The texts' forms side by side, row r's from start[r], after the form
    // of its shared part, if any (sharedOf[r]).
    Bytes bytes;
    Table<size_t> start;
    Table<uint32_t> sharedOf;
    // Where each shared part's form is in shared, plus one (0: not made).
    Table<size_t> sharedAt, sharedEnd;
    Table<size_t> sharedAlike; // how far each part begins as the first key
    Bytes shared;
    Table<uint32_t> at; // each number's row, for numbers few apart
    SortRoom room;

    void Clear() {
        entries.clear();
        seconds.clear();
        rows.clear();
        bytes.clear();
        start.clear();
        sharedOf.clear();
        sharedAt.clear();
        sharedEnd.clear();
        sharedAlike.clear();
        shared.clear();
        at.clear();
    }
};

SortMemory::SortMemory() = default;

SortMemory::~SortMemory() {
    Release();
}

void SortMemory::Release() {
    if (preparing_.joinable()) {
        preparing_.request_stop();
        preparing_.join();
    }
    kept_.reset();
    prepared_.reset();
}

namespace {
// Each table filled to its size and emptied again, its room kept, a part at
// a time so that a stop asked is heard soon.
template <class Table> void Fill(Table& table, size_t size, const std::stop_token& stop) {
    // A huge page at a time.
    constexpr size_t kPart = platform::kLargeTableBytes / sizeof(typename Table::value_type);
    if (stop.stop_requested()) return;
    table.reserve(size);
    for (size_t done = std::min(size, kPart); !stop.stop_requested(); done = std::min(size, done + kPart)) {
        table.resize(done);
        if (done == size) break;
    }
    table.clear();
}
} // namespace

void SortMemory::Prepare(int64_t rows) {
    if (rows < kPreparedRows || preparing_.joinable()) return; // made ready already, or being made
    const size_t n = size_t(rows);
    if (kept_ && kept_->room.spare.capacity() >= n) return;
    try {
        preparing_ = std::jthread([this, n, tables = std::move(kept_)](std::stop_token stop) mutable {
            try {
                if (!tables) tables = std::make_unique<SortTables>();
                SortTables& t = *tables;
                // What a sort by a text column takes, the most used first; a
                // key's form is rarely longer than the list's new names. The
                // first sort after a run is given the rows in their places and
                // their numbers in order: it makes no table of places or numbers.
                Fill(t.entries, n, stop);
                Fill(t.start, n + 1, stop);
                Fill(t.bytes, 24 * n, stop);
                Fill(t.room.spare, n, stop);
                Fill(t.room.keys, n, stop);
                Fill(t.sharedOf, n, stop);
            } catch (const std::bad_alloc&) {
                // Left for the sort to take as it goes.
                tables.reset();
            }
            prepared_ = std::move(tables); // read once the thread is joined
        });
    } catch (const std::system_error&) {
        // No thread to be had (the user's limit of processes reached): the
        // sort maps its room itself as it goes.
    }
}

std::unique_ptr<SortTables> SortMemory::take() {
    // A sort asked while the room is being mapped takes what is ready, a
    // huge page at most after it asks, and maps the rest itself as it
    // goes: it never waits for room it may not use.
    if (preparing_.joinable()) {
        preparing_.request_stop();
        preparing_.join();
        if (prepared_) kept_ = std::move(prepared_);
    }
    return std::move(kept_);
}

RowSort::RowSort(bool idle, bool ascending, int64_t column, int64_t count, SortMemory* memory)
    : idle_(idle), ascending_(ascending), byDate_(idle && column == ColDate),
      byText_(idle && column != ColNumber && !byDate_), memory_(memory),
      t_(memory ? memory->take() : nullptr) {
    if (!t_) t_ = std::make_unique<SortTables>();
    const size_t n = size_t(std::max<int64_t>(count, 0));
    t_->entries.reserve(n);
    if (byDate_) t_->seconds.reserve(n);
    if (byText_) t_->start.reserve(n + 1);
}

RowSort::~RowSort() {
    if (!memory_) return;
    t_->Clear();
    memory_->kept_ = std::move(t_);
}

namespace {
// The sign bit flipped, so that numbers order as unsigned.
uint64_t UnsignedOf(int64_t v) {
    return uint64_t(v) ^ (uint64_t(1) << 63);
}
} // namespace

void RowSort::AddRow(int64_t row, int64_t number, int64_t seconds) {
    const size_t turn = t_->entries.size();
    if (t_->rows.empty() && row != int64_t(turn)) {
        t_->rows.reserve(t_->entries.capacity());
        for (size_t r = 0; r < turn; ++r)
            t_->rows.push_back(uint32_t(r));
    }
    if (!t_->rows.empty() || row != int64_t(turn)) t_->rows.push_back(uint32_t(row));
    if (turn == 0) {
        low_ = high_ = number;
    } else {
        inNumberOrder_ = inNumberOrder_ && UnsignedOf(number) >= t_->entries.back().chunk;
        low_ = std::min(low_, number);
        high_ = std::max(high_, number);
    }
    t_->entries.push_back(SortEntry{UnsignedOf(number), uint32_t(turn), 0});
    if (byDate_) t_->seconds.push_back(seconds);
}

KeyBytes RowSort::keyBytes() const {
    return KeyBytes{t_->bytes, t_->start, t_->shared, t_->sharedOf, t_->sharedAt, t_->sharedEnd};
}

void RowSort::AddText(uint32_t sharedId, QStringView shared, QAnyStringView rest) {
    if (!byText_) return;
    const size_t turn = t_->start.size();
    // Room guessed from the first rows, so that the buffer seldom moves.
    if (turn == 1024 && t_->entries.capacity() > 2048)
        t_->bytes.reserve(t_->bytes.size() / 1024 * t_->entries.capacity() * 9 / 8);
    t_->start.push_back(t_->bytes.size());
    if (shared.isEmpty()) sharedId = 0;
    if (sharedId != 0) {
        if (t_->sharedAt.size() <= sharedId) {
            t_->sharedAt.resize(size_t(sharedId) + 1, 0);
            t_->sharedEnd.resize(size_t(sharedId) + 1, 0);
        }
        // The shared part ends with a whole character (a folder's "/"), so
        // its form begins the whole text's.
        if (t_->sharedAt[sharedId] == 0) {
            t_->sharedAt[sharedId] = t_->shared.size() + 1;
            AppendCaseKey(t_->shared, shared);
            t_->sharedEnd[sharedId] = t_->shared.size();
        }
        if (t_->sharedOf.empty()) t_->sharedOf.reserve(t_->start.capacity());
        t_->sharedOf.resize(turn, 0);
        t_->sharedOf.push_back(sharedId);
    } else if (!t_->sharedOf.empty()) {
        t_->sharedOf.push_back(0);
    }
    AppendCaseKey(t_->bytes, rest);
    // How far every key so far begins alike, found while the key is at hand;
    // a shared part is compared with the first key once for all its rows.
    if (turn == 0) {
        common_ =
            (sharedId != 0 ? t_->sharedEnd[sharedId] - t_->sharedAt[sharedId] + 1 : 0) + t_->bytes.size();
        return;
    }
    size_t depth = 0;
    if (sharedId != 0) {
        const size_t from = t_->sharedAt[sharedId] - 1, size = t_->sharedEnd[sharedId] - from;
        if (t_->sharedAlike.size() <= sharedId) t_->sharedAlike.resize(size_t(sharedId) + 1, SIZE_MAX);
        size_t& alike = t_->sharedAlike[sharedId];
        if (alike == SIZE_MAX) alike = alikeWithFirst(t_->shared, from, size, 0);
        if (alike < size) {
            common_ = std::min(common_, alike);
            return;
        }
        depth = size;
    }
    if (depth < common_) {
        const size_t from = t_->start.back();
        common_ = std::min(common_,
                           depth + alikeWithFirst(t_->bytes, from,
                                                  std::min(t_->bytes.size() - from, common_ - depth), depth));
    }
}

// How many of the size bytes of s from from on are the first key's from depth on.
size_t RowSort::alikeWithFirst(std::string_view s, size_t from, size_t size, size_t depth) const {
    if (t_->sharedOf.empty() || t_->sharedOf[0] == 0) {
        // The first key is all in bytes.
        const size_t firstSize =
            t_->start.size() > 1 ? t_->start[1] - t_->start[0] : t_->bytes.size() - t_->start[0];
        if (depth >= firstSize) return 0;
        const char* a = t_->bytes.data() + t_->start[0] + depth;
        const char* b = s.data() + from;
        const size_t most = std::min(size, firstSize - depth);
        return size_t(std::mismatch(b, b + most, a).first - b);
    }
    const KeyBytes keys = keyBytes();
    size_t d = 0;
    while (d < size) {
        uint32_t left = 0;
        const uint64_t a = keys.Chunk(0, depth + d, left);
        const uint64_t b = qFromBigEndian(Load8(s, from + d));
        const size_t most = std::min<size_t>({left, 8, size - d});
        const size_t alike = std::min(a == b ? 8 : size_t(std::countl_zero(a ^ b) / 8), most);
        d += alike;
        if (alike < 8) break;
    }
    return d;
}

std::vector<int> RowSort::Order() {
    std::vector<int> order;
    Order(order);
    return order;
}

void RowSort::Order(std::vector<int>& order) {
    // Row numbers differ, so the order of two rows is a strict order: a
    // descending sort is the ascending one reversed, and the busy order is
    // the number order whatever the direction. The rows go in number order
    // first; the sorts after keep the order of equal keys.
    const size_t n = t_->entries.size();
    if (byText_) {
        if (t_->start.size() < n) common_ = 0;
        t_->start.resize(n, t_->bytes.size()); // rows given no text have an empty one
        t_->start.push_back(t_->bytes.size());
        if (!t_->sharedOf.empty()) t_->sharedOf.resize(n, 0);
    }

    // The entries hold the rows' numbers as given.
    SortEntry* const first = t_->entries.data();
    SortEntry* const last = first + n;
    SortRoom& room = t_->room;
    bool placed = inNumberOrder_;
    if (!placed && uint64_t(high_) - uint64_t(low_) < 4 * uint64_t(n) + 1024) {
        // Numbers few apart (a list's are its rows' slots): each row put at
        // its number's place at once, unless two rows share one.
        Table<uint32_t>& at = t_->at;
        at.assign(size_t(high_ - low_) + 1, UINT32_MAX);
        placed = true;
        for (size_t r = 0; r < n && placed; ++r) {
            uint32_t& slot = at[size_t(int64_t(first[r].chunk ^ (uint64_t(1) << 63)) - low_)];
            placed = slot == UINT32_MAX;
            slot = uint32_t(r);
        }
        if (placed) {
            size_t k = 0;
            for (const uint32_t r : at)
                if (r != UINT32_MAX) first[k++].row = r;
        }
    }
    if (!placed) StableSortByChunk(first, last, room);

    if (byDate_) {
        for (SortEntry* e = first; e != last; ++e) {
            e->chunk = UnsignedOf(t_->seconds[e->row]);
            e->left = 0;
        }
        StableSortByChunk(first, last, room);
    } else if (byText_) {
        // What every key begins with is passed over at once.
        SortByBytes(first, last, common_, keyBytes(), room);
    }
    order.resize(n);
    for (size_t k = 0; k < n; ++k)
        order[k] = int(t_->rows.empty() ? first[k].row : t_->rows[first[k].row]);
    if (idle_ && !ascending_) std::reverse(order.begin(), order.end());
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
