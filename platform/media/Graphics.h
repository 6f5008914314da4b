#pragma once
#include <QColor>
#include <QString>
#include <cstdint>

class QPainter;
class QPixmap;

namespace platform {

// The drawing surface handed to paint events: a painter whose origin is the
// top left corner of the area being painted (a canvas, a list cell).
class Graphics {
public:
    Graphics(QPainter* painter, int width, int height);

    int64_t Width() const { return width_; }
    int64_t Height() const { return height_; }

    QColor DrawingColor() const { return color_; }
    void SetDrawingColor(const QColor& c) { color_ = c; }
    // Percent: 0 opaque, 100 invisible.
    double Transparency() const { return transparency_; }
    void SetTransparency(double percent);

    void FillRectangle(double x, double y, double w, double h);
    void DrawRectangle(double x, double y, double w, double h);
    void FillRoundRectangle(double x, double y, double w, double h, double arcW, double arcH);
    void DrawRoundRectangle(double x, double y, double w, double h, double arcW, double arcH);
    void DrawLine(double x1, double y1, double x2, double y2);
    void DrawText(const QString& text, double x, double y);
    void DrawPicture(const QPixmap& picture, double x, double y, double w = -1, double h = -1);

    QPainter* Painter() const { return painter_; }

private:
    QColor effective() const;

    QPainter* painter_;
    int width_;
    int height_;
    QColor color_ = Qt::black;
    double transparency_ = 0;
};

} // namespace platform
