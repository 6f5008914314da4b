/*
 * Wraps a QLineEdit, subclassed only to forward focus changes, as a TextEntryField. Properties go
 * straight to the widget, while alignment, length limit and mask are also kept in fields so they
 * read back as given. Selection positions pass through TextOps, turning the widget's UTF-16
 * offsets into character counts and back.
 */
#include "platform/controls/TextEntryField.h"

#include "platform/controls/TextAlignment.h"
#include "platform/text/TextOps.h"

#include <QEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace platform {

namespace {
class Field : public QLineEdit {
public:
    explicit Field(TextEntryField* owner) : owner_(owner) {}

protected:
    void focusInEvent(QFocusEvent* e) override {
        // The line edit's own focus handling runs before FocusReceived is raised.
        QLineEdit::focusInEvent(e);
        owner_->Raise("FocusReceived", owner_->FocusReceived, *owner_);
    }
    void focusOutEvent(QFocusEvent* e) override {
        QLineEdit::focusOutEvent(e);
        owner_->Raise("FocusLost", owner_->FocusLost, *owner_);
    }

private:
    TextEntryField* owner_;
};

QLineEdit* edit(const Control* c) {
    return static_cast<QLineEdit*>(c->Widget());
}

} // namespace

TextEntryField::TextEntryField(AppWindow* window, Control* parent)
    : Control(window, new Field(this), "TextEntryField", parent) {
    QLineEdit* e = edit(this);
    // textChanged also fires for setText, which is why program changes raise TextChanged too.
    QObject::connect(e, &QLineEdit::textChanged, e,
                     [this](const QString&) { Raise("TextChanged", TextChanged, *this); });
}

QString TextEntryField::Text() const {
    return edit(this)->text();
}

void TextEntryField::SetText(const QString& text) {
    // Texts stored with CR show as one line.
    QString t = text;
    // CRLF is replaced first so it yields a single space: "a\r\nb" becomes "a b", not "a  b".
    t.replace("\r\n", " ").replace('\r', ' ').replace('\n', ' ');
    edit(this)->setText(t);
}

void TextEntryField::SetTextAlignment(Alignment a) {
    align_ = a;
    edit(this)->setAlignment(QtTextAlignment(a));
}

bool TextEntryField::ReadOnly() const {
    return edit(this)->isReadOnly();
}
void TextEntryField::SetReadOnly(bool on) {
    edit(this)->setReadOnly(on);
}
bool TextEntryField::Password() const {
    return edit(this)->echoMode() == QLineEdit::Password;
}
void TextEntryField::SetPassword(bool on) {
    edit(this)->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
}
QString TextEntryField::Hint() const {
    return edit(this)->placeholderText();
}
void TextEntryField::SetHint(const QString& text) {
    edit(this)->setPlaceholderText(text);
}

void TextEntryField::SetMaximumCharactersAllowed(int64_t n) {
    maxChars_ = n < 0 ? 0 : n;
    // Negative counts become 0. Both 0 and any count above 32767 give 32767, so 100000 gives 32767
    // while 50 stays 50.
    edit(this)->setMaxLength(maxChars_ == 0 ? 32767 : int(std::min<int64_t>(maxChars_, 32767)));
}

void TextEntryField::SetInputMask(const QString& mask) {
    mask_ = mask;
    QLineEdit* e = edit(this);
    if (mask.isEmpty()) {
        // The validator is the line edit's child, and it is deleted here rather than left until
        // the widget goes.
        delete e->validator();
        e->setValidator(nullptr);
        return;
    }
    // Each mask character becomes one piece of an anchored pattern: "0#-9" gives ^\d\d\-\d?$, so
    // "12-" and "12-3" match but "1-2" does not.
    QString re = "^";
    for (QChar c : mask) {
        if (c == '9')
            re += "\\d?";
        else if (c == '0' || c == '#')
            re += "\\d";
        else
            re += QRegularExpression::escape(QString(c));
    }
    re += "$";
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(re), e));
}

QColor TextEntryField::BackgroundColor() const {
    return edit(this)->palette().color(QPalette::Base);
}

// Colours set by the program are those of an enabled field: a disabled one
// keeps the style's greyed look, so that it does not seem editable.
static void setEnabledColour(QWidget* w, QPalette::ColorRole role, const QColor& c) {
    QPalette p = w->palette();
    // Inactive is set as well, so the colour holds when the window loses focus.
    p.setColor(QPalette::Active, role, c);
    p.setColor(QPalette::Inactive, role, c);
    w->setPalette(p);
}

void TextEntryField::SetBackgroundColor(const QColor& c) {
    setEnabledColour(edit(this), QPalette::Base, c);
}

QColor TextEntryField::TextColor() const {
    return edit(this)->palette().color(QPalette::Text);
}

void TextEntryField::SetTextColor(const QColor& c) {
    setEnabledColour(edit(this), QPalette::Text, c);
}

bool TextEntryField::HasBorder() const {
    return edit(this)->hasFrame();
}
void TextEntryField::SetHasBorder(bool on) {
    edit(this)->setFrame(on);
}

int64_t TextEntryField::SelectionStart() const {
    QLineEdit* e = edit(this);
    // Without a selection, the cursor stands for the start.
    const int s = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    return TextOps::CharIndex(e->text(), s);
}

void TextEntryField::SetSelectionStart(int64_t pos) {
    QLineEdit* e = edit(this);
    // Moving the cursor drops any selection, and negative positions become 0.
    e->setCursorPosition(int(TextOps::UnitOffset(e->text(), std::max<int64_t>(0, pos))));
}

int64_t TextEntryField::SelectionLength() const {
    QLineEdit* e = edit(this);
    // This counts code points: an "a" followed by an emoji is 3 UTF-16 units but 2 here.
    return e->hasSelectedText() ? e->selectedText().toUcs4().size() : 0;
}

void TextEntryField::SetSelectionLength(int64_t len) {
    QLineEdit* e = edit(this);
    const QString t = e->text();
    // The selection is anchored at the current start, or at the cursor. A negative length becomes
    // 0, and both ends are converted to UTF-16 offsets: after one emoji, start 1 with length 2
    // asks for units 2 to 4.
    const int64_t start = SelectionStart();
    const int a = int(TextOps::UnitOffset(t, start));
    const int b = int(TextOps::UnitOffset(t, start + std::max<int64_t>(0, len)));
    e->setSelection(a, b - a);
}

QString TextEntryField::SelectedText() const {
    return edit(this)->selectedText();
}
void TextEntryField::SelectAll() {
    edit(this)->selectAll();
}

} // namespace platform
