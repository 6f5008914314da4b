#include "windows/folderview/WinIcDoss.h"

#include "app/App.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

// Shows the window and grabs it; with REBAPTOR_SHOTS set, the picture is kept
// there as WinIcDoss.png for a look.
TEST(FolderViewShot, ShownWindowDrawsItsControls) {
    App app;
    WinIcDoss* win = platform::Instance<WinIcDoss>();
    win->SetChoice(WinIcDoss::ValTaillicon, 32);
    win->SetChoice(WinIcDoss::Taillicon, 1);
    win->Show();
    testsupport::PumpFor(50);
    const QImage shot = win->Content()->grab().toImage();
    EXPECT_EQ(shot.size(), QSize(488, 414));
    // Something other than the background is drawn.
    const QRgb bg = shot.pixel(2, 2);
    int other = 0;
    for (int y = 0; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3)
            other += shot.pixel(x, y) != bg;
    EXPECT_GT(other, 500);
    const QByteArray dir = qgetenv("REBAPTOR_SHOTS");
    if (!dir.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        EXPECT_TRUE(shot.save(QString::fromLocal8Bit(dir) + "/WinIcDoss.png"));
    }
    delete win;
}
