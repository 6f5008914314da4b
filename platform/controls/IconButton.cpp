#include "platform/controls/IconButton.h"

#include <QEnterEvent>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>

namespace platform {

namespace {
// How much of the face and the caption a disabled button keeps over its
// bevel.
constexpr double kDisabledOpacity = 0.45;

// The bevel, then the icon centred and shifted by the offsets, then the
// caption centred over it.
class Button : public QToolButton {
public:
    explicit Button(IconButton* owner) : owner_(owner) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        QStyleOptionToolButton opt;
        initStyleOption(&opt);
        opt.text.clear();
        opt.icon = QIcon();
        p.drawComplexControl(QStyle::CC_ToolButton, opt);
        // Disabled, the face and the caption fade into the bevel: the colours
        // a button was given are one for every state, and a face of its own
        // would otherwise look the same either way.
        if (!isEnabled()) p.setOpacity(kDisabledOpacity);
        const QPixmap icon = owner_->Icon();
        if (!icon.isNull()) {
            const QSize s = icon.deviceIndependentSize().toSize();
            const QPoint at((width() - s.width()) / 2 + owner_->IconDX(),
                            (height() - s.height()) / 2 + owner_->IconDY());
            p.drawPixmap(at, icon);
        }
        p.setPen(palette().color(QPalette::Active, QPalette::ButtonText));
        p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, text());
    }
    void enterEvent(QEnterEvent* e) override {
        QToolButton::enterEvent(e);
        owner_->Raise("MouseEnter", owner_->MouseEnter, *owner_);
    }
    void leaveEvent(QEvent* e) override {
        QToolButton::leaveEvent(e);
        owner_->Raise("MouseExit", owner_->MouseExit, *owner_);
    }

private:
    IconButton* owner_;
};

QToolButton* tool(const Control* c) {
    return static_cast<QToolButton*>(c->Widget());
}
} // namespace

IconButton::IconButton(AppWindow* window, Control* parent)
    : Control(window, new Button(this), "IconButton", parent) {
    QToolButton* b = tool(this);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(false);
    // Reached by Tab; a click leaves the focus where the user was.
    b->setFocusPolicy(Qt::TabFocus);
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
    tool(this)->update();
}

void IconButton::SetIconOffset(int dx, int dy) {
    iconDX_ = dx;
    iconDY_ = dy;
    tool(this)->update();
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
    if (Widget()->isEnabled()) Raise("Pressed", Pressed, *this);
}

} // namespace platform
