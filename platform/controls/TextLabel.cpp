/*
 * Wraps a QLabel as a TextLabel that shrinks one-line text to fit, keeps a program-given text
 * colour readable across palette changes, and lets a MouseDown handler claim a press so that its
 * release is reported as MouseUp. The given text and colour live in TextLabel, and the widget
 * calls back into ShowTextColor and Raise.
 */
#include "platform/controls/TextLabel.h"
#include "platform/text/NameBytes.h"

#include "platform/controls/FittedFont.h"
#include "platform/controls/TextAlignment.h"
#include "platform/controls/ThemeColour.h"

#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace platform {

namespace {
class Label : public QLabel {
public:
    explicit Label(TextLabel* owner) : owner_(owner) {
        setTextFormat(Qt::PlainText);
        setWordWrap(false);
    }

protected:
    // A one-line text wider than the label is drawn smaller, not cut off.
    void paintEvent(QPaintEvent* e) override {
        const QString t = text();
        // One pixel plus the margin is kept clear on each side.
        const QRect area = contentsRect().adjusted(margin() + 1, 0, -margin() - 1, 0);
        // Wrapped, empty or multi-line text is painted by QLabel as usual, as is text for which
        // FittedFont returns the label's own font.
        if (wordWrap() || t.isEmpty() || t.contains('\n')) return QLabel::paintEvent(e);
        const QFont f = FittedFont(font(), t, area.width());
        if (f == font()) return QLabel::paintEvent(e);
        QPainter p(this);
        p.setFont(f);
        style()->drawItemText(&p, area, int(alignment()) | Qt::TextSingleLine, palette(), isEnabled(), t,
                              foregroundRole());
    }
    void changeEvent(QEvent* e) override {
        QLabel::changeEvent(e);
        // The appearance may have changed, so the given colour is worked out again against the new
        // palette.
        if (e->type() == QEvent::PaletteChange || e->type() == QEvent::ApplicationPaletteChange)
            owner_->ShowTextColor();
    }
    void enterEvent(QEnterEvent* e) override {
        QLabel::enterEvent(e);
        owner_->Raise("MouseEnter", owner_->MouseEnter, *owner_);
    }
    void leaveEvent(QEvent* e) override {
        QLabel::leaveEvent(e);
        owner_->Raise("MouseExit", owner_->MouseExit, *owner_);
    }
    void mousePressEvent(QMouseEvent* e) override {
        const QPoint p = e->position().toPoint();
        pressed_ =
            owner_->RaiseOr(false, "MouseDown", owner_->MouseDown, *owner_, int64_t(p.x()), int64_t(p.y()));
        // A claimed press never reaches QLabel, and pressed_ remembers it for the release.
        if (!pressed_) QLabel::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Only a claimed press is answered with MouseUp; every other release goes to QLabel.
        if (pressed_) {
            pressed_ = false;
            const QPoint p = e->position().toPoint();
            owner_->Raise("MouseUp", owner_->MouseUp, *owner_, int64_t(p.x()), int64_t(p.y()));
            return;
        }
        QLabel::mouseReleaseEvent(e);
    }

private:
    TextLabel* owner_;
    bool pressed_ = false;
};
QLabel* label(const Control* c) {
    return static_cast<QLabel*>(c->Widget());
}
} // namespace

TextLabel::TextLabel(AppWindow* window, Control* parent)
    : Control(window, new Label(this), "TextLabel", parent) {}

void TextLabel::SetText(const QString& text) {
    text_ = text;
    // text_ keeps the string as given. Only the shown copy has its CR and CRLF turned into line
    // feeds, which then sends painting down QLabel's multi-line path.
    QString shown = NameBytes::Shown(text);
    // Texts stored with CR are shown with line feeds.
    shown.replace("\r\n", "\n").replace('\r', '\n');
    label(this)->setText(shown);
}

void TextLabel::SetTextAlignment(Alignment a) {
    align_ = a;
    label(this)->setAlignment(QtTextAlignment(a));
}

QColor TextLabel::TextColor() const {
    // An invalid given_ means no colour was set, so the palette's window text is reported.
    return given_.isValid() ? given_ : label(this)->palette().color(QPalette::WindowText);
}

void TextLabel::SetTextColor(const QColor& c) {
    given_ = c;
    ShowTextColor();
}

void TextLabel::ShowTextColor() {
    // While a colour is being applied, the palette change it triggers comes back here and returns
    // at once.
    if (!given_.isValid() || showing_) return;
    const QColor shown = ThemeColour::ReadableOnWindow(given_);
    QPalette p = label(this)->palette();
    // An unchanged palette is not set again, which saves a needless setPalette and repaint.
    if (p.color(QPalette::WindowText) == shown && p.color(QPalette::Text) == shown) return;
    showing_ = true; // setting the palette reports a palette change
    p.setColor(QPalette::WindowText, shown);
    p.setColor(QPalette::Text, shown);
    label(this)->setPalette(p);
    showing_ = false;
}

bool TextLabel::Multiline() const {
    return label(this)->wordWrap();
}
void TextLabel::SetMultiline(bool on) {
    label(this)->setWordWrap(on);
}

bool TextLabel::Selectable() const {
    return label(this)->textInteractionFlags() & Qt::TextSelectableByMouse;
}
void TextLabel::SetSelectable(bool on) {
    // Turning selection off removes every interaction flag, not only mouse selection.
    label(this)->setTextInteractionFlags(on ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
}

void TextLabel::RaiseOpening() {
    Raise("Opening", Opening, *this);
}

} // namespace platform
