/*
 * Narrows stored window rectangles to the 16-bit range and chooses the opening rectangle: the
 * saved one when FitsScreen accepts it, else the fallback.
 */
#include "util/WindowRect.h"

#include <algorithm>
#include <limits>

WindowRect WindowRect::Stored(int64_t left, int64_t top, int64_t width, int64_t height) {
    auto narrow = [](int64_t v) {
        // Values are clamped, not truncated: 40000 is stored as 32767 and -40000 as -32768.
        return int32_t(
            std::clamp<int64_t>(v, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
    };
    return {narrow(left), narrow(top), narrow(width), narrow(height)};
}

bool FitsScreen(const WindowRect& r, int32_t minWidth, int32_t minHeight, int32_t screenWidth,
                int32_t screenHeight) {
    return r.left >= 0 && r.top >= 30 && r.width >= minWidth && r.height >= minHeight &&
           int64_t(r.left) + r.width <= screenWidth && int64_t(r.top) + r.height <= screenHeight;
}

WindowRect OpeningRect(const WindowRect& saved, int32_t minWidth, int32_t minHeight, int32_t screenWidth,
                       int32_t screenHeight, const WindowRect& fallback) {
    return FitsScreen(saved, minWidth, minHeight, screenWidth, screenHeight) ? saved : fallback;
}
