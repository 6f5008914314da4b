#include "platform/controls/CalendarPicker.h"
#include "platform/controls/AppWindow.h"
#include "platform/controls/TabOrder.h"
#include "platform/controls/TextEntryField.h"
#include "support/Appearance.h"
#include "support/GlobalState.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using platform::CalendarPicker;
using platform::DateTimeStamp;

namespace {

DateTimeStamp At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTimeStamp::FromParts(y, mo, d, h, mi, s);
}

// A picker of the date picker's size in a shown window, in the Paris time
// zone and an English session locale, which the picker must ignore.
struct Picker : ::testing::Test {
    testsupport::GlobalStateGuard guard;
    QLocale oldLocale;
    platform::AppWindow win;
    CalendarPicker* picker = nullptr;
    QList<DateTimeStamp> changes;

    void SetUp() override {
        DateTimeStamp::OverrideTimeZone("Europe/Paris");
        oldLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        win.SetBounds(40, 40, 320, 200);
        picker = win.Make<CalendarPicker>();
        picker->SetBounds(14, 13, 280, 152);
        picker->DateChanged = [this](CalendarPicker&, const DateTimeStamp& d) { changes << d; };
        win.Show();
        win.BringToFront();
        testsupport::PumpUntil([this] { return win.Widget()->isActiveWindow(); }, 1000);
    }
    void TearDown() override { QLocale::setDefault(oldLocale); }

    void Click(const QRect& r) {
        ASSERT_TRUE(r.isValid());
        QTest::mouseClick(picker->Widget(), Qt::LeftButton, {}, r.center());
    }
    void Key(Qt::Key k) { QTest::keyClick(picker->Widget(), k); }
};

} // namespace

TEST_F(Picker, FrenchMonthGridFromMondayWhateverTheLocale) {
    picker->SetSelectedDate(At(2026, 1, 15, 10, 20, 30));
    EXPECT_EQ(picker->HeaderText(), u"Janvier 2026");
    QStringList names;
    for (int c = 0; c < 7; ++c)
        names << CalendarPicker::DayColumnText(c);
    EXPECT_EQ(names, QStringList({"lu", "ma", "me", "je", "ve", "sa", "di"}));
    // 1 January 2026 is a Thursday: fourth column of the first week; Monday
    // the 5th opens the second week.
    const QRect first = picker->DayRect(1), fifth = picker->DayRect(5), fourth = picker->DayRect(4);
    EXPECT_EQ(first.top(), fourth.top());
    EXPECT_GT(fifth.top(), first.top());
    EXPECT_LT(fifth.left(), first.left());
    EXPECT_EQ(picker->DayRect(12).left(), fifth.left());
    EXPECT_GT(fourth.left(), first.left()); // Sunday last
    EXPECT_FALSE(picker->DayRect(32).isValid());
    picker->SetSelectedDate(At(2026, 8, 3));
    EXPECT_EQ(picker->HeaderText(), u"Août 2026");
}

TEST_F(Picker, ClicksKeysAndPagingKeepTheTimeOfDay) {
    picker->SetSelectedDate(At(2026, 1, 15, 10, 20, 30));
    changes.clear();
    Click(picker->DayRect(31));
    EXPECT_EQ(picker->SelectedDate(), At(2026, 1, 31, 10, 20, 30));
    EXPECT_TRUE(picker->Widget()->hasFocus()); // a click gives it the focus
    Key(Qt::Key_PageDown);                     // a month on: the end of February
    EXPECT_EQ(picker->SelectedDate(), At(2026, 2, 28, 10, 20, 30));
    Key(Qt::Key_Right);
    EXPECT_EQ(picker->SelectedDate(), At(2026, 3, 1, 10, 20, 30));
    Key(Qt::Key_Up);
    EXPECT_EQ(picker->SelectedDate(), At(2026, 2, 22, 10, 20, 30));
    Key(Qt::Key_Down);
    Key(Qt::Key_Left);
    EXPECT_EQ(picker->SelectedDate(), At(2026, 2, 28, 10, 20, 30));
    Click(picker->PreviousMonthRect());
    EXPECT_EQ(picker->SelectedDate(), At(2026, 1, 28, 10, 20, 30));
    Click(picker->NextMonthRect());
    Click(picker->NextMonthRect());
    EXPECT_EQ(picker->SelectedDate(), At(2026, 3, 28, 10, 20, 30));
    EXPECT_EQ(changes.size(), 9);
    EXPECT_EQ(changes.last(), picker->SelectedDate());
    // A day that lacks that time (the hour skipped in spring) counts it from
    // the day's start: 02:30 on 29 March is 03:30.
    picker->SetSelectedDate(At(2026, 3, 28, 2, 30));
    Key(Qt::Key_Right);
    EXPECT_EQ(picker->SelectedDate(), At(2026, 3, 29, 3, 30));
    // 02:30 comes twice on 25 October: a click on the day already chosen
    // keeps the moment, whichever of the two it is.
    const DateTimeStamp summer = DateTimeStamp::FromSecondsSince1970(qint64(1792888200));
    for (const DateTimeStamp& twice : {summer, summer.AddSeconds(3600)}) {
        picker->SetSelectedDate(twice);
        Click(picker->DayRect(25));
        EXPECT_EQ(picker->SelectedDate(), twice);
    }
}

