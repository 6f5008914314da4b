#pragma once

namespace platform {

class AppWindow;
class Control;

// The mouse pointer's shape.
class PointerShape {
public:
    enum class Shape { Standard, Arrow, PointingFinger, Busy };

    // Forces a shape over the whole application; Reset lifts it, so that each
    // window's own pointer applies again.
    static void SetApplication(Shape s);
    static void ResetApplication();
    // None forced: Standard.
    static Shape Application();
    // The shape over one control.
    static void SetFor(Control& c, Shape s);
    // The shape over a whole window, where its controls set none of their own.
    static void SetForWindow(AppWindow& w, Shape s);
    static Shape OfWindow(const AppWindow& w);
};

// The busy pointer over the whole application while it lives; the shape
// forced before it comes back after.
class BusyPointer {
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    PointerShape::Shape previous_;
};

} // namespace platform
