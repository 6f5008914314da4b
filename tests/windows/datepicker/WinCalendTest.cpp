/*
 * Drives the WinCalend date picker through its modal GetDate call and checks two things: what the
 * window shows, and the stamp GetDate returns. The Picker fixture fixes the screen size, the Paris
 * time zone and the modifier keys, and counts beeps instead of playing them. Run posts a
 * zero-delay timer whose script acts on the shown window and must end it with Ok, Cancel or a key;
 * Run then hands back GetDate's result. Tests cover the 1904 to 2039 year range, typed and stepped
 * time fields, clock changes, the display modes, the live clock timer, keyboard paths and the form
 * as built.
 */
#include "windows/datepicker/WinCalend.h"
#include "WhenShown.h"

#include "platform/controls/DialogResponder.h"
#include "platform/controls/KeyboardState.h"
#include "platform/controls/ScreenSize.h"
#include "platform/controls/TabOrder.h"
#include "platform/media/SoundClip.h"
#include "support/Appearance.h"
#include "support/FormChecks.h"
#include "support/GlobalState.h"
#include "support/TestSupport.h"
#include "util/Fncts.h"
#include "wiring/WindowReach.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

using platform::DateTimeStamp;
using platform::EventTimer;
using platform::SystemBeep;

namespace {

// Hour, minute and second default to zero, so At(2020, 1, 1) is midnight of that day.
DateTimeStamp At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTimeStamp::FromParts(y, mo, d, h, mi, s);
}

// The picker on a 1920 x 1080 screen in the Paris time zone, its dialogs
// answered and recorded.
struct Picker : ::testing::Test {
    // Declared before responder, so it is built first and destroyed last of the two members.
    testsupport::GlobalStateGuard guard;
    // Tests read responder.shown to check how many dialogs the picker raised and with what
    // message; an empty list means none.
    platform::DialogResponder responder;

    void SetUp() override {
        // The placement test depends on this size: a 304 by 228 window stays on screen with its
        // left edge at most 1920 - 304 = 1616 and its top at most 1080 - 228 = 852.
        platform::ScreenSize::Override(1920, 1080);
        // The Paris zone puts the autumn and spring clock changes used by the clock-change test on
        // 25 October and 29 March 2026.
        DateTimeStamp::OverrideTimeZone("Europe/Paris");
        // All three flags start released; tests set a combination around one press and put this
        // back afterwards.
        platform::KeyboardState::Override(false, false, false);
        // Beeps are counted, not played.
        platform::SoundClip::SetSilent(true);
        // Zeroed so each test's beep counts start from nothing.
        SystemBeep::ResetCount();
    }

    // Opens the picker on start and runs script while it is shown modally;
    // the script ends it (a window left open fails the test and is validated).
    // The script is posted once the opening is over: the opening's yield
    // points deliver timers.
    DateTimeStamp Run(const DateTimeStamp& start, const std::function<void(WinCalend&)>& script,
                      int16_t mode = 0, int16_t left = 500, int16_t top = 300) {
        // ASSERT_NE cannot be used in a function that returns a value, so a missing window is
        // reported with EXPECT_NE and an empty stamp is returned.
        WinCalend* w = platform::Instance<WinCalend>();
        EXPECT_NE(w, nullptr);
        if (!w) return DateTimeStamp();
        // A zero-delay timer fires only when the event loop run by GetDate's modal showing reaches
        // it, so the script finds the window opened and filled; the window pointer and a copy of
        // the script are captured.
        QTimer::singleShot(0, [w, script] {
            script(*w);
            // If the same window still exists after the script, the test fails and Ok is pressed,
            // so GetDate returns instead of leaving the test blocked in the modal loop.
            if (platform::ExistingInstance<WinCalend>() == w) {
                ADD_FAILURE() << "the picker was left open";
                w->PushBtnValid()->Press();
            }
        });
        // Blocks until the window ends; left and top are the requested position, which the window
        // brings back onto the screen when needed.
        return w->GetDate(start, false, mode, left, top);
    }

