/*
 * Shrinks a font's point size until a text fits a width.
 */
#include "platform/controls/FittedFont.h"

#include <QFontMetricsF>

namespace platform {

QFont FittedFont(const QFont& font, const QString& text, qreal room) {
    const qreal natural = QFontMetricsF(font).horizontalAdvance(text);
    if (natural <= room || room <= 0 || text.isEmpty()) return font;
    QFont f = font;
    // A font not sized in points reports no point size, so 9 is assumed. A text 120 wide in a room
    // of 100 at 9 points starts at 7.5, then steps down by a quarter point until it fits or the
    // size reaches 4.
    const qreal size0 = font.pointSizeF() > 0 ? font.pointSizeF() : 9;
    qreal size = size0 * room / natural;
    f.setPointSizeF(size);
    while (size > 4 && QFontMetricsF(f).horizontalAdvance(text) > room) {
        size -= 0.25;
        f.setPointSizeF(size);
    }
    return f;
}

} // namespace platform
