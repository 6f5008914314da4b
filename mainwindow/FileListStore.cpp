/*
 * Stores the rows of a multi-column file list compactly and answers the list's reads and writes by
 * row and column. Rows live in rows_ in the order they were made, and at_ maps each shown position
 * to a row there, so sorting, inserting and removing move only indexes. Repeated texts such as
 * folder parts and status marks are interned into texts_ as small indexes, with number and byte
 * caches built beside it on demand. Other texts are held as Packed values, which fit short or
 * date-shaped text inside 64 bits and put the rest in a malloc'd block. Removed or cleared rows go
 * to dead_ and are freed a slice at a time from an event timer.
 */
#include "mainwindow/FileListStore.h"

#include "engine/NameRules.h"

#include "platform/controls/MultiColumnList.h"
#include "platform/files/FileItem.h"
#include "platform/text/NameBytes.h"
#include "platform/text/NumberFormatPattern.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <stdexcept>

using platform::NameBytes;

namespace {

using Col = FileListRow::Column;

// A packed block: a 32-bit head (length times 4, plus 1 for two bytes a
// character, plus 2 for plain bytes), then the characters.
constexpr uint32_t kWide = 1, kRaw = 2;

// Allocates the head, the payload and room spare bytes after it, so a later, longer payload can
// reuse the block. The caller owns the block and frees it with free. Throws bad_alloc rather than
// returning null.
char* NewBlock(uint32_t head, const void* data, size_t bytes, size_t room = 0) {
    char* p = static_cast<char*>(std::malloc(sizeof head + bytes + room));
    if (!p) throw std::bad_alloc();
    std::memcpy(p, &head, sizeof head);
    std::memcpy(p + sizeof head, data, bytes);
    return p;
}

// Reads a block's head by copying it rather than through a cast pointer.
uint32_t HeadOf(const char* p) {
    uint32_t head;
    std::memcpy(&head, p, sizeof head);
    return head;
}

// Brings a row in ahead of its reading.
template <class T> void Fetch(const T& row) {
    // Hints both the first and the last byte, so both cache lines are requested when the object
    // straddles a line boundary.
    const char* p = reinterpret_cast<const char*>(&row);
    __builtin_prefetch(p);
    __builtin_prefetch(p + sizeof(T) - 1);
}

// Columns outside 0 to 15 get no bit, so flag reads on them are false and flag writes change
// nothing.
uint16_t Bit(int col) {
    return col >= 0 && col < 16 ? uint16_t(1u << col) : 0;
}

// Returns whether the flag actually changed, which the Set* callers pass on as their result.
bool SetBit(uint16_t& bits, int col, bool on) {
    const uint16_t before = bits;
    bits = on ? uint16_t(bits | Bit(col)) : uint16_t(bits & ~Bit(col));
    return bits != before;
}

// A plain decimal number as the program writes it, read back exactly.
bool PlainNumber(const QString& text, int64_t& n) {
    // The round trip keeps only texts that print back identically: "007" reads as 7, which prints
    // as "7", so it stays text. Twenty characters fits the longest int64, "-9223372036854775808".
    if (text.isEmpty() || text.size() > 20) return false;
    bool ok = false;
    n = text.toLongLong(&ok);
    return ok && QString::number(n) == text;
}

} // namespace

// --- Packed characters -------------------------------------------------------

namespace {

// The low byte of an inline form: bit 0 set, the kind in bits 1-2, a length
// in bits 3-5; the characters (or the date's 14 digits as a number) above.
enum InlineKind : uint64_t { kLatin = 0, kRawBytes = 1, kDate = 2 };

// Positions of the 14 digits in text shaped like "00/00/0000 00:00:00"; the separators sit at 2,
// 5, 10, 13 and 16.
constexpr int kDigitAt[14] = {0, 1, 3, 4, 6, 7, 8, 9, 11, 12, 14, 15, 17, 18};

// Checks only the shape and the digits, not whether the numbers make a real date.
bool IsDateText(const QString& t) {
    if (t.size() != 19 || t[2] != u'/' || t[5] != u'/' || t[10] != u' ' || t[13] != u':' || t[16] != u':')
        return false;
    for (int k : kDigitAt)
        if (t[k] < u'0' || t[k] > u'9') return false;
    return true;
}

} // namespace

// Frees any block held here, then takes o's word and leaves o empty; inline and empty values own
// nothing.
FileListStore::Packed& FileListStore::Packed::operator=(Packed&& o) noexcept {
    if (this != &o) {
        if (v_ != 0 && !inlined()) std::free(reinterpret_cast<char*>(v_));
        v_ = o.v_;
        o.v_ = 0;
    }
    return *this;
}

FileListStore::Packed::~Packed() {
    if (v_ != 0 && !inlined()) std::free(reinterpret_cast<char*>(v_));
}