    // SelectAll comes first so the keys replace the whole field; each character goes as one key
    // click of its Latin-1 code, so only plain ASCII keys are meant here.
    static void Type(platform::TextEntryField* f, const QString& keys) {
        f->SelectAll();
        for (QChar c : keys)
            QTest::keyClick(f->Widget(), c.toLatin1());
    }
    // Hours, minutes and seconds, in field index order 0, 1, 2.
    static QStringList Fields(WinCalend& w) {
        return {w.TextFieldHrMnSc(0)->Text(), w.TextFieldHrMnSc(1)->Text(), w.TextFieldHrMnSc(2)->Text()};
    }
};

} // namespace

// Worked: left -500 is brought to 0 and top 10 pushed to 60; left 1800 and top 1000 are pulled
// back to 1616 and 852, so the 304 by 228 window stays on the 1920 by 1080 screen.
TEST_F(Picker, PlacedOnTheScreenBelowItsBar) {
    struct Case {
        int16_t left, top;
        int wantLeft, wantTop;
    };
    for (const Case c : {Case{-500, 10, 0, 60}, Case{1800, 1000, 1616, 852}}) {
        QPoint at;
        Run(
            At(2020, 1, 1),
            [&](WinCalend& w) {
                // The position is read while the window is shown; Cancel then ends GetDate.
                at = QPoint(w.Left(), w.Top());
                EXPECT_TRUE(w.Visible());
                w.PushBtnAnnul()->Press();
            },
            0, c.left, c.top);
        EXPECT_EQ(at, QPoint(c.wantLeft, c.wantTop));
    }
}

// 1850 is before 1904, the first year the year popup holds, so the picker opens on 1 January 1904
// at midnight and beeps once.
TEST_F(Picker, AStartBefore1904OpensOnTheFirstDateWithABeep) {
    QString label;
    int beeps = -1;
    const DateTimeStamp got = Run(At(1850, 6, 1), [&](WinCalend& w) {
        beeps = SystemBeep::Count();
        label = w.LabelDateChoisie()->Text();
        EXPECT_EQ(w.PopupYear()->SelectedRowText(), "1904");
        EXPECT_EQ(w.PopupMonth()->SelectedRowText(), "Janvier");
        EXPECT_EQ(Fields(w), QStringList({"00", "00", "00"}));
        // Back to the start: the start is pulled back again.
        w.PushBtnDateDef()->Press();
        EXPECT_EQ(w.DateTimePickT()->SelectedDate(), At(1904, 1, 1));
        w.PushBtnValid()->Press();
    });
    // Read inside the script, the count of 1 is the opening's beep alone; responder stays empty,
    // so no dialog goes with it.
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(label, u"1 janv. 1904 00:00:00");
    EXPECT_EQ(got, At(1904, 1, 1));
    EXPECT_TRUE(responder.shown.isEmpty());
}

// From 23:30 on the last day of 2039, the last year offered, one hour up would leave the range, so
// the step stops at 23:59:59 with one beep. FocusedPart 0 is checked first because the arrows step
// the part recorded there, here the hours.
TEST_F(Picker, AnHourUpAtTheLastEveningStopsOnTheLastSecond) {
    const DateTimeStamp got = Run(At(2039, 12, 31, 23, 30), [&](WinCalend& w) {
        EXPECT_EQ(w.FocusedPart(), 0);
        w.UpDwnArrHrMnSc()->PressUp();
        EXPECT_EQ(SystemBeep::Count(), 1);
        EXPECT_EQ(Fields(w), QStringList({"23", "59", "59"}));
        EXPECT_EQ(w.PopupYear()->SelectedRowText(), "2039");
        EXPECT_EQ(w.LabelDateChoisie()->Text(), u"31 déc. 2039 23:59:59");
        w.PushBtnValid()->Press();
    });
    EXPECT_EQ(got, At(2039, 12, 31, 23, 59, 59));
}

