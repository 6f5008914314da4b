#pragma once
#include "platform/controls/Control.h"

#include <QColor>
#include <QString>
#include <cstdint>
#include <functional>

namespace platform {

// A single-line text field. A text set by the program raises TextChanged as
// typing does. Positions and lengths count characters (code points).
class TextEntryField : public Control {
public:
    enum Alignment : int64_t { AlignDefault = 0, AlignLeft = 1, AlignCenter = 2, AlignRight = 3 };

    explicit TextEntryField(AppWindow* window, Control* parent = nullptr);

    QString Text() const;
    void SetText(const QString& text);
    Alignment TextAlignment() const { return align_; }
    void SetTextAlignment(Alignment a);
    bool ReadOnly() const;
    void SetReadOnly(bool on);
    bool Password() const;
    void SetPassword(bool on);
    QString Hint() const;
    void SetHint(const QString& text);
    int64_t MaximumCharactersAllowed() const { return maxChars_; }
    void SetMaximumCharactersAllowed(int64_t n); // 0: no limit
    // "9" for each optional digit, "0" or "#" for each required one; other
    // characters are literals. Empty: no mask. Typed and pasted text must fit.
    QString InputMask() const { return mask_; }
    void SetInputMask(const QString& mask);
    QColor BackgroundColor() const;
    void SetBackgroundColor(const QColor& c);
    QColor TextColor() const;
    void SetTextColor(const QColor& c);
    bool HasBorder() const;
    void SetHasBorder(bool on);

    int64_t SelectionStart() const;
    void SetSelectionStart(int64_t pos);
    int64_t SelectionLength() const;
    void SetSelectionLength(int64_t len);
    QString SelectedText() const;
    void SelectAll();

    std::function<void(TextEntryField&)> TextChanged;
    std::function<void(TextEntryField&)> FocusReceived;
    std::function<void(TextEntryField&)> FocusLost;

private:
    Alignment align_ = AlignDefault;
    int64_t maxChars_ = 0;
    QString mask_;
};

} // namespace platform
