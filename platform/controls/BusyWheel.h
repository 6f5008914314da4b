#pragma once
#include "platform/controls/Control.h"

namespace platform {

// A turning wheel shown while the program works. It never takes the focus and
// turns only while visible.
class BusyWheel : public Control {
public:
    explicit BusyWheel(AppWindow* window, Control* parent = nullptr);
};

} // namespace platform
