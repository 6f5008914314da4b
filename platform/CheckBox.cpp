/*
 * Wraps a QCheckBox whose painting shrinks the caption's font until it fits the contents
 * rectangle. The caption is kept as given and shown with each ampersand doubled, so none becomes a
 * mnemonic. Each change of the checked state, whether by the user or by SetValue, calls
 * ValueChanged.
 */
#include "platform/CheckBox.h"

#include "platform/FittedFont.h"

#include <QCheckBox>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace platform {

namespace {
// A caption wider than its room is drawn smaller, not cut off.
class FittedCheckBox : public QCheckBox {
protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        QString shown = opt.text;
        // The widget's text has each ampersand doubled, so it is undoubled here to measure the
        // width actually drawn.
        shown.replace("&&", "&");
        const QRect room = style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, this);
        // One pixel of the room is kept spare.
        p.setFont(FittedFont(font(), shown, room.width() - 1));
        p.drawControl(QStyle::CE_CheckBox, opt);
    }
};
} // namespace

CheckBox::CheckBox(AppWindow* window, Control* parent)
    : Control(window, new FittedCheckBox(), "CheckBox", parent) {
    auto* b = static_cast<QCheckBox*>(Widget());
    QObject::connect(b, &QCheckBox::toggled, b, [this](bool) {
        if (ValueChanged) ValueChanged(*this);
    });
}

void CheckBox::SetCaption(const QString& text) {
    caption_ = text;
    QString shown = text;
    shown.replace("&", "&&");
    static_cast<QCheckBox*>(Widget())->setText(shown);
}

bool CheckBox::Value() const {
    return static_cast<QCheckBox*>(Widget())->isChecked();
}

void CheckBox::SetValue(bool on) {
    static_cast<QCheckBox*>(Widget())->setChecked(on);
}

} // namespace platform
