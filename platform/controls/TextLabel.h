#pragma once
#include "platform/controls/Control.h"

#include <QColor>
#include <QString>
#include <cstdint>
#include <functional>

namespace platform {

// A label; with its mouse events it also serves as a link.
class TextLabel : public Control {
public:
    enum Alignment : int64_t { AlignDefault = 0, AlignLeft = 1, AlignCenter = 2, AlignRight = 3 };

    explicit TextLabel(AppWindow* window, Control* parent = nullptr);

    QString Text() const { return text_; }
    void SetText(const QString& text);
    Alignment TextAlignment() const { return align_; }
    void SetTextAlignment(Alignment a);
    // The colour given; a dark one is shown in the palette's text colour when
    // the appearance is dark (ThemeColour::ReadableOnWindow).
    QColor TextColor() const;
    void SetTextColor(const QColor& c);
    bool Multiline() const;
    void SetMultiline(bool on);
    bool Selectable() const;
    void SetSelectable(bool on);

    std::function<void(TextLabel&)> Opening;
    std::function<void(TextLabel&)> MouseEnter;
    std::function<void(TextLabel&)> MouseExit;
    // True keeps the press (MouseUp follows).
    std::function<bool(TextLabel&, int64_t x, int64_t y)> MouseDown;
    std::function<void(TextLabel&, int64_t x, int64_t y)> MouseUp;

    // Runs the opening event (the window calls it when it opens).
    void RaiseOpening();
    // For the widget: the palette changed, the shown colour follows.
    void ShowTextColor();

private:
    QString text_;
    Alignment align_ = AlignDefault;
    QColor given_; // invalid: the palette's own
    bool showing_ = false;
};

} // namespace platform
