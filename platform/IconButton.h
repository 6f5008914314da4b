/*
 * Declares the bevel button control: its caption and icon are kept in the object, while its
 * colours are read back from the widget's palette.
 */
#pragma once
#include "platform/Control.h"

#include <QColor>
#include <QPixmap>
#include <QString>
#include <functional>

namespace platform {

// A bevel button with a caption, an icon, and text and background colours.
class IconButton : public Control {
public:
    explicit IconButton(AppWindow* window, Control* parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& text);
    QPixmap Icon() const { return icon_; }
    void SetIcon(const QPixmap& icon);
    QColor TextColor() const;
    void SetTextColor(const QColor& c);
    QColor BackgroundColor() const;
    void SetBackgroundColor(const QColor& c);
    // True once a background colour has been set, and nothing here clears it.
    bool HasBackgroundColor() const { return hasBackground_; }

    void Press();
    // Called on a click, or on Press while the button is enabled.
    std::function<void(IconButton&)> Pressed;

private:
    QString caption_;
    QPixmap icon_;
    bool hasBackground_ = false;
};

} // namespace platform
