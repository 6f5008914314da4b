#include "windows/prefs/WinPrefs.h"

#include "app/App.h"
#include "mainwindow/WinMain.h"
#include "platform/DialogResponder.h"
#include "platform/MultiLineText.h"
#include "platform/PushButton.h"
#include "platform/ScreenSize.h"
#include "platform/SoundClip.h"
#include "platform/ThemeColour.h"
#include "support/ProgramSandbox.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPalette>
#include <QWidget>
#include <gtest/gtest.h>

// Shows the window on the defaults in the light and the dark appearance and
// grabs it; with REBAPTOR_SHOTS set, the pictures are kept there
// (WinPrefs-light.png, WinPrefs-dark.png) for a look.
TEST(PrefsShot, BothAppearancesKeepTheAreasWhite) {
    testsupport::ProgramSandbox sandbox(testsupport::ProgramSandbox::LaterRun);
    ASSERT_NE(WinMain::Instance(), nullptr);
    const QPalette light = QApplication::palette();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(40, 40, 44));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(30, 30, 32));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Button, QColor(60, 60, 64));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    for (bool isDark : {false, true}) {
        SCOPED_TRACE(isDark ? "dark" : "light");
        QApplication::setPalette(isDark ? dark : light);
        EXPECT_EQ(platform::ThemeColour::IsDarkMode(), isDark);
        WinPrefs* w = WinPrefs::Instance();
        ASSERT_NE(w, nullptr);
        w->PushButtReglDef()->Press();
        w->Show();
        testsupport::PumpFor(100);
        const QImage shot = w->Content()->grab().toImage();
        EXPECT_EQ(shot.size(), QSize(540, 487));
        for (platform::MultiLineText* a : {w->EdFieldFind(), w->EdFieldRepl(), w->EdFieldCaractWeb()}) {
            const QRect r = a->Bounds();
            EXPECT_EQ(QColor(shot.pixel(r.right() - 6, r.bottom() - 6)), QColor(Qt::white));
        }
        const QByteArray dir = qgetenv("REBAPTOR_SHOTS");
        if (!dir.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(dir));
            EXPECT_TRUE(
                shot.save(QString::fromLocal8Bit(dir) + (isDark ? QStringLiteral("/WinPrefs-dark.png")
                                                                : QStringLiteral("/WinPrefs-light.png"))));
        }
        w->PushButtAnnuler()->Press();
    }
    QApplication::setPalette(light);
}
