#pragma once
#include "platform/controls/Control.h"

#include <functional>

namespace platform {

// Up and down arrows, one above the other. A press on an arrow raises its
// event, and again while the mouse stays down. It never takes the focus.
class SpinArrows : public Control {
public:
    explicit SpinArrows(AppWindow* window, Control* parent = nullptr);

    // Raise the events as a press of the arrow does (enabled arrows only).
    void PressUp();
    void PressDown();

    std::function<void(SpinArrows&)> UpPressed;
    std::function<void(SpinArrows&)> DownPressed;
};

} // namespace platform
