#pragma once
// The file list's rules that need no window: the order of two rows, the
// export mode chosen by the keys, and the texts a row gives to an export.
#include <QString>
#include <cstdint>
#include <functional>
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
// The same, keyOf(row, key) giving each of the count rows' keys once, in row
// order: each text is read into the sort's own form at once.
std::vector<int> SortedRows(bool idle, bool ascending, int64_t column, int64_t count,
                            const std::function<void(int64_t row, RowKey& key)>& keyOf);

// The export mode: 0 path texts, 1 shell paths, 2 native paths, 3 new names,
// 4 new names with their extensions, 5 extensions alone.
int16_t ExportMode(bool alt, bool control, bool shift, bool contextual);

// The extension a row exports: cell 4, but nothing for a folder or an alias.
QString ExtensionText(const QString& cell4);

// The adding run's summary of refused items, empty when none was refused.
QString AddingSummary(bool duplicates, bool aliasesNowhere, bool otherProblems);

} // namespace listrules
