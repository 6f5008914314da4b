/*
 * Checks DateTimeStamp's construction from parts, epoch seconds, SQL text and QDateTime, its
 * calendar and elapsed-time arithmetic, and its French locale texts. A fixture pins the process
 * time zone to a POSIX rule for Paris and makes US English the default QLocale, then restores both
 * after each test. Every expected text and second count below is therefore worked out for that
 * zone; for example, 1236967382 is 18:03:02 UTC, shown as 19:03:02.
 */
#include "platform/text/DateTimeStamp.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <time.h>

using platform::DateInterval;
using platform::DateTimeStamp;

namespace {

// Runs each test in the Paris time zone (with its summer time) and an English
// session locale, which the French texts must ignore.
class DateTimeStampTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldTz_ = qgetenv("TZ");
        // Both are kept because qgetenv gives an empty array both for an unset TZ and for one set
        // empty; TearDown needs hadTz_ to tell the two apart.
        hadTz_ = qEnvironmentVariableIsSet("TZ");
        // POSIX rule: CET at UTC+1, and CEST from the last Sunday of March (02:00 by default) to
        // the last Sunday of October at 03:00.
        qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
        // tzset makes the C library reread TZ; without it, local-time conversions would keep the
        // zone loaded earlier.
        tzset();
        oldLocale_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override {
        if (hadTz_)
            qputenv("TZ", oldTz_);
        else
            qunsetenv("TZ");
        // Rereads the restored TZ so that later tests do not inherit the Paris rule.
        tzset();
        QLocale::setDefault(oldLocale_);
    }

private:
    QByteArray oldTz_;
    bool hadTz_ = false;
    QLocale oldLocale_;
};

} // namespace

TEST_F(DateTimeStampTest, FrenchTextsWhateverTheSessionLocale) {
    const DateTimeStamp d = DateTimeStamp::FromParts(2009, 3, 13, 19, 3, 2);
    ASSERT_FALSE(d.IsNone());
    // 19:03:02 in mid March is CET, so it is 18:03:02 UTC, which is second 1236967382.
    EXPECT_EQ(d.WholeSecondsSince1970(), 1236967382);
    EXPECT_EQ(d.LocaleText(DateTimeStamp::Short, DateTimeStamp::Medium), u"13/03/2009 19:03:02");
    EXPECT_EQ(d.LocaleText(DateTimeStamp::Long, DateTimeStamp::Medium), u"13 mars 2009 à 19:03:02");
    EXPECT_EQ(d.LocaleText(DateTimeStamp::Full, DateTimeStamp::None), u"vendredi 13 mars 2009");
    EXPECT_EQ(d.LocaleText(DateTimeStamp::None, DateTimeStamp::Short), u"19:03");
    // The long time style adds the offset, which is UTC+1 before the spring change.
    EXPECT_EQ(d.LocaleText(DateTimeStamp::None, DateTimeStamp::Long), u"19:03:02 UTC+1");
    const DateTimeStamp feb = DateTimeStamp::FromParts(2021, 2, 1, 7, 5, 9);
    EXPECT_EQ(feb.LocaleText(DateTimeStamp::Medium, DateTimeStamp::Medium), u"1 févr. 2021 07:05:09");
    EXPECT_EQ(feb.LocaleText(DateTimeStamp::Short, DateTimeStamp::Medium), u"01/02/2021 07:05:09");
    // A default-built stamp is none and gives a null string whatever styles are asked.
    EXPECT_EQ(DateTimeStamp().LocaleText(0, 1), QString());
}

