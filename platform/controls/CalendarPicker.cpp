/*
 * Provides a date-and-time picker control: a month grid of clickable days with paging arrows, a
 * clock face for the selected time, or both side by side. Layout is recomputed from the control's
 * size and mode each time it is needed, so painting and CalendarPicker's hit-test rects always
 * agree. The shown month is that of the selected date, or today's when none is set. Clicks and
 * keys go through MoveBy or ChooseDay, which keep the time of day and clamp to the minimum and
 * maximum. Both end in Change, which stores the date, repaints and raises DateChanged.
 */
#include "platform/controls/CalendarPicker.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <QtMath>
#include <algorithm>

namespace platform {

namespace {

// Where the parts of the picker stand for its size and mode.
struct Geometry {
    QRect grid;  // header, day names and six weeks; empty in time-only mode
    QRect clock; // the clock face's square; empty in date-only mode
    int headerH = 0, namesH = 0;
    double cellW = 0, cellH = 0;

    QRect Header() const { return QRect(grid.left(), grid.top(), grid.width(), headerH); }
    QRect Cell(int row, int col) const {
        const int top = grid.top() + headerH + namesH;
        // Edges come from rounding cumulative positions, so neighbouring cells meet without gaps
        // or overlap when the cell size is fractional.
        return QRect(
            QPoint(grid.left() + qRound(col * cellW), top + qRound(row * cellH)),
            QPoint(grid.left() + qRound((col + 1) * cellW) - 1, top + qRound((row + 1) * cellH) - 1));
    }
};

Geometry Layout(int width, int height, CalendarPicker::DisplayMode mode) {
    Geometry g;
    QRect all(0, 0, width, height);
    if (mode == CalendarPicker::TimeOnly) {
        g.clock = all;
    } else if (mode == CalendarPicker::DateOnly) {
        g.grid = all;
    } else {
        // Example, 350 by 200 in date-and-time mode: the clock is 140 wide (2/5 of the width,
        // under the height) and the grid 210, so cells are 30 wide. A header of 25 and names of 20
        // leave 155 for six weeks, so cells are about 25.8 high.
        const int clockW = std::min(height, width * 2 / 5);
        g.grid = QRect(0, 0, width - clockW, height);
        g.clock = QRect(width - clockW, 0, clockW, height);
    }
    if (!g.grid.isEmpty()) {
        g.headerH = std::max(14, height / 8);
        g.namesH = std::max(12, height / 10);
        g.cellW = g.grid.width() / 7.0;
        // max(1, ...) keeps the rows from collapsing when the header and day names take all the
        // height.
        g.cellH = std::max(1, g.grid.height() - g.headerH - g.namesH) / 6.0;
    }
    return g;
}

QDate LocalDate(const DateTimeStamp& d) {
    // Only the stamp's calendar fields are used; its time of day is dropped.
    return QDate(d.Year(), d.Month(), d.Day());
}

class PickerWidget : public QWidget {
public:
    explicit PickerWidget(CalendarPicker* owner) : owner_(owner) { setFocusPolicy(Qt::StrongFocus); }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        const QPoint at = e->position().toPoint();
        // Arrows are tested first. DayRect is empty for days past the month's end, so the search
        // up to 31 only hits real days.
        if (owner_->PreviousMonthRect().contains(at)) {
            owner_->MoveBy(0, -1);
        } else if (owner_->NextMonthRect().contains(at)) {
            owner_->MoveBy(0, 1);
        } else {
            for (int day = 1; day <= 31; ++day) {
                if (owner_->DayRect(day).contains(at)) {
                    owner_->ChooseDay(day);
                    break;
                }
            }
        }
    }
    void focusInEvent(QFocusEvent* e) override {
        QWidget::focusInEvent(e);
        update();
    }
    void focusOutEvent(QFocusEvent* e) override {
        QWidget::focusOutEvent(e);
        update();
    }
    void keyPressEvent(QKeyEvent* e) override {
        // With no grid, or with Alt or Control held, keys are left for the window.
        if (owner_->Mode() == CalendarPicker::TimeOnly ||
            e->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) {
            e->ignore();
            return;
        }
        switch (e->key()) {
        case Qt::Key_Left:
            owner_->MoveBy(-1, 0);
            break;
        case Qt::Key_Right:
            owner_->MoveBy(1, 0);
            break;
        case Qt::Key_Up:
            // Up and Down move one week; Page Up and Page Down move one month.
            owner_->MoveBy(-7, 0);
            break;
        case Qt::Key_Down:
            owner_->MoveBy(7, 0);
            break;
        case Qt::Key_PageUp:
            owner_->MoveBy(0, -1);
            break;
        case Qt::Key_PageDown:
            owner_->MoveBy(0, 1);
            break;
        default:
            // Return, Escape and the rest go on to the window.
            e->ignore();
            return;
        }
        e->accept();
    }

private:
    void PaintGrid(QPainter& p, const Geometry& g);
    void PaintClock(QPainter& p, const Geometry& g);

