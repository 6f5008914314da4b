#include "windows/folderview/Placement.h"

#include <gtest/gtest.h>

using folderview::Place;
using folderview::PlacementMemory;

namespace {

constexpr int32_t kW = 488, kH = 414; // the window's fixed size

struct Case {
    const char* name;
    WindowRect self;
    int32_t screenW, screenH;
    bool snap;
    bool move;
    int32_t left, top;
};

} // namespace

// Snap and stay, with the screen limits applied after them.
TEST(Placement, SnapAndStayKeepTheWindowOnScreen) {
    const WindowRect mainWin{20, 60, 860, 640};
    const Case cases[] = {
        {"snap beside the lower right corner", {0, 0, kW, kH}, 1920, 1080, true, true, 890, 238},
        {"snap pulled in on a narrow screen", {0, 0, kW, kH}, 1280, 1080, true, true, 1280 - kW, 238},
        {"stay inside the screen", {300, 200, kW, kH}, 1920, 1080, false, false, 300, 200},
        {"stay with the right edge on the screen edge",
         {1920 - kW, 200, kW, kH},
         1920,
         1080,
         false,
         false,
         1920 - kW,
         200},
        {"stay one pixel past the right edge",
         {1921 - kW, 200, kW, kH},
         1920,
         1080,
         false,
         true,
         1920 - kW,
         200},
        {"left below 0 becomes 0, right edge not tested", {-5, 200, kW, kH}, 400, 1080, false, true, 0, 200},
        {"top 29 goes to 60", {300, 29, kW, kH}, 1920, 1080, false, true, 300, 60},
        {"top 30 stays", {300, 30, kW, kH}, 1920, 1080, false, false, 300, 30},
        {"top below 30 not tested against the bottom", {300, -100, kW, kH}, 1920, 300, false, true, 300, 60},
        {"bottom past the screen", {300, 900, kW, kH}, 1920, 1080, false, true, 300, 1080 - kH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlacementMemory mem;
        auto r = Place(mem, mainWin, c.self, c.screenW, c.screenH, false, c.snap);
        EXPECT_EQ(r.move, c.move);
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.top, c.top);
        // Snap and stay always remember the final place.
        EXPECT_EQ(mem.decalX, c.left - 20);
        EXPECT_EQ(mem.decalY, c.top - 60);
        EXPECT_EQ(mem.memLargMain, 860);
        EXPECT_EQ(mem.memHautMain, 640);
    }
}

TEST(Placement, FollowsMovesAndResizesOfTheMainWindow) {
    PlacementMemory mem;
    WindowRect mainWin{20, 60, 860, 640};
    WindowRect self{890, 500, kW, kH}; // right of and below the main window's middle
    auto r = Place(mem, mainWin, self, 4000, 3000, false, false);
    EXPECT_FALSE(r.move);

    // Moved: the window moves by the same amounts; the memory stays.
    mainWin = {120, 110, 860, 640};
    r = Place(mem, mainWin, self, 4000, 3000, true, false);
    EXPECT_TRUE(r.move);
    EXPECT_EQ(r.left, 990);
    EXPECT_EQ(r.top, 550);
    EXPECT_EQ(mem.decalX, 870);
    EXPECT_EQ(mem.decalY, 440);
    self.left = r.left, self.top = r.top;

    // Made 120 wider and 30 taller twice: the distance to the right and bottom
    // edges holds, measured from the size remembered at the last record.
    mainWin = {120, 110, 980, 670};
    r = Place(mem, mainWin, self, 4000, 3000, true, false);
    EXPECT_EQ(r.left, 1110);
    EXPECT_EQ(r.top, 580);
    self.left = r.left, self.top = r.top;
    mainWin = {120, 110, 1100, 700};
    r = Place(mem, mainWin, self, 4000, 3000, true, false);
    EXPECT_EQ(r.left, 1230);
    EXPECT_EQ(r.top, 610);
    EXPECT_EQ(mem.memLargMain, 860);
}

TEST(Placement, FollowKeepsTheLeftDistanceLeftOfTheMiddle) {
    PlacementMemory mem;
    WindowRect mainWin{500, 400, 860, 640};
    WindowRect self{600, 450, kW, kH}; // left of and above the middle
    Place(mem, mainWin, self, 4000, 3000, false, false);
    mainWin.width += 120;
    mainWin.height += 50;
    auto r = Place(mem, mainWin, self, 4000, 3000, true, false);
    EXPECT_TRUE(r.move);
    EXPECT_EQ(r.left, 600);
    EXPECT_EQ(r.top, 450);

    // Exactly on the middle is not right of it (half pixels count).
    PlacementMemory m2;
    WindowRect odd{0, 100, 861, 641};
    WindowRect mid{430, 420, kW, kH}; // 430 < 430.5, 420 < 420.5
    Place(m2, odd, mid, 4000, 3000, false, false);
    odd.width += 100;
    odd.height += 100;
    r = Place(m2, odd, mid, 4000, 3000, true, false);
    EXPECT_EQ(r.left, 430);
    EXPECT_EQ(r.top, 420);
}

TEST(Placement, FollowPastTheScreenEdgeRebasesTheMemory) {
    PlacementMemory mem;
    WindowRect mainWin{20, 60, 860, 640};
    WindowRect self{0, 0, kW, kH};
    auto r = Place(mem, mainWin, self, 1920, 1080, false, true);
    self.left = r.left, self.top = r.top; // 890, 238

    mainWin.left = 700; // would put the window at 1570
    r = Place(mem, mainWin, self, 1920, 1080, true, false);
    EXPECT_TRUE(r.move);
    EXPECT_EQ(r.left, 1920 - kW);
    EXPECT_EQ(mem.decalX, 1920 - kW - 700);
    EXPECT_EQ(mem.decalY, 178);
}

TEST(Placement, MemoryStillZeroPutsTheWindowOnTheMainCorner) {
    PlacementMemory mem;
    WindowRect mainWin{100, 200, 800, 600};
    auto r = Place(mem, mainWin, {50, 100, kW, kH}, 4000, 3000, true, false);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 200);
    // Right of and below the main window's corner: its full size is added.
    r = Place(mem, mainWin, {150, 250, kW, kH}, 4000, 3000, true, false);
    EXPECT_EQ(r.left, 900);
    EXPECT_EQ(r.top, 800);
}

TEST(Placement, LargeCoordinatesDoNotWrap) {
    // Values beyond 16 bits are kept whole.
    PlacementMemory mem;
    WindowRect mainWin{40000, 60, 860, 640};
    auto r = Place(mem, mainWin, {0, 0, kW, kH}, 100000, 1080, false, true);
    EXPECT_EQ(r.left, 40870);
    EXPECT_EQ(mem.decalX, 870);
}