// The text of a second is kept for the next row; a zone changed meanwhile
// must still show.
TEST_F(DateTimeStampTest, LocaleTextFollowsAZoneChangedBetweenCalls) {
    const DateTimeStamp d = DateTimeStamp::FromSecondsSince1970(qint64(1236967382));
    EXPECT_EQ(d.LocaleText(DateTimeStamp::Short, DateTimeStamp::Long), u"13/03/2009 19:03:02 UTC+1");
    // The override must show at once, even though the text for this very second was produced by
    // the call just before.
    DateTimeStamp::OverrideTimeZone("UTC0");
    EXPECT_EQ(d.LocaleText(DateTimeStamp::Short, DateTimeStamp::Long), u"13/03/2009 18:03:02 UTC");
    // Setting TZ directly while the override is on still shows: 18:03:02 UTC is 03:03:02 on the
    // next day at UTC+9.
    qputenv("TZ", "JST-9");
    tzset();
    EXPECT_EQ(d.LocaleText(DateTimeStamp::Short, DateTimeStamp::Long), u"14/03/2009 03:03:02 UTC+9");
    // Clearing the override goes back to the Paris zone, not to the JST value set in between.
    DateTimeStamp::ClearTimeZoneOverride();
    EXPECT_EQ(d.LocaleText(DateTimeStamp::Short, DateTimeStamp::Long), u"13/03/2009 19:03:02 UTC+1");
    // The short time style drops both the seconds and the offset.
    EXPECT_EQ(d.LocaleText(DateTimeStamp::Short, DateTimeStamp::Short), u"13/03/2009 19:03");
}

TEST_F(DateTimeStampTest, SqlTextRoundTripsInLocalTime) {
    const QString summer = u"2024-07-14 23:59:58"_qs;
    const DateTimeStamp d = DateTimeStamp::FromSqlDateTime(summer);
    ASSERT_FALSE(d.IsNone());
    EXPECT_EQ(d.SqlDateTime(), summer);
    // In July the zone is CEST, so 23:59:58 local is 21:59:58 UTC; Hour must still give 23.
    EXPECT_EQ(d.Hour(), 23); // local, not UTC
    EXPECT_EQ(DateTimeStamp::FromSecondsSince1970(d.SecondsSince1970()).SqlDateTime(), summer);
    // A date alone is accepted and reads as local midnight, and 1904 lies before 1970, so negative
    // seconds must convert too.
    EXPECT_EQ(DateTimeStamp::FromSqlDateTime(u"1904-01-01"_qs).SqlDateTime(), u"1904-01-01 00:00:00");
    // Each is refused: empty text, month 13, 29 February in the non-leap 2023, hour 24, unpadded
    // fields, the ISO T separator and a trailing space.
    for (const char16_t* bad : {u"", u"2024-13-01 00:00:00", u"2023-02-29 10:00:00", u"2024-01-01 24:00:00",
                                u"2024-1-1 00:00:00", u"2024-01-01T00:00:00", u"2024-01-01 00:00:00 "})
        EXPECT_TRUE(DateTimeStamp::FromSqlDateTime(QString::fromUtf16(bad)).IsNone())
            << QString::fromUtf16(bad).toStdString();
}

TEST_F(DateTimeStampTest, IntervalsFollowTheCalendar) {
    const DateTimeStamp jan31 = DateTimeStamp::FromParts(2023, 1, 31, 12, 0, 0);
    // A day past the end of the target month is clamped to its last day: 31 January plus one month
    // gives 28 February.
    EXPECT_EQ(jan31.Plus(DateInterval::Months(1)).SqlDateTime(), u"2023-02-28 12:00:00");
    EXPECT_EQ(DateTimeStamp::FromParts(2024, 2, 29).Plus(DateInterval::Years(1)).SqlDate(), u"2025-02-28");
    // Two months back from 31 January lands on 30 November, again clamped from 31.
    EXPECT_EQ(jan31.Minus(DateInterval::Months(2)).SqlDate(), u"2022-11-30");
    const DateTimeStamp late = DateTimeStamp::FromParts(2024, 12, 31, 23, 0, 0);
    EXPECT_EQ(late.Plus(DateInterval::Hours(3)).SqlDateTime(), u"2025-01-01 02:00:00");
    EXPECT_EQ(DateTimeStamp::FromParts(2024, 1, 1, 0, 0, 3).Minus(DateInterval::Seconds(5)).SqlDateTime(),
              u"2023-12-31 23:59:58");
    // A day across the spring change keeps the clock time; hours are elapsed time.
    const DateTimeStamp beforeChange = DateTimeStamp::FromParts(2024, 3, 30, 12, 0, 0);
    EXPECT_EQ(beforeChange.Plus(DateInterval::Days(1)).SqlDateTime(), u"2024-03-31 12:00:00");
    // On 31 March 2024 the clocks go from 02:00 to 03:00, so that day has 23 hours and 24 elapsed
    // hours end at 13:00.
    EXPECT_EQ(beforeChange.Plus(DateInterval::Hours(24)).SqlDateTime(), u"2024-03-31 13:00:00");
    EXPECT_TRUE(DateTimeStamp().Plus(DateInterval::Days(1)).IsNone());
}

