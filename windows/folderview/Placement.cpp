#include "windows/folderview/Placement.h"

#include <algorithm>
#include <limits>

namespace folderview {

namespace {

// Sums are formed in 64 bits and stored saturated, so no result wraps.
int32_t Store(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

PlacementResult Place(PlacementMemory& mem, const WindowRect& mainWin, const WindowRect& self,
                      int32_t screenWidth, int32_t screenHeight, bool followMain, bool snap) {
    bool record = false;
    bool move = false;
    int32_t left = 0;
    int32_t top = 0;

    if (followMain) {
        move = true;
        int64_t l = int64_t(mainWin.left) + mem.decalX;
        int64_t t = int64_t(mainWin.top) + mem.decalY;
        // Right of the main window's middle: keep the distance to its right
        // edge; likewise below the middle for the bottom edge. Doubled to
        // compare half pixels exactly.
        if (2 * int64_t(self.left) > 2 * int64_t(mainWin.left) + mem.memLargMain)
            l += int64_t(mainWin.width) - mem.memLargMain;
        if (2 * int64_t(self.top) > 2 * int64_t(mainWin.top) + mem.memHautMain)
            t += int64_t(mainWin.height) - mem.memHautMain;
        left = Store(l);
        top = Store(t);
    } else if (snap) {
        record = move = true;
        left = Store(int64_t(mainWin.left) + mainWin.width + 10);
        top = Store(int64_t(mainWin.top) + mainWin.height - (int64_t(self.height) + 48));
    } else {
        record = true;
        left = self.left;
        top = self.top;
    }

    if (left < 0) {
        left = 0;
        record = move = true;
    } else if (int64_t(screenWidth) < int64_t(self.width) + left) {
        left = Store(int64_t(screenWidth) - self.width);
        record = move = true;
    }

    // A title bar above the top of the screen could not be caught again.
    if (top < 30) {
        top = 60;
        record = move = true;
    } else if (int64_t(screenHeight) < int64_t(self.height) + top) {
        top = Store(int64_t(screenHeight) - self.height);
        record = move = true;
    }

    if (record) {
        mem.decalX = Store(int64_t(left) - mainWin.left);
        mem.decalY = Store(int64_t(top) - mainWin.top);
        mem.memLargMain = mainWin.width;
        mem.memHautMain = mainWin.height;
    }
    return {move, left, top};
}

} // namespace folderview