// Covers each way of ending the picker: Ok, Cancel, Escape and Return, then Return on the focused
// Cancel and now buttons, each on its own opening.
TEST_F(Picker, ValidateCancelAndTheKeysPressEachButtonOnce) {
    const DateTimeStamp fine = DateTimeStamp::FromSecondsSince1970(qint64(1600000000), 987654321);
    // Ok without a change: the start without its sub-second part.
    EXPECT_EQ(Run(fine, [](WinCalend& w) { w.PushBtnValid()->Press(); }),
              DateTimeStamp::FromSecondsSince1970(qint64(1600000000), 0));
    // Cancel after a change, and Escape: none.
    EXPECT_TRUE(Run(fine, [](WinCalend& w) {
                    w.UpDwnArrHrMnSc()->PressUp();
                    w.PushBtnAnnul()->Press();
                }).IsNone());
    EXPECT_TRUE(Run(fine, [](WinCalend& w) { QTest::keyClick(w.Widget(), Qt::Key_Escape); }).IsNone());

    // Return validates with one press; the window's own key handler presses
    // nothing and consumes nothing.
    int presses = 0;
    const DateTimeStamp got = Run(At(2021, 4, 5, 6, 7, 8), [&](WinCalend& w) {
        EXPECT_FALSE(w.Event_KeyDown(QStringLiteral("\r")));
        EXPECT_FALSE(w.Event_KeyDown(QStringLiteral("\x1b")));
        EXPECT_FALSE(w.Event_KeyDown(QStringLiteral("\x03")));
        // The window is still shown after the three calls, so none of them pressed Ok or Cancel.
        EXPECT_TRUE(w.Visible());
        // The original handler is copied before the wrapper replaces it, so the real validation
        // still runs and ends GetDate, while presses counts how often Return reached it.
        auto pressed = w.PushBtnValid()->Pressed;
        w.PushBtnValid()->Pressed = [&, pressed](platform::PushButton& b) {
            ++presses;
            pressed(b);
        };
        QTest::keyClick(w.Widget(), Qt::Key_Return);
    });
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(got, At(2021, 4, 5, 6, 7, 8));

    // Return on the focused X cancels, even after a change; on the focused
    // "now" button it shows today and the picker stays.
    EXPECT_TRUE(Run(fine, [](WinCalend& w) {
                    w.UpDwnArrHrMnSc()->PressUp();
                    w.PushBtnAnnul()->SetFocus();
                    QTest::keyClick(w.Widget()->focusWidget(), Qt::Key_Return);
                }).IsNone());
    // Return on the focused now button sets the current date and keeps the window open; Ok then
    // returns that date.
    const DateTimeStamp now = Run(At(2001, 2, 3, 4, 5, 6), [](WinCalend& w) {
        w.PushBtnDateCour()->SetFocus();
        QTest::keyClick(w.Widget()->focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(w.Visible());
        w.PushBtnValid()->Press();
    });
    // The current date comes from the real clock here, so only a lower bound on its year is
    // checked.
    EXPECT_GE(now.Year(), 2026);
}

// Tab reaches the day grid; the arrows choose the day they move to, and
// Return then validates it.
TEST_F(Picker, TheKeyboardReachesAndChoosesADay) {
    bool reached = false;
    QString label, month;
    // Worked: from 25 April 2021, Right moves to 26 April and Down moves a week on to 3 May, since
    // April has 30 days; the month popup follows to May.
    const DateTimeStamp got = Run(At(2021, 4, 25, 6, 7, 8), [&](WinCalend& w) {
        // TabTo reports whether Tab presses reached the grid; the focused widget after it is the
        // grid that the key clicks go to.
        reached = testsupport::TabTo(*w.DateTimePickT());
        QWidget* grid = QApplication::focusWidget();
        QTest::keyClick(grid, Qt::Key_Right);
        QTest::keyClick(grid, Qt::Key_Down);
        label = w.LabelDateChoisie()->Text();
        month = w.PopupMonth()->SelectedRowText();
        // Return on the grid ends the picker with the chosen day, and no beep is heard along the
        // way.
        QTest::keyClick(grid, Qt::Key_Return);
    });
    ASSERT_TRUE(reached);
    EXPECT_EQ(label, u"3 mai 2021 06:07:08");
    EXPECT_EQ(month, "Mai");
    EXPECT_EQ(got, At(2021, 5, 3, 6, 7, 8));
    EXPECT_EQ(SystemBeep::Count(), 0);
}

// DrapMenu is set before opening; it reads false while the picker is shown and true again after
// GetDate returns.
TEST_F(Picker, AltShiftEscapeSwitchesTheLiveClockAndTheCloseBoxIsRefused) {
    Fncts::DrapMenu = true;
    bool menuWhileOpen = true;
    const DateTimeStamp got = Run(At(2021, 4, 5, 6, 7, 8), [&](WinCalend& w) {
        menuWhileOpen = Fncts::DrapMenu;
        EXPECT_FALSE(w.HasCloseBox());
        EXPECT_FALSE(w.Resizable());
        // The window manager's close: a beep, and the picker stays.
        w.Widget()->close();
        EXPECT_EQ(SystemBeep::Count(), 1);
        EXPECT_TRUE(w.Visible());
        EXPECT_EQ(platform::ExistingInstance<WinCalend>(), &w);

        // The key state is overridden for the length of the chord, alongside the modifiers that
        // the key clicks carry.
        platform::KeyboardState::Override(true, false, true);
        // The first chord sets the clock timer repeating. The second, after an hour step, turns it
        // off and puts the grid back on the start date, which Ok then returns.
        QTest::keyClick(w.Widget(), Qt::Key_Escape, Qt::AltModifier | Qt::ShiftModifier);
        EXPECT_EQ(w.TimerHeurCourante()->RunMode(), EventTimer::Mode::Multiple);
        EXPECT_TRUE(w.Visible());
        w.UpDwnArrHrMnSc()->PressUp();
        QTest::keyClick(w.Widget(), Qt::Key_Escape, Qt::AltModifier | Qt::ShiftModifier);
        EXPECT_EQ(w.TimerHeurCourante()->RunMode(), EventTimer::Mode::Off);
        // Switched off: back to the start date.
        EXPECT_EQ(w.DateTimePickT()->SelectedDate(), At(2021, 4, 5, 6, 7, 8));
        platform::KeyboardState::Override(false, false, false);
        w.PushBtnValid()->Press();
    });
    EXPECT_EQ(got, At(2021, 4, 5, 6, 7, 8));
    EXPECT_FALSE(menuWhileOpen);
    EXPECT_TRUE(Fncts::DrapMenu);
}

// Worked: from 22:30:45, typing 2 in the hours is taken at once as hour 2. A following 4 would
// make 24, so it is refused with a beep and the field shows 02.
TEST_F(Picker, EachKeystrokeInATimeFieldIsAValue) {
    const DateTimeStamp got = Run(At(2022, 6, 15, 22, 30, 45), [&](WinCalend& w) {
        auto* hours = w.TextFieldHrMnSc(0);
        auto* minutes = w.TextFieldHrMnSc(1);
        auto* seconds = w.TextFieldHrMnSc(2);
        Type(hours, "2");
        EXPECT_EQ(hours->Text(), "2");
        EXPECT_EQ(w.DateTimePickT()->SelectedDate().Hour(), 2);
        EXPECT_EQ(SystemBeep::Count(), 0);
        QTest::keyClick(hours->Widget(), '4');
        EXPECT_EQ(SystemBeep::Count(), 1);
        EXPECT_EQ(hours->Text(), "02");
        EXPECT_EQ(w.DateTimePickT()->SelectedDate().Hour(), 2);

        // The keys 0, 0, 7 end as minute 7, shown on two digits as 07.
        Type(minutes, "007");
        EXPECT_EQ(minutes->Text(), "07");
        EXPECT_EQ(w.DateTimePickT()->SelectedDate().Minute(), 7);

        seconds->SelectAll();
        // An emptied seconds field counts as 0 while its text stays empty, so the label ends in
        // 02:07:00.
        QTest::keyClick(seconds->Widget(), Qt::Key_Backspace);
        EXPECT_EQ(seconds->Text(), "");
        EXPECT_EQ(w.DateTimePickT()->SelectedDate().Second(), 0);
        EXPECT_EQ(w.LabelDateChoisie()->Text(), u"15 juin 2022 02:07:00");
        w.PushBtnValid()->Press();
    });
    EXPECT_EQ(got, At(2022, 6, 15, 2, 7, 0));
    EXPECT_TRUE(responder.shown.isEmpty());
}

// Worked: Shift with the up arrow steps three hours, so 22:00 on 15 June becomes 01:00 on 16 June.
TEST_F(Picker, ShiftUpOnTheHoursStepsThreeHoursIntoTheNextDay) {
    const DateTimeStamp got = Run(At(2022, 6, 15, 22, 0), [&](WinCalend& w) {
        // The last focused field counts, wherever the focus is now.
        w.TextFieldHrMnSc(1)->SetFocus();
        // Calling the focus handler directly records the hours field as the last focused one, even
        // though the minutes field really has the focus.
        w.TextFieldHrMnSc_FocusReceived(*w.TextFieldHrMnSc(0));
        // The focus moves to the year popup, so the step cannot rely on the current focus.
        w.PopupYear()->SetFocus();
        // Shift is held only for the one press.
        platform::KeyboardState::Override(false, false, true);
        w.UpDwnArrHrMnSc()->PressUp();
        platform::KeyboardState::Override(false, false, false);
        w.PushBtnValid()->Press();
    });
    EXPECT_EQ(got, At(2022, 6, 16, 1, 0));
}

TEST_F(Picker, ATypedHourIsThatHourOfTheDayAcrossTheClockChanges) {
    // Autumn: hour 3 after 00:30 is 03:30, though four hours passed.
    EXPECT_EQ(Run(At(2026, 10, 25, 0, 30),
                  [](WinCalend& w) {
                      // Only the hour is typed; minutes 30 and seconds 00 are kept.
                      Type(w.TextFieldHrMnSc(0), "3");
                      w.PushBtnValid()->Press();
                  })
                  .SqlDateTime(),
              "2026-10-25 03:30:00");
    EXPECT_TRUE(responder.shown.isEmpty());
    EXPECT_EQ(SystemBeep::Count(), 0);

    // Spring: 02:30 does not exist; refused like 24 would be.
    QStringList fields;
    // Worked: in Paris on 29 March 2026 clocks skip from 02:00 to 03:00, so hour 2 after 00:30
    // does not exist. The field is refused with one beep and all three fields go back to 00:30:00,
    // which Ok returns.
    EXPECT_EQ(Run(At(2026, 3, 29, 0, 30),
                  [&](WinCalend& w) {
                      Type(w.TextFieldHrMnSc(0), "2");
                      fields = Fields(w);
                      w.PushBtnValid()->Press();
                  }),
              At(2026, 3, 29, 0, 30));
    EXPECT_EQ(SystemBeep::Count(), 1);
    EXPECT_EQ(fields, QStringList({"00", "30", "00"}));
    EXPECT_TRUE(responder.shown.isEmpty());
}

// Mode 2 shows time only: the year and month popups are disabled while the hours stay editable.
TEST_F(Picker, TimeOnlyModeKeepsTheStartDay) {
    QString label;
    EXPECT_EQ(Run(
                  At(2026, 1, 31, 23, 30),
                  [&](WinCalend& w) {
                      EXPECT_FALSE(w.PopupYear()->Enabled());
                      EXPECT_FALSE(w.PopupMonth()->Enabled());
                      EXPECT_TRUE(w.TextFieldHrMnSc(0)->Enabled());
                      // One hour up from 23:30 wraps to 00:30 of the same day, 31 January, not 1
                      // February, and the label shows the time alone.
                      w.UpDwnArrHrMnSc()->PressUp();
                      label = w.LabelDateChoisie()->Text();
                      w.PushBtnValid()->Press();
                  },
                  2),
              At(2026, 1, 31, 0, 30));
    EXPECT_EQ(label, "00:30:00");
    EXPECT_EQ(Run(
                  At(2026, 3, 3, 12, 0),
                  [&](WinCalend& w) {
                      // Setting 20 March 09:15 on the grid keeps the start day, 3 March, and takes
                      // only the time.
                      w.DateTimePickT()->SetSelectedDate(At(2026, 3, 20, 9, 15));
                      EXPECT_EQ(w.DateTimePickT()->SelectedDate(), At(2026, 3, 3, 9, 15));
                      w.PushBtnValid()->Press();
                  },
                  2),
              At(2026, 3, 3, 9, 15));
    // Date only: no time parts to edit; the label shows the date alone.
    Run(
        At(2026, 3, 3, 12, 0),
        [&](WinCalend& w) {
            EXPECT_FALSE(w.TextFieldHrMnSc(2)->Enabled());
            EXPECT_FALSE(w.UpDwnArrHrMnSc()->Enabled());
            EXPECT_EQ(w.LabelDateChoisie()->Text(), u"3 mars 2026");
            w.PushBtnAnnul()->Press();
        },
        1);
    // An unknown mode is reported and shows date and time.
    Run(
        At(2026, 3, 3, 12, 0),
        [&](WinCalend& w) {
            // Mode 5 falls back to 0 and is reported by one dialog.
            EXPECT_EQ(w.DisplayMode(), 0);
            w.PushBtnAnnul()->Press();
        },
        5);
    // Across the four openings of this test, only the unknown mode raised a dialog.
    ASSERT_EQ(responder.shown.size(), 1);
    EXPECT_TRUE(responder.shown[0].message.contains("GetDate, Which DisplayMode ?\nDisplMod = 5"));
}

TEST_F(Picker, TheLiveClockFollowsTheTestClockAndRealigns) {
    Run(At(2020, 2, 2, 2, 2, 2), [&](WinCalend& w) {
        const DateTimeStamp noon = At(2026, 7, 1, 12, 0, 0);
        // The test clock is set 250 ms past noon; the second argument is in nanoseconds, as the
        // 987654321 start earlier shows.
        DateTimeStamp::OverrideNow(
            DateTimeStamp::FromSecondsSince1970(noon.WholeSecondsSince1970(), 250000000));
        platform::KeyboardState::Override(true, false, true);
        // With these two flags overridden, Cancel starts the live clock with a one-second period
        // instead of ending the picker, which stays open until the last Cancel.
        w.PushBtnAnnul()->Press();
        platform::KeyboardState::Override(false, false, false);
        EXPECT_EQ(w.TimerHeurCourante()->Period(), 1000);
        // A tick of the running clock shows the clock's time.
        EXPECT_TRUE(testsupport::PumpUntil([&] { return w.TextFieldHrMnSc(0)->Text() == "12"; }, 10000));
        Type(w.TextFieldHrMnSc(0), "5");
        // The tick handler is called directly to control when it runs; it replaces the typed 5
        // with the clock's 12:00:00.
        w.TimerHeurCourante_Action(*w.TimerHeurCourante());
        EXPECT_EQ(Fields(w), QStringList({"12", "00", "00"})); // the typed hour is replaced
        // Worked: at 250 ms past the second, the next period is 1000 - 250 = 750, so the following
        // tick lands on a whole second.
        EXPECT_EQ(w.TimerHeurCourante()->Period(), 750);
        DateTimeStamp::OverrideNow(
            DateTimeStamp::FromSecondsSince1970(noon.WholeSecondsSince1970() + 1, 4000000));
        w.TimerHeurCourante_Action(*w.TimerHeurCourante());
        // At 4 ms past the next second, the fields read 12:00:01 and the period is back to 1000.
        EXPECT_EQ(Fields(w), QStringList({"12", "00", "01"}));
        EXPECT_EQ(w.TimerHeurCourante()->Period(), 1000);
        DateTimeStamp::OverrideNow(
            DateTimeStamp::FromSecondsSince1970(noon.WholeSecondsSince1970() + 1, 999600000));
        // At 999.6 ms past the second, the period also stays 1000 and the timer keeps repeating.
        w.TimerHeurCourante_Action(*w.TimerHeurCourante());
        EXPECT_EQ(w.TimerHeurCourante()->Period(), 1000);
        EXPECT_EQ(w.TimerHeurCourante()->RunMode(), EventTimer::Mode::Multiple);
        // The now button takes the test clock too.
        w.PushBtnDateCour()->Press();
        EXPECT_EQ(w.DateTimePickT()->SelectedDate().WholeSecondsSince1970(),
                  noon.WholeSecondsSince1970() + 1);
        w.PushBtnAnnul()->Press();
    });
    EXPECT_TRUE(responder.shown.isEmpty());
}

// Worked: from 31 January, choosing February gives its last day, 28 in 2026. Year row 2028 - 1904
// = 124 is 2028, and the day stays 28 even though February 2028 has 29 days.
TEST_F(Picker, TheMonthPopupFrom31JanuaryEndsOnTheLastDayOfFebruary) {
    const DateTimeStamp got = Run(At(2026, 1, 31, 10, 0), [&](WinCalend& w) {
        w.PopupMonth()->SetSelectedRowIndex(1);
        EXPECT_EQ(w.PopupMonth()->SelectedRowText(), u"Février");
        w.PopupYear()->SetSelectedRowIndex(2028 - 1904);
        EXPECT_EQ(w.LabelDateChoisie()->Text(), u"28 févr. 2028 10:00:00");
        // A click on a day of the grid changes the date and keeps the window.
        QTest::mouseClick(w.DateTimePickT()->Widget(), Qt::LeftButton, {},
                          w.DateTimePickT()->DayRect(29).center());
        EXPECT_EQ(w.LabelDateChoisie()->Text(), u"29 févr. 2028 10:00:00");
        EXPECT_TRUE(w.Visible());
        w.PushBtnValid()->Press();
    });
    EXPECT_EQ(got, At(2028, 2, 29, 10, 0));
    EXPECT_TRUE(responder.shown.isEmpty());
}

// reach::PickDate returns an empty optional when the picker is cancelled and the chosen stamp
// after Ok; WhenShown supplies the script that Run's timer would otherwise post.
TEST_F(Picker, TheReachReturnsTheChoiceOrNone) {
    WhenShown([](WinCalend& w) { w.PushBtnAnnul()->Press(); });
    EXPECT_FALSE(reach::PickDate(At(2020, 1, 1), false, 0, 10, 10).has_value());
    WhenShown([](WinCalend& w) {
        // One hour down from 05:00 gives 04:00, the hours being the part the arrows step at
        // opening.
        w.UpDwnArrHrMnSc()->PressDown();
        w.PushBtnValid()->Press();
    });
    const auto got = reach::PickDate(At(2020, 1, 1, 5, 0), true, 0, 10, 10);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, At(2020, 1, 1, 4, 0));
}

