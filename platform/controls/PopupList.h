#pragma once
#include "platform/controls/Control.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace platform {

// A pop-up menu of rows with one selected row. A selection made by the
// program raises SelectionChanged as a choice of the user does.
class PopupList : public Control {
public:
    explicit PopupList(AppWindow* window, Control* parent = nullptr);

    void AddRow(const QString& text);
    void AddRows(const QStringList& texts);
    void RemoveAllRows();
    int64_t RowCount() const;
    int64_t LastRowIndex() const { return RowCount() - 1; }
    QString RowTextAt(int64_t row) const;
    // -1: none selected.
    int64_t SelectedRowIndex() const;
    void SetSelectedRowIndex(int64_t row);
    QString SelectedRowText() const;
    // The size at which every row shows whole in the list's font, frame and
    // arrow included.
    int64_t FittingWidth() const;
    int64_t FittingHeight() const;

    // The chosen row's index (-1 for none).
    std::function<void(PopupList&, int64_t row)> SelectionChanged;
};

} // namespace platform
