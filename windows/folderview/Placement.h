#pragma once
// Where the folder view settings window stands relative to the main window.
// Pure arithmetic on rectangles, so that it can be checked without windows.
#include "util/WindowRect.h"

#include <cstdint>

namespace folderview {

// What the placement remembers between calls: the offsets from the main
// window's top-left corner and the main window's size when they were taken.
struct PlacementMemory {
    int32_t decalX = 0;
    int32_t decalY = 0;
    int32_t memLargMain = 0;
    int32_t memHautMain = 0;
};

struct PlacementResult {
    bool move = false; // give the window (left, top)
    int32_t left = 0;
    int32_t top = 0;
};

// followMain: keep the place relative to the main window after it moved or was
// resized. Otherwise snap puts the window beside the main window's lower right
// corner, and no snap keeps where it is. In every case the window is kept on
// the screen. Updates mem when the place is to be remembered.
PlacementResult Place(PlacementMemory& mem, const WindowRect& mainWin, const WindowRect& self,
                      int32_t screenWidth, int32_t screenHeight, bool followMain, bool snap);

} // namespace folderview
