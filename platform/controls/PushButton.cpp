#include "platform/controls/PushButton.h"

#include "platform/controls/ContextualMenu.h"
#include "platform/controls/MenuEntry.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>

namespace platform {

namespace {
class Button : public QPushButton {
public:
    explicit Button(PushButton* owner) : owner_(owner) {
        setAutoDefault(false);
        setContextMenuPolicy(Qt::DefaultContextMenu);
    }

protected:
    // Return presses the button that has the focus, as on every desktop; the
    // window's default button takes it only when no push button has the focus.
    void keyPressEvent(QKeyEvent* e) override {
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        if (enter && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (!e->isAutoRepeat()) click();
            e->accept();
            return;
        }
        QPushButton::keyPressEvent(e);
    }
    void paintEvent(QPaintEvent* e) override {
        QPushButton::paintEvent(e);
        // The style may draw the default role and the keyboard focus alike: a
        // default button that has the focus also gets a focus frame inside.
        QStyleOptionButton opt;
        initStyleOption(&opt);
        if (!isDefault() || !(opt.state & QStyle::State_HasFocus) ||
            !(opt.state & QStyle::State_KeyboardFocusChange))
            return;
        QPainter p(this);
        QPen pen(palette().color(QPalette::ButtonText), 1);
        pen.setDashPattern({1, 1});
        p.setPen(pen);
        p.drawRect(QRectF(rect()).adjusted(3.5, 3.5, -3.5, -3.5));
    }
    void contextMenuEvent(QContextMenuEvent* e) override {
        if (owner_->ContextualClick(e->pos().x(), e->pos().y()))
            e->accept();
        else
            QPushButton::contextMenuEvent(e);
    }

private:
    PushButton* owner_;
};
} // namespace

// "&" shows as itself: the toolkit would take it for an access key.
static QString plain(const QString& s) {
    QString r = s;
    r.replace("&", "&&");
    return r;
}

PushButton::PushButton(AppWindow* window, Control* parent)
    : Control(window, new Button(this), "PushButton", parent) {
    auto* b = static_cast<QPushButton*>(Widget());
    QObject::connect(b, &QPushButton::clicked, b, [this] { Raise("Pressed", Pressed, *this); });
}

void PushButton::SetCaption(const QString& text) {
    caption_ = text;
    static_cast<QPushButton*>(Widget())->setText(plain(text));
}

void PushButton::SetDefault(bool on) {
    default_ = on;
    static_cast<QPushButton*>(Widget())->setDefault(on);
}

void PushButton::Press() {
    if (Widget()->isEnabled()) Raise("Pressed", Pressed, *this);
}

bool PushButton::ContextualClick(int64_t x, int64_t y) {
    if (!Widget()->isEnabled()) return false;
    if (!ConstructContextualMenu) {
        if (!contextualPress_ || !Widget()->isVisible()) return false;
        const ContextualMenu::PressScope scope(true);
        Raise("Pressed", Pressed, *this);
        return true;
    }
    MenuEntry base;
    if (!RaiseOr(false, "ConstructContextualMenu", ConstructContextualMenu, *this, base, x, y)) return false;
    if (base.Count() == 0) return false;
    MenuEntry* chosen = ContextualMenu::Popup(base, Widget(), QPoint(int(x), int(y)));
    if (chosen) RaiseOr(false, "ContextualMenuItemSelected", ContextualMenuItemSelected, *this, chosen);
    return true;
}

} // namespace platform
