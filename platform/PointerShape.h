#pragma once

namespace platform {

class Control;

// The mouse pointer's shape.
class PointerShape {
public:
    enum class Shape { Standard, Arrow, PointingFinger };

    // Forces a shape over the whole application; Reset lifts it, so that each
    // window's own pointer applies again.
    static void SetApplication(Shape s);
    static void ResetApplication();
    // None forced: Standard.
    static Shape Application();
    // The shape over one control.
    static void SetFor(Control& c, Shape s);
};

} // namespace platform
