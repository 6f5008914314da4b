#pragma once
#include <QByteArray>
#include <QRect>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

class QEventLoop;
class QWidget;

namespace platform {

class Control;
class WindowWidget;

enum class WindowKind {
    Document,     // ordinary window with every box
    MovableModal, // modal, with a title bar
    Modal,        // modal, plain frame
    Floating,     // tool window kept over the document windows
};

// Where a window opens when the program does not place it: where the desktop
// puts it, or centred over its parent (the program's front window, else the
// screen), kept on the screen.
enum class WindowPlacement { Desktop, OverParent };

// A window of the program. Derived classes lay out and build their controls in
// BuildForm() and handle the Event_ operations they need. A window class has one
// implicit instance reached through Instance<W>(): made on first access,
// destroyed when closed (the next access makes a new one), kept when hidden.
//
// Bounds are those of the content area (below the menu bar), in screen pixels.
class AppWindow {
public:
    explicit AppWindow(WindowKind kind = WindowKind::Document);
    virtual ~AppWindow();
    AppWindow(const AppWindow&) = delete;
    AppWindow& operator=(const AppWindow&) = delete;

    // Events. Close request: true refuses. Key down: only keys the focused
    // control did not use, as one character ("\x1b" Escape, "\r" Return,
    // "\x03" Enter, "\t" Tab, "\x1c".."\x1f" left/right/up/down, "\x08"
    // Backspace, "\x7f" Delete, else the typed text); true consumes it.
    virtual void Event_Opening() {}
    virtual void Event_Activated() {}
    virtual void Event_Moved() {}
    virtual void Event_Resized() {}
    virtual bool Event_CancelClosing(bool appQuitting) {
        (void)appQuitting;
        return false;
    }
    virtual bool Event_KeyDown(const QString& key) {
        (void)key;
        return false;
    }

    WindowKind Kind() const { return kind_; }

    void Show();
    void Hide();
    bool Visible() const;
    // Shows the window application-modal and returns once it is hidden or closed.
    void ShowModal();
    void BringToFront();
    // Asks the close request (not quitting); closes unless refused. True when closed.
    bool Close();
    bool IsClosed() const { return closed_; }

    QString Title() const;
    void SetTitle(const QString& title);

    int Left() const;
    int Top() const;
    int Width() const { return contentW_; }
    int Height() const { return contentH_; }
    QRect Bounds() const { return QRect(Left(), Top(), Width(), Height()); }
    void SetLeft(int v) { SetBounds(v, Top(), Width(), Height()); }
    void SetTop(int v) { SetBounds(Left(), v, Width(), Height()); }
    void SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
    void SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }
    void SetBounds(int left, int top, int width, int height);
    void SetBounds(const QRect& r) { SetBounds(r.x(), r.y(), r.width(), r.height()); }

    int MinimumWidth() const { return minW_; }
    int MinimumHeight() const { return minH_; }
    void SetMinimumSize(int width, int height);
    int MaximumWidth() const { return maxW_; }
    int MaximumHeight() const { return maxH_; }
    void SetMaximumSize(int width, int height);
    bool Resizable() const { return resizable_; }
    void SetResizable(bool on);
    WindowPlacement Placement() const { return placement_; }
    void SetPlacement(WindowPlacement p) { placement_ = p; }
    bool HasCloseBox() const { return closeBox_; }
    void SetHasCloseBox(bool on);
    // The minimise and maximise buttons of the title bar.
    bool HasMinMaxBoxes() const { return minMaxBoxes_; }
    void SetHasMinMaxBoxes(bool on);

    // Controls, in the order they were built.
    int ControlCount() const { return int(controls_.size()); }
    Control* ControlAt(int i) const;
    // The control of that name (and index, for an element of a set), or none.
    Control* FindControl(const QString& name, int index = -1) const;
    // Makes a control owned by this window: Make<PushButton>(args...) passes
    // this window first.
    template <class C, class... A> C* Make(A&&... args) {
        auto c = std::make_unique<C>(this, std::forward<A>(args)...);
        C* raw = c.get();
        owned_.push_back(std::move(c));
        return raw;
    }

    // Open windows, front (last activated) to back; hidden ones included.
    static int OpenCount();
    static AppWindow* OpenAt(int i);
    // Once set, Instance<W>() makes no new window (a decided quit).
    static void StopMakingWindows(bool stop = true);
    static bool MakingWindowsStopped();

    // For the platform layer and tests only.
    QWidget* Widget() const;             // the top-level widget
    QWidget* Content() const;            // where controls live
    void SetMenuBarWidget(QWidget* bar); // shown above the content; owned
    // Sends a key to the window as if the focused control had not used it:
    // Return or Enter presses the default button, Escape the cancel button,
    // and any other key, or one no such button takes, goes to Event_KeyDown.
    bool DeliverKey(const QString& key);

protected:
    // Lays out the window and builds its controls; runs before Event_Opening.
    virtual void BuildForm() {}
    // Whether Instance<W>() shows the window after its opening.
    void SetVisibleWhenBuilt(bool on) { showWhenBuilt_ = on; }

private:
    friend class Control;
    friend class ApplicationObject;
    friend class WindowWidget;
    friend class WindowRef;
    template <class W> friend W* Instance();
    template <class W> friend W* ExistingInstance();

    void Open(AppWindow** slot);
    void Register(Control* c);
    void Unregister(Control* c);
    void ContentResized(); // from the widget: relayout, then Event_Resized
    void PlaceContent();
    int MenuBarHeight() const;
    void Activated();
    void FinishClose();
    void ApplyFlags();
    void ApplyLimits(int width, int height);
    void PlaceOverParent();
    // The close request through the guarded dispatch: one that fails refuses.
    bool AskCancelClosing(bool appQuitting);
    // Names an event of this window for a failure report.
    QByteArray Where(const char* event) const;

    WindowKind kind_;
    WindowWidget* widget_ = nullptr;
    QWidget* content_ = nullptr;
    QWidget* menuBar_ = nullptr;
    std::vector<Control*> controls_;
    std::vector<std::unique_ptr<Control>> owned_;
    AppWindow** slot_ = nullptr;
    std::shared_ptr<bool> alive_;
    int contentW_ = 400, contentH_ = 300;
    int minW_ = 0, minH_ = 0, maxW_ = 32000, maxH_ = 32000;
    bool resizable_ = true, closeBox_ = true, minMaxBoxes_ = true;
    WindowPlacement placement_ = WindowPlacement::Desktop;
    bool everShown_ = false;
    bool opened_ = false, closed_ = false, showWhenBuilt_ = true;
    QEventLoop* modalLoop_ = nullptr;
    QPoint lastPos_; // where the last move event left the window
};

namespace detail {
template <class W> AppWindow*& InstanceSlot() {
    static AppWindow* slot = nullptr;
    return slot;
}
} // namespace detail

// The window class's single instance: made (built, opened, shown) on first
// access. After a decided quit no window is made and this may return none;
// a window closed during its own opening also gives none.
template <class W> W* Instance() {
    AppWindow*& slot = detail::InstanceSlot<W>();
    if (!slot && !AppWindow::MakingWindowsStopped()) {
        W* w = new W();
        slot = w;
        w->Open(&slot);
    }
    return static_cast<W*>(slot);
}

// The open instance, if any; never makes one.
template <class W> W* ExistingInstance() {
    return static_cast<W*>(detail::InstanceSlot<W>());
}

} // namespace platform
