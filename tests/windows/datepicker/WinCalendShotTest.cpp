/*
 * Each test shows the date picker modally through GetDate and inspects it while it is open: a
 * queued single-shot or WhenShown callback lets events run, grabs images or reads colours and
 * geometry, then presses the cancel button so GetDate returns and the checks run afterwards. Every
 * test first installs a GlobalStateGuard, a DialogResponder, a fixed 1920x1080 screen and silent
 * sounds. The checks cover drawing in two modes, readable text under a dark palette, whole month
 * and year items, the order of the lists and fields, and a visible focus on the default button.
 */
#include "WhenShown.h"
#include "windows/datepicker/WinCalend.h"

#include "platform/controls/DialogResponder.h"
#include "platform/controls/PopupList.h"
#include "platform/controls/ScreenSize.h"
#include "platform/controls/TextEntryField.h"
#include "platform/media/SoundClip.h"
#include "support/Appearance.h"
#include "support/GlobalState.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

// Shows the picker and grabs it; with REBAPTOR_SHOTS set, the pictures are
// kept there (WinCalend.png, WinCalend-time.png) for a look.
TEST(DatePickerShot, ShownWindowDrawsTheGridTheClockAndTheFields) {
    testsupport::GlobalStateGuard guard;
    platform::DialogResponder responder;
    platform::ScreenSize::Override(1920, 1080);
    platform::SoundClip::SetSilent(true);
    // Mode 0 saves as WinCalend.png and mode 2 as WinCalend-time.png, so each mode keeps its own
    // picture.
    for (int16_t mode : {0, 2}) {
        WinCalend* w = platform::Instance<WinCalend>();
        ASSERT_NE(w, nullptr);
        QImage shot;
        // Queued before GetDate, so it fires inside GetDate's modal wait with the window up;
        // pressing cancel at its end is what lets GetDate return.
        QTimer::singleShot(0, [&] {
            // Lets pending layout and painting finish so the grab shows the drawn window, not a
            // blank one.
            testsupport::PumpFor(100);
            shot = w->Widget()->grab().toImage();
            w->PushBtnAnnul()->Press();
        });
        w->GetDate(platform::DateTimeStamp::FromParts(2026, 3, 13, 19, 3, 2), false, mode, 400, 300);
        ASSERT_FALSE(shot.isNull());
        EXPECT_GE(shot.width(), 304);
        EXPECT_GE(shot.height(), 228);
        // The pixel two in from the bottom-left corner serves as the background.
        const QRgb bg = shot.pixel(2, shot.height() - 2);
        int other = 0;
        // Sampling every third pixel both ways gives about 102x76 = 7752 samples at the minimum
        // 304x228 size; more than 500 must differ from the background, which an empty window
        // fails.
        for (int y = 0; y < shot.height(); y += 3)
            for (int x = 0; x < shot.width(); x += 3)
                other += shot.pixel(x, y) != bg;
        EXPECT_GT(other, 500);
        const QByteArray dir = qgetenv("REBAPTOR_SHOTS");
        if (!dir.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(dir));
            EXPECT_TRUE(
                shot.save(QString::fromLocal8Bit(dir) + (mode == 0 ? QStringLiteral("/WinCalend.png")
                                                                   : QStringLiteral("/WinCalend-time.png"))));
        }
    }
    EXPECT_TRUE(responder.shown.isEmpty());
}

// In a dark appearance the chosen date, black on the window as designed,
// reads; the white time fields keep their black text.
TEST(DatePickerShot, TheDateReadsInTheDarkAppearance) {
    testsupport::GlobalStateGuard guard;
    platform::DialogResponder responder;
    platform::ScreenSize::Override(1920, 1080);
    platform::SoundClip::SetSilent(true);
    // The palette is application-wide, so the light one is kept and set back once GetDate returns.
    const QPalette light = QApplication::palette();
    QApplication::setPalette(testsupport::DarkPalette());
    WinCalend* w = platform::Instance<WinCalend>();
    ASSERT_NE(w, nullptr);
    // Starts non-empty so the final check fails if the callback never ran.
    QStringList unreadable{"not shown"};
    QColor fieldText;
    QTimer::singleShot(0, [&] {
        testsupport::PumpFor(100);
        unreadable = testsupport::UnreadableLabels(w);
        fieldText = w->TextFieldHrMnSc(0)->TextColor();
        w->PushBtnAnnul()->Press();
    });
    w->GetDate(platform::DateTimeStamp::FromParts(2026, 3, 13, 19, 3, 2), false, 0, 400, 300);
    QApplication::setPalette(light);
    EXPECT_EQ(unreadable, QStringList());
    EXPECT_EQ(fieldText, QColor(Qt::black));
}

