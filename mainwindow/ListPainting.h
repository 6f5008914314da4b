#pragma once
// The paintings the program's lists share: the row bands of a list and the
// frame shown over a drop target while items are dragged over it. The file
// list, the extension table and the cleaning window's names list use them.
#include <cstdint>

namespace platform {
class Graphics;
}

namespace listpainting {

// Fills the cell's background for its row's band (every other row in the
// light appearance, every row in the dark one). Always false: the list still
// draws the selection and the cell's text.
bool PaintRowBackground(platform::Graphics& g, int64_t row);

// The drop frame over the whole canvas: a rounded black veil at 30 %.
void PaintDropFrame(platform::Graphics& g);

} // namespace listpainting