// Picks the smallest form: up to 7 Latin-1 characters inline, date-shaped text as its digits
// inline, other Latin-1 text at one byte a character in a block, and anything else as UTF-16 in a
// block. For example "ab" gives 1 | (2 << 3) | ('a' << 8) | ('b' << 16) = 0x626111.
FileListStore::Packed FileListStore::Packed::OfText(const QString& text, size_t room) {
    Packed k;
    if (text.isEmpty()) return k;
    const qsizetype n = text.size();
    // The length is stored times 4 in 32 bits, so 2^29 characters is the most a head can hold.
    if (n > (qsizetype(1) << 29)) throw std::length_error("FileListStore: cell too long");
    bool narrow = true;
    for (QChar c : text)
        if (c.unicode() > 0xFF) {
            narrow = false;
            break;
        }
    if (narrow && n <= 7) {
        k.v_ = 1 | (kLatin << 1) | (uint64_t(n) << 3);
        for (qsizetype i = 0; i < n; ++i)
            k.v_ |= uint64_t(text[i].unicode()) << (8 * (i + 1));
    } else if (IsDateText(text)) {
        // Fourteen decimal digits stay below 2^47, so even shifted past the low byte they fit in
        // 64 bits.
        uint64_t digits = 0;
        for (int i : kDigitAt)
            digits = digits * 10 + uint64_t(text[i].unicode() - u'0');
        k.v_ = 1 | (kDate << 1) | (digits << 8);
    } else if (narrow) {
        const QByteArray latin = text.toLatin1();
        k.v_ = reinterpret_cast<uintptr_t>(NewBlock(uint32_t(n) << 2, latin.constData(), size_t(n), room));
    } else {
        // Wide text is copied as its UTF-16 units, two bytes each; 10 such characters give the
        // head (10 << 2) | 1 = 41.
        k.v_ = reinterpret_cast<uintptr_t>(
            NewBlock((uint32_t(n) << 2) | kWide, text.utf16(), size_t(n) * 2, room));
    }
    return k;
}

// Works like OfText but for raw bytes, with no date form: up to 7 bytes go inline as kRawBytes,
// longer ones into a block marked kRaw. The bytes are decoded only when read.
FileListStore::Packed FileListStore::Packed::OfBytes(QByteArrayView bytes, size_t room) {
    Packed k;
    const qsizetype n = bytes.size();
    if (n == 0) return k;
    if (n > (qsizetype(1) << 29)) throw std::length_error("FileListStore: cell too long");
    if (n <= 7) {
        k.v_ = 1 | (kRawBytes << 1) | (uint64_t(n) << 3);
        for (qsizetype i = 0; i < n; ++i)
            k.v_ |= uint64_t(uchar(bytes[i])) << (8 * (i + 1));
        return k;
    }
    k.v_ =
        reinterpret_cast<uintptr_t>(NewBlock((uint32_t(n) << 2) | kRaw, bytes.constData(), size_t(n), room));
    return k;
}

void FileListStore::Packed::SetBytes(QByteArrayView bytes) {
    const size_t n = size_t(bytes.size());
    // A renamed row's name mostly fits the old block: no allocation per row.
    if (n > 7 && n <= (size_t(1) << 29) && v_ != 0 && !inlined() &&
        malloc_usable_size(reinterpret_cast<void*>(v_)) >= sizeof(uint32_t) + n) {
        char* p = reinterpret_cast<char*>(v_);
        const uint32_t head = (uint32_t(n) << 2) | kRaw;
        std::memcpy(p, &head, sizeof head);
        std::memcpy(p + sizeof head, bytes.constData(), n);
        return;
    }
    *this = OfBytes(bytes, kPathRoom);
}

// Copies k into this value. Inline and empty forms are copied as their word after any block here
// is freed. Block forms are copied byte for byte into this value's own block, which is replaced
// only when too small. Afterwards the two values share nothing.
void FileListStore::Packed::Assign(const Packed& k) {
    if (k.v_ == 0 || k.inlined()) {
        *this = Packed();
        v_ = k.v_;
        return;
    }
    const char* from = reinterpret_cast<const char*>(k.v_);
    const uint32_t head = HeadOf(from);
    const size_t bytes = sizeof head + size_t(head >> 2) * ((head & kWide) ? 2 : 1);
    // A mark given to many rows mostly fits their old blocks: no allocation
    // per row.
    if (v_ == 0 || inlined() || malloc_usable_size(reinterpret_cast<void*>(v_)) < bytes) {
        *this = Packed();
        char* p = static_cast<char*>(std::malloc(bytes));
        if (!p) throw std::bad_alloc();
        v_ = reinterpret_cast<uintptr_t>(p);
    }
    std::memcpy(reinterpret_cast<char*>(v_), from, bytes);
}