// Every month name and year shows whole in its list: the style draws the
// chosen row one pixel in from each side of the edit field and cuts what does
// not fit there. The lists stand apart, and apart from the time fields.
TEST(DatePickerShot, EveryMonthAndYearShowsWhole) {
    testsupport::GlobalStateGuard guard;
    platform::DialogResponder responder;
    platform::ScreenSize::Override(1920, 1080);
    platform::SoundClip::SetSilent(true);
    QStringList cut;
    QRect month, year, hours;
    WhenShown([&](WinCalend& w) {
        for (platform::PopupList* popup : {w.PopupMonth(), w.PopupYear()}) {
            // Builds a non-editable combo option to ask the style where it draws the chosen row's
            // text.
            auto* box = static_cast<QComboBox*>(popup->Widget());
            QStyleOptionComboBox opt;
            opt.initFrom(box);
            opt.editable = false;
            opt.frame = box->hasFrame();
            opt.subControls = QStyle::SC_All;
            const QRect field =
                box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
            const QFontMetrics fm(box->font());
            for (int i = 0; i < box->count(); ++i) {
                const QString text = box->itemText(i);
                // Two pixels come off for the one-pixel inset on each side: with an 80-pixel
                // field, text up to 78 pixels wide passes.
                if (fm.horizontalAdvance(text) > field.width() - 2 || fm.height() > field.height())
                    cut << QStringLiteral("%1 (%2x%3 in %4x%5)")
                               .arg(text)
                               .arg(fm.horizontalAdvance(text))
                               .arg(fm.height())
                               .arg(field.width() - 2)
                               .arg(field.height());
            }
        }
        // Bounds are read while the window is open and compared after GetDate returns.
        month = w.PopupMonth()->Bounds();
        year = w.PopupYear()->Bounds();
        hours = w.TextFieldHrMnSc(0)->Bounds();
        w.PushBtnAnnul()->Press();
    });
    platform::Instance<WinCalend>()->GetDate(platform::DateTimeStamp::FromParts(2026, 9, 13, 19, 3, 2), false,
                                             0, 400, 300);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("; ")).toStdString();
    // Month list left of the year list, year list left of the hour field, with month and year on
    // one row.
    EXPECT_LT(month.right(), year.left());
    EXPECT_LT(year.right(), hours.left());
    EXPECT_EQ(month.center().y(), year.center().y());
}

// The default button shows the focus once the keyboard brings it there: the
// style draws the default role and the focus alike.
TEST(DatePickerShot, TheFocusedDefaultButtonShowsItsFocus) {
    testsupport::GlobalStateGuard guard;
    platform::DialogResponder responder;
    platform::ScreenSize::Override(1920, 1080);
    platform::SoundClip::SetSilent(true);
    QImage away, focused;
    bool reached = false;
    WhenShown([&](WinCalend& w) {
        QWidget* valid = w.PushBtnValid()->Widget();
        // The grab before tabbing is the reference; TabTo reports whether the keyboard brought
        // focus to the button at all.
        away = valid->grab().toImage();
        reached = testsupport::TabTo(*w.PushBtnValid());
        focused = valid->grab().toImage();
        w.PushBtnAnnul()->Press();
    });
    platform::Instance<WinCalend>()->GetDate(platform::DateTimeStamp::FromParts(2026, 9, 13, 19, 3, 2), false,
                                             0, 400, 300);
    ASSERT_TRUE(reached);
    // Identical images would mean the focus draws the same as the default role alone.
    EXPECT_NE(focused, away);
}
