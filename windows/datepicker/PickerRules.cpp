#include "windows/datepicker/PickerRules.h"

#include <algorithm>
#include <cmath>

using platform::DateInterval;
using platform::DateTimeStamp;

namespace datepicker {

DateTimeStamp FirstDate() {
    return DateTimeStamp::FromParts(1904, 1, 1, 0, 0, 0, 0);
}

DateTimeStamp LastDate() {
    return DateTimeStamp::FromParts(2039, 12, 31, 23, 59, 59, 0);
}

Place PlaceOnScreen(int32_t left, int32_t top, int32_t width, int32_t height, int32_t screenWidth,
                    int32_t screenHeight) {
    // Computed in floating point, then truncated to whole pixels.
    const double l = std::min(std::max(0.0, double(left)), double(screenWidth) - width);
    const double t = std::min(std::max(60.0, double(top)), double(screenHeight) - height);
    return {int32_t(std::trunc(l)), int32_t(std::trunc(t))};
}

TypedPart ReadTypedPart(int field, const QString& text) {
    TypedPart r;
    // The leading decimal digits; an empty text reads 0.
    qint64 v = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9') break;
        v = std::min<qint64>(v * 10 + (c.unicode() - u'0'), 32767);
    }
    r.value = int(v);
    switch (field) {
    case 0:
        r.valid = v <= 23;
        break;
    case 1:
    case 2:
        r.valid = v <= 59;
        break;
    default:
        r.knownField = false;
        return r;
    }
    if (r.valid && text.size() > 2) r.rewritten = QString::number(v).rightJustified(2, u'0');
    return r;
}

DateTimeStamp WithClockPart(const DateTimeStamp& date, int field, int value) {
    if (date.IsNone() || field < 0 || field > 2) return DateTimeStamp();
    const int h = field == 0 ? value : date.Hour();
    const int m = field == 1 ? value : date.Minute();
    const int s = field == 2 ? value : date.Second();
    // The clock moved on the date's own side of a change of offset: a clock
    // time that comes twice in autumn stays the one the date was on.
    const DateTimeStamp moved =
        date.AddSeconds(qint64(h - date.Hour()) * 3600 + (m - date.Minute()) * 60 + (s - date.Second()));
    if (moved.Day() == date.Day() && moved.Hour() == h && moved.Minute() == m && moved.Second() == s)
        return moved;
    const DateTimeStamp d =
        DateTimeStamp::FromParts(date.Year(), date.Month(), date.Day(), h, m, s, date.Nanosecond());
    // A time the day lacks is refused, whether the toolkit refuses or moves it.
    if (!d.IsNone() && d.Hour() == h && d.Minute() == m && d.Second() == s) return d;
    return DateTimeStamp();
}

int ArrowStep(int field, bool shift) {
    switch (field) {
    case 0:
        return shift ? 3 : 1;
    case 1:
    case 2:
        return shift ? 5 : 1;
    default:
        return 0;
    }
}

DateInterval ArrowInterval(int field, int step) {
    switch (field) {
    case 0:
        return DateInterval::Hours(step);
    case 1:
        return DateInterval::Minutes(step);
    case 2:
        return DateInterval::Seconds(step);
    default:
        return {};
    }
}

DateTimeStamp OnStartDay(const DateTimeStamp& date, const DateTimeStamp& start) {
    if (date.IsNone() || start.IsNone()) return date;
    const DateTimeStamp d = date.OnDay(start.Year(), start.Month(), start.Day());
    return d.IsNone() ? date : d;
}

ClockStep Realign(int currentPeriod, int32_t nanosecond) {
    const int ms = int(std::lround(std::clamp(nanosecond, 0, 999999999) / 1e6));
    if (ms > 10) {
        // Read at .9995 or later, ms rounds to 1000: a whole wait, never none.
        const int period = 1000 - ms;
        return {true, period < 1 ? 1000 : period};
    }
    if (currentPeriod != 1000) return {true, 1000};
    return {false, 1000};
}

} // namespace datepicker