// Rebuilds the text from whichever form holds it; raw byte forms go through NameBytes::Text, so
// their text is whatever that decoding gives.
QString FileListStore::Packed::Text() const {
    if (v_ == 0) return QString();
    if (inlined()) {
        const uint64_t kind = (v_ >> 1) & 3;
        if (kind == kDate) {
            QString t = QStringLiteral("00/00/0000 00:00:00");
            uint64_t digits = v_ >> 8;
            // Fills the digits from the last position back, taking the lowest decimal digit each
            // time, which undoes the packing in OfText.
            for (int i = 13; i >= 0; --i) {
                t[kDigitAt[i]] = QChar(u'0' + char16_t(digits % 10));
                digits /= 10;
            }
            return t;
        }
        const int n = int((v_ >> 3) & 7);
        char chars[7];
        for (int i = 0; i < n; ++i)
            chars[i] = char((v_ >> (8 * (i + 1))) & 0xFF);
        return kind == kRawBytes ? NameBytes::Text(QByteArray(chars, n)) : QString::fromLatin1(chars, n);
    }
    const char* p = reinterpret_cast<const char*>(v_);
    const uint32_t head = HeadOf(p);
    const qsizetype n = qsizetype(head >> 2);
    const char* data = p + sizeof head;
    if (head & kRaw) return NameBytes::Text(QByteArray::fromRawData(data, n));
    if (head & kWide) {
        // Copies the UTF-16 units straight into an uninitialized string of n characters.
        QString s(n, Qt::Uninitialized);
        std::memcpy(s.data(), data, size_t(n) * 2);
        return s;
    }
    return QString::fromLatin1(data, n);
}

namespace {
// The bytes' text: as they are when all are ASCII, else decoded into made.
QAnyStringView NameView(const char* bytes, qsizetype n, QString& made) {
    // Eight bytes looked at a time.
    uint64_t high = 0;
    qsizetype i = 0;
    // ORs the bytes eight at a time, then the tail one by one; any byte with its top bit set
    // leaves 0x80 in its lane of the mask tested below.
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, bytes + i, 8);
        high |= w;
    }
    for (; i < n; ++i)
        high |= uchar(bytes[i]);
    if (high & 0x8080808080808080) {
        made = NameBytes::Text(QByteArray::fromRawData(bytes, n));
        return made;
    }
    // Pure ASCII reads the same as Latin-1, so it is viewed in place without decoding.
    return QLatin1StringView(bytes, n);
}
} // namespace

// Gives the cell's text without building a QString when it can. The view points into this value's
// block, into latin (which must hold at least 19 bytes) for inline forms, or into made when bytes
// need decoding. It stays valid only while this value, latin and made are left unchanged.
QAnyStringView FileListStore::Packed::View(QString& made, char* latin) const {
    if (v_ == 0) return QLatin1StringView();
    if (inlined()) {
        const uint64_t kind = (v_ >> 1) & 3;
        if (kind == kDate) {
            std::memcpy(latin, "00/00/0000 00:00:00", 19);
            uint64_t digits = v_ >> 8;
            for (int i = 13; i >= 0; --i) {
                latin[kDigitAt[i]] = char('0' + digits % 10);
                digits /= 10;
            }
            return QLatin1StringView(latin, 19);
        }
        const int n = int((v_ >> 3) & 7);
        for (int i = 0; i < n; ++i)
            latin[i] = char((v_ >> (8 * (i + 1))) & 0xFF);
        if (kind == kRawBytes) return NameView(latin, n, made);
        return QLatin1StringView(latin, n);
    }
    const char* p = reinterpret_cast<const char*>(v_);
    const uint32_t head = HeadOf(p);
    const qsizetype n = qsizetype(head >> 2);
    const char* data = p + sizeof head;
    if (head & kRaw) return NameView(data, n, made);
    if (head & kWide) return QStringView(reinterpret_cast<const char16_t*>(data), n);
    return QLatin1StringView(data, n);
}

// True only for a raw byte form holding exactly these bytes; a cell held as text never matches,
// even with the same characters. An empty cell matches empty bytes.
bool FileListStore::Packed::IsBytes(QByteArrayView bytes) const {
    if (v_ == 0) return bytes.isEmpty();
    const qsizetype n = bytes.size();
    if (inlined()) {
        if (((v_ >> 1) & 3) != kRawBytes || qsizetype((v_ >> 3) & 7) != n) return false;
        for (qsizetype i = 0; i < n; ++i)
            if (char((v_ >> (8 * (i + 1))) & 0xFF) != bytes[i]) return false;
        return true;
    }
    const char* p = reinterpret_cast<const char*>(v_);
    const uint32_t head = HeadOf(p);
    return (head & kRaw) && qsizetype(head >> 2) == n &&
           std::memcmp(p + sizeof head, bytes.data(), size_t(n)) == 0;
}

// Equal words cover equal inline forms and two empty cells. Otherwise only two blocks can be
// equal, compared by head (kind and length) and then payload, so an inline value and a block never
// compare equal.
bool FileListStore::Packed::operator==(const Packed& o) const {
    if (v_ == o.v_) return true;
    if (v_ == 0 || o.v_ == 0 || inlined() || o.inlined()) return false;
    const char* a = reinterpret_cast<const char*>(v_);
    const char* b = reinterpret_cast<const char*>(o.v_);
    const uint32_t head = HeadOf(a);
    if (head != HeadOf(b)) return false;
    const size_t bytes = size_t(head >> 2) * ((head & kWide) ? 2 : 1);
    return std::memcmp(a + sizeof head, b + sizeof head, bytes) == 0;
}

