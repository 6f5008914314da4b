/*
 * Implements DateTimeStamp, which stores a moment as floor seconds since 1970 UTC plus a
 * nanosecond count in 0..999,999,999, or as none. Every constructor funnels into the (seconds,
 * nanoseconds) factory, which normalizes the pair. Calendar parts, arithmetic and SQL texts
 * convert to local time through the toolkit, while the French locale text reads local parts from
 * the C library and is memoized per thread. Tests can fix the clock and the TZ variable through
 * process-wide overrides; the zone override saves the earlier TZ so that clearing restores it.
 */
#include "platform/text/DateTimeStamp.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <time.h>

namespace platform {

namespace {

// French names, fixed here so that the texts never follow the session's locale.
const char16_t* const kMonths[12] = {u"janvier",   u"février", u"mars",     u"avril",
                                     u"mai",       u"juin",    u"juillet",  u"août",
                                     u"septembre", u"octobre", u"novembre", u"décembre"};
const char16_t* const kMonthsShort[12] = {u"janv.", u"févr.", u"mars",  u"avr.", u"mai",  u"juin",
                                          u"juil.", u"août",  u"sept.", u"oct.", u"nov.", u"déc."};
const char16_t* const kWeekDays[7] = {u"lundi",    u"mardi",  u"mercredi", u"jeudi",
                                      u"vendredi", u"samedi", u"dimanche"};

// Pads to at least two digits: 7 gives "07", 123 stays "123".
QString Two(int n) {
    return QString::number(n).rightJustified(2, u'0');
}

// The sign goes before the padding, so -44 gives "-0044" rather than zeros ahead of the minus.
QString Year4(int y) {
    return y < 0 ? QStringLiteral("-") + QString::number(-y).rightJustified(4, u'0')
                 : QString::number(y).rightJustified(4, u'0');
}

// Hours are always written, minutes only for a part-hour offset: 19800 gives "UTC+5:30", -3600
// gives "UTC−1" with a true minus sign.
QString UtcOffsetText(int offsetSecs) {
    if (offsetSecs == 0) return QStringLiteral("UTC");
    const int a = std::abs(offsetSecs);
    QString t = QStringLiteral("UTC") + (offsetSecs < 0 ? u'−' : u'+') + QString::number(a / 3600);
    if (a % 3600) t += u':' + Two(a % 3600 / 60);
    return t;
}

// Function-local statics hold the override state, one copy for the whole process.
struct ClockOverride {
    bool on = false;
    DateTimeStamp at;
};
ClockOverride& TestClock() {
    static ClockOverride c;
    return c;
}

struct ZoneOverride {
    bool on = false;
    // Separates an unset TZ from one set to an empty value, so clearing restores exactly the
    // earlier state.
    bool hadTz = false;
    QByteArray oldTz;
};
ZoneOverride& TestZone() {
    static ZoneOverride z;
    return z;
}

// A list shows many items stamped within the same second: the last text made
// is kept, per thread, with what it was made from (the zone rules named by
// TZ included, which the tests change).
struct LocaleTextMemo {
    bool filled = false;
    qint64 secs = 0;
    int dateStyle = 0;
    int timeStyle = 0;
    bool hasTz = false;
    std::string tz;
    QString text;

