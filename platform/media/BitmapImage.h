#pragma once
#include <QPixmap>
#include <QString>
#include <functional>

namespace platform {

class Graphics;

// A picture. Resource pictures are PNG files beside the executable in up to
// three resolutions ("name.png", "name@2x.png", "name@3x.png"); new pictures
// start transparent and are drawn on.
class BitmapImage {
public:
    BitmapImage() = default;
    // A transparent picture of width x height points at the given scale
    // (0: the main screen's).
    BitmapImage(int width, int height, double scale = 0);

    // The resource picture of that 1x file name ("IconApp_128.png"); none
    // when its 1x file is missing.
    static BitmapImage Resource(const QString& fileName);

    bool IsNull() const { return images_[0].isNull(); }
    int Width() const;  // points
    int Height() const; // points
    // The picture at scale 1, 2 or 3 (a missing one is made from the nearest).
    QPixmap AtScale(int scale) const;
    // The best picture for the main screen, or for the scale given.
    QPixmap Pixmap(double scale = 0) const;

    // Draws on the picture (every resolution it holds) in points.
    void Draw(const std::function<void(Graphics&)>& paint);

private:
    QPixmap images_[3];
};

} // namespace platform
