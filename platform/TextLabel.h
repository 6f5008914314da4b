#pragma once
#include "platform/Control.h"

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

private:
    QString text_;
    Alignment align_ = AlignDefault;
};

} // namespace platform
