#pragma once
#include "platform/runtime/Guarded.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <optional>

class QWidget;

namespace platform {

class AppWindow;

// What every control shares. A concrete control makes its widget and hands it
// to this base, which parents it to the window's content area (or to the
// parent control's child area) and registers it with the window, in order.
//
// Geometry is in the window's content coordinates, whatever the parent.
// Locked edges keep the control's distance to those edges of the content area
// when the window is resized; locked to two opposite edges it stretches.
class Control {
public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // Class name of the kind ("PushButton", "TextEntryField", "Slider", ...).
    QString KindName() const { return kind_; }

    QString Name() const { return name_; }
    void SetName(const QString& name) { name_ = name; }
    // Index in its control set, -1 when the control is not an element of one.
    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }

    AppWindow* Window() const { return window_; }
    Control* Parent() const { return parent_; }

    int Left() const { return geom_.x(); }
    int Top() const { return geom_.y(); }
    int Width() const { return geom_.width(); }
    int Height() const { return geom_.height(); }
    QRect Bounds() const { return geom_; }
    void SetLeft(int v);
    void SetTop(int v);
    void SetWidth(int v);
    void SetHeight(int v);
    void SetBounds(int left, int top, int width, int height);
    void SetBounds(const QRect& r) { SetBounds(r.x(), r.y(), r.width(), r.height()); }

    bool LockLeft() const { return lockLeft_; }
    bool LockTop() const { return lockTop_; }
    bool LockRight() const { return lockRight_; }
    bool LockBottom() const { return lockBottom_; }
    void SetLockLeft(bool on) { lockLeft_ = on; }
    void SetLockTop(bool on) { lockTop_ = on; }
    void SetLockRight(bool on) { lockRight_ = on; }
    void SetLockBottom(bool on) { lockBottom_ = on; }
    void SetLocks(bool left, bool top, bool right, bool bottom);

    // Own states: a control inside a disabled or hidden group keeps its own.
    bool Enabled() const;
    virtual void SetEnabled(bool on);
    bool Visible() const;
    virtual void SetVisible(bool on);

    QString Tooltip() const;
    void SetTooltip(const QString& text);

    int TabIndex() const { return tabIndex_; }
    void SetTabIndex(int i) { tabIndex_ = i; }
    bool TabStop() const;
    void SetTabStop(bool on);

    QString FontName() const;
    void SetFontName(const QString& family); // empty: the system font
    double FontSize() const;                 // points; 0: the system size
    void SetFontSize(double points);
    bool Bold() const;
    void SetBold(bool on);
    bool Italic() const;
    void SetItalic(bool on);
    bool Underline() const;
    void SetUnderline(bool on);

    void SetFocus();
    bool HasFocus() const;

    // For the platform layer and tests only.
    QWidget* Widget() const;
    // Where child controls of this one are parented (a group's frame).
    virtual QWidget* ChildArea() const;

    // Raises one of this control's events, for the platform layer: the
    // handler, when set, runs through the guarded dispatch, and a failure is
    // reported as "<kind> <name>.<event>". RaiseOr answers the fallback when
    // no handler is set or it failed.
    template <class H, class... A> void Raise(const char* event, const H& handler, A&&... args) const {
        if (!handler) return;
        try {
            handler(std::forward<A>(args)...);
        } catch (...) {
            ReportFailure(event);
        }
    }
    template <class R, class H, class... A>
    R RaiseOr(R fallback, const char* event, const H& handler, A&&... args) const {
        if (!handler) return fallback;
        return RaiseAnswer<R>(event, handler, std::forward<A>(args)...).value_or(fallback);
    }
    // The answer of a handler that is set; none when it failed, for an
    // event whose failure must stop more than its own answer.
    template <class R, class H, class... A>
    std::optional<R> RaiseAnswer(const char* event, const H& handler, A&&... args) const {
        try {
            return handler(std::forward<A>(args)...);
        } catch (...) {
            ReportFailure(event);
        }
        return std::nullopt;
    }

protected:
    // Takes ownership of widget. parent: a group control of the same window, or none.
    Control(AppWindow* window, QWidget* widget, const QString& kindName, Control* parent = nullptr);

private:
    friend class AppWindow;
    void Place();                  // applies geom_ to the widget
    void Shift(int dx, int dy);    // moves children along with a moved group
    void Relayout(int dw, int dh); // window content grew by (dw, dh)
    // The place is named only when a failure is reported: events such as
    // painting run often.
    void ReportFailure(const char* event) const noexcept;

    AppWindow* window_;
    Control* parent_;
    QPointer<QWidget> widget_;
    QString kind_;
    QString name_;
    int index_ = -1;
    int tabIndex_ = 0;
    QRect geom_;
    bool lockLeft_ = true, lockTop_ = true, lockRight_ = false, lockBottom_ = false;
};

} // namespace platform
