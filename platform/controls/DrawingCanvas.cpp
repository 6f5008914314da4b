/*
 * Wraps a private widget that paints and reports the mouse to its DrawingCanvas. Each paint fills
 * the window colour unless the canvas is transparent, stretches the backdrop over the whole
 * canvas, then raises Paint. A press raises MouseDown, and its answer decides whether drags and
 * the release are reported. The setters store state and ask for a repaint.
 */
#include "platform/controls/DrawingCanvas.h"

#include "platform/media/Graphics.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace platform {

namespace {
class Canvas : public QWidget {
public:
    explicit Canvas(DrawingCanvas* owner) : owner_(owner) { setFocusPolicy(Qt::NoFocus); }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        if (!owner_->Transparent()) p.fillRect(rect(), palette().color(QPalette::Window));
        if (!owner_->Backdrop().isNull()) p.drawPixmap(rect(), owner_->Backdrop());
        if (owner_->Paint) {
            Graphics g(&p, width(), height());
            // The region to redraw, split into its rectangles, is handed to Paint so it can redraw
            // only those.
            std::vector<QRect> areas(e->region().begin(), e->region().end());
            owner_->Raise("Paint", owner_->Paint, *owner_, g, areas);
        }
    }
    void mousePressEvent(QMouseEvent* e) override {
        const QPoint q = e->position().toPoint();
        // RaiseOr is given false as its fallback. held_ stays set until the release, so moves
        // after a press that was not kept raise nothing.
        held_ =
            owner_->RaiseOr(false, "MouseDown", owner_->MouseDown, *owner_, int64_t(q.x()), int64_t(q.y()));
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        const QPoint q = e->position().toPoint();
        if (held_) owner_->Raise("MouseDrag", owner_->MouseDrag, *owner_, int64_t(q.x()), int64_t(q.y()));
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        const QPoint q = e->position().toPoint();
        if (held_) owner_->Raise("MouseUp", owner_->MouseUp, *owner_, int64_t(q.x()), int64_t(q.y()));
        // Cleared after every release, held or not, so the next press starts fresh.
        held_ = false;
    }
    void enterEvent(QEnterEvent*) override { owner_->Raise("MouseEnter", owner_->MouseEnter, *owner_); }
    void leaveEvent(QEvent*) override { owner_->Raise("MouseExit", owner_->MouseExit, *owner_); }

private:
    DrawingCanvas* owner_;
    bool held_ = false;
};
} // namespace

DrawingCanvas::DrawingCanvas(AppWindow* window, Control* parent)
    : Control(window, new Canvas(this), "DrawingCanvas", parent) {}

void DrawingCanvas::SetEnabled(bool on) {
    Control::SetEnabled(on);
    // While disabled, mouse events pass through the widget to whatever lies beneath it.
    Widget()->setAttribute(Qt::WA_TransparentForMouseEvents, !on);
}

void DrawingCanvas::SetTransparent(bool on) {
    transparent_ = on;
    Widget()->setAttribute(Qt::WA_TranslucentBackground, on);
    // paintEvent also skips its fill while transparent_, so nothing covers what is under the
    // canvas.
    Widget()->setAutoFillBackground(!on);
    Widget()->update();
}

void DrawingCanvas::SetBackdrop(const QPixmap& p) {
    backdrop_ = p;
    Widget()->update();
}

void DrawingCanvas::Refresh() {
    Widget()->update();
}

} // namespace platform
