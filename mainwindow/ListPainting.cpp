/*
 * Paints the shared list visuals onto a Graphics canvas the size of one cell or target, asking the
 * theme for the dark appearance on each call.
 */
#include "mainwindow/ListPainting.h"

#include "platform/controls/ThemeColour.h"
#include "platform/media/Graphics.h"

#include <QColor>

namespace listpainting {

bool PaintRowBackground(platform::Graphics& g, int64_t row) {
    const bool dark = platform::ThemeColour::IsDarkMode();
    const bool even = row % 2 == 0;
    // Odd rows in the light appearance are left unfilled, so they show the list's own background.
    if (even || dark) {
        if (dark)
            g.SetDrawingColor(even ? QColor(0x29, 0x26, 0x26) : QColor(0x21, 0x1E, 0x1E));
        else
            g.SetDrawingColor(QColor(0xF3, 0xF6, 0xFA));
        // Fills the canvas from its origin, whatever area the cell covers in the list.
        g.FillRectangle(0, 0, double(g.Width()), double(g.Height()));
    }
    return false;
}

void PaintDropFrame(platform::Graphics& g) {
    g.SetTransparency(70);
    g.SetDrawingColor(QColor(0, 0, 0));
    g.FillRoundRectangle(0, 0, double(g.Width()), double(g.Height()), 8, 8);
}

} // namespace listpainting