// --- The table -----------------------------------------------------------------

FileListStore::FileListStore() {
    // Index 0 always holds the empty text, so a mark of 0 reads as an empty cell and intern gives
    // back 0 for empty input.
    texts_.push_back(QString());
    textIndex_.insert(QString(), 0);
}

FileListStore::~FileListStore() = default;

// Creates the timer on first use and arms it for one more run of freeSomeDead.
void FileListStore::buryLater() {
    if (!burial_) burial_ = std::make_unique<platform::EventTimer>([this] { freeSomeDead(); }, 0);
    burial_->SetRunMode(platform::EventTimer::Mode::Single);
}

// Frees up to 20000 dead rows a turn, from the end, and re-arms while more remain. For example,
// 50000 dead rows leave 30000, then 10000, then the final swap also returns the vector's memory.
void FileListStore::freeSomeDead() {
    constexpr size_t kSlice = 20000;
    if (dead_.size() > kSlice) {
        dead_.resize(dead_.size() - kSlice);
        burial_->SetRunMode(platform::EventTimer::Mode::Single);
    } else {
        std::vector<Row>().swap(dead_);
    }
}

// Returns the stable index of text in texts_, adding it only once. Indexes stay valid until Clear,
// and the per-index caches in textNumbers_ and textBytes_ rely on that.
uint32_t FileListStore::intern(const QString& text) {
    if (text.isEmpty()) return 0;
    const auto it = textIndex_.constFind(text);
    if (it != textIndex_.constEnd()) return it.value();
    const uint32_t k = uint32_t(texts_.size());
    texts_.push_back(text);
    textIndex_.insert(text, k);
    return k;
}

// A number column holds either the number itself or, with its odd bit set, the index of the
// interned text that it could not hold exactly.
void FileListStore::setNumber(Row& r, int col, int64_t& slot, const QString& text) {
    int64_t n = 0;
    if (PlainNumber(text, n)) {
        slot = n;
        SetBit(r.odd, col, false);
    } else {
        slot = intern(text);
        SetBit(r.odd, col, true);
    }
}

void FileListStore::set(Row& r, int col, const QString& text) {
    switch (col) {
    case Col::ColNumber:
        setNumber(r, col, r.number, text);
        break;
    case Col::ColSeconds:
        setNumber(r, col, r.seconds, text);
        break;
    case Col::ColPath: {
        // The folder part is met again on many rows. The rest is kept as
        // its bytes when they give the text back, else as the text itself.
        const qsizetype cut = text.size() > 1 ? text.lastIndexOf(u'/', text.size() - 2) : -1;
        // The cut searches from the second-last character, so a trailing "/" stays with the name:
        // "a/b/c/" gives folder "a/b/" and name "c/"; a lone "/" gives no folder.
        r.folder = intern(text.left(cut + 1));
        const QString name = text.mid(cut + 1);
        const std::optional<QByteArray> bytes = NameBytes::Bytes(name);
        // Bytes are kept only when decoding them gives exactly the same name back.
        const bool asBytes = bytes && NameBytes::Text(*bytes) == name;
        r.path = asBytes ? Packed::OfBytes(*bytes, kPathRoom) : Packed::OfText(name, kPathRoom);
        break;
    }
    default:
        // Mark columns intern their text and the other packed columns pack it with no spare room;
        // any column not handled here is dropped.
        if (uint32_t Row::*const mark = MarkColumn(col))
            r.*mark = intern(text);
        else if (Packed Row::*const packed = PackedColumn(col))
            r.*packed = Packed::OfText(text);
        break;
    }
}

// Undoes set for each column. A path is its folder text followed by the rest, and unknown columns
// read as empty.
QString FileListStore::text(const Row& r, int col) const {
    switch (col) {
    case Col::ColNumber:
        return (r.odd & Bit(col)) ? texts_[size_t(r.number)] : QString::number(r.number);
    case Col::ColSeconds:
        return (r.odd & Bit(col)) ? texts_[size_t(r.seconds)] : QString::number(r.seconds);
    case Col::ColPath:
        return texts_[r.folder] + r.path.Text();
    case Col::ColBase:
        return r.base.Text();
    case Col::ColExt:
        return r.ext.Text();
    case Col::ColDate:
        return r.date.Text();
    case Col::ColNewName:
        return r.newName.Text();
    case Col::ColLock:
        return texts_[r.lock];
    case Col::ColStatus:
        return texts_[r.status];
    case Col::ColUnused:
        return texts_[r.unused];
    default:
        return QString();
    }
}

QString FileListStore::Text(int64_t row, int col) const {
    return text(rowAt(row), col);
}

