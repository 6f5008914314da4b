#pragma once
#include "platform/controls/Control.h"

#include <QColor>
#include <QString>
#include <cstdint>
#include <functional>

namespace platform {

// A multi-line text area with styled runs: the selection can be made bold,
// underlined, sized and coloured. Positions count characters (code points).
class MultiLineText : public Control {
public:
    explicit MultiLineText(AppWindow* window, Control* parent = nullptr);

    QString Text() const;
    // Line ends CR, CR LF and LF all show as line breaks.
    void SetText(const QString& text);
    void AddText(const QString& text);
    bool ReadOnly() const;
    void SetReadOnly(bool on);
    QColor TextColor() const;
    void SetTextColor(const QColor& c);
    QColor BackgroundColor() const;
    void SetBackgroundColor(const QColor& c);

    int64_t SelectionStart() const;
    void SetSelectionStart(int64_t pos);
    int64_t SelectionLength() const;
    void SetSelectionLength(int64_t len);
    QString SelectedText() const;
    void SetSelectionBold(bool on);
    void SetSelectionUnderline(bool on);
    void SetSelectionTextSize(double points);
    void SetSelectionTextColor(const QColor& c);
    void ScrollToTop();
    // Scroll bars shown as needed, or never.
    void SetScrollBars(bool horizontal, bool vertical);
    bool HasVerticalScrollBar() const;

    std::function<void(MultiLineText&)> TextChanged;
};

} // namespace platform
