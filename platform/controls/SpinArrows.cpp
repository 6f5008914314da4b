/*
 * Draws two arrow buttons in one rounded frame split at half height, and turns mouse presses into
 * calls of the owner's PressUp or PressDown. A press fires at once, then a timer repeats it after
 * 400 ms and every 80 ms after that, until a release or a hide stops it. pressed_ (1 upper, -1
 * lower, 0 none) decides both what the repeat fires and which arrow is painted highlighted.
 */
#include "platform/controls/SpinArrows.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSpinBox>
#include <QTimer>
#include <QWidget>

namespace platform {

namespace {
class Arrows : public QWidget {
public:
    explicit Arrows(SpinArrows* owner) : owner_(owner) {
        setFocusPolicy(Qt::NoFocus);
        repeat_.setInterval(400);
        QObject::connect(&repeat_, &QTimer::timeout, this, [this] {
            repeat_.setInterval(80);
            fire();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRect r = rect().adjusted(0, 0, -1, -1);
        const QColor frame =
            palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Mid);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(frame);
        p.setBrush(palette().color(QPalette::Button));
        p.drawRoundedRect(QRectF(r), 3, 3);
        const int mid = height() / 2;
        p.drawLine(1, mid, width() - 2, mid);
        const QColor arrow =
            palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
        p.setPen(Qt::NoPen);
        // Triangle sizes never fall under 2: a 20x30 widget gives mid 15, cx 10, w 8 and h 6.5,
        // with the triangles centred at cy 7.5 and 22.5.
        const double cx = width() / 2.0, w = std::max(2.0, width() / 2.0 - 2),
                     h = std::max(2.0, mid / 2.0 - 1);
        auto tri = [&](double top, bool up, bool down) {
            p.setBrush(down ? palette().color(QPalette::Highlight) : arrow);
            QPolygonF t;
            const double cy = top + mid / 2.0;
            if (up)
                t << QPointF(cx - w / 2, cy + h / 2) << QPointF(cx + w / 2, cy + h / 2)
                  << QPointF(cx, cy - h / 2);
            else
                t << QPointF(cx - w / 2, cy - h / 2) << QPointF(cx + w / 2, cy - h / 2)
                  << QPointF(cx, cy + h / 2);
            p.drawPolygon(t);
        };
        tri(0, true, pressed_ == 1);
        tri(mid, false, pressed_ == -1);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        // The half is chosen against the exact midline, so on a 30-high widget a press at y 14.9
        // is up and one at y 15 is down.
        pressed_ = e->position().y() < height() / 2.0 ? 1 : -1;
        update();
        fire();
        // The timeout handler leaves the interval at 80, so each new press must restore the 400 ms
        // first delay.
        repeat_.setInterval(400);
        repeat_.start();
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        repeat_.stop();
        pressed_ = 0;
        update();
    }
    void hideEvent(QHideEvent*) override {
        repeat_.stop();
        pressed_ = 0;
    }

private:
    void fire() {
        // Timer repeats pass through here as well, so an arrow disabled while the button is held
        // stops acting at once.
        if (!isEnabled()) return;
        if (pressed_ > 0)
            owner_->PressUp();
        else if (pressed_ < 0)
            owner_->PressDown();
    }
    SpinArrows* owner_;
    QTimer repeat_;
    int pressed_ = 0;
};
} // namespace

SpinArrows::SpinArrows(AppWindow* window, Control* parent)
    : Control(window, new Arrows(this), "SpinArrows", parent) {}

void SpinArrows::PressUp() {
    if (Widget()->isEnabled()) Raise("UpPressed", UpPressed, *this);
}

void SpinArrows::PressDown() {
    if (Widget()->isEnabled()) Raise("DownPressed", DownPressed, *this);
}

} // namespace platform
