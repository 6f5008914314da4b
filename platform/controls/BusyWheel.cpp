/*
 * Draws a spinner of twelve spokes in the palette's text colour and wraps it as a control. A timer
 * steps the brightest spoke round every 80 ms; showing the widget starts the timer and hiding it
 * stops it.
 */
#include "platform/controls/BusyWheel.h"

#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cmath>

namespace platform {

namespace {
class Wheel : public QWidget {
public:
    Wheel() {
        setFocusPolicy(Qt::NoFocus);
        timer_.setInterval(80);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            step_ = (step_ + 1) % 12;
            update();
        });
    }

protected:
    void showEvent(QShowEvent*) override { timer_.start(); }
    void hideEvent(QHideEvent*) override { timer_.stop(); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double side = std::min(width(), height());
        const QPointF c(width() / 2.0, height() / 2.0);
        const double r1 = side * 0.22, r2 = side * 0.45;
        QColor col = palette().color(QPalette::WindowText);
        for (int k = 0; k < 12; ++k) {
            const double a = (k * 30.0) * M_PI / 180.0;
            QColor ck = col;
            // Alpha fades from 1.0 on the spoke just behind step_ down to 0.15 on spoke step_
            // itself. With step_ at 3, spoke 2 is solid and spoke 3 faintest, so the bright spoke
            // moves clockwise as step_ grows.
            ck.setAlphaF(0.15 + 0.85 * (((k - step_ + 12) % 12) / 11.0));
            // Line width scales with the smaller side and is never under one pixel.
            p.setPen(QPen(ck, std::max(1.0, side / 10.0), Qt::SolidLine, Qt::RoundCap));
            p.drawLine(c + QPointF(std::cos(a) * r1, std::sin(a) * r1),
                       c + QPointF(std::cos(a) * r2, std::sin(a) * r2));
        }
    }

private:
    QTimer timer_;
    int step_ = 0;
};
} // namespace

BusyWheel::BusyWheel(AppWindow* window, Control* parent)
    : Control(window, new Wheel(), "BusyWheel", parent) {}

} // namespace platform