TEST_F(Picker, LimitsBoundWhatTheGridOffersNotWhatItHolds) {
    const DateTimeStamp lo = At(1904, 1, 1), hi = At(2039, 12, 31, 23, 59, 59);
    picker->SetMinimumDate(lo);
    picker->SetMaximumDate(hi);
    // The program's date is held as given, and reported at once.
    picker->SetSelectedDate(At(1850, 6, 1, 8, 0, 0));
    EXPECT_EQ(picker->SelectedDate(), At(1850, 6, 1, 8, 0, 0));
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0], At(1850, 6, 1, 8, 0, 0));
    // Its grid offers none of its days; a move lands on the limit.
    EXPECT_FALSE(picker->OffersDay(10));
    Click(picker->DayRect(10));
    EXPECT_EQ(picker->SelectedDate(), At(1850, 6, 1, 8, 0, 0));
    Key(Qt::Key_Right);
    EXPECT_EQ(picker->SelectedDate(), lo);
    Key(Qt::Key_Left); // nothing below the minimum, and no event for no change
    EXPECT_EQ(picker->SelectedDate(), lo);
    EXPECT_EQ(changes.size(), 2);

    picker->SetSelectedDate(At(2039, 12, 20, 23, 59, 59));
    EXPECT_TRUE(picker->OffersDay(31));
    Key(Qt::Key_PageDown);
    EXPECT_EQ(picker->SelectedDate(), hi);
    picker->SetSelectedDate(At(2039, 12, 31, 12, 0, 0));
    changes.clear();
    Click(picker->NextMonthRect());
    EXPECT_EQ(picker->SelectedDate(), hi);
    EXPECT_EQ(changes.size(), 1);
}

// Tab reaches the grid, the arrows move the day and Space chooses it; its
// outline shows that the keyboard is there. The time-only mode has no grid:
// Tab passes it by.
TEST_F(Picker, TheKeyboardReachesTheGridByTab) {
    auto* a = win.Make<platform::TextEntryField>();
    a->SetBounds(0, 170, 40, 20);
    auto* b = win.Make<platform::TextEntryField>();
    b->SetBounds(50, 170, 40, 20);
    picker->SetSelectedDate(At(2026, 5, 10, 22, 0, 0));
    platform::ApplyTabOrder(&win); // picker, a, b, then round again
    EXPECT_TRUE(picker->TabStop());
    a->SetFocus();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return a->HasFocus(); }));
    const QImage away = picker->Widget()->grab().toImage();
    QTest::keyClick(a->Widget(), Qt::Key_Tab);
    EXPECT_TRUE(b->HasFocus());
    QTest::keyClick(b->Widget(), Qt::Key_Tab);
    ASSERT_TRUE(picker->HasFocus());
    EXPECT_NE(picker->Widget()->grab().toImage(), away);

    changes.clear();
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    EXPECT_EQ(picker->SelectedDate(), At(2026, 5, 18, 22, 0, 0));
    Key(Qt::Key_Space);
    EXPECT_EQ(picker->SelectedDate(), At(2026, 5, 18, 22, 0, 0));
    EXPECT_EQ(changes.size(), 2);
    // Space on a held date that the grid does not offer: nothing.
    picker->SetMinimumDate(At(2026, 6, 1));
    Key(Qt::Key_Space);
    EXPECT_EQ(picker->SelectedDate(), At(2026, 5, 18, 22, 0, 0));
    picker->SetMinimumDate(DateTimeStamp());

    picker->SetMode(CalendarPicker::TimeOnly);
    EXPECT_FALSE(picker->TabStop());
    a->SetFocus();
    QTest::keyClick(a->Widget(), Qt::Key_Tab);
    QTest::keyClick(b->Widget(), Qt::Key_Tab);
    EXPECT_FALSE(picker->HasFocus());
    picker->SetMode(CalendarPicker::DateOnly);
    EXPECT_TRUE(picker->TabStop());
}

