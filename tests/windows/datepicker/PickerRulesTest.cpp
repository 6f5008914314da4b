#include "windows/datepicker/PickerRules.h"

#include "support/GlobalState.h"

#include <gtest/gtest.h>

using platform::DateTimeStamp;
using namespace datepicker;

namespace {

DateTimeStamp At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTimeStamp::FromParts(y, mo, d, h, mi, s);
}

struct Paris : ::testing::Test {
    testsupport::GlobalStateGuard guard;
    void SetUp() override { DateTimeStamp::OverrideTimeZone("Europe/Paris"); }
};

} // namespace

TEST(PickerRules, PlacementKeepsThePickerOnTheScreen) {
    struct Case {
        int32_t left, top, screenW, screenH;
        int32_t wantLeft, wantTop;
    };
    const Case cases[] = {
        {-500, 10, 1920, 1080, 0, 60},       // raised to the screen's left and below its bar
        {1800, 1000, 1920, 1080, 1616, 852}, // pulled back inside the right and bottom edges
        {700, 400, 1920, 1080, 700, 400},    // inside: kept
        {50, 100, 200, 150, -104, -78},      // too small a screen: the far edges win
        {32767, -32768, 1920, 1080, 1616, 60},
    };
    for (const Case& c : cases) {
        const Place p = PlaceOnScreen(c.left, c.top, 304, 228, c.screenW, c.screenH);
        EXPECT_EQ(p.left, c.wantLeft) << c.left << "," << c.top;
        EXPECT_EQ(p.top, c.wantTop) << c.left << "," << c.top;
    }
}

TEST(PickerRules, TypedPartsAreReadAndCheckedPerField) {
    struct Case {
        int field;
        const char* text;
        bool valid;
        int value;
        const char* rewritten;
    };
    const Case cases[] = {
        {0, "2", true, 2, ""},      {0, "24", false, 24, ""},   {0, "23", true, 23, ""},
        {1, "0", true, 0, ""},      {1, "00", true, 0, ""},     {1, "007", true, 7, "07"},
        {1, "60", false, 60, ""},   {2, "59", true, 59, ""},    {2, "", true, 0, ""},
        {2, "999", false, 999, ""}, {0, "023", true, 23, "23"}, {2, "5x", true, 5, ""},
    };
    for (const Case& c : cases) {
        const TypedPart t = ReadTypedPart(c.field, QString::fromLatin1(c.text));
        EXPECT_TRUE(t.knownField);
        EXPECT_EQ(t.valid, c.valid) << c.field << " " << c.text;
        EXPECT_EQ(t.value, c.value) << c.field << " " << c.text;
        EXPECT_EQ(t.rewritten, QString::fromLatin1(c.rewritten)) << c.field << " " << c.text;
    }
    EXPECT_FALSE(ReadTypedPart(3, "1").knownField);
    EXPECT_FALSE(ReadTypedPart(3, "1").valid);
}

TEST_F(Paris, ATypedPartSetsThatClockPartOfTheDay) {
    // The day the clocks go back: hour 3 is 03:30, three hours of the clock
    // from 00:30 but four elapsed.
    const DateTimeStamp autumn = At(2026, 10, 25, 0, 30);
    EXPECT_EQ(WithClockPart(autumn, 0, 3).SqlDateTime(), "2026-10-25 03:30:00");
    EXPECT_EQ(WithClockPart(autumn, 1, 7).SqlDateTime(), "2026-10-25 00:07:00");
    EXPECT_EQ(WithClockPart(autumn, 2, 0).SqlDateTime(), "2026-10-25 00:30:00");
    // 02:30 comes twice that day: a typed part keeps the date on its own
    // side of the change, even a part typed again unchanged.
    const DateTimeStamp summer = DateTimeStamp::FromSecondsSince1970(qint64(1792888200));
    const DateTimeStamp winter = summer.AddSeconds(3600);
    ASSERT_EQ(summer.SqlDateTime(), winter.SqlDateTime());
    for (const DateTimeStamp& twice : {summer, winter}) {
        EXPECT_EQ(WithClockPart(twice, 2, 0), twice);
        EXPECT_EQ(WithClockPart(twice, 1, 31), twice.AddSeconds(60));
        EXPECT_EQ(WithClockPart(twice, 0, 2), twice);
    }
    // The hour skipped in spring does not exist.
    EXPECT_TRUE(WithClockPart(At(2026, 3, 29, 0, 30), 0, 2).IsNone());
    EXPECT_EQ(WithClockPart(At(2026, 3, 29, 0, 30), 0, 3).SqlDateTime(), "2026-03-29 03:30:00");
    // Sub-second part kept, unknown field refused.
    const DateTimeStamp fine = DateTimeStamp::FromParts(2020, 5, 5, 5, 5, 5, 123);
    EXPECT_EQ(WithClockPart(fine, 2, 9).Nanosecond(), 123);
    EXPECT_TRUE(WithClockPart(fine, 4, 1).IsNone());
}

