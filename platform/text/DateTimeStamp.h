#pragma once
#include <QDateTime>
#include <QString>

namespace platform {

// An amount of calendar time. Years, months and days move the date on the
// calendar keeping the clock time (31 January plus one month is the last day
// of February); hours, minutes and seconds are elapsed time.
struct DateInterval {
    qint64 years = 0;
    qint64 months = 0;
    qint64 days = 0;
    qint64 hours = 0;
    qint64 minutes = 0;
    qint64 seconds = 0;

    static DateInterval Years(qint64 n) { return {n, 0, 0, 0, 0, 0}; }
    static DateInterval Months(qint64 n) { return {0, n, 0, 0, 0, 0}; }
    static DateInterval Days(qint64 n) { return {0, 0, n, 0, 0, 0}; }
    static DateInterval Hours(qint64 n) { return {0, 0, 0, n, 0, 0}; }
    static DateInterval Minutes(qint64 n) { return {0, 0, 0, 0, n, 0}; }
    static DateInterval Seconds(qint64 n) { return {0, 0, 0, 0, 0, n}; }
};

// A moment, shown in the local time zone, or "none". A value: copies are
// independent. Operations on none give none (texts: empty, numbers: 0).
class DateTimeStamp {
public:
    // Style codes of the locale text. The texts are French whatever the
    // session's locale: short "13/03/2009", medium "13 mars 2009", long
    // "13 mars 2009", full "vendredi 13 mars 2009"; times short "19:03",
    // medium "19:03:02", long and full "19:03:02 UTC+1"; none leaves the part out.
    enum Style { Short = 0, Medium = 1, Long = 2, Full = 3, None = 4 };

    DateTimeStamp() = default; // none
    // The current moment, or the one the tests set.
    static DateTimeStamp Now();
    static void OverrideNow(const DateTimeStamp& at);
    static void ClearNowOverride();
    // Local time follows the TZ rules given ("Europe/Paris", a POSIX rule)
    // until cleared; for tests.
    static void OverrideTimeZone(const QByteArray& tz);
    static void ClearTimeZoneOverride();

    // French names: month 1 "janvier" .. 12, day 1 "lundi" .. 7 "dimanche";
    // empty out of range.
    static QString MonthName(int month);
    static QString WeekDayName(int dayOfWeek);
    // Seconds since 1970-01-01 00:00 UTC (fraction kept to the nanosecond).
    static DateTimeStamp FromSecondsSince1970(double seconds);
    static DateTimeStamp FromSecondsSince1970(qint64 seconds, qint32 nanoseconds = 0);
    // Local date and time; none when a part is out of its range.
    static DateTimeStamp FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                   int nanosecond = 0);
    // An invalid QDateTime gives none.
    static DateTimeStamp FromQDateTime(const QDateTime& dt);
    // "YYYY-MM-DD HH:MM:SS" or "YYYY-MM-DD" (midnight), local time; none when
    // the text is not one of those or names no such date.
    static DateTimeStamp FromSqlDateTime(const QString& text);

    bool IsNone() const { return none_; }
    QDateTime ToQDateTime() const; // local time; invalid for none

    double SecondsSince1970() const;
    qint64 WholeSecondsSince1970() const { return none_ ? 0 : secs_; } // floor
    qint32 Nanosecond() const { return none_ ? 0 : nsecs_; }
    // floor(seconds since 1970 / 86400)
    qint64 DayNumber() const;

    // Local calendar parts (0 for none). DayOfWeek: 1 Monday .. 7 Sunday.
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int DayOfWeek() const;
    int DayOfYear() const;

    DateTimeStamp Plus(const DateInterval& interval) const;
    DateTimeStamp Minus(const DateInterval& interval) const;
    DateTimeStamp AddSeconds(qint64 seconds) const;
    // This clock time (nanoseconds kept) on another local day; a clock time
    // that day lacks (the hour skipped in spring) counts from the day's start.
    // None for a day that does not exist.
    DateTimeStamp OnDay(int year, int month, int day) const;

    // "YYYY-MM-DD HH:MM:SS" / "YYYY-MM-DD", local time.
    QString SqlDateTime() const;
    QString SqlDate() const;
    QString LocaleText(int dateStyle, int timeStyle) const;

    // none equals none and comes before every moment.
    friend bool operator==(const DateTimeStamp& a, const DateTimeStamp& b) {
        return a.none_ == b.none_ && (a.none_ || (a.secs_ == b.secs_ && a.nsecs_ == b.nsecs_));
    }
    friend bool operator!=(const DateTimeStamp& a, const DateTimeStamp& b) { return !(a == b); }
    friend bool operator<(const DateTimeStamp& a, const DateTimeStamp& b) {
        if (a.none_ || b.none_) return a.none_ && !b.none_;
        return a.secs_ < b.secs_ || (a.secs_ == b.secs_ && a.nsecs_ < b.nsecs_);
    }
    friend bool operator>(const DateTimeStamp& a, const DateTimeStamp& b) { return b < a; }
    friend bool operator<=(const DateTimeStamp& a, const DateTimeStamp& b) { return !(b < a); }
    friend bool operator>=(const DateTimeStamp& a, const DateTimeStamp& b) { return !(a < b); }

private:
    QDateTime Local() const;
    QString MakeLocaleText(int dateStyle, int timeStyle) const;
    static DateTimeStamp FromLocal(const QDateTime& dt, qint32 nanoseconds);

    bool none_ = true;
    qint64 secs_ = 0;  // floor seconds since 1970 UTC
    qint32 nsecs_ = 0; // 0 .. 999,999,999
};

} // namespace platform
