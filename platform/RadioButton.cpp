/*
 * Wraps a QRadioButton that is painted like the check box, with its caption font shrunk to fit.
 * Only a change to checked calls ValueChanged, so a group reports the new choice once and not also
 * the button it leaves.
 */
#include "platform/RadioButton.h"

#include "platform/FittedFont.h"

#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace platform {

namespace {
// A caption wider than its room is drawn smaller, not cut off.
class FittedRadioButton : public QRadioButton {
protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        QString shown = opt.text;
        shown.replace("&&", "&");
        const QRect room = style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, this);
        // The width is measured on the caption without its doubled ampersands, minus one pixel.
        p.setFont(FittedFont(font(), shown, room.width() - 1));
        p.drawControl(QStyle::CE_RadioButton, opt);
    }
};
} // namespace

RadioButton::RadioButton(AppWindow* window, Control* parent)
    : Control(window, new FittedRadioButton(), "RadioButton", parent) {
    auto* b = static_cast<QRadioButton*>(Widget());
    QObject::connect(b, &QRadioButton::toggled, b, [this](bool on) {
        if (on && ValueChanged) ValueChanged(*this);
    });
}

void RadioButton::SetCaption(const QString& text) {
    caption_ = text;
    QString shown = text;
    shown.replace("&", "&&");
    static_cast<QRadioButton*>(Widget())->setText(shown);
}

bool RadioButton::Value() const {
    return static_cast<QRadioButton*>(Widget())->isChecked();
}

void RadioButton::SetValue(bool on) {
    auto* b = static_cast<QRadioButton*>(Widget());
    // Checking needs no special case, because the group unchecks the previous button itself.
    if (on) {
        b->setChecked(true);
    } else if (b->isChecked()) {
        // Exclusive buttons refuse to uncheck themselves.
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
}

} // namespace platform
