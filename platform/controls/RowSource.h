#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace platform {

// Where a MultiColumnList's rows live. The list asks it for what it shows,
// only for the rows it draws, and hands it every change of the rows (added,
// removed, reordered), so the rows may be kept as values and their texts made
// when asked. Row indexes are the list's display indexes.
class RowSource {
public:
    virtual ~RowSource() = default;

    virtual int64_t Count() const = 0;
    virtual QString Text(int64_t row, int col) const = 0;
    // False when nothing changed (the cell needs no new paint).
    virtual bool SetText(int64_t row, int col, const QString& text) = 0;
    virtual bool Italic(int64_t row, int col) const = 0;
    virtual bool SetItalic(int64_t row, int col, bool on) = 0;
    virtual bool Checked(int64_t row, int col) const = 0;
    virtual bool SetChecked(int64_t row, int col, bool on) = 0;

    // A new row at index whose cells are the texts given (missing ones empty).
    virtual void Insert(int64_t index, const QStringList& cells) = 0;
    // Removes count rows from index on.
    virtual void Remove(int64_t index, int64_t count) = 0;
    // Keeps the rows whose flag is 0, in their order.
    virtual void KeepOnly(const std::vector<char>& gone) = 0;
    // Reorders the rows: the new row k is the old row order[k].
    virtual void Permute(const std::vector<int>& order) = 0;
    virtual void Clear() = 0;
};

} // namespace platform