// Writes only when the cell's current text differs, so the result tells the caller whether
// anything changed.
bool FileListStore::SetText(int64_t row, int col, const QString& t) {
    Row& r = rowAt(row);
    if (text(r, col) == t) return false;
    set(r, col, t);
    return true;
}

// Maps a column to the Packed field that holds it, or null for columns held otherwise; MarkColumn
// does the same for interned marks.
FileListStore::Packed FileListStore::Row::*FileListStore::PackedColumn(int col) {
    switch (col) {
    case Col::ColPath:
        return &Row::path;
    case Col::ColBase:
        return &Row::base;
    case Col::ColExt:
        return &Row::ext;
    case Col::ColDate:
        return &Row::date;
    case Col::ColNewName:
        return &Row::newName;
    default:
        return nullptr;
    }
}

uint32_t FileListStore::Row::*FileListStore::MarkColumn(int col) {
    switch (col) {
    case Col::ColLock:
        return &Row::lock;
    case Col::ColStatus:
        return &Row::status;
    case Col::ColUnused:
        return &Row::unused;
    default:
        return nullptr;
    }
}

// Writes the same cells into every row from first up to end, clamped to the table. Each text is
// interned or packed once up front; then marks are copied as indexes and packed values through
// Assign, which reuses each row's block. Number and path cells go through SetText row by row.
bool FileListStore::SetTextsIn(int64_t first, int64_t end,
                               std::initializer_list<std::pair<int, QString>> cells) {
    first = std::max<int64_t>(first, 0);
    end = std::min(end, Count());
    if (first >= end) return false;
    struct MarkCell {
        uint32_t Row::*slot;
        uint32_t k;
    };
    struct PackedCell {
        Packed Row::*slot;
        Packed k;
    };
    std::vector<MarkCell> marks;
    std::vector<PackedCell> packed;
    std::vector<const std::pair<int, QString>*> others;
    for (const std::pair<int, QString>& cell : cells) {
        // The path's folder part is kept apart: it goes cell by cell.
        if (uint32_t Row::*const slot = MarkColumn(cell.first))
            marks.push_back({slot, intern(cell.second)});
        else if (Packed Row::*const slot = cell.first != Col::ColPath ? PackedColumn(cell.first) : nullptr)
            packed.push_back({slot, Packed::OfText(cell.second)});
        else
            others.push_back(&cell);
    }
    bool changed = false;
    if (!marks.empty() || !packed.empty()) {
        for (int64_t row = first; row < end; ++row) {
            Row& r = rowAt(row);
            for (const MarkCell& m : marks) {
                uint32_t& at = r.*m.slot;
                // Keeps changed once it is set; the slot is written either way.
                changed = changed || at != m.k;
                at = m.k;
            }
            for (const PackedCell& p : packed) {
                Packed& at = r.*p.slot;
                if (at == p.k) continue;
                at.Assign(p.k);
                changed = true;
            }
        }
    }
    // These cells need per-row parsing or splitting, so each goes through SetText; changed is
    // placed last so that every row is still written.
    for (const std::pair<int, QString>* cell : others)
        for (int64_t row = first; row < end; ++row)
            changed = SetText(row, cell->first, cell->second) || changed;
    return changed;
}

bool FileListStore::Italic(int64_t row, int col) const {
    // Italic and checked flags are per-column bits in a 16-bit field, so columns past 15 always
    // read false.
    return rowAt(row).italic & Bit(col);
}

bool FileListStore::SetItalic(int64_t row, int col, bool on) {
    return SetBit(rowAt(row).italic, col, on);
}

bool FileListStore::Checked(int64_t row, int col) const {
    return rowAt(row).checked & Bit(col);
}

bool FileListStore::SetChecked(int64_t row, int col, bool on) {
    return SetBit(rowAt(row).checked, col, on);
}

namespace {
// A text as a number is read anywhere: plain digits at once, else as far as
// it reads as a number.
int64_t NumberOfText(const QString& text) {
    // Plain digits parse at once; text that toLongLong rejects goes to
    // NumberFormatPattern::ValInt64 for its reading.
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    return ok ? n : platform::NumberFormatPattern::ValInt64(text);
}
} // namespace

// Parses an interned text once and caches the result by its index; the cache grows to the size of
// texts_ only when asked about an index past its end.
int64_t FileListStore::textNumber(uint32_t k) const {
    if (textNumbers_.size() <= k) textNumbers_.resize(texts_.size());
    std::optional<int64_t>& n = textNumbers_[k];
    if (!n) n = NumberOfText(texts_[k]);
    return *n;
}

// Number columns read through numberOf; any other column parses its text on each call.
int64_t FileListStore::NumberOf(int64_t row, int col) const {
    const Row& r = rowAt(row);
    if (col == Col::ColNumber || col == Col::ColSeconds) return numberOf(r, col);
    return NumberOfText(text(r, col));
}

