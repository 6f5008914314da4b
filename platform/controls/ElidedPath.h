#pragma once
#include <QString>

class QFontMetrics;

namespace platform {

// A path shown in that width: whole when it fits, else its folder part loses
// its middle and the item's own name (a folder's with its final "/") stays
// whole; a name wider than the room loses its own middle.
QString ElidedPath(const QString& path, const QFontMetrics& metrics, int width);

} // namespace platform