TEST_F(Paris, ArrowsStepByElapsedTimeAndTimeOnlyKeepsTheStartDay) {
    EXPECT_EQ(ArrowStep(0, false), 1);
    EXPECT_EQ(ArrowStep(0, true), 3);
    EXPECT_EQ(ArrowStep(1, true), 5);
    EXPECT_EQ(ArrowStep(2, true), 5);
    EXPECT_EQ(ArrowStep(5, true), 0);
    const DateTimeStamp late = At(2026, 5, 1, 22, 0);
    EXPECT_EQ(late.Plus(ArrowInterval(0, 3)), At(2026, 5, 2, 1, 0));
    EXPECT_EQ(At(2026, 5, 1, 0, 0, 3).Minus(ArrowInterval(2, 5)), At(2026, 4, 30, 23, 59, 58));

    const DateTimeStamp start = At(2026, 1, 31, 23, 30);
    struct Case {
        DateTimeStamp date, want;
    };
    const Case cases[] = {
        {At(2026, 2, 1, 0, 30), At(2026, 1, 31, 0, 30)},    // an hour up across the month end
        {At(2026, 1, 30, 23, 30), At(2026, 1, 31, 23, 30)}, // a day back
        {At(2026, 7, 20, 8, 0), At(2026, 1, 31, 8, 0)},     // moved anywhere: the day stays
    };
    for (const Case& c : cases)
        EXPECT_EQ(OnStartDay(c.date, start), c.want) << c.date.SqlDateTime().toStdString();
    // A start day that lacks the clock time counts it from the day's start.
    EXPECT_EQ(OnStartDay(At(2026, 3, 3, 2, 30), At(2026, 3, 29, 12, 0)), At(2026, 3, 29, 3, 30));
    // Already on the start day, a clock time that day has twice stays put.
    const DateTimeStamp summer = DateTimeStamp::FromSecondsSince1970(qint64(1792888200));
    for (const DateTimeStamp& twice : {summer, summer.AddSeconds(3600)})
        EXPECT_EQ(OnStartDay(twice, At(2026, 10, 25, 12, 0)), twice);
}

TEST(PickerRules, TheLiveClockRealignsOnWholeSecondsAndNeverWaitsZero) {
    struct Case {
        int period;
        int32_t ns;
        bool restart;
        int want;
    };
    const Case cases[] = {
        {1000, 250000000, true, 750},  // .250: the next wait is shorter
        {750, 4000000, true, 1000},    // .004: back to a whole second
        {1000, 4000000, false, 1000},  // on time: nothing to do
        {1000, 10400000, false, 1000}, // 10 ms late still counts as on time
        {1000, 11000000, true, 989},
        {1000, 999600000, true, 1000}, // .9996 rounds to 1000 ms: a whole wait, not none
        {1000, 999400000, true, 1},
    };
    for (const Case& c : cases) {
        const ClockStep s = Realign(c.period, c.ns);
        EXPECT_EQ(s.restart, c.restart) << c.ns;
        EXPECT_EQ(s.period, c.want) << c.ns;
    }
}

TEST_F(Paris, TheRangeIsLocalTime) {
    EXPECT_EQ(FirstDate().SqlDateTime(), "1904-01-01 00:00:00");
    EXPECT_EQ(LastDate().SqlDateTime(), "2039-12-31 23:59:59");
    EXPECT_EQ(LastDate().Nanosecond(), 0);
}
