#pragma once
#include "platform/controls/Control.h"

#include <QPixmap>
#include <QRect>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class Graphics;

// A surface the program paints in its Paint event, with mouse events.
// A transparent canvas shows what lies under it where it does not paint.
class DrawingCanvas : public Control {
public:
    explicit DrawingCanvas(AppWindow* window, Control* parent = nullptr);

    // A disabled canvas takes no input at all: presses and drags reach what
    // lies under it (a drop frame over its list).
    void SetEnabled(bool on) override;

    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);
    QPixmap Backdrop() const { return backdrop_; }
    void SetBackdrop(const QPixmap& p);
    // Asks for a repaint.
    void Refresh();

    std::function<void(DrawingCanvas&, Graphics&, const std::vector<QRect>& areas)> Paint;
    // True keeps the press: MouseDrag and MouseUp follow.
    std::function<bool(DrawingCanvas&, int64_t x, int64_t y)> MouseDown;
    std::function<void(DrawingCanvas&, int64_t x, int64_t y)> MouseDrag;
    std::function<void(DrawingCanvas&, int64_t x, int64_t y)> MouseUp;
    std::function<void(DrawingCanvas&)> MouseEnter;
    std::function<void(DrawingCanvas&)> MouseExit;

private:
    bool transparent_ = false;
    QPixmap backdrop_;
};

} // namespace platform
