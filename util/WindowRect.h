#pragma once
// A window's saved rectangle and the one rule that decides whether a saved
// rectangle can be used again when the window opens.
#include <cstdint>

struct WindowRect {
    int32_t left = 0, top = 0, width = 0, height = 0;
    bool operator==(const WindowRect&) const = default;

    // The rectangle as the preferences file keeps it: each value held to the
    // 16-bit range it is read back in.
    static WindowRect Stored(int64_t left, int64_t top, int64_t width, int64_t height);
};

// Whether a saved rectangle can be shown whole: left 0 or more, top 30 or
// more (a title bar above the screen could not be caught again), at least the
// minimum size, right and bottom edges on the main screen (an edge on the
// screen's border counts). Sums are formed wide, so no edge wraps round.
bool FitsScreen(const WindowRect& r, int32_t minWidth, int32_t minHeight, int32_t screenWidth,
                int32_t screenHeight);

// The rectangle a window opens at: the saved one when it fits, else fallback.
WindowRect OpeningRect(const WindowRect& saved, int32_t minWidth, int32_t minHeight, int32_t screenWidth,
                       int32_t screenHeight, const WindowRect& fallback);
