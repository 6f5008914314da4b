#pragma once
// The main list's rows in one flat table of values: numbers as numbers, the
// path as its folder (kept once for all its rows) and its name's bytes, names
// and dates as packed characters, marks as indexes into a table of the texts
// met. A cell's text is made when it is asked for (to draw a row, or by the
// program through the list), and it is always the very text the cell was
// given.
#include "engine/FileListRow.h"
#include "platform/controls/RowSource.h"
#include "platform/runtime/EventTimer.h"
#include "platform/runtime/LargeTables.h"

#include <QAnyStringView>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>

namespace platform {
class MultiColumnList;
}
#include <optional>
#include <utility>
#include <vector>

class FileListStore : public platform::RowSource {
public:
    FileListStore();
    ~FileListStore() override;

    int64_t Count() const override { return int64_t(at_.size()); }
    QString Text(int64_t row, int col) const override;
    bool SetText(int64_t row, int col, const QString& text) override;
    bool Italic(int64_t row, int col) const override;
    bool SetItalic(int64_t row, int col, bool on) override;
    // One text given to a column of the rows from first to end (excluded),
    // as SetText row by row gives it, its kept form made once. True when a
    // cell changed.
    bool SetTextIn(int64_t first, int64_t end, int col, const QString& text) {
        return SetTextsIn(first, end, {{col, text}});
    }
    // The same for several columns at once, each row gone through once: a
    // million rows are far apart in memory, and a pass over them for each
    // column costs each pass again.
    bool SetTextsIn(int64_t first, int64_t end, std::initializer_list<std::pair<int, QString>> cells);
    bool Checked(int64_t row, int col) const override;
    bool SetChecked(int64_t row, int col, bool on) override;
    void Insert(int64_t index, const QStringList& cells) override;
    void Remove(int64_t index, int64_t count) override;
    void KeepOnly(const std::vector<char>& gone) override;
    void Permute(const std::vector<int>& order) override;
    void Clear() override;

    // Room for n rows in all, so that a run's rows never move the table.
    void Reserve(int64_t n);
    // The number a number column (the row's number, the date's seconds)
    // holds, without making its text; none when the cell is not a plain number.
    std::optional<int64_t> NumberAt(int64_t row, int col) const;
    // The number a cell reads as: the one it holds, else its text's as a
    // number is read anywhere (an empty cell, a row not previewed yet: 0).
    int64_t NumberOf(int64_t row, int col) const;
    // The rows' numbers, as NumberOf reads them, rise from each row to the
    // next (as an adding run leaves them).
    bool NumbersRise() const;
    // A number column given a number: as SetText with its plain decimal
    // text, without making or reading one. True when the cell changed.
    bool SetNumber(int64_t row, int col, int64_t n);
    // A preview's cells (new name, base, kind, lock, date and its seconds,
    // and the status when shown) written from the row's values at once: the
    // same texts as cell by cell, without reading them back. The columns
    // changed, one bit each.
    uint16_t SetPreview(int64_t row, const FileListRow& value);
    // What a sort by the column reads of each row, read where it is kept,
    // the rows in the order they were made, each with its place: the row's numbers and the column's text,
    // whose first part may be one that other rows share (the same id, the same text: a path's folder, a mark)
    // and whose rest is a view on the store's own characters where it holds them as such, else on a text made
    // for it.
    struct SortCells {
        int64_t number = 0, seconds = 0; // as NumberOf gives them
        uint32_t sharedId = 0;
        QStringView shared;
        QAnyStringView rest;
    };
    void ForEachSortCells(int col, bool withText,
                          const std::function<void(int64_t row, const SortCells& cells)>& f) const;

    // The kind the row's kind cell tells (a folder's mark, a link's, else a
    // file), read without making the cell's text.
    FileListRow::Kind KindAt(int64_t row) const;

    // Brings a row's place in, and (once its place is in) the blocks of its
    // path and new name, ahead of their reading.
    void PrefetchRow(int64_t row) const {
        if (row < 0 || row >= Count()) return;
        const char* at = reinterpret_cast<const char*>(&rows_[at_[size_t(row)]]);
        __builtin_prefetch(at);
        __builtin_prefetch(at + sizeof(Row) - 1);
    }
    void PrefetchBlocks(int64_t row) const {
        if (row < 0 || row >= Count()) return;
        const Row& r = rowAt(row);
        r.path.Prefetch();
        r.newName.Prefetch();
    }

    // The path cell as a path's bytes write it (NameBytes::Text, then "/"
    // for a folder's), kept and compared without making its text. True when
    // the cell changed.
    bool SetPathBytes(int64_t row, const QByteArray& path, bool folderMark);
    bool PathIs(int64_t row, const QByteArray& path, bool folderMark) const;
    // The row's path moved to another one, its folder mark kept.
    bool MovePathBytes(int64_t row, const QByteArray& path);
    // The new name a preview wrote.
    QString NewName(int64_t row) const;

