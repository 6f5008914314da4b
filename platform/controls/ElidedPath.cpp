/*
 * Shortens a path to a pixel width. It elides the middle of the folder part and keeps the item's
 * name whole, and falls back to eliding the name alone.
 */
#include "platform/controls/ElidedPath.h"

#include <QFontMetrics>

namespace platform {

QString ElidedPath(const QString& path, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(path) <= width) return path;
    // Searching from the second-to-last character keeps a final "/" with the name: "/a/b/c/"
    // splits into "/a/b/" and "c/".
    const qsizetype cut = path.size() > 1 ? path.lastIndexOf(u'/', path.size() - 2) : -1;
    const QString folder = path.left(cut + 1);
    const QString name = path.mid(cut + 1);
    // The two parts measured apart may come out a pixel wider together.
    for (int room = width - metrics.horizontalAdvance(name); room > 0 && !folder.isEmpty(); room -= 2) {
        const QString head = metrics.elidedText(folder, Qt::ElideMiddle, room);
        if (head.isEmpty()) break;
        const QString shown = head + name;
        if (metrics.horizontalAdvance(shown) <= width) return shown;
    }
    // Reached when the name leaves no room, or when no shortened folder fits beside it.
    return metrics.elidedText(name, Qt::ElideMiddle, width);
}

} // namespace platform