    CalendarPicker* owner_;
};

void PickerWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Geometry g = Layout(width(), height(), owner_->Mode());
    if (!g.grid.isEmpty()) PaintGrid(p, g);
    if (!g.clock.isEmpty()) PaintClock(p, g);
}

void PickerWidget::PaintGrid(QPainter& p, const Geometry& g) {
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    const QColor text = palette().color(group, QPalette::Text);
    const QColor dim = palette().color(QPalette::Disabled, QPalette::Text);
    p.fillRect(g.grid, palette().color(group, QPalette::Base));
    // Reached by the keyboard, the grid says so by its outline, as the
    // style's focus marks do: a click alone leaves it as it was.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        p.setPen(QPen(palette().color(group, QPalette::Highlight), 2));
        p.drawRect(QRectF(g.grid).adjusted(1, 1, -1, -1));
    } else {
        p.setPen(palette().color(group, QPalette::Mid));
        p.drawRect(QRectF(g.grid).adjusted(0.5, 0.5, -0.5, -0.5));
    }

    QFont f = font();
    // Example: cells of 30 by 25.8 give min(25.8, 18.75) × 0.6, which is 11 pixels; the size is
    // never under 8.
    f.setPixelSize(std::max(8, int(std::min(g.cellH, g.cellW / 1.6) * 0.6)));
    QFont bold = f;
    bold.setBold(true);

    // Header: the month and its paging arrows.
    p.setFont(bold);
    p.setPen(text);
    p.drawText(g.Header(), Qt::AlignCenter, owner_->HeaderText());
    p.setPen(Qt::NoPen);
    p.setBrush(text);
    for (bool next : {false, true}) {
        const QRectF r = next ? owner_->NextMonthRect() : owner_->PreviousMonthRect();
        // Each arrow is a triangle sized to a quarter of its square's height, pointing outward
        // from the header text.
        const double cx = r.center().x(), cy = r.center().y(), s = r.height() / 4.0;
        QPolygonF tri;
        if (next)
            tri << QPointF(cx - s / 2, cy - s) << QPointF(cx - s / 2, cy + s) << QPointF(cx + s, cy);
        else
            tri << QPointF(cx + s / 2, cy - s) << QPointF(cx + s / 2, cy + s) << QPointF(cx - s, cy);
        p.drawPolygon(tri);
    }

    // Day names, Monday first, in the days' colour: at this size a lighter
    // shade no longer reads.
    p.setFont(f);
    p.setPen(text);
    for (int col = 0; col < 7; ++col) {
        // Row 0 supplies only each column's x; the y is the band of day names above the first
        // week.
        const QRect c = g.Cell(0, col);
        p.drawText(QRect(c.left(), g.grid.top() + g.headerH, c.width(), g.namesH), Qt::AlignCenter,
                   CalendarPicker::DayColumnText(col));
    }

    const DateTimeStamp sel = owner_->SelectedDate();
    const int shownDays = QDate(owner_->ShownYear(), owner_->ShownMonth(), 1).daysInMonth();
    for (int day = 1; day <= shownDays; ++day) {
        const QRect c = owner_->DayRect(day);
        const bool selected = !sel.IsNone() && sel.Day() == day;
        // Days outside the minimum and maximum are drawn dimmed.
        const bool offered = owner_->OffersDay(day);
        if (selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(palette().color(group, QPalette::Highlight));
            p.drawRoundedRect(QRectF(c).adjusted(1.5, 1, -1.5, -1), 3, 3);
            p.setPen(palette().color(group, QPalette::HighlightedText));
        } else {
            p.setPen(offered ? text : dim);
        }
        p.setFont(selected ? bold : f);
        p.drawText(c, Qt::AlignCenter, QString::number(day));
    }
}

