#pragma once
#include "platform/controls/Control.h"

#include <cstdint>
#include <functional>

namespace platform {

// A slider. ValueChanged follows the thumb while it is dragged (live) and
// answers values set by the program as well.
class Slider : public Control {
public:
    explicit Slider(AppWindow* window, Control* parent = nullptr, bool vertical = false);

    int64_t Value() const;
    void SetValue(int64_t v);
    int64_t MinimumValue() const;
    void SetMinimumValue(int64_t v);
    int64_t MaximumValue() const;
    void SetMaximumValue(int64_t v);
    int64_t LineStep() const;
    void SetLineStep(int64_t v);
    int64_t PageStep() const;
    void SetPageStep(int64_t v);
    bool LiveScroll() const;
    void SetLiveScroll(bool on);

    std::function<void(Slider&)> ValueChanged;
};

} // namespace platform