TEST_F(Picker, Modes) {
    picker->SetSelectedDate(At(2026, 5, 10, 22, 0, 0));
    const QRect dateAndTime = picker->DayRect(10);
    picker->SetMode(CalendarPicker::DateOnly);
    EXPECT_GT(picker->DayRect(10).width(), dateAndTime.width()); // the grid takes the width
    picker->SetMode(CalendarPicker::TimeOnly);
    EXPECT_FALSE(picker->DayRect(10).isValid());
    picker->SetMode(CalendarPicker::DisplayMode(7));
    EXPECT_EQ(picker->Mode(), CalendarPicker::TimeOnly);
    // No grid, no day keys.
    changes.clear();
    picker->SetFocus();
    Key(Qt::Key_Right);
    EXPECT_TRUE(changes.isEmpty());
}

// French time counts 24 hours: the clock face, which turns twice a day,
// writes the time so, morning and evening.
TEST_F(Picker, TheClockWritesTheTimeOn24Hours) {
    struct Case {
        DateTimeStamp at;
        const char* shown;
    };
    for (const Case& c :
         {Case{At(2026, 3, 13, 19, 3, 2), "19:03"}, Case{At(2026, 3, 13, 7, 3, 2), "07:03"},
          Case{At(2026, 3, 13, 0, 0, 0), "00:00"}, Case{At(2026, 3, 13, 12, 59, 59), "12:59"}}) {
        picker->SetSelectedDate(c.at);
        const QStringList drawn = testsupport::DrawnTexts(picker->Widget());
        EXPECT_TRUE(drawn.contains(c.shown)) << c.shown << ": " << drawn.join(' ').toStdString();
        EXPECT_FALSE(drawn.contains("AM") || drawn.contains("PM")) << drawn.join(' ').toStdString();
    }
}

// The day names and the clock's time read (4.5:1, as drawn, soft edges
// included) on the picker's field in a light and a dark palette.
TEST_F(Picker, TheDayNamesAndTheTimeReadInLightAndDark) {
    const QPalette light = QApplication::palette();
    picker->SetSelectedDate(At(2026, 3, 13, 22, 10, 0)); // every hand up
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QApplication::setPalette(dark ? testsupport::DarkPalette() : light);
        testsupport::PumpFor(20);
        const QImage shot = picker->Widget()->grab().toImage();
        // The names' row lies between the header and the first week.
        const int top = picker->PreviousMonthRect().bottom() + 1;
        const int bottom = picker->DayRect(1).top() - 1;
        ASSERT_GT(bottom, top);
        for (int day = 1; day <= 7; ++day) { // a week: every column once
            const QRect column = picker->DayRect(day);
            const QRect name(column.left() + 1, top, column.width() - 2, bottom - top + 1);
            EXPECT_GE(testsupport::StandOut(shot, name), 4.5) << "column of day " << day;
        }
        // The time, under the clock's centre.
        const QRect face(picker->NextMonthRect().right() + 3, 0,
                         picker->Width() - picker->NextMonthRect().right() - 3, picker->Height());
        const int r = std::min(face.width(), face.height()) / 2 - 6;
        const QRect time(face.center().x() - r / 4, face.center().y() + r * 0.35, r / 2, r / 4);
        EXPECT_GE(testsupport::StandOut(shot, time), 4.5);
        const QByteArray dir = qgetenv("REBAPTOR_SHOTS");
        if (!dir.isEmpty()) {
            EXPECT_TRUE(shot.save(QString::fromLocal8Bit(dir) + (dark ? "/Picker-dark.png" : "/Picker.png")));
        }
    }
    QApplication::setPalette(light);
}

TEST(DateTimeStampClock, TheTestsSetTheClockAndTheZone) {
    testsupport::GlobalStateGuard guard;
    const DateTimeStamp moment = DateTimeStamp::FromSecondsSince1970(qint64(1782900000), 250000000);
    DateTimeStamp::OverrideNow(moment);
    EXPECT_EQ(DateTimeStamp::Now(), moment);
    DateTimeStamp::ClearNowOverride();
    EXPECT_GT(DateTimeStamp::Now(), moment); // the real clock again

    DateTimeStamp::OverrideTimeZone("UTC0");
    const int utcHour = moment.Hour();
    DateTimeStamp::OverrideTimeZone("Asia/Tokyo");
    EXPECT_EQ(moment.Hour(), (utcHour + 9) % 24);
    DateTimeStamp::OverrideTimeZone("UTC0");
    EXPECT_EQ(moment.Hour(), utcHour);
    EXPECT_EQ(DateTimeStamp::MonthName(2), u"février");
    EXPECT_EQ(DateTimeStamp::WeekDayName(7), u"dimanche");
    EXPECT_TRUE(DateTimeStamp::MonthName(13).isEmpty());
}