    // An unset TZ matches only a memo made with TZ unset; set values must match as text.
    bool SameZone(const char* now) const { return now ? hasTz && tz == now : !hasTz; }
};

} // namespace

void DateTimeStamp::OverrideNow(const DateTimeStamp& at) {
    TestClock() = {true, at};
}

void DateTimeStamp::ClearNowOverride() {
    TestClock() = {};
}

void DateTimeStamp::OverrideTimeZone(const QByteArray& tz) {
    ZoneOverride& z = TestZone();
    // Only the first override saves the original, so several overrides followed by one clear
    // restore the value from before the tests.
    if (!z.on) {
        z.on = true;
        z.hadTz = qEnvironmentVariableIsSet("TZ");
        z.oldTz = qgetenv("TZ");
    }
    qputenv("TZ", tz);
    // tzset makes the C library read TZ again, which localtime_r in MakeLocaleText depends on.
    tzset();
}

void DateTimeStamp::ClearTimeZoneOverride() {
    ZoneOverride& z = TestZone();
    if (!z.on) return;
    if (z.hadTz)
        qputenv("TZ", z.oldTz);
    else
        qunsetenv("TZ");
    tzset();
    // Resetting lets the next override save the then-current TZ afresh.
    z = {};
}

QString DateTimeStamp::MonthName(int month) {
    return month >= 1 && month <= 12 ? QString::fromUtf16(kMonths[month - 1]) : QString();
}

QString DateTimeStamp::WeekDayName(int dayOfWeek) {
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? QString::fromUtf16(kWeekDays[dayOfWeek - 1]) : QString();
}

DateTimeStamp DateTimeStamp::Now() {
    // The set moment comes back unchanged, so time does not advance while the override is on.
    if (TestClock().on) return TestClock().at;
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return FromSecondsSince1970(qint64(ts.tv_sec), qint32(ts.tv_nsec));
}

DateTimeStamp DateTimeStamp::FromSecondsSince1970(qint64 seconds, qint32 nanoseconds) {
    DateTimeStamp d;
    d.none_ = false;
    // Keep the nanoseconds within one second.
    seconds += nanoseconds / 1000000000;
    nanoseconds %= 1000000000;
    // The division above truncates toward zero, so a negative remainder is moved up here: 10 s
    // with -1,500,000,000 ns becomes 9 s and -500,000,000, then 8 s and 500,000,000, that is 8.5
    // s.
    if (nanoseconds < 0) {
        nanoseconds += 1000000000;
        --seconds;
    }
    d.secs_ = seconds;
    d.nsecs_ = nanoseconds;
    return d;
}

DateTimeStamp DateTimeStamp::FromSecondsSince1970(double seconds) {
    // Beyond some million years local time means nothing.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e14) return DateTimeStamp();
    // Flooring keeps the fraction non-negative: -1.25 gives whole -2 and 750,000,000 ns. Rounding
    // can reach 1,000,000,000 ns, which the integer factory carries into the next second.
    const double whole = std::floor(seconds);
    qint32 ns = qint32(std::llround((seconds - whole) * 1e9));
    return FromSecondsSince1970(qint64(whole), ns);
}

DateTimeStamp DateTimeStamp::FromLocal(const QDateTime& dt, qint32 nanoseconds) {
    if (!dt.isValid()) return DateTimeStamp();
    return FromSecondsSince1970(dt.toSecsSinceEpoch(), nanoseconds);
}

DateTimeStamp DateTimeStamp::FromParts(int year, int month, int day, int hour, int minute, int second,
                                       int nanosecond) {
    // QDate rejects days the month lacks, leap years included; a second of 60 is refused.
    const QDate date(year, month, day);
    if (!date.isValid() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        nanosecond < 0 || nanosecond > 999999999)
        return DateTimeStamp();
    return FromLocal(QDateTime(date, QTime(hour, minute, second), Qt::LocalTime), nanosecond);
}

DateTimeStamp DateTimeStamp::FromQDateTime(const QDateTime& dt) {
    if (!dt.isValid()) return DateTimeStamp();
    const qint64 ms = dt.toMSecsSinceEpoch();
    // Floor division for moments before 1970: -1500 ms gives -1 s and -500, then -2 s and 500 ms,
    // that is 500,000,000 ns.
    qint64 s = ms / 1000;
    qint64 rest = ms % 1000;
    if (rest < 0) {
        rest += 1000;
        --s;
    }
    return FromSecondsSince1970(s, qint32(rest * 1000000));
}

DateTimeStamp DateTimeStamp::FromSqlDateTime(const QString& text) {
    // Built once; the three time groups are optional together, so a date with only hours does not
    // match.
    static const QRegularExpression re(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?: (\\d{2}):(\\d{2}):(\\d{2}))?$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return DateTimeStamp();
    // Text such as "2009-13-01" passes the pattern but FromParts returns none for it.
    const bool hasTime = m.hasCaptured(4);
    return FromParts(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                     hasTime ? m.captured(4).toInt() : 0, hasTime ? m.captured(5).toInt() : 0,
                     hasTime ? m.captured(6).toInt() : 0);
}

QDateTime DateTimeStamp::Local() const {
    if (none_) return QDateTime();
    return QDateTime::fromSecsSinceEpoch(secs_, Qt::LocalTime);
}

QDateTime DateTimeStamp::ToQDateTime() const {
    if (none_) return QDateTime();
    // Sub-millisecond nanoseconds are dropped, since QDateTime holds milliseconds.
    return QDateTime::fromMSecsSinceEpoch(secs_ * 1000 + nsecs_ / 1000000, Qt::LocalTime);
}

double DateTimeStamp::SecondsSince1970() const {
    return none_ ? 0.0 : double(secs_) + nsecs_ / 1e9;
}

qint64 DateTimeStamp::DayNumber() const {
    if (none_) return 0;
    // Rounds toward minus infinity: -1 and -86400 both give day -1. Days are counted in UTC, not
    // local time.
    return secs_ >= 0 ? secs_ / 86400 : -((-secs_ + 86399) / 86400);
}

int DateTimeStamp::Year() const {
    // Each part converts to local time again on every call.
    return none_ ? 0 : Local().date().year();
}
int DateTimeStamp::Month() const {
    return none_ ? 0 : Local().date().month();
}
int DateTimeStamp::Day() const {
    return none_ ? 0 : Local().date().day();
}
int DateTimeStamp::Hour() const {
    return none_ ? 0 : Local().time().hour();
}
int DateTimeStamp::Minute() const {
    return none_ ? 0 : Local().time().minute();
}
int DateTimeStamp::Second() const {
    return none_ ? 0 : Local().time().second();
}
int DateTimeStamp::DayOfWeek() const {
    return none_ ? 0 : Local().date().dayOfWeek();
}
int DateTimeStamp::DayOfYear() const {
    return none_ ? 0 : Local().date().dayOfYear();
}

DateTimeStamp DateTimeStamp::Plus(const DateInterval& iv) const {
    if (none_) return DateTimeStamp();
    QDateTime dt = Local();
    // Years and months form one addMonths step, so the day is clamped once: 31 January plus one
    // year and one month is the end of the next February. The bound keeps the count within int
    // before the cast.
    const qint64 months = iv.years * 12 + iv.months;
    if (months < -12000000 || months > 12000000) return DateTimeStamp();
    if (months != 0) dt = dt.addMonths(int(months));
    if (iv.days != 0) dt = dt.addDays(iv.days);
    // Local drops the nanoseconds, so they are passed on here; the clock part is then added as
    // elapsed seconds, after the calendar steps.
    DateTimeStamp out = FromLocal(dt, nsecs_);
    return out.AddSeconds(iv.hours * 3600 + iv.minutes * 60 + iv.seconds);
}

DateTimeStamp DateTimeStamp::Minus(const DateInterval& iv) const {
    // Each field is negated; the order stays calendar months, then days, then elapsed seconds.
    return Plus({-iv.years, -iv.months, -iv.days, -iv.hours, -iv.minutes, -iv.seconds});
}

DateTimeStamp DateTimeStamp::AddSeconds(qint64 seconds) const {
    if (none_) return DateTimeStamp();
    return FromSecondsSince1970(secs_ + seconds, nsecs_);
}

DateTimeStamp DateTimeStamp::OnDay(int year, int month, int day) const {
    if (none_) return DateTimeStamp();
    const QDateTime local = Local();
    // Its own day: made again from its clock time, a time that day has
    // twice could become the other one.
    if (local.date() == QDate(year, month, day)) return *this;
    const QTime t = local.time();
    // When the clock time is missing that day, the fallback adds its seconds since midnight to the
    // day's actual start: 02:30 on a day whose start is midnight and which skips 02:00 to 03:00
    // gives 9000 s later, 03:30.
    const DateTimeStamp d = FromParts(year, month, day, t.hour(), t.minute(), t.second(), nsecs_);
    if (!d.IsNone()) return d;
    const QDate date(year, month, day);
    if (!date.isValid()) return DateTimeStamp();
    const QDateTime start = date.startOfDay(Qt::LocalTime);
    if (!start.isValid()) return DateTimeStamp();
    return FromSecondsSince1970(start.toSecsSinceEpoch() + t.msecsSinceStartOfDay() / 1000, nsecs_);
}

QString DateTimeStamp::SqlDate() const {
    if (none_) return QString();
    const QDate d = Local().date();
    // Years below 1000 keep four digits ("0987"), the shape FromSqlDateTime reads back.
    return Year4(d.year()) + u'-' + Two(d.month()) + u'-' + Two(d.day());
}

QString DateTimeStamp::SqlDateTime() const {
    if (none_) return QString();
    const QTime t = Local().time();
    return SqlDate() + u' ' + Two(t.hour()) + u':' + Two(t.minute()) + u':' + Two(t.second());
}

QString DateTimeStamp::LocaleText(int dateStyle, int timeStyle) const {
    if (none_) return QString();
    // One memo per thread, so no locking is needed. Only whole seconds are part of the key, since
    // no style shows a fraction.
    thread_local LocaleTextMemo memo;
    const char* tz = std::getenv("TZ");
    if (memo.filled && memo.secs == secs_ && memo.dateStyle == dateStyle && memo.timeStyle == timeStyle &&
        memo.SameZone(tz))
        return memo.text;
    // The key fields are updated only after the text is made.
    memo.text = MakeLocaleText(dateStyle, timeStyle);
    memo.secs = secs_;
    memo.dateStyle = dateStyle;
    memo.timeStyle = timeStyle;
    memo.hasTz = tz != nullptr;
    memo.tz = tz ? tz : "";
    memo.filled = true;
    return memo.text;
}

QString DateTimeStamp::MakeLocaleText(int dateStyle, int timeStyle) const {
    // The local parts straight from the C library: the same zone rules as
    // the toolkit's local time, without its check of the zone at every call.
    const time_t secs = static_cast<time_t>(secs_);
    struct tm parts {};
    // A time that localtime_r cannot convert gives an empty text.
    if (!localtime_r(&secs, &parts)) return QString();
    // tm_year counts from 1900 and tm_mon from 0.
    const QDate d(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
    const QTime t(parts.tm_hour, parts.tm_min, parts.tm_sec);
    QString date;
    switch (dateStyle) {
    case Short:
        date = Two(d.day()) + u'/' + Two(d.month()) + u'/' + Year4(d.year());
        break;
    case Medium:
        date = QString::number(d.day()) + u' ' + QString::fromUtf16(kMonthsShort[d.month() - 1]) + u' ' +
               QString::number(d.year());
        break;
    case Long:
    case Full:
        date = QString::number(d.day()) + u' ' + QString::fromUtf16(kMonths[d.month() - 1]) + u' ' +
               QString::number(d.year());
        // dayOfWeek is 1 for Monday, matching the table that starts at lundi.
        if (dateStyle == Full) date = QString::fromUtf16(kWeekDays[d.dayOfWeek() - 1]) + u' ' + date;
        break;
    // None and any unknown code leave the date part empty.
    default:
        break;
    }
    QString time;
    switch (timeStyle) {
    case Short:
        time = Two(t.hour()) + u':' + Two(t.minute());
        break;
    case Medium:
    case Long:
    case Full:
        time = Two(t.hour()) + u':' + Two(t.minute()) + u':' + Two(t.second());
        // tm_gmtoff is in seconds east of UTC and includes summer time: 7200 gives "UTC+2".
        if (timeStyle != Medium) time += u' ' + UtcOffsetText(static_cast<int>(parts.tm_gmtoff));
        break;
    default:
        break;
    }
    // With both styles None the result is empty.
    if (date.isEmpty()) return time;
    if (time.isEmpty()) return date;
    // French joins a written-out date and its time with "à".
    return date + (dateStyle == Long || dateStyle == Full ? QStringLiteral(" à ") : QStringLiteral(" ")) +
           time;
}

} // namespace platform
