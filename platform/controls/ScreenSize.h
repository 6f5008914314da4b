#pragma once

namespace platform {

// The main (primary) screen's size in pixels. Tests may fix it.
class ScreenSize {
public:
    static int Width();
    static int Height();

    static void Override(int width, int height);
    static void ClearOverride();
};

} // namespace platform
