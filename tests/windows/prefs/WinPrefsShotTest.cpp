/*
 * Opens the preferences window on its defaults, first with the starting palette and then with a
 * dark one, and grabs its content. Each pass checks the grab's size, that no label is unreadable,
 * and that all three text areas still paint white near their lower-right corner. Annuler closes
 * the window after each pass, so the next pass opens a new one, and the starting palette is put
 * back at the end.
 */
#include "windows/prefs/WinPrefs.h"

#include "app/App.h"
#include "mainwindow/WinMain.h"
#include "platform/controls/DialogResponder.h"
#include "platform/controls/MultiLineText.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/ScreenSize.h"
#include "platform/controls/ThemeColour.h"
#include "platform/media/SoundClip.h"
#include "support/Appearance.h"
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
    // The starting palette serves both as the light appearance and as the one restored at the end,
    // so later tests are not left dark.
    const QPalette light = QApplication::palette();
    const QPalette dark = testsupport::DarkPalette();
    for (bool isDark : {false, true}) {
        SCOPED_TRACE(isDark ? "dark" : "light");
        QApplication::setPalette(isDark ? dark : light);
        // Confirms the palette change really switched the dark mode before the colours are judged.
        EXPECT_EQ(platform::ThemeColour::IsDarkMode(), isDark);
        WinPrefs* w = WinPrefs::Instance();
        ASSERT_NE(w, nullptr);
        // The defaults button fills the form, so both pictures show the same content whatever
        // settings the sandbox loaded.
        w->PushButtReglDef()->Press();
        w->Show();
        testsupport::PumpFor(100);
        const QImage shot = w->Content()->grab().toImage();
        EXPECT_EQ(shot.size(), QSize(540, 487));
        EXPECT_EQ(testsupport::UnreadableLabels(w), QStringList());
        for (platform::MultiLineText* a : {w->EdFieldFind(), w->EdFieldRepl(), w->EdFieldCaractWeb()}) {
            const QRect r = a->Bounds();
            // The pixel sampled sits 6 pixels in from the area's bottom-right corner, inside the
            // area and clear of its border.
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
