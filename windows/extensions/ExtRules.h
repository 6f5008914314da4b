#pragma once
// The extension table window's rules that need no window: which column
// widths it takes, how rows are laid out in its messages, and
// which rows conflict and which of two is proposed to stay.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace extensions {

// The column widths the list takes at opening: the saved text when it gives
// one entry per column, else the widths the list was built with.
QString OpeningWidths(const QString& saved, const QString& built, int64_t columns);

// A sort column brought into 0 .. columns - 1.
int16_t SortColumn(int64_t column, int64_t columns);

// The items in cells of a fixed width (right-aligned, a longer item keeping
// its last characters), joined by the separator.
QString MonFormat3(const QStringList& items, int32_t width, const QString& separator);

// The column titles line that the messages put above their rows: a line end,
// nine spaces, the tab-separated titles in cells, a line end.
QString HeaderLine(const QString& tabbedTitles);

// One row of the table.
struct ExtRow {
    QString ext, type, creat;
    bool operator==(const ExtRow&) const = default;
};

inline const QString kAnyCode = QStringLiteral("****");

// Whether two rows conflict: the same extension (ignoring case) with codes
// that match ("****" matching any), or the same type and creator (case
// counting) whatever the extensions.
bool Conflicts(const ExtRow& a, const ExtRow& b);

// Of a row under test and the earlier row it conflicts with, whether the row
// under test is the one proposed to stay.
bool Proposition(const ExtRow& tested, const ExtRow& earlier);

// The first of the rows above a given one that conflicts with a row; built
// once over the rows, so that a long table is searched by key, not row by row.
class ConflictFinder {
public:
    explicit ConflictFinder(const std::vector<ExtRow>& rows);
    // The first row k < before that conflicts with row, -1 when none does.
    int32_t First(const ExtRow& row, int32_t before) const;

private:
    const std::vector<ExtRow>& rows_;
    std::unordered_map<QString, std::vector<int32_t>> byExt_; // lower-cased extension
    std::unordered_map<QString, int32_t> firstByCodes_;       // type, tab, creator
};

} // namespace extensions