// True only when the number column rises strictly down the shown order; an empty or one-row table
// counts as rising.
bool FileListStore::NumbersRise() const {
    int64_t last = 0;
    for (int64_t row = 0; row < Count(); ++row) {
        const int64_t n = numberOf(rowAt(row), Col::ColNumber);
        if (row > 0 && n <= last) return false;
        last = n;
    }
    return true;
}

// Gives the stored number only when the cell holds one; a number column holding text, and any
// other column, give nullopt.
std::optional<int64_t> FileListStore::NumberAt(int64_t row, int col) const {
    const Row& r = rowAt(row);
    if (r.odd & Bit(col)) return std::nullopt;
    if (col == Col::ColNumber) return r.number;
    if (col == Col::ColSeconds) return r.seconds;
    return std::nullopt;
}

// Returns false only when the cell already holds n as a number; a cell holding "007" as text still
// changes when set to 7.
bool FileListStore::SetNumber(int64_t row, int col, int64_t n) {
    if (col != Col::ColNumber && col != Col::ColSeconds) return SetText(row, col, QString::number(n));
    Row& r = rowAt(row);
    int64_t& slot = col == Col::ColNumber ? r.number : r.seconds;
    if (!(r.odd & Bit(col)) && slot == n) return false;
    slot = n;
    SetBit(r.odd, col, false);
    return true;
}

// Writes one row's preview cells and returns one bit per column that changed. Packed cells are
// packed first and compared whole, so an unchanged text keeps its old block.
uint16_t FileListStore::SetPreview(int64_t row, const FileListRow& value) {
    Row& r = rowAt(row);
    uint16_t changed = 0;
    const auto packed = [&](Packed& slot, int col, const QString& text) {
        Packed k = Packed::OfText(text);
        if (k == slot) return;
        slot = std::move(k);
        changed |= Bit(col);
    };
    const auto mark = [&](uint32_t& slot, int col, uint32_t k) {
        if (k == slot) return;
        slot = k;
        changed |= Bit(col);
    };
    packed(r.newName, Col::ColNewName, value.newName);
    packed(r.base, Col::ColBase, value.base);
    packed(r.ext, Col::ColExt, value.KindCell());
    // lockMarks_ caches the interned lock text for each of the four locked and invisible pairs,
    // indexed locked*2 + invisible; 0 means not interned yet, which is what Clear restores.
    uint32_t& lock = lockMarks_[(value.locked ? 2 : 0) + (value.invisible ? 1 : 0)];
    if (lock == 0) lock = intern(rowmark::LockCell(value.locked, value.invisible));
    mark(r.lock, Col::ColLock, lock);
    // A NotShown status leaves the status cell as it was.
    if (value.status != FileListRow::Status::NotShown) {
        uint32_t& status = statusMarks_[size_t(value.status)];
        if (status == 0) status = intern(FileListRow::StatusMark(value.status));
        mark(r.status, Col::ColStatus, status);
    }
    packed(r.date, Col::ColDate, value.DateCell());
    // Seconds are written as plain digits, so they are kept as the number.
    if (r.seconds != value.seconds || (r.odd & Bit(Col::ColSeconds))) {
        r.seconds = value.seconds;
        SetBit(r.odd, Col::ColSeconds, false);
        changed |= Bit(Col::ColSeconds);
    }
    return changed;
}

// Calls f once per row in storage order, with the row's shown position and its sort keys. A text
// key comes in two parts: shared, the interned folder or mark text with its index for grouping,
// and rest, the row's own part as a view. cells is reused between calls, so its views are valid
// only during f.
void FileListStore::ForEachSortCells(
    int col, bool withText, const std::function<void(int64_t row, const SortCells& cells)>& f) const {
    const auto packedOf = [slot = PackedColumn(col)](const Row& r) -> const Packed* {
        return slot ? &(r.*slot) : nullptr;
    };
    // The rows in the order they were made (most often their numbers'),
    // each with its place in the list, their texts' blocks read a few rows
    // ahead.
    constexpr size_t kAhead = 16;
    const size_t n = rows_.size();
    Places& placeOf = placeOf_;
    placeOf.clear();
    // placeOf inverts at_ only when some row is out of place; when at_ is the identity it stays
    // empty and storage order is the shown order. The outer loop stops once placeOf is filled.
    for (size_t k = 0; k < n && placeOf.empty(); ++k)
        if (at_[k] != k) {
            placeOf.resize(n);
            for (size_t p = 0; p < n; ++p)
                placeOf[at_[p]] = uint32_t(p);
        }
    QString made;
    char latin[24];
    SortCells cells;
    for (size_t k = 0; k < n; ++k) {
        const Row& r = rows_[k];
        cells.number = numberOf(r, Col::ColNumber);
        cells.seconds = numberOf(r, Col::ColSeconds);
        if (withText) {
            if (const Packed* p = packedOf(r)) {
                // The same column's cell 16 rows on is prefetched, so its block is in cache by the
                // time it is read.
                if (k + kAhead < n) packedOf(rows_[k + kAhead])->Prefetch();
                cells.sharedId = col == Col::ColPath ? r.folder : 0;
                cells.shared = texts_[cells.sharedId];
                cells.rest = p->View(made, latin);
            } else if (col == Col::ColLock || col == Col::ColStatus || col == Col::ColUnused) {
                cells.sharedId = col == Col::ColLock ? r.lock : col == Col::ColStatus ? r.status : r.unused;
                cells.shared = texts_[cells.sharedId];
                cells.rest = QLatin1StringView();
            } else {
                // Other columns build their full text in made, which rest then views.
                made = text(r, col);
                cells.shared = QStringView();
                cells.rest = made;
            }
        }
        f(int64_t(placeOf.empty() ? k : placeOf[k]), cells);
    }
}

