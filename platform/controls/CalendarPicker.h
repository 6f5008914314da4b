#pragma once
#include "platform/controls/Control.h"
#include "platform/text/DateTimeStamp.h"

#include <QDate>
#include <QRect>
#include <cstdint>
#include <functional>

namespace platform {

// A graphical date and time picker: a month grid in French, weeks from
// Monday whatever the session's locale, beside a clock face. A click on a
// day, the arrow keys inside the grid (Page Up and Page Down for months) and
// the paging arrows of its header choose a date keeping the time of day;
// Return goes on to the window.
//
// The minimum and maximum limit what the grid offers (days outside are
// greyed, moves stop at the limit), not what the picker holds: a date set by
// the program is held as given. DateChanged is raised at once by every
// change, the program's included. Tab and a click give the picker the focus,
// and its outline shows it when the keyboard brought it; in time-only mode,
// which has no grid, only a click does.
class CalendarPicker : public Control {
public:
    enum DisplayMode : int64_t { DateAndTime = 0, DateOnly = 1, TimeOnly = 2 };

    explicit CalendarPicker(AppWindow* window, Control* parent = nullptr);

    DateTimeStamp SelectedDate() const { return date_; }
    void SetSelectedDate(const DateTimeStamp& date);
    DateTimeStamp MinimumDate() const { return min_; } // none: no limit
    void SetMinimumDate(const DateTimeStamp& date);
    DateTimeStamp MaximumDate() const { return max_; }
    void SetMaximumDate(const DateTimeStamp& date);
    DisplayMode Mode() const { return mode_; }
    void SetMode(DisplayMode mode); // other values are ignored

    // The month the grid shows: that of the selected date.
    int ShownYear() const;
    int ShownMonth() const;
    // Where a day of the shown month and the paging arrows are, in the
    // control; empty when not shown.
    QRect DayRect(int day) const;
    QRect PreviousMonthRect() const;
    QRect NextMonthRect() const;
    // The grid's header and day-name texts ("Janvier 2026", "lu" .. "di").
    QString HeaderText() const;
    static QString DayColumnText(int column); // 0 Monday .. 6 Sunday
    // The time written on the clock face, on 24 hours ("19:03").
    static QString ClockText(const DateTimeStamp& date);

    // What the user's moves do: day d of the shown month, a move by days or
    // months; kept inside the limits. False when the grid offers no such day.
    bool ChooseDay(int day);
    bool OffersDay(int day) const; // a day of the shown month within the limits
    void MoveBy(int64_t days, int64_t months);

    std::function<void(CalendarPicker&, const DateTimeStamp&)> DateChanged;

private:
    void Change(const DateTimeStamp& date);
    bool Offered(const QDate& day) const;
    DateTimeStamp Limited(const DateTimeStamp& date) const;

    DateTimeStamp date_;
    DateTimeStamp min_, max_;
    DisplayMode mode_ = DateAndTime;
};

} // namespace platform
