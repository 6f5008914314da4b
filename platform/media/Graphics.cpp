/*
 * Draws on a QPainter it does not own, in the area's own coordinates, applying one drawing colour
 * and one transparency percent to every shape. Each method that sets a pen, brush or opacity saves
 * the painter first and restores it after, so the caller's painter state is left as it was.
 */
#include "platform/media/Graphics.h"

#include <QPainter>
#include <QPixmap>
#include <algorithm>

namespace platform {

Graphics::Graphics(QPainter* painter, int width, int height)
    : painter_(painter), width_(width), height_(height) {}

void Graphics::SetTransparency(double percent) {
    // 150 becomes 100 (invisible) and -5 becomes 0 (opaque).
    transparency_ = std::clamp(percent, 0.0, 100.0);
}

QColor Graphics::effective() const {
    QColor c = color_;
    c.setAlphaF(c.alphaF() * (1.0 - transparency_ / 100.0));
    return c;
}

void Graphics::FillRectangle(double x, double y, double w, double h) {
    painter_->fillRect(QRectF(x, y, w, h), effective());
}

void Graphics::DrawRectangle(double x, double y, double w, double h) {
    painter_->save();
    painter_->setPen(effective());
    painter_->setBrush(Qt::NoBrush);
    // A one-point pen is centred on the path, so the half-point inset and the point taken off each
    // side keep the stroke inside x..x+w: x 0 and w 10 stroke from 0.5 to 9.5, covering 0 to 10.
    painter_->drawRect(QRectF(x + 0.5, y + 0.5, w - 1, h - 1));
    painter_->restore();
}

void Graphics::FillRoundRectangle(double x, double y, double w, double h, double arcW, double arcH) {
    painter_->save();
    painter_->setRenderHint(QPainter::Antialiasing);
    painter_->setPen(Qt::NoPen);
    painter_->setBrush(effective());
    // Arcs are given as the corner ellipse's full width and height.
    painter_->drawRoundedRect(QRectF(x, y, w, h), arcW / 2, arcH / 2);
    painter_->restore();
}

void Graphics::DrawRoundRectangle(double x, double y, double w, double h, double arcW, double arcH) {
    painter_->save();
    painter_->setRenderHint(QPainter::Antialiasing);
    painter_->setPen(effective());
    painter_->setBrush(Qt::NoBrush);
    painter_->drawRoundedRect(QRectF(x + 0.5, y + 0.5, w - 1, h - 1), arcW / 2, arcH / 2);
    painter_->restore();
}

void Graphics::DrawLine(double x1, double y1, double x2, double y2) {
    painter_->save();
    painter_->setPen(effective());
    painter_->drawLine(QPointF(x1, y1), QPointF(x2, y2));
    painter_->restore();
}

void Graphics::DrawText(const QString& text, double x, double y) {
    painter_->save();
    painter_->setPen(effective());
    painter_->drawText(QPointF(x, y), text);
    painter_->restore();
}

void Graphics::DrawPicture(const QPixmap& picture, double x, double y, double w, double h) {
    // A negative size means the picture's own size in points: 64 pixels at ratio 2 gives 32.
    if (w < 0) w = picture.width() / picture.devicePixelRatio();
    if (h < 0) h = picture.height() / picture.devicePixelRatio();
    painter_->save();
    // A pixmap carries no drawing colour, so transparency here becomes the painter's opacity.
    painter_->setOpacity(1.0 - transparency_ / 100.0);
    // The whole source, in pixels, is scaled into the target rectangle.
    painter_->drawPixmap(QRectF(x, y, w, h), picture, QRectF(picture.rect()));
    painter_->restore();
}

} // namespace platform