void PickerWidget::PaintClock(QPainter& p, const Geometry& g) {
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    const QColor text = palette().color(group, QPalette::Text);
    // Leaves six pixels of margin; a face with a radius under 4 pixels is not drawn.
    const double r = std::min(g.clock.width(), g.clock.height()) / 2.0 - 6;
    if (r < 4) return;
    const QPointF c = QRectF(g.clock).center();
    p.setPen(QPen(palette().color(group, QPalette::Mid), 1));
    p.setBrush(palette().color(group, QPalette::Base));
    p.drawEllipse(c, r, r);
    for (int i = 0; i < 60; ++i) {
        const double a = i * M_PI / 30;
        // Every fifth of the 60 ticks marks an hour and is drawn longer and thicker.
        const double inner = i % 5 ? r * 0.92 : r * 0.82;
        p.setPen(QPen(i % 5 ? palette().color(group, QPalette::Mid) : text, i % 5 ? 1 : 2));
        p.drawLine(QPointF(c.x() + inner * std::sin(a), c.y() - inner * std::cos(a)),
                   QPointF(c.x() + r * 0.97 * std::sin(a), c.y() - r * 0.97 * std::cos(a)));
    }
    const DateTimeStamp d = owner_->SelectedDate();
    if (d.IsNone()) return;
    // Each hand includes the fraction of the smaller unit: 14:30:00 gives an hour of 2.5, so the
    // hour hand turns 2.5/12 of a circle, 75 degrees.
    const double sec = d.Second(), min = d.Minute() + sec / 60.0, hour = d.Hour() % 12 + min / 60.0;
    auto hand = [&](double turns, double length, double widthPx, const QColor& colour) {
        // Angles are turns clockwise from 12 o'clock, since x adds sin and y subtracts cos on a
        // screen whose y runs downward.
        const double a = turns * 2 * M_PI;
        p.setPen(QPen(colour, widthPx, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c, QPointF(c.x() + length * std::sin(a), c.y() - length * std::cos(a)));
    };
    hand(hour / 12.0, r * 0.5, 3, text);
    hand(min / 60.0, r * 0.75, 2, text);
    hand(sec / 60.0, r * 0.85, 1, QColor(220, 40, 30));
    p.setPen(Qt::NoPen);
    p.setBrush(text);
    p.drawEllipse(c, 2.5, 2.5);
    // The face turns twice a day; French time counts 24 hours, written
    // under the centre.
    QFont f = font();
    f.setPixelSize(std::max(8, int(r / 5)));
    p.setFont(f);
    p.setPen(text);
    p.drawText(QRectF(c.x() - r / 2, c.y() + r * 0.3, r, r / 3), Qt::AlignCenter,
               CalendarPicker::ClockText(d));
}

} // namespace

CalendarPicker::CalendarPicker(AppWindow* window, Control* parent)
    : Control(window, new PickerWidget(this), "CalendarPicker", parent) {}

void CalendarPicker::SetSelectedDate(const DateTimeStamp& date) {
    Change(date);
}

void CalendarPicker::SetMinimumDate(const DateTimeStamp& date) {
    min_ = date;
    Widget()->update();
}

void CalendarPicker::SetMaximumDate(const DateTimeStamp& date) {
    max_ = date;
    Widget()->update();
}

void CalendarPicker::SetMode(DisplayMode mode) {
    // Values outside the three modes are ignored.
    if (mode != DateAndTime && mode != DateOnly && mode != TimeOnly) return;
    mode_ = mode;
    // Without a grid the keys have nothing to move: Tab passes it by.
    Widget()->setFocusPolicy(mode == TimeOnly ? Qt::ClickFocus : Qt::StrongFocus);
    Widget()->update();
}

int CalendarPicker::ShownYear() const {
    // With no selection, the grid shows today's month.
    return (date_.IsNone() ? DateTimeStamp::Now() : date_).Year();
}

int CalendarPicker::ShownMonth() const {
    return (date_.IsNone() ? DateTimeStamp::Now() : date_).Month();
}

