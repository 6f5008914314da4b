#include "windows/about/WinInfos.h"

#include "app/App.h"
#include "mainwindow/UpdateCheck.h"
#include "platform/controls/DialogResponder.h"
#include "platform/controls/DrawingCanvas.h"
#include "platform/controls/IconButton.h"
#include "platform/controls/MultiLineText.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/ScreenSize.h"
#include "platform/controls/TextLabel.h"
#include "platform/controls/ThemeColour.h"
#include "platform/media/SoundClip.h"
#include "support/Appearance.h"
#include "support/GlobalState.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPalette>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
// The About window's settings, its dialogs answered.
struct AboutShot : ::testing::Test {
    AboutShot() {
        app.SetVersion(QStringLiteral("1.7.3"));
        platform::ScreenSize::Override(1920, 1080);
        platform::SoundClip::SetSilent(true);
    }
    App app;
    testsupport::GlobalStateGuard guard;
    platform::DialogResponder responder;
};
} // namespace

// Shows the window in the light and the dark appearance and grabs it: every
// label reads; with
// REBAPTOR_SHOTS set, the pictures are kept there (WinInfos-light.png,
// WinInfos-dark.png) for a look.
TEST_F(AboutShot, BothAppearancesKeepTheTextAreaWhiteAndSwapTheLogo) {
    const QPalette light = QApplication::palette();
    QImage logos[2];
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QApplication::setPalette(dark ? testsupport::DarkPalette() : light);
        EXPECT_EQ(platform::ThemeColour::IsDarkMode(), dark);
        WinInfos* w = WinInfos::Instance();
        ASSERT_NE(w, nullptr);
        w->Web2()->SetText("https://maker.test/");
        w->Email2()->SetText("auteur@maker.test");
        w->Show();
        testsupport::PumpFor(100);
        const QImage shot = w->Content()->grab().toImage();
        EXPECT_EQ(shot.size(), QSize(430, 480));
        // Name, version, rights and links read in both appearances.
        EXPECT_EQ(testsupport::UnreadableLabels(w), QStringList());
        // The text area keeps its white in both appearances.
        const QRect area = w->TexteInfo()->Bounds();
        EXPECT_EQ(QColor(shot.pixel(area.right() - 20, area.bottom() - 6)), QColor(Qt::white));
        logos[dark] = shot.copy(w->CanvDevLogo()->Bounds());
        // The icon draws something.
        const QImage icon = shot.copy(w->CanvIcon()->Bounds());
        int drawn = 0;
        for (int y = 0; y < icon.height(); y += 4)
            for (int x = 0; x < icon.width(); x += 4)
                drawn += icon.pixel(x, y) != shot.pixel(2, 2);
        EXPECT_GT(drawn, 50);
        const QByteArray dir = qgetenv("REBAPTOR_SHOTS");
        if (!dir.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(dir));
            EXPECT_TRUE(
                shot.save(QString::fromLocal8Bit(dir) + (dark ? QStringLiteral("/WinInfos-dark.png")
                                                              : QStringLiteral("/WinInfos-light.png"))));
        }
        w->BoutonOk()->Press();
    }
    QApplication::setPalette(light);
    EXPECT_NE(logos[0], logos[1]);
}

// In a build without the donation page its button is disabled, and looks it
// in both appearances: the caption stands out from the face much less than
// the enabled button's, which reads at 4.5:1 and more, and the face changes.
TEST_F(AboutShot, TheDisabledDonationButtonLooksDisabled) {
    const QPalette light = QApplication::palette();
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QApplication::setPalette(dark ? testsupport::DarkPalette() : light);
        double standOut[2] = {0, 0};
        QRgb face[2] = {0, 0};
        for (bool enabled : {true, false}) {
            updatecheck::SetHost(enabled ? QStringLiteral("maker.test") : QString());
            WinInfos* w = WinInfos::Instance();
            ASSERT_NE(w, nullptr);
            w->Show();
            testsupport::PumpFor(100);
            platform::IconButton* b = w->BevButtDon();
            EXPECT_EQ(b->Enabled(), enabled);
            // The face, within the bevel.
            const QImage shot = b->Widget()->grab().toImage();
            const QRect inside = shot.rect().adjusted(3, 3, -3, -3);
            standOut[enabled] = testsupport::StandOut(shot, inside);
            face[enabled] = shot.pixel(inside.topLeft());
            w->BoutonOk()->Press();
        }
        EXPECT_GE(standOut[true], 4.5);
        EXPECT_LT(standOut[false], standOut[true] / 2);
        EXPECT_GT(standOut[false], 1.5); // still there to be seen
        EXPECT_NE(face[false], face[true]);
    }
    updatecheck::SetHost(QString());
    QApplication::setPalette(light);
}

// Reached by the keyboard, the text and the default button show that they
// have the focus: each looks otherwise than while the focus is elsewhere.
TEST_F(AboutShot, KeyboardFocusShowsOnTheTextAndTheDefaultButton) {
    WinInfos* w = WinInfos::Instance();
    ASSERT_NE(w, nullptr);
    w->Show();
    testsupport::PumpFor(100);
    ASSERT_TRUE(w->BoutonOk()->Default());
    for (platform::Control* c : std::initializer_list<platform::Control*>{w->TexteInfo(), w->BoutonOk()}) {
        SCOPED_TRACE(c->Name().toStdString());
        platform::Control* other =
            c == w->BoutonOk() ? static_cast<platform::Control*>(w->TexteInfo()) : w->BoutonOk();
        ASSERT_TRUE(testsupport::TabTo(*other));
        const QImage away = c->Widget()->grab().toImage();
        ASSERT_TRUE(testsupport::TabTo(*c));
        EXPECT_NE(c->Widget()->grab().toImage(), away);
    }
    w->BoutonOk()->Press();
}
