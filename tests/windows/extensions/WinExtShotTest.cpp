#include "windows/extensions/WinExt.h"

#include "app/App.h"
#include "platform/controls/DropItems.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/controls/ScreenSize.h"
#include "support/GlobalState.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

// Shows the window on the default table and grabs it; with REBAPTOR_SHOTS
// set, the picture is kept there as WinExt.png for a look.
TEST(ExtTableShot, ShownWindowDrawsItsListAndButtons) {
    App app;
    testsupport::GlobalStateGuard guard;
    platform::ScreenSize::Override(1920, 1080);
    app.WExtPos = {-1, -1, 0, 0};
    app.SortTriListTabExt = true;
    app.TabExt = app.RetDefTabExt(0);
    app.TabType = app.RetDefTabExt(1);
    app.TabCreat = app.RetDefTabExt(2);
    WinExt* win = WinExt::Instance();
    ASSERT_NE(win, nullptr);
    win->ListBoxTabExt()->SetSelectedRowIndex(2);
    testsupport::PumpFor(50);
    const QImage shot = win->Content()->grab().toImage();
    EXPECT_EQ(shot.size(), QSize(280, 500));
    // Rows, header and buttons draw something other than the background.
    const QRgb bg = shot.pixel(2, 2);
    int other = 0;
    for (int y = 0; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3)
            other += shot.pixel(x, y) != bg;
    EXPECT_GT(other, 1000);

    // A drag over the list: the frame veils it, darker than the list alone.
    win->ListBoxTabExt()->DragEnter(*win->ListBoxTabExt(), platform::DropItems({"/"}), 1);
    testsupport::PumpFor(50);
    const QImage framed = win->Content()->grab().toImage();
    const QPoint inList = win->ListBoxTabExt()->Bounds().center();
    EXPECT_LT(qGray(framed.pixel(inList)), qGray(shot.pixel(inList)));
    const QByteArray dir = qgetenv("REBAPTOR_SHOTS");
    if (!dir.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        EXPECT_TRUE(shot.save(QString::fromLocal8Bit(dir) + "/WinExt.png"));
        EXPECT_TRUE(framed.save(QString::fromLocal8Bit(dir) + "/WinExtDrag.png"));
    }
}
