/*
 * Builds a bevel button on a QToolButton. The caption is kept as given and shown with ampersands
 * doubled, the icon decides whether the text sits under it or alone, and the colours go through
 * the widget's palette. A click and Press both report through Raise with the Pressed handler.
 */
#include "platform/IconButton.h"

#include <QToolButton>

namespace platform {

static QToolButton* tool(const Control* c) {
    return static_cast<QToolButton*>(c->Widget());
}

IconButton::IconButton(AppWindow* window, Control* parent)
    : Control(window, new QToolButton(), "IconButton", parent) {
    QToolButton* b = tool(this);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(false);
    QObject::connect(b, &QToolButton::clicked, b, [this] { Raise("Pressed", Pressed, *this); });
}

void IconButton::SetCaption(const QString& text) {
    caption_ = text;
    QString shown = text;
    shown.replace("&", "&&");
    tool(this)->setText(shown);
}

void IconButton::SetIcon(const QPixmap& icon) {
    icon_ = icon;
    QToolButton* b = tool(this);
    b->setIcon(QIcon(icon));
    // The icon is drawn at its device-independent size, so a high-density pixmap is not shown at
    // double size.
    if (!icon.isNull()) b->setIconSize(icon.deviceIndependentSize().toSize());
    // A null icon switches to text only, so no empty icon space sits above the caption.
    b->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextUnderIcon);
}

QColor IconButton::TextColor() const {
    return tool(this)->palette().color(QPalette::ButtonText);
}

void IconButton::SetTextColor(const QColor& c) {
    QPalette p = tool(this)->palette();
    p.setColor(QPalette::ButtonText, c);
    tool(this)->setPalette(p);
}

QColor IconButton::BackgroundColor() const {
    return tool(this)->palette().color(QPalette::Button);
}

void IconButton::SetBackgroundColor(const QColor& c) {
    hasBackground_ = true;
    QPalette p = tool(this)->palette();
    p.setColor(QPalette::Button, c);
    tool(this)->setPalette(p);
    tool(this)->setAutoFillBackground(true);
}

void IconButton::Press() {
    // Press does nothing on a disabled button, as a click would.
    if (Widget()->isEnabled()) Raise("Pressed", Pressed, *this);
}

} // namespace platform