    // Characters packed in eight bytes when they fit (up to seven Latin-1
    // characters or name bytes, or a date as "13/03/2009 19:03:02" writes it),
    // else in one block: one byte each when all are Latin-1, else two; or
    // plain name bytes. Empty holds nothing.
    // A path's name is mostly renamed to a slightly longer one (a prefix, a
    // number): its block keeps room for that.
    static constexpr size_t kPathRoom = 16;
    class Packed {
    public:
        Packed() = default;
        Packed(Packed&& o) noexcept : v_(o.v_) { o.v_ = 0; }
        Packed& operator=(Packed&& o) noexcept;
        ~Packed();
        // room: bytes kept spare after a block, for a longer text later.
        static Packed OfText(const QString& text, size_t room = 0);
        static Packed OfBytes(QByteArrayView bytes, size_t room = 0);
        // As OfBytes, written into the block held when it is big enough.
        void SetBytes(QByteArrayView bytes);
        // The same form as k's, written into the block held when it is big
        // enough.
        void Assign(const Packed& k);
        QString Text() const;
        // The characters where they are kept, else made in made (or, when
        // they are Latin-1, in latin, of 24 characters).
        QAnyStringView View(QString& made, char* latin) const;
        // Brings the block in ahead of its reading.
        void Prefetch() const {
            if (v_ != 0 && !inlined()) __builtin_prefetch(reinterpret_cast<const void*>(v_));
        }
        // Holds those name bytes as bytes.
        bool IsBytes(QByteArrayView bytes) const;
        // The same text: a text has one packed form.
        bool operator==(const Packed& o) const;

    private:
        bool inlined() const { return v_ & 1; }
        // A block's address (its low bit clear), or the packed form itself.
        uint64_t v_ = 0;
    };

private:
    struct Row {
        int64_t number = 0, seconds = 0;
        Packed path, base, ext, date, newName;
        // The path's folder part (up to its last "/") is an index into the
        // texts met; path holds the rest.
        uint32_t folder = 0, lock = 0, status = 0, unused = 0;
        // Per number column: the number is the index of a text (an empty one
        // at first).
        uint16_t odd = (1u << FileListRow::ColNumber) | (1u << FileListRow::ColSeconds);
        uint16_t italic = 0;
        uint16_t checked = 0;
    };
    // The member that holds a column kept packed, or as a mark's index;
    // none for the other columns.
    static Packed Row::*PackedColumn(int col);
    static uint32_t Row::*MarkColumn(int col);
    void set(Row& r, int col, const QString& text);
    QString text(const Row& r, int col) const;
    uint32_t intern(const QString& text);
    void setNumber(Row& r, int col, int64_t& slot, const QString& text);
    // The bytes a held text stands for; a NUL (no path holds one) when it
    // stands for none exactly.
    const QByteArray& textBytes(uint32_t k) const;
    // The number a number column of the row reads as.
    int64_t numberOf(const Row& r, int col) const {
        const int64_t held = col == FileListRow::ColNumber ? r.number : r.seconds;
        return (r.odd & (1u << col)) ? textNumber(uint32_t(held)) : held;
    }
    // The number a held text reads as.
    int64_t textNumber(uint32_t k) const;

    Row& rowAt(int64_t r) { return rows_[at_[size_t(r)]]; }
    const Row& rowAt(int64_t r) const { return rows_[at_[size_t(r)]]; }
    // Drops the rows whose flag is set, by their places in rows_.
    void dropRows(const std::vector<char>& goneAt);

    // The rows where they were made; at_[r] is where row r is. Sorting moves
    // the places alone, not the rows. The place tables of a large list are
    // in huge pages: the first sort after a run writes two of them anew.
    using Places = std::vector<uint32_t, platform::LargeTableAllocator<uint32_t>>;
    std::vector<Row> rows_;
    Places at_;
    // Room a sort uses again, so that a large list's sorts write into pages
    // already mapped.
    Places spareAt_;
    mutable Places placeOf_;
    // Texts met in the mark columns, the paths' folders and odd texts of
    // the number columns, each once; index 0 is the empty text.
    std::vector<QString> texts_;
    QHash<QString, uint32_t> textIndex_;
    mutable std::vector<QByteArray> textBytes_; // made when first asked
    // The number each held text reads as, made when first asked.
    mutable std::vector<std::optional<int64_t>> textNumbers_;
    // Rows of a cleared table not freed yet, and what frees them.
    std::vector<Row> dead_;
    std::unique_ptr<platform::EventTimer> burial_;
    void buryLater();
    void freeSomeDead();
    // The indexes of the lock and status marks a preview writes, once met
    // (0 until then: no mark is the empty text).
    uint32_t lockMarks_[4] = {};
    uint32_t statusMarks_[6] = {};
};

// The rows from first to end (excluded) as a stopped preview leaves them:
// the problem mark and the no-value new name, the view told once.
void MarkRowsStopped(platform::MultiColumnList& list, int64_t first, int64_t end);

// A number column of a list's row read as a number, from the list's row store
// (store, when given, is the list's own), as NumberOf reads it.
int64_t ListCellNumber(const platform::MultiColumnList& list, int64_t row, int column,
                       const FileListStore* store = nullptr);
// The item-table slot a row owns: its number minus one (-1 for none).
inline int64_t ListRowSlot(const platform::MultiColumnList& list, int64_t row,
                           const FileListStore* store = nullptr) {
    return ListCellNumber(list, row, FileListRow::ColNumber, store) - 1;
}