namespace {

// A path's bytes cut as the path cell's text is: the folder part up to the
// last "/" before the final byte, and the rest. "/" is one byte and one
// character, and valid UTF-8 never runs over it, so the text of each part is
// that part of the path's text.
struct PathParts {
    QByteArray marked; // the path with the folder's "/", when it has one
    QByteArrayView folder, name;
    // marked keeps the extended copy alive for the views. For example, "x/y" given as a folder
    // becomes "x/y/", giving folder "x/" and name "y/", just as set() cuts the cell text "x/y/".
    PathParts(const QByteArray& path, bool folderMark) {
        QByteArrayView full(path);
        if (folderMark) {
            marked = path + '/';
            full = marked;
        }
        // The last "/" before the name (a folder's mark ends the path).
        const qsizetype cut =
            full.size() > 1 ? platform::FileItem::LastSlash(full.first(full.size() - 1)) : -1;
        folder = full.first(cut + 1);
        name = full.sliced(cut + 1);
    }
};

} // namespace

// Gives the bytes of an interned text, cached per index. A text that its bytes can't give back
// exactly gets a single zero byte, which no folder part (empty or ending in "/") equals, so
// comparisons with it fail. An empty result is made non-null so the cache never computes it again.
const QByteArray& FileListStore::textBytes(uint32_t k) const {
    if (textBytes_.size() <= k) textBytes_.resize(texts_.size());
    QByteArray& b = textBytes_[k];
    if (b.isNull()) {
        const std::optional<QByteArray> bytes = NameBytes::Bytes(texts_[k]);
        b = bytes && NameBytes::Text(*bytes) == texts_[k] ? *bytes : QByteArray(1, '\0');
        if (b.isNull()) b = QByteArray("");
    }
    return b;
}

// Returns false when folder and name already hold these bytes. The folder is interned again only
// when its bytes differ, and SetBytes reuses the name's block when the name fits.
bool FileListStore::SetPathBytes(int64_t row, const QByteArray& path, bool folderMark) {
    Row& r = rowAt(row);
    const PathParts parts(path, folderMark);
    const uint32_t folder =
        textBytes(r.folder) == parts.folder ? r.folder : intern(NameBytes::Text(parts.folder.toByteArray()));
    // A name's bytes always give its text back: kept as bytes, as set() does.
    if (folder == r.folder && r.path.IsBytes(parts.name)) return false;
    r.folder = folder;
    r.path.SetBytes(parts.name);
    return true;
}

bool FileListStore::MovePathBytes(int64_t row, const QByteArray& path) {
    QString made;
    char latin[24];
    const QAnyStringView name = rowAt(row).path.View(made, latin);
    // A name ending in "/" marks a folder, so the new path keeps that mark.
    return SetPathBytes(row, path, !name.isEmpty() && name.back() == u'/');
}

QString FileListStore::NewName(int64_t row) const {
    return rowAt(row).newName.Text();
}

FileListRow::Kind FileListStore::KindAt(int64_t row) const {
    QString made;
    char latin[24];
    return FileListRow::KindOfCell(rowAt(row).ext.View(made, latin));
}

bool FileListStore::PathIs(int64_t row, const QByteArray& path, bool folderMark) const {
    const Row& r = rowAt(row);
    const PathParts parts(path, folderMark);
    return textBytes(r.folder) == parts.folder && r.path.IsBytes(parts.name);
}

// The new row goes at the end of storage and its index is placed at position index in at_. Indexes
// are 32 bits, hence the limit. Cell c is column c, and empty cells are skipped.
void FileListStore::Insert(int64_t index, const QStringList& cells) {
    if (rows_.size() >= UINT32_MAX) throw std::length_error("FileListStore: too many rows");
    Row r;
    for (int c = 0; c < cells.size(); ++c)
        if (!cells[c].isEmpty()) set(r, c, cells[c]);
    rows_.push_back(std::move(r));
    at_.insert(at_.begin() + index, uint32_t(rows_.size() - 1));
}

