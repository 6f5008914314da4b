#include "platform/controls/ElidedPath.h"

#include <QApplication>
#include <QFontMetrics>
#include <gtest/gtest.h>

using platform::ElidedPath;

// A long path keeps its start and the item's own name whole, losing the
// middle of its folders; a name wider than the room loses its own middle, so
// that its end (the extension) still shows.
TEST(ElidedPath, TheNameStaysWholeAndTheFoldersLoseTheirMiddle) {
    const QFontMetrics fm(QApplication::font());
    const QString photo = "/home/marie/Documents/Photos/2024/Vacances en Bretagne/IMG_0001.jpg";
    const QString folder = "/home/marie/Documents/Photos/2024/Vacances en Bretagne/";
    const QString longName = "/home/marie/Un nom de fichier bien trop long pour la colonne du chemin.pdf";
    auto w = [&](const QString& s) { return fm.horizontalAdvance(s); };
    struct Case {
        const char* what;
        QString path;
        int width;
        QString start, end; // what the shown text begins and ends with
    };
    const Case cases[] = {
        {"fits", photo, w(photo), photo, photo},
        {"folders cut", photo, w("/home/…/IMG_0001.jpg") + 30, "/ho", "/IMG_0001.jpg"},
        {"only the name and the mark", photo, w("…IMG_0001.jpg") + 1, "…", "IMG_0001.jpg"},
        {"a folder keeps its own name", folder, w("/home/…/Vacances en Bretagne/") + 10, "/ho",
         "/Vacances en Bretagne/"},
        {"a name too long", longName, w(longName) / 3, "Un", ".pdf"},
        {"a bare name too long", "Un nom de fichier bien trop long.pdf", w("Un nom de fichier"), "Un",
         ".pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString shown = ElidedPath(c.path, fm, c.width);
        EXPECT_LE(w(shown), c.width) << shown.toStdString();
        EXPECT_TRUE(shown.startsWith(c.start)) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(c.end)) << shown.toStdString();
        EXPECT_EQ(shown.contains(u'…'), shown != c.path) << shown.toStdString();
    }
}
