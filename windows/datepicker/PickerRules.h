#pragma once
// The date picker's rules that need no window: where it stands on the screen,
// how a typed hour, minute or second is read and applied, how the arrows
// step, and how the live clock keeps its ticks on whole seconds.
#include "platform/text/DateTimeStamp.h"

#include <QString>
#include <cstdint>

namespace datepicker {

// The first and last dates the picker holds.
platform::DateTimeStamp FirstDate(); // 1904-01-01 00:00:00, local time
platform::DateTimeStamp LastDate();  // 2039-12-31 23:59:59, local time

struct Place {
    int32_t left = 0, top = 0;
};
// The asked place brought onto the screen: left at least 0, top at least 60
// (below the desktop's bar), then the right and bottom edges within the
// screen, which win when the window does not fit.
Place PlaceOnScreen(int32_t left, int32_t top, int32_t width, int32_t height, int32_t screenWidth,
                    int32_t screenHeight);

// The clock parts of the date: 0 hours, 1 minutes, 2 seconds.
struct TypedPart {
    bool knownField = true; // the field index names a part
    bool valid = false;     // a value in the part's range
    int value = 0;          // the text's number, empty text 0
    QString rewritten;      // the field's new text when it holds more than two characters
};
TypedPart ReadTypedPart(int field, const QString& text);

// The date with that clock part set and the other parts kept: none when that
// local time does not exist (the hour skipped in spring).
platform::DateTimeStamp WithClockPart(const platform::DateTimeStamp& date, int field, int value);

// The arrows' step for the last focused field, with or without Shift; 0 for
// an unknown field. The interval moves the date forward (up) or back.
int ArrowStep(int field, bool shift);
platform::DateInterval ArrowInterval(int field, int step);

// The picker's day kept in time-only mode: the start date's day, the date's
// clock time.
platform::DateTimeStamp OnStartDay(const platform::DateTimeStamp& date, const platform::DateTimeStamp& start);

// The live clock: from the nanosecond part of the time read after a tick, the
// period of the next wait so that ticks land just after whole seconds. Never
// a period below 1 ms.
struct ClockStep {
    bool restart = false; // set the period and restart the countdown
    int period = 1000;
};
ClockStep Realign(int currentPeriod, int32_t nanosecond);

} // namespace datepicker