QRect CalendarPicker::DayRect(int day) const {
    const Geometry g = Layout(Width(), Height(), mode_);
    const QDate first(ShownYear(), ShownMonth(), 1);
    if (g.grid.isEmpty() || !first.isValid() || day < 1 || day > first.daysInMonth()) return QRect();
    // dayOfWeek is 1 for Monday, the grid's first column. Example: in a month starting on a
    // Wednesday, day 10 has index 2 + 9 = 11, which is row 1, column 4, a Friday.
    const int index = first.dayOfWeek() - 1 + day - 1;
    return g.Cell(index / 7, index % 7);
}

QRect CalendarPicker::PreviousMonthRect() const {
    const Geometry g = Layout(Width(), Height(), mode_);
    if (g.grid.isEmpty()) return QRect();
    // The arrow boxes are squares of the header's height, one at each end of the header.
    return QRect(g.grid.left() + 2, g.grid.top(), g.headerH, g.headerH);
}

QRect CalendarPicker::NextMonthRect() const {
    const Geometry g = Layout(Width(), Height(), mode_);
    if (g.grid.isEmpty()) return QRect();
    return QRect(g.grid.right() - 1 - g.headerH, g.grid.top(), g.headerH, g.headerH);
}

QString CalendarPicker::HeaderText() const {
    QString month = DateTimeStamp::MonthName(ShownMonth());
    // Upper-cases the name's first letter; an empty name leaves only the year after a space.
    if (!month.isEmpty()) month[0] = month[0].toUpper();
    return month + u' ' + QString::number(ShownYear());
}

QString CalendarPicker::ClockText(const DateTimeStamp& date) {
    if (date.IsNone()) return QString();
    return QStringLiteral("%1:%2")
        .arg(date.Hour(), 2, 10, QChar(u'0'))
        .arg(date.Minute(), 2, 10, QChar(u'0'));
}

QString CalendarPicker::DayColumnText(int column) {
    // Column 0 asks for weekday 1, and the name is cut to two characters.
    return DateTimeStamp::WeekDayName(column + 1).left(2);
}

bool CalendarPicker::Offered(const QDate& day) const {
    // Only calendar days are compared, so a day is offered when part of it may lie within the
    // limits; ChooseDay then clamps the full stamp.
    return day.isValid() && (min_.IsNone() || day >= LocalDate(min_)) &&
           (max_.IsNone() || day <= LocalDate(max_));
}

bool CalendarPicker::OffersDay(int day) const {
    // The clamp keeps the day small, so a day out of range only makes an invalid QDate, and such a
    // day is not offered.
    return Offered(QDate(ShownYear(), ShownMonth(), std::clamp(day, 0, 32)));
}

DateTimeStamp CalendarPicker::Limited(const DateTimeStamp& date) const {
    // min_ is tested first, so if min_ lies after max_, an early date gives min_.
    if (!min_.IsNone() && date < min_) return min_;
    if (!max_.IsNone() && date > max_) return max_;
    return date;
}

bool CalendarPicker::ChooseDay(int day) {
    if (!OffersDay(day)) return false;
    // The current time of day is kept. Example: with the minimum at 15:00 on the 10th and a
    // selection at 09:00, choosing the 10th gives 15:00 on the 10th.
    const DateTimeStamp d =
        (date_.IsNone() ? DateTimeStamp::Now() : date_).OnDay(ShownYear(), ShownMonth(), day);
    if (d.IsNone()) return false;
    Change(Limited(d));
    return true;
}

void CalendarPicker::MoveBy(int64_t days, int64_t months) {
    const DateTimeStamp from = date_.IsNone() ? DateTimeStamp::Now() : date_;
    // The bounds on magnitude keep the int conversion and QDate arithmetic in range; larger steps
    // do nothing.
    if (std::abs(days) > 1000000 || std::abs(months) > 100000) return;
    // Months are added before days, and QDate::addMonths moves 31 January to the last day of
    // February.
    const QDate to = LocalDate(from).addMonths(int(months)).addDays(days);
    if (!to.isValid()) return;
    const DateTimeStamp d = from.OnDay(to.year(), to.month(), to.day());
    // The grid offers nothing beyond its limits.
    if (!d.IsNone()) Change(Limited(d));
}

void CalendarPicker::Change(const DateTimeStamp& date) {
    // An unchanged date raises no DateChanged, so setting the same date twice, or clamping to the
    // same limit again, is silent.
    if (date == date_) return;
    date_ = date;
    Widget()->update();
    Raise("DateChanged", DateChanged, *this, date_);
}

} // namespace platform
