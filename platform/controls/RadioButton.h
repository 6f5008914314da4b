#pragma once
#include "platform/controls/Control.h"

#include <QString>
#include <functional>

namespace platform {

// A radio button. The buttons of one parent exclude each other; selecting one
// (by click or by the program) raises ValueChanged for it alone, never for
// the button it deselects.
class RadioButton : public Control {
public:
    explicit RadioButton(AppWindow* window, Control* parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& text);
    bool Value() const;
    // True selects this button and deselects its siblings; false only
    // deselects it (no event).
    void SetValue(bool on);

    std::function<void(RadioButton&)> ValueChanged;

private:
    QString caption_;
};

} // namespace platform
