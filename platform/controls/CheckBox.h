#pragma once
#include "platform/controls/Control.h"

#include <QString>
#include <functional>

namespace platform {

// A check box. A value set by the program raises ValueChanged as a click does.
class CheckBox : public Control {
public:
    explicit CheckBox(AppWindow* window, Control* parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& text);
    bool Value() const;
    void SetValue(bool on);

    std::function<void(CheckBox&)> ValueChanged;

private:
    QString caption_;
};

} // namespace platform
