/*
 * Wraps a Qt radio button whose toggled signal raises ValueChanged only when the button turns on,
 * so the siblings it deselects stay quiet.
 */
#include "platform/controls/RadioButton.h"

#include "platform/controls/FittedButton.h"

#include <QRadioButton>

namespace platform {

using FittedRadioButton = FittedButton<QRadioButton, QStyle::SE_RadioButtonContents, QStyle::CE_RadioButton>;

RadioButton::RadioButton(AppWindow* window, Control* parent)
    : Control(window, new FittedRadioButton(), "RadioButton", parent) {
    auto* b = static_cast<QRadioButton*>(Widget());
    QObject::connect(b, &QRadioButton::toggled, b, [this](bool on) {
        if (on) Raise("ValueChanged", ValueChanged, *this);
    });
}

void RadioButton::SetCaption(const QString& text) {
    caption_ = text;
    QString shown = text;
    // Each "&" is doubled so that it shows rather than marking an access key.
    shown.replace("&", "&&");
    static_cast<QRadioButton*>(Widget())->setText(shown);
}

bool RadioButton::Value() const {
    return static_cast<QRadioButton*>(Widget())->isChecked();
}

void RadioButton::SetValue(bool on) {
    auto* b = static_cast<QRadioButton*>(Widget());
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
