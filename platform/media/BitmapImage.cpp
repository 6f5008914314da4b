/*
 * Holds up to three pixmaps, slot 0 for 1x, slot 1 for 2x and slot 2 for 3x, and counts as a
 * picture only while slot 0 is filled. A drawn picture keeps a single pixmap in slot 0, made at
 * the screen's scale, while a resource loads each file it finds. AtScale and Pixmap pick the
 * closest pixmap, and Draw paints every held pixmap through one Graphics sized in points, so one
 * paint routine gives every resolution.
 */
#include "platform/media/BitmapImage.h"
#include "platform/media/Graphics.h"
#include "platform/media/ResourceFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <cmath>

namespace platform {

namespace {
double ScreenScale() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->devicePixelRatio() : 1.0;
}
int ScaleIndex(double scale) {
    return std::clamp(int(std::ceil(scale - 0.01)), 1, 3) - 1;
}
} // namespace

BitmapImage::BitmapImage(int width, int height, double scale) {
    const int k = ScaleIndex(scale > 0 ? scale : ScreenScale()) + 1;
    // A negative size becomes 0. For 10 x 10 points at scale 1.5, k is 2, giving 20 x 20 pixels at
    // ratio 2, still 10 x 10 points.
    QPixmap p(std::max(0, width) * k, std::max(0, height) * k);
    p.setDevicePixelRatio(k);
    p.fill(Qt::transparent);
    images_[0] = p; // one resolution: the screen's
}

BitmapImage BitmapImage::Resource(const QString& fileName) {
    BitmapImage b;
    QString base = fileName;
    if (base.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) base.chop(4);
    for (int k = 1; k <= 3; ++k) {
        const QString path = ResourceFile(base + (k == 1 ? QString() : QStringLiteral("@%1x").arg(k)) +
                                          QStringLiteral(".png"));
        QPixmap p;
        if (QFile::exists(path) && p.load(path)) {
            p.setDevicePixelRatio(k);
            b.images_[k - 1] = p;
        }
    }
    // Without the 1x file, any 2x or 3x file found is discarded.
    if (b.images_[0].isNull()) return BitmapImage();
    return b;
}

int BitmapImage::Width() const {
    return IsNull() ? 0 : int(images_[0].deviceIndependentSize().width());
}
int BitmapImage::Height() const {
    return IsNull() ? 0 : int(images_[0].deviceIndependentSize().height());
}

QPixmap BitmapImage::AtScale(int scale) const {
    const int want = std::clamp(scale, 1, 3) - 1;
    // That resolution, else the nearest larger one, else the largest below.
    for (int i = want; i < 3; ++i)
        if (!images_[i].isNull()) return images_[i];
    // Holding only 1x and 3x, scale 2 returns the 3x pixmap, and scale 3 with only 1x falls back
    // to slot 0.
    for (int i = want; i >= 0; --i)
        if (!images_[i].isNull()) return images_[i];
    return QPixmap();
}

QPixmap BitmapImage::Pixmap(double scale) const {
    return AtScale(ScaleIndex(scale > 0 ? scale : ScreenScale()) + 1);
}

void BitmapImage::Draw(const std::function<void(Graphics&)>& paint) {
    for (QPixmap& p : images_) {
        if (p.isNull()) continue;
        QPainter painter(&p); // in points: the painter follows the picture's scale
        painter.setRenderHint(QPainter::Antialiasing);
        // The painter already works in points through the pixmap's ratio, so the same size in
        // points suits each resolution.
        Graphics g(&painter, Width(), Height());
        paint(g);
    }
}

} // namespace platform
