// The saved-window rectangle: which saved rectangles a window opens at again,
// and how a rectangle is held to the range the preferences file reads back.
#include "util/WindowRect.h"

#include <gtest/gtest.h>

TEST(WindowRect, ASavedRectangleIsKeptOnlyWhollyOnTheMainScreen) {
    const WindowRect fallback{500, 60, 280, 500};
    const struct {
        WindowRect saved;
        bool kept;
        const char* why;
    } cases[] = {
        {{-1, -1, 0, 0}, false, "never saved"},
        {{0, 30, 260, 300}, true, "left 0, top 30, minimum size"},
        {{-1, 100, 300, 400}, false, "left below 0 (a screen on the left)"},
        {{100, 29, 300, 400}, false, "top 29"},
        {{100, 100, 259, 400}, false, "width below the minimum"},
        {{100, 100, 300, 299}, false, "height below the minimum"},
        {{1620, 100, 300, 400}, true, "right edge on the screen's border"},
        {{1621, 100, 300, 400}, false, "right edge one beyond (a screen on the right)"},
        {{100, 680, 300, 400}, true, "bottom edge on the screen's border"},
        {{100, 681, 300, 400}, false, "bottom edge one beyond"},
        // Sums that would wrap in 16 or 32 bits.
        {{32000, 100, 1000, 400}, false, "left 32000, width 1000"},
        {{100, 32000, 300, 1000}, false, "top 32000, height 1000"},
        {{32767, 32767, 32767, 32767}, false, "largest 16-bit values"},
        {{2147483000, 100, 2147483000, 400}, false, "sum beyond 32 bits"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(FitsScreen(c.saved, 260, 300, 1920, 1080), c.kept);
        EXPECT_EQ(OpeningRect(c.saved, 260, 300, 1920, 1080, fallback), c.kept ? c.saved : fallback);
    }
    // A small screen still gets the fallback, unchanged.
    EXPECT_EQ(OpeningRect({-1, -1, 0, 0}, 260, 300, 640, 480, fallback), fallback);
}

TEST(WindowRect, StoredValuesAreHeldTo16Bits) {
    EXPECT_EQ(WindowRect::Stored(10, 40, 280, 500), (WindowRect{10, 40, 280, 500}));
    EXPECT_EQ(WindowRect::Stored(-40000, 70000, 32767, 32768), (WindowRect{-32768, 32767, 32767, 32767}));
}
