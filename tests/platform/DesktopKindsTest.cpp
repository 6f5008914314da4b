/*
 * Exercises the desktop wrappers: sound clips with their play log and the system beep counter; the
 * overridable screen size, keyboard state and dark mode; the clipboard and the application pointer
 * shape; and bitmap images at several device pixel ratios. The play log, beep count and overrides
 * are process-wide, so each test clears what it sets or reads.
 */
#include "platform/controls/ClipboardText.h"
#include "platform/controls/KeyboardState.h"
#include "platform/controls/PointerShape.h"
#include "platform/controls/ScreenSize.h"
#include "platform/controls/ThemeColour.h"
#include "platform/media/BitmapImage.h"
#include "platform/media/Graphics.h"
#include "platform/media/SoundClip.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QImage>
#include <gtest/gtest.h>

using namespace platform;

TEST(SoundClip, PlayingFollowsStartAndLengthAndACopyLeavesTheFirstPlaying) {
    // The log is shared by all clips, so it is emptied before the plays are counted.
    SoundClip::ClearPlayLog();
    auto bop = SoundClip::Load("Bop.wav");
    ASSERT_NE(bop, nullptr);
    ASSERT_GT(bop->LengthMs(), 20);
    EXPECT_FALSE(bop->IsPlaying());
    bop->Play();
    EXPECT_TRUE(bop->IsPlaying());
    auto copy = bop->Copy();
    ASSERT_NE(copy, nullptr);
    // The copy plays on its own while the first clip keeps playing.
    copy->Play();
    EXPECT_TRUE(bop->IsPlaying());
    EXPECT_TRUE(copy->IsPlaying());

    QElapsedTimer t;
    t.start();
    copy->WaitForEnd();
    EXPECT_FALSE(copy->IsPlaying());
    // The clip may end up to 10 ms early, and up to a second late.
    EXPECT_GE(t.elapsed() + 5, copy->LengthMs() - 5);
    EXPECT_LT(t.elapsed(), copy->LengthMs() + 1000);
    // Each Play, the copy's included, adds the file name once.
    EXPECT_EQ(SoundClip::PlayLog(), QStringList({"Bop.wav", "Bop.wav"}));
}

TEST(SoundClip, MissingOrBrokenFilesGiveNoSound) {
    testsupport::TempTree t;
    EXPECT_EQ(SoundClip::Load("NoSuchSound.wav"), nullptr);
    EXPECT_EQ(SoundClip::Load(t.file("text.wav", "not a sound at all")), nullptr);
    // A RIFF header holding only the WAVE form type, with no format or data chunk, must be refused
    // like a missing file.
    QByteArray noData = "RIFF\x04\x00\x00\x00WAVE";
    EXPECT_EQ(SoundClip::Load(t.file("empty.wav", noData)), nullptr);
}

TEST(SystemBeep, CountedAndNotListedAsAProgramSound) {
    SoundClip::ClearPlayLog();
    SystemBeep::ResetCount();
    SystemBeep::Beep();
    SystemBeep::Beep();
    EXPECT_EQ(SystemBeep::Count(), 2);
    // Beeps are counted apart and never reach the sound play log.
    EXPECT_TRUE(SoundClip::PlayLog().isEmpty());
}

TEST(DesktopState, OverridesStandInForTheRealKeysScreenAndAppearance) {
    EXPECT_GT(ScreenSize::Width(), 0); // the real primary screen
    ScreenSize::Override(800, 600);
    EXPECT_EQ(ScreenSize::Width(), 800);
    EXPECT_EQ(ScreenSize::Height(), 600);
    ScreenSize::ClearOverride();

    KeyboardState::Override(true, false, true);
    EXPECT_TRUE(KeyboardState::AltKey());
    EXPECT_FALSE(KeyboardState::ControlKey());
    EXPECT_TRUE(KeyboardState::ShiftKey());
    KeyboardState::ClearOverride();
    // With the override cleared the real keyboard answers again.
    EXPECT_FALSE(KeyboardState::AltKey()); // nothing is held in a test run

    // The first colour is for the light appearance and the second for dark; Current picks one by
    // the present mode.
    const ThemeColour rows(QColor(0xF3F6FA), QColor(0x292626));
    ThemeColour::OverrideDarkMode(true);
    EXPECT_EQ(rows.Current(), QColor(0x292626));
    ThemeColour::OverrideDarkMode(false);
    EXPECT_EQ(rows.Current(), QColor(0xF3F6FA));
    ThemeColour::ClearOverride();

    ClipboardText::SetText("A1B2\tcafé");
    EXPECT_TRUE(ClipboardText::HasText());
    // A tab and a non-ASCII letter must come back unchanged.
    EXPECT_EQ(ClipboardText::Text(), "A1B2\tcafé");

    PointerShape::SetApplication(PointerShape::Shape::Arrow);
    PointerShape::SetApplication(PointerShape::Shape::Arrow); // forcing twice needs one reset
    EXPECT_EQ(PointerShape::Application(), PointerShape::Shape::Arrow);
    PointerShape::ResetApplication();
    EXPECT_EQ(PointerShape::Application(), PointerShape::Shape::Standard);
}

TEST(BitmapImage, ResourcePictureHasThreeResolutionsOfOneSize) {
    BitmapImage icon = BitmapImage::Resource("IconApp_128.png");
    ASSERT_FALSE(icon.IsNull());
    EXPECT_EQ(icon.Width(), 128);
    EXPECT_EQ(icon.Height(), 128);
    for (int k = 1; k <= 3; ++k) {
        // Scale k gives 128·k pixels with device pixel ratio k, so the size in points stays 128.
        QPixmap p = icon.AtScale(k);
        EXPECT_EQ(p.width(), 128 * k);
        EXPECT_EQ(p.devicePixelRatio(), k);
    }
    EXPECT_EQ(icon.Pixmap(2.0).width(), 256);
    EXPECT_TRUE(BitmapImage::Resource("Missing.png").IsNull());
}

TEST(BitmapImage, NewPictureStartsTransparentAndIsDrawnInPoints) {
    // 10 by 10 points at ratio 2 is 20 by 20 pixels, all fully transparent at first.
    BitmapImage pic(10, 10, 2.0);
    EXPECT_EQ(pic.Width(), 10);
    QImage before = pic.Pixmap().toImage();
    EXPECT_EQ(before.size(), QSize(20, 20));
    EXPECT_EQ(qAlpha(before.pixel(19, 19)), 0);
    pic.Draw([](Graphics& g) {
        g.SetDrawingColor(Qt::red);
        g.FillRectangle(5, 5, 5, 5); // the bottom right quarter
    });
    QImage after = pic.Pixmap().toImage();
    // Drawing is in points: points 5 to 10 become pixels 10 to 20, so pixel (15,15) is red and
    // pixel (4,4) stays clear.
    EXPECT_EQ(QColor(after.pixel(15, 15)), QColor(Qt::red));
    EXPECT_EQ(qAlpha(after.pixel(4, 4)), 0);
}