TEST_F(DateTimeStampTest, SecondsDaysAndComparison) {
    const DateTimeStamp epoch = DateTimeStamp::FromSecondsSince1970(qint64(0));
    // Second 0 is midnight UTC, shown as 01:00 in CET.
    EXPECT_EQ(epoch.SqlDateTime(), u"1970-01-01 01:00:00");
    EXPECT_EQ(epoch.DayNumber(), 0);
    // Second -1 is still 1 January locally (00:59:59) yet gives day -1: days are counted on UTC
    // seconds and rounded down, not toward zero.
    EXPECT_EQ(DateTimeStamp::FromSecondsSince1970(qint64(-1)).DayNumber(), -1);
    EXPECT_EQ(DateTimeStamp::FromSecondsSince1970(qint64(86399)).DayNumber(), 0);
    EXPECT_EQ(DateTimeStamp::FromSecondsSince1970(qint64(86400)).DayNumber(), 1);
    // Local midnight is 23:00 UTC the day before: -2082844800 - 3600 = -2082848400.
    EXPECT_EQ(DateTimeStamp::FromParts(1904, 1, 1).WholeSecondsSince1970(), -2082848400);
    const DateTimeStamp a = DateTimeStamp::FromSecondsSince1970(qint64(100), 5);
    const DateTimeStamp b = DateTimeStamp::FromSecondsSince1970(100.5);
    EXPECT_LT(a, b);
    EXPECT_EQ(b.Nanosecond(), 500000000);
    // Fractions are floored, so -0.25 falls in second -1.
    EXPECT_EQ(DateTimeStamp::FromSecondsSince1970(-0.25).WholeSecondsSince1970(), -1);
    DateTimeStamp copy = a;
    // AddSeconds returns a new stamp; a, which the copy came from, keeps second 100.
    copy = copy.AddSeconds(1);
    EXPECT_EQ(a.WholeSecondsSince1970(), 100);
    EXPECT_EQ(DateTimeStamp(), DateTimeStamp());
    // A none stamp equals only another none and sorts before every real stamp.
    EXPECT_LT(DateTimeStamp(), epoch);
    EXPECT_NE(DateTimeStamp(), epoch);
    EXPECT_TRUE(DateTimeStamp::FromParts(2024, 2, 30).IsNone());
    const DateTimeStamp now = DateTimeStamp::Now();
    // One second of slack covers a tick between the two reads of the clock.
    EXPECT_LE(std::abs(now.WholeSecondsSince1970() - QDateTime::currentSecsSinceEpoch()), 1);
}

TEST_F(DateTimeStampTest, QDateTimeConversion) {
    const QDateTime utc(QDate(2009, 3, 13), QTime(18, 3, 2, 250), Qt::UTC);
    const DateTimeStamp d = DateTimeStamp::FromQDateTime(utc);
    // 18:03:02 UTC shows as 19:03:02 in the Paris zone, and its 250 ms become 250000000 ns.
    EXPECT_EQ(d.SqlDateTime(), u"2009-03-13 19:03:02");
    EXPECT_EQ(d.Nanosecond(), 250000000);
    EXPECT_EQ(d.ToQDateTime(), utc);
    // The result is in local time yet equal to the UTC input, because both are the same instant.
    EXPECT_EQ(d.ToQDateTime().timeSpec(), Qt::LocalTime);
    const QDateTime before(QDate(1950, 6, 1), QTime(0, 0, 0, 1), Qt::UTC);
    // A time before 1970 with one millisecond must come back unchanged.
    EXPECT_EQ(DateTimeStamp::FromQDateTime(before).ToQDateTime(), before);
    EXPECT_TRUE(DateTimeStamp::FromQDateTime(QDateTime()).IsNone());
    EXPECT_FALSE(DateTimeStamp().ToQDateTime().isValid());
}