// The window is made through Instance without GetDate, so the checks see the form as its opening
// leaves it.
TEST_F(Picker, TheFormAsBuilt) {
    auto* w = platform::Instance<WinCalend>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Title(), "Choisir une date");
    // These are the sizes behind the clamping in the placement test.
    EXPECT_EQ(w->Width(), 304);
    EXPECT_EQ(w->Height(), 228);
    EXPECT_EQ(w->PopupMonth()->RowCount(), 12);
    EXPECT_EQ(w->PopupMonth()->SelectedRowText(), "Janvier");
    EXPECT_EQ(w->PopupMonth()->RowTextAt(11), u"Décembre");
    // The opening put the years in.
    EXPECT_EQ(w->PopupYear()->RowCount(), 136);
    EXPECT_EQ(w->PopupYear()->RowTextAt(0), "1904");
    EXPECT_EQ(w->PopupYear()->RowTextAt(135), "2039");
    EXPECT_EQ(Fields(*w), QStringList({"00", "00", "00"}));
    EXPECT_EQ(w->TextFieldHrMnSc(2)->InputMask(), "999");
    EXPECT_EQ(w->TextFieldHrMnSc(1)->Bounds(), QRect(230, 169, 21, 18));
    // Only three time fields exist, indices 0 to 2.
    EXPECT_EQ(w->TextFieldHrMnSc(3), nullptr);
    EXPECT_EQ(w->LabelDateChoisie()->Text(), u"…");
    EXPECT_TRUE(w->PushBtnValid()->Default());
    EXPECT_TRUE(w->PushBtnAnnul()->Cancel());
    EXPECT_EQ(w->TimerHeurCourante()->RunMode(), EventTimer::Mode::Off);
    EXPECT_TRUE(w->Refreshing()); // until GetDate's first refresh
    // Both cover-label sets paired at the opening, hidden.
    const std::function<platform::TextLabel*(int64_t)> sets[] = {[w](int64_t i) { return w->LabBlockUI(i); },
                                                                 [w](int64_t i) { return w->LabBlockHI(i); }};
    for (const auto& set : sets) {
        ASSERT_NE(set(1), nullptr);
        EXPECT_FALSE(set(0)->Visible());
        EXPECT_FALSE(set(1)->Visible());
        EXPECT_EQ(set(2), nullptr);
    }
    EXPECT_EQ(w->LabBlockHI(1)->Name(), "LabBlockHI1");
    EXPECT_EQ(w->LabBlockHI(1)->Bounds(), QRect(288, 0, 16, 16));
    EXPECT_EQ(w->LabBlockHI(0)->TextColor(), QColor(0xFF, 0x26, 0x00));
    EXPECT_EQ(w->LabBlockUI(1)->Bounds(), QRect(0, 0, 16, 16));
    // A later opening changes nothing.
    w->LabBlockHI(0)->RaiseOpening();
    EXPECT_TRUE(responder.shown.isEmpty());

    // Tab: popups, time fields, the buttons, then the grid; never the arrows.
    QStringList chain;
    // Only visible tab stops enter the chain; indexed controls get their index appended, as in
    // TextFieldHrMnSc0.
    for (platform::Control* c : platform::TabSequence(w))
        if (c->TabStop() && c->Visible())
            chain << c->Name() + (c->Index() >= 0 ? QString::number(c->Index()) : "");
    EXPECT_EQ(chain, QStringList({"PopupMonth", "PopupYear", "TextFieldHrMnSc0", "TextFieldHrMnSc1",
                                  "TextFieldHrMnSc2", "PushBtnDateCour", "PushBtnAnnul", "PushBtnDateDef",
                                  "PushBtnValid", "DateTimePickT"}));
    // Within the window, no tab index shared, every handler bound once.
    EXPECT_EQ(testsupport::ControlsOutsideTheirParent(w), "");
    EXPECT_EQ(testsupport::SharedTabIndexes(w->FormBuilt()), "");
    EXPECT_EQ(testsupport::ButtonsNotByKeyboard(w).toStdString(), "");
    // Handlers are read from the header under RB_SOURCE_DIR, so a handler declared there but not
    // bound, or bound but not declared, makes the sorted lists differ.
    QStringList declared = testsupport::DeclaredHandlers(RB_SOURCE_DIR "/windows/datepicker/WinCalend.h");
    QStringList bound = w->FormBuilt().Bound();
    EXPECT_EQ(declared.size(), 14);
    // removeDuplicates returns the number removed, so 0 means no handler is bound twice.
    EXPECT_EQ(bound.removeDuplicates(), 0);
    declared.sort();
    bound.sort();
    EXPECT_EQ(bound.join(' '), declared.join(' '));
    // Cancel ends the window opened here without GetDate.
    w->PushBtnAnnul()->Press();
}