// goneAt is indexed by storage position, and at_ must already hold no gone rows. Kept rows slide
// down in order while moved records where each one went, so at_ can be renumbered. When dead_
// already has rows waiting, the gone rows are freed here instead.
void FileListStore::dropRows(const std::vector<char>& goneAt) {
    std::vector<uint32_t> moved(rows_.size());
    size_t to = 0;
    // The rows that go are freed later, as a cleared table's are: freeing
    // half a million rows' texts would hold the press that removes them.
    const bool later = dead_.empty();
    if (later) dead_.reserve(rows_.size() - size_t(std::count(goneAt.begin(), goneAt.end(), 0)));
    for (size_t from = 0; from < rows_.size(); ++from)
        if (!goneAt[from]) {
            if (to != from) rows_[to] = std::move(rows_[from]);
            moved[from] = uint32_t(to++);
        } else if (later) {
            dead_.push_back(std::move(rows_[from]));
        }
    if (!dead_.empty()) buryLater();
    rows_.erase(rows_.begin() + qsizetype(to), rows_.end());
    for (uint32_t& a : at_)
        a = moved[a];
}

// Marks the storage rows behind shown positions index to index + count - 1 as gone, then removes
// those positions from at_ before compacting.
void FileListStore::Remove(int64_t index, int64_t count) {
    std::vector<char> goneAt(rows_.size(), 0);
    for (int64_t r = index; r < index + count; ++r)
        goneAt[at_[size_t(r)]] = 1;
    at_.erase(at_.begin() + index, at_.begin() + index + count);
    dropRows(goneAt);
}

// gone is indexed by shown position; the kept positions close up in order.
void FileListStore::KeepOnly(const std::vector<char>& gone) {
    std::vector<char> goneAt(rows_.size(), 0);
    size_t to = 0;
    for (size_t from = 0; from < at_.size(); ++from) {
        if (gone[from])
            goneAt[at_[from]] = 1;
        else
            at_[to++] = at_[from];
    }
    at_.resize(to);
    dropRows(goneAt);
}

// order[k] is the old shown position that moves to position k. The new at_ is built in the spare
// vector and swapped in, so the old order becomes the spare for next time.
void FileListStore::Permute(const std::vector<int>& order) {
    Places& next = spareAt_; // the places before the last sort
    next.resize(order.size());
    for (size_t k = 0; k < order.size(); ++k)
        next[k] = at_[size_t(order[k])];
    at_.swap(next);
}

void FileListStore::Clear() {
    // The rows are freed once the event loop turns, a slice at a time: freeing
    // a million rows' texts would hold the press that empties the list.
    if (dead_.empty() && !rows_.empty()) {
        dead_.swap(rows_);
        buryLater();
    }
    Places().swap(spareAt_);
    Places().swap(placeOf_);
    // When dead_ already had rows waiting, this swap frees the current rows now.
    std::vector<Row>().swap(rows_);
    Places().swap(at_);
    // Interned indexes end with the rows, so the caches and the lock and status marks are reset;
    // texts_ keeps only its empty text at 0.
    texts_.resize(1);
    textBytes_.clear();
    textNumbers_.clear();
    std::fill(std::begin(lockMarks_), std::end(lockMarks_), 0);
    std::fill(std::begin(statusMarks_), std::end(statusMarks_), 0);
    textIndex_.clear();
    textIndex_.insert(QString(), 0);
}

void FileListStore::Reserve(int64_t n) {
    if (n > int64_t(rows_.size())) rows_.reserve(size_t(n));
    if (n > int64_t(at_.size())) at_.reserve(size_t(n));
}

// Reads a cell as a number from the given store, or else from the list's source. Throws
// logic_error when neither is a FileListStore.
int64_t ListCellNumber(const platform::MultiColumnList& list, int64_t row, int column,
                       const FileListStore* store) {
    if (!store) store = dynamic_cast<const FileListStore*>(list.Source());
    if (!store) throw std::logic_error("ListCellNumber: the list keeps no row store");
    // A row the list lacks is a fault the list reports.
    if (row < 0 || row >= list.RowCount()) list.CellTextAt(row, column);
    return store->NumberOf(row, column);
}

// Marks the rows from first up to end as stopped: status Problem and no new name. With a
// FileListStore both cells are written in one pass, and the list is told once, only if something
// changed.
void MarkRowsStopped(platform::MultiColumnList& list, int64_t first, int64_t end) {
    end = std::min(end, list.RowCount());
    if (first >= end) return;
    auto* store = dynamic_cast<FileListStore*>(list.Source());
    if (!store) {
        for (int64_t row = first; row < end; ++row) {
            list.SetCellTextAt(row, Col::ColStatus, rowmark::Problem);
            list.SetCellTextAt(row, Col::ColNewName, engine::kNoValue);
        }
        return;
    }
    // The two cells must be neighbours so that one column range covers them in CellsChangedIn.
    static_assert(Col::ColNewName == Col::ColStatus + 1);
    if (store->SetTextsIn(first, end,
                          {{Col::ColStatus, rowmark::Problem}, {Col::ColNewName, engine::kNoValue}}))
        list.CellsChangedIn(first, end - 1, Col::ColStatus, Col::ColNewName);
}
