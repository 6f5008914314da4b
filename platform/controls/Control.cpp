/*
 * Holds the state every control shares and keeps a Qt widget in step with a logical geometry in
 * window content coordinates. The constructor parents the widget, sizes it from its size hint,
 * registers it with the window, then places it; Place turns the logical rectangle into one
 * relative to the parent control's origin. SetBounds and Shift carry a group's children by the
 * same offset through the window's control list, while Relayout changes only the logical geometry
 * of locked edges. The font, focus and state calls act on the widget and do nothing once it is
 * gone, since widget_ is a QPointer.
 */
#include "platform/controls/Control.h"
#include "platform/controls/AppWindow.h"

#include <QFont>
#include <QWidget>
#include <algorithm>

namespace platform {

Control::Control(AppWindow* window, QWidget* widget, const QString& kindName, Control* parent)
    : window_(window), parent_(parent), widget_(widget), kind_(kindName) {
    QWidget* host = parent ? parent->ChildArea() : window->Content();
    widget->setParent(host);
    widget->show(); // visible unless hidden: shows along with the window
    geom_ = QRect(0, 0, widget->sizeHint().width(), widget->sizeHint().height());
    window->Register(this);
    Place();
}

Control::~Control() {
    if (window_) window_->Unregister(this);
    // A widget already destroyed along with its Qt parent leaves the QPointer null, and deleting
    // null does nothing.
    delete widget_.data();
}

// If building the place text throws, only the bare event name is reported; kind "PushButton", name
// "Ok", index 2 and event "Action" give "PushButton Ok(2).Action".
void Control::ReportFailure(const char* event) const noexcept {
    try {
        QString at = kind_ + QLatin1Char(' ') + name_;
        if (index_ >= 0) at += QStringLiteral("(%1)").arg(index_);
        ReportCurrentException(qUtf8Printable(at + QLatin1Char('.') + QLatin1String(event)));
    } catch (...) {
        ReportCurrentException(event);
    }
}

void Control::Place() {
    if (!widget_) return;
    // A child's widget sits inside its parent's widget, so its position is taken relative to the
    // parent's logical top-left.
    QPoint origin = parent_ ? parent_->geom_.topLeft() : QPoint(0, 0);
    // A stretched control may end up with a negative size; the logical
    // geometry keeps it so that the window growing again restores it.
    widget_->setGeometry(geom_.x() - origin.x(), geom_.y() - origin.y(), std::max(0, geom_.width()),
                         std::max(0, geom_.height()));
}

void Control::Shift(int dx, int dy) {
    geom_.translate(dx, dy);
    if (!window_) return;
    for (int i = 0; i < window_->ControlCount(); ++i) {
        Control* c = window_->ControlAt(i);
        // Recursion carries the children of nested groups too; no child is re-placed, because its
        // position relative to the moved parent is unchanged.
        if (c->parent_ == this) c->Shift(dx, dy);
    }
}

void Control::SetBounds(int left, int top, int width, int height) {
    int dx = left - geom_.x(), dy = top - geom_.y();
    geom_ = QRect(left, top, width, height);
    // Children of a group move with it.
    if ((dx || dy) && window_) {
        for (int i = 0; i < window_->ControlCount(); ++i) {
            Control* c = window_->ControlAt(i);
            if (c->parent_ == this) c->Shift(dx, dy);
        }
    }
    Place();
}

void Control::SetLeft(int v) {
    SetBounds(v, Top(), Width(), Height());
}
void Control::SetTop(int v) {
    SetBounds(Left(), v, Width(), Height());
}
void Control::SetWidth(int v) {
    SetBounds(Left(), Top(), v, Height());
}
void Control::SetHeight(int v) {
    SetBounds(Left(), Top(), Width(), v);
}

void Control::SetLocks(bool left, bool top, bool right, bool bottom) {
    lockLeft_ = left;
    lockTop_ = top;
    lockRight_ = right;
    lockBottom_ = bottom;
}

// Locked left and right with dw = 30, the width grows by 30; locked right only, the control moves
// 30 to the right; with right unlocked nothing changes horizontally.
void Control::Relayout(int dw, int dh) {
    if (lockRight_) {
        if (lockLeft_)
            geom_.setWidth(geom_.width() + dw);
        else
            geom_.translate(dw, 0);
    }
    if (lockBottom_) {
        if (lockTop_)
            geom_.setHeight(geom_.height() + dh);
        else
            geom_.translate(0, dh);
    }
}

bool Control::Enabled() const {
    // WA_ForceDisabled is set only by an explicit setEnabled(false) on this widget, not by a
    // disabled parent, and isHidden likewise ignores hidden parents.
    return widget_ && !widget_->testAttribute(Qt::WA_ForceDisabled);
}
void Control::SetEnabled(bool on) {
    if (widget_) widget_->setEnabled(on);
}
bool Control::Visible() const {
    return widget_ && !widget_->isHidden();
}
void Control::SetVisible(bool on) {
    if (widget_) widget_->setVisible(on);
}

QString Control::Tooltip() const {
    return widget_ ? widget_->toolTip() : QString();
}
void Control::SetTooltip(const QString& text) {
    if (widget_) widget_->setToolTip(text);
}

bool Control::TabStop() const {
    return widget_ && (widget_->focusPolicy() & Qt::TabFocus);
}
void Control::SetTabStop(bool on) {
    if (!widget_) return;
    // A control that takes no focus at all stays so.
    if (!on && widget_->focusPolicy() == Qt::NoFocus) return;
    // Turning the tab stop off still leaves focus by click.
    widget_->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
}

QString Control::FontName() const {
    return widget_ ? widget_->font().family() : QString();
}
void Control::SetFontName(const QString& family) {
    if (!widget_) return;
    QFont f = widget_->font();
    // An empty family falls back to the family of a default QFont.
    f.setFamily(family.isEmpty() ? QFont().family() : family);
    widget_->setFont(f);
}
double Control::FontSize() const {
    return widget_ ? widget_->font().pointSizeF() : 0;
}
void Control::SetFontSize(double points) {
    if (!widget_) return;
    QFont f = widget_->font();
    // A size of zero or less falls back to the default QFont's point size.
    f.setPointSizeF(points > 0 ? points : QFont().pointSizeF());
    widget_->setFont(f);
}
bool Control::Bold() const {
    return widget_ && widget_->font().bold();
}
void Control::SetBold(bool on) {
    if (!widget_) return;
    QFont f = widget_->font();
    f.setBold(on);
    widget_->setFont(f);
}
bool Control::Italic() const {
    return widget_ && widget_->font().italic();
}
void Control::SetItalic(bool on) {
    if (!widget_) return;
    QFont f = widget_->font();
    f.setItalic(on);
    widget_->setFont(f);
}
bool Control::Underline() const {
    return widget_ && widget_->font().underline();
}
void Control::SetUnderline(bool on) {
    if (!widget_) return;
    QFont f = widget_->font();
    f.setUnderline(on);
    widget_->setFont(f);
}

void Control::SetFocus() {
    if (widget_) widget_->setFocus(Qt::OtherFocusReason);
}
bool Control::HasFocus() const {
    return widget_ && widget_->hasFocus();
}

} // namespace platform

// Out of line so that users of the header need not know QWidget.
QWidget* platform::Control::Widget() const {
    return widget_;
}
QWidget* platform::Control::ChildArea() const {
    return widget_;
}
