#pragma once
#include <QFont>
#include <QString>

namespace platform {

// The designed sizes of captions were measured with another system font: a
// one-line text wider than the room it has is drawn with a smaller font rather
// than cut off. Gives the font unchanged when the text fits.
QFont FittedFont(const QFont& font, const QString& text, qreal room);

} // namespace platform
