/*
 * Helpers for appearance tests that look at windows as drawn. StandOut measures how far any colour
 * in a region of a screenshot departs from that region's most common colour. UnreadableLabels runs
 * it over every visible, non-blank TextLabel of a window. DrawnTexts captures the strings a widget
 * paints by rendering it onto a paint device that records text items and drops all other drawing.
 * TabTo moves keyboard focus with Tab presses.
 */
#include "Appearance.h"

#include "TestSupport.h"
#include "platform/controls/AppWindow.h"
#include "platform/controls/Control.h"
#include "platform/controls/TextLabel.h"
#include "platform/controls/ThemeColour.h"

#include <QApplication>
#include <QImage>
#include <QMap>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QTest>
#include <QWidget>
#include <limits>

namespace testsupport {

// Only seven roles are set; every other role keeps what a default-constructed QPalette holds.
QPalette DarkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(40, 40, 44));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    p.setColor(QPalette::Base, QColor(30, 30, 32));
    p.setColor(QPalette::Text, QColor(230, 230, 230));
    p.setColor(QPalette::Button, QColor(60, 60, 64));
    p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    p.setColor(QPalette::Link, QColor(42, 130, 218));
    return p;
}

double StandOut(const QImage& shot, const QRect& part) {
    const QRect r = part.intersected(shot.rect());
    QMap<QRgb, int> counts;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[shot.pixel(x, y)];
    // QMap iterates in key order and the comparison is strict, so on a tie the lowest QRgb value
    // wins as background.
    QRgb back = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            back = it.key();
        }
    // When the part misses the shot entirely, no colour is counted and this 1 is returned.
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, platform::ThemeColour::Contrast(QColor(it.key()), QColor(back)));
    return best;
}

namespace {
// Keeps the texts drawn on it and nothing else.
class TextEngine : public QPaintEngine {
public:
    // Declaring every feature keeps QPainter from emulating any of them, so drawing calls reach
    // these overrides directly.
    TextEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawEllipse(const QRect&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    // The only override that keeps anything: each text item's string in paint order.
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
    Type type() const override { return QPaintEngine::User; }
    QStringList texts;
};

class TextDevice : public QPaintDevice {
public:
    explicit TextDevice(const QSize& size) : size_(size) {}
    ~TextDevice() override = default;
    // paintEngine is const, so the engine is declared mutable to hand out a non-const pointer.
    QPaintEngine* paintEngine() const override { return &engine_; }
    QStringList texts() const { return engine_.texts; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmWidthMM:
            // 254/960 is 25.4 mm per inch over 96 dots per inch, so 960 pixels report 254 mm,
            // matching the 96 returned below for resolution.
            return size_.width() * 254 / 960;
        case PdmHeightMM:
            return size_.height() * 254 / 960;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return std::numeric_limits<int>::max();
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 96; // the resolutions
        }
    }

private:
    QSize size_;
    mutable TextEngine engine_;
};
} // namespace

QStringList DrawnTexts(QWidget* widget) {
    TextDevice device(widget->size());
    // QWidget::render draws children by default, so their texts are included too.
    widget->render(&device);
    return device.texts();
}

QStringList UnreadableLabels(platform::AppWindow* window) {
    const QImage shot = window->Content()->grab().toImage();
    QStringList out;
    for (int i = 0; i < window->ControlCount(); ++i) {
        auto* label = dynamic_cast<platform::TextLabel*>(window->ControlAt(i));
        if (!label || label->Text().trimmed().isEmpty() || !label->Widget()->isVisibleTo(window->Widget()))
            continue;
        const double best = StandOut(shot, label->Bounds());
        // Labels whose best contrast is under 4.5 are listed by name with the ratio to one
        // decimal, for example "title 3.2".
        if (best < 4.5) out << label->Name() + QStringLiteral(" %1").arg(best, 0, 'f', 1);
    }
    return out;
}

bool TabTo(const platform::Control& control, int presses) {
    // A window just shown takes the focus once it is active.
    PumpUntil([] { return QApplication::focusWidget() != nullptr; }, 1000);
    // A control that already has focus takes no presses, and at most presses Tab keys are sent to
    // whichever widget holds focus at each step.
    for (int i = 0; i < presses && !control.HasFocus(); ++i) {
        QWidget* at = QApplication::focusWidget();
        if (!at) return false;
        QTest::keyClick(at, Qt::Key_Tab);
    }
    return control.HasFocus();
}

} // namespace testsupport
