#include "platform/CheckBox.h"

#include <QCheckBox>

namespace platform {

CheckBox::CheckBox(AppWindow* window, Control* parent)
    : Control(window, new QCheckBox(), "CheckBox", parent) {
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
