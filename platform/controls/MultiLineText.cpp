/*
 * Wraps a Qt text edit as a plain-text, multi-line control, reaching the widget through area() in
 * every method. Incoming text has its line ends turned into LF before it reaches the document.
 * Selection positions are converted between code-point counts and QTextCursor's UTF-16 offsets
 * with TextOps. The widget's textChanged signal is forwarded as the TextChanged event.
 */
#include "platform/controls/MultiLineText.h"

#include "platform/text/TextOps.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>

namespace platform {

namespace {
// A text area whose frame shows the keyboard focus, as a text field's does:
// a read-only one has no caret to show it.
class Area : public QTextEdit {
protected:
    // The base class paints first. While the area has focus, a highlight-coloured rectangle is
    // drawn over the frame, inset by half the frame width so the stroke covers the frame band; a
    // 2-pixel frame gets a 2-pixel pen centred 1 pixel in.
    bool event(QEvent* e) override {
        const bool done = QTextEdit::event(e);
        if (e->type() == QEvent::Paint && hasFocus() && frameWidth() > 0) {
            QPainter p(this);
            p.setPen(QPen(palette().color(QPalette::Highlight), frameWidth()));
            const double in = frameWidth() / 2.0;
            p.drawRect(QRectF(rect()).adjusted(in, in, -in, -in));
        }
        return done;
    }
    // Repaints after each focus change so the rectangle drawn in event() appears or goes at once.
    void focusInEvent(QFocusEvent* e) override {
        QTextEdit::focusInEvent(e);
        update();
    }
    void focusOutEvent(QFocusEvent* e) override {
        QTextEdit::focusOutEvent(e);
        update();
    }
};

QTextEdit* area(const Control* c) {
    return static_cast<QTextEdit*>(c->Widget());
}

// CR LF is replaced before any lone CR, so "a\r\nb\rc" becomes "a\nb\nc"; in the other order, CR
// LF would become two breaks.
QString plainLines(const QString& t) {
    QString r = t;
    r.replace("\r\n", "\n").replace('\r', '\n');
    return r;
}
} // namespace

MultiLineText::MultiLineText(AppWindow* window, Control* parent)
    : Control(window, new Area(), "MultiLineText", parent) {
    QTextEdit* e = area(this);
    e->setAcceptRichText(false);
    // Tab moves the focus instead of typing a tab character.
    e->setTabChangesFocus(true);
    QObject::connect(e, &QTextEdit::textChanged, e, [this] { Raise("TextChanged", TextChanged, *this); });
}

QString MultiLineText::Text() const {
    return area(this)->toPlainText();
}
void MultiLineText::SetText(const QString& text) {
    area(this)->setPlainText(plainLines(text));
}

// Uses a separate cursor on the document, so the view's own cursor is not used; the text goes at
// the very end, with no line break added.
void MultiLineText::AddText(const QString& text) {
    QTextCursor c(area(this)->document());
    c.movePosition(QTextCursor::End);
    c.insertText(plainLines(text));
}

bool MultiLineText::ReadOnly() const {
    return area(this)->isReadOnly();
}
void MultiLineText::SetReadOnly(bool on) {
    area(this)->setReadOnly(on);
}
QColor MultiLineText::TextColor() const {
    return area(this)->palette().color(QPalette::Text);
}

void MultiLineText::SetTextColor(const QColor& c) {
    QPalette p = area(this)->palette();
    p.setColor(QPalette::Text, c);
    area(this)->setPalette(p);
}

QColor MultiLineText::BackgroundColor() const {
    return area(this)->palette().color(QPalette::Base);
}

void MultiLineText::SetBackgroundColor(const QColor& c) {
    QPalette p = area(this)->palette();
    p.setColor(QPalette::Base, c);
    area(this)->setPalette(p);
}

// The cursor counts UTF-16 units, and CharIndex turns that offset into a character index over the
// current text, so a leading two-unit character counts as one.
int64_t MultiLineText::SelectionStart() const {
    return TextOps::CharIndex(Text(), area(this)->textCursor().selectionStart());
}

void MultiLineText::SetSelectionStart(int64_t pos) {
    QTextCursor c = area(this)->textCursor();
    c.setPosition(int(TextOps::UnitOffset(Text(), std::max<int64_t>(0, pos))));
    area(this)->setTextCursor(c);
}

int64_t MultiLineText::SelectionLength() const {
    const QTextCursor c = area(this)->textCursor();
    const QString t = Text();
    // Both ends are converted separately, because a surrogate pair inside the selection makes the
    // unit span longer than the character count.
    return TextOps::CharIndex(t, c.selectionEnd()) - TextOps::CharIndex(t, c.selectionStart());
}

void MultiLineText::SetSelectionLength(int64_t len) {
    QTextCursor c = area(this)->textCursor();
    const QString t = Text();
    const int64_t start = TextOps::CharIndex(t, c.selectionStart());
    c.setPosition(int(TextOps::UnitOffset(t, start)));
    // A negative len counts as 0, which leaves a bare caret at the current start.
    c.setPosition(int(TextOps::UnitOffset(t, start + std::max<int64_t>(0, len))), QTextCursor::KeepAnchor);
    area(this)->setTextCursor(c);
}

QString MultiLineText::SelectedText() const {
    QString s = area(this)->textCursor().selectedText();
    // selectedText() marks line breaks with U+2029; these are turned back into LF to match Text().
    s.replace(QChar(0x2029), '\n');
    return s;
}

static void mergeFormat(QTextEdit* e, const QTextCharFormat& f) {
    QTextCursor c = e->textCursor();
    c.mergeCharFormat(f);
}

void MultiLineText::SetSelectionBold(bool on) {
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeFormat(area(this), f);
}

void MultiLineText::SetSelectionUnderline(bool on) {
    QTextCharFormat f;
    f.setFontUnderline(on);
    mergeFormat(area(this), f);
}

void MultiLineText::SetSelectionTextSize(double points) {
    // Zero or negative sizes are ignored, leaving the selection's size as it was.
    if (points <= 0) return;
    QTextCharFormat f;
    f.setFontPointSize(points);
    mergeFormat(area(this), f);
}

void MultiLineText::SetSelectionTextColor(const QColor& c) {
    QTextCharFormat f;
    f.setForeground(c);
    mergeFormat(area(this), f);
}

void MultiLineText::ScrollToTop() {
    area(this)->verticalScrollBar()->setValue(0);
}

void MultiLineText::SetScrollBars(bool horizontal, bool vertical) {
    area(this)->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    area(this)->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Without a horizontal bar, long lines wrap.
    area(this)->setLineWrapMode(horizontal ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
}

bool MultiLineText::HasVerticalScrollBar() const {
    // Reports the policy, not visibility: an as-needed bar counts even while it is hidden because
    // the text fits.
    return area(this)->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

} // namespace platform
