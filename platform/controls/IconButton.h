#pragma once
#include "platform/controls/Control.h"

#include <QColor>
#include <QPixmap>
#include <QString>
#include <functional>

namespace platform {

// A bevel button with a caption drawn over an icon, and text and background
// colours; disabled, the icon and the caption are drawn faded. It takes no
// keyboard focus: a click never moves the focus away from where the user was
// typing.
class IconButton : public Control {
public:
    explicit IconButton(AppWindow* window, Control* parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& text);
    QPixmap Icon() const { return icon_; }
    void SetIcon(const QPixmap& icon);
    // The icon's shift from the button's centre, in pixels.
    int IconDX() const { return iconDX_; }
    int IconDY() const { return iconDY_; }
    void SetIconOffset(int dx, int dy);
    QColor TextColor() const;
    void SetTextColor(const QColor& c);
    QColor BackgroundColor() const;
    void SetBackgroundColor(const QColor& c);
    bool HasBackgroundColor() const { return hasBackground_; }

    void Press();
    std::function<void(IconButton&)> Pressed;
    std::function<void(IconButton&)> MouseEnter;
    std::function<void(IconButton&)> MouseExit;

private:
    QString caption_;
    QPixmap icon_;
    int iconDX_ = 0, iconDY_ = 0;
    bool hasBackground_ = false;
};

} // namespace platform
