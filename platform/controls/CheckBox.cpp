/*
 * Wraps a Qt check box fitted to its contents. It raises ValueChanged on every toggle, whether
 * from a click or from SetValue, and keeps the caption as given while the box shows it with its
 * ampersands doubled.
 */
#include "platform/controls/CheckBox.h"

#include "platform/controls/FittedButton.h"

#include <QCheckBox>

namespace platform {

using FittedCheckBox = FittedButton<QCheckBox, QStyle::SE_CheckBoxContents, QStyle::CE_CheckBox>;

CheckBox::CheckBox(AppWindow* window, Control* parent)
    : Control(window, new FittedCheckBox(), "CheckBox", parent) {
    auto* b = static_cast<QCheckBox*>(Widget());
    // Qt emits toggled only when the state really changes, so setting the value it already holds
    // raises nothing.
    QObject::connect(b, &QCheckBox::toggled, b, [this](bool) { Raise("ValueChanged", ValueChanged, *this); });
}

void CheckBox::SetCaption(const QString& text) {
    caption_ = text;
    QString shown = text;
    // Doubling each & stops Qt taking it as a mnemonic marker, so "A&B" shows as written while
    // Caption still answers "A&B".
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
