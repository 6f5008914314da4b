#pragma once
// The file list's rules that need no window: the order of two rows, the
// export mode chosen by the keys, and the texts a row gives to an export.
#include <QAnyStringView>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace listrules {

// What the row comparison reads of a row.
struct RowKey {
    int64_t number = 0;  // cell 0
    QString text;        // the sorted column's cell
    int64_t seconds = 0; // cell 8, the new date
};

// 1 when row a comes after row b in the column's order, -1 when before. The
// list reverses the result for a descending sort; while busy the result
// cancels that reversal, so the rows stay in number order.
int64_t RowOrder(bool idle, bool ascending, int64_t column, const RowKey& a, const RowKey& b);

// The rows of a sort by the column, each row's key made once: place k takes
// row result[k], in RowOrder's order reversed for a descending sort.
std::vector<int> SortedRows(bool idle, bool ascending, int64_t column, std::vector<RowKey> keys);

struct KeyBytes;
struct SortTables;
class SortMemory;

// The same sort, given each row's key once, in row order, and each text read
// where it is kept: it is turned into the sort's own form at once, so the
// texts themselves are never made or all held.
class RowSort {
public:
    // With memory, the sort's tables live in the room it keeps.
    RowSort(bool idle, bool ascending, int64_t column, int64_t count, SortMemory* memory = nullptr);
    ~RowSort();
    // What the order reads besides the rows' numbers.
    bool ReadsText() const { return byText_; }
    bool ReadsSeconds() const { return byDate_; }
    // The next row given: its place in the list, its number (cell 0) and the
    // seconds of its date (cell 8). Rows may come in any order, each once;
    // in number order they cost the least.
    void AddRow(int64_t row, int64_t number, int64_t seconds);
    // That row's text, when the order reads it; as a first part that other
    // rows share (the same id, the same text: its form is made once) and the
    // rest.
    void AddText(QAnyStringView text) { AddText(0, QStringView(), text); }
    void AddText(uint32_t sharedId, QStringView shared, QAnyStringView rest);
    std::vector<int> Order();
    // The same, into order, whose room is used again.
    void Order(std::vector<int>& order);

private:
    KeyBytes keyBytes() const;
    size_t alikeWithFirst(std::string_view s, size_t from, size_t size, size_t depth) const;
    const bool idle_, ascending_, byDate_, byText_;
    bool inNumberOrder_ = true;
    int64_t low_ = 0, high_ = 0; // the numbers' range
    size_t common_ = 0;          // the bytes every key so far begins with
    SortMemory* memory_;
    std::unique_ptr<SortTables> t_;
};

// The room a sort's tables take, kept from one sort to the next: a sort of a
// million rows fills tens of megabytes, and memory the process already holds
// costs far less to write than pages the kernel must map anew.
class SortMemory {
public:
    SortMemory();
    ~SortMemory();
    // Gives the room back, as when the list is emptied.
    void Release();
    // Maps, apart from the window's thread, the room a sort of that many
    // rows takes, so that the first sort after a large run finds it ready
    // (one asked meanwhile takes the part made); nothing for lists whose
    // sort maps little.
    void Prepare(int64_t rows);
    static constexpr int64_t kPreparedRows = 250000;

private:
    friend class RowSort;
    std::unique_ptr<SortTables> take();
    std::unique_ptr<SortTables> kept_;
    std::unique_ptr<SortTables> prepared_; // written by preparing_
    std::jthread preparing_;               // last: stopped before the rest goes
};

// The export mode: 0 path texts, 1 shell paths, 2 native paths, 3 new names,
// 4 new names with their extensions, 5 extensions alone.
int16_t ExportMode(bool alt, bool control, bool shift, bool contextual);

// The extension a row exports: cell 4, but nothing for a folder or an alias.
QString ExtensionText(const QString& cell4);

// The adding run's summary of refused items, empty when none was refused.
QString AddingSummary(bool duplicates, bool aliasesNowhere, bool otherProblems);

} // namespace listrules
