/*
 * Runs the program's top-level windows on Qt widgets. Each AppWindow owns a WindowWidget, which
 * turns Qt's resize, move, activation, close and key events into the window's guarded Event_
 * handlers, and a child content widget below an optional menu bar where controls live. Bounds
 * given to a window are those of the content, so every size and position step adds or removes the
 * menu bar height. A file-wide list keeps open windows front to back: activation and BringToFront
 * move a window to its head, and closing or destruction removes it. Closing asks the close
 * request, hides the window, clears its Instance slot and deletes it once the event loop is
 * entered again; on X11 a native filter answers close-box clicks on windows that a modal one
 * blocks.
 */
#include "platform/controls/AppWindow.h"
#include "platform/controls/Control.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/ScreenSize.h"
#include "platform/media/SoundClip.h"
#include "platform/runtime/Guarded.h"
#include "platform/runtime/YieldPoint.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <typeinfo>
#include <xcb/xcb.h>

namespace platform {

namespace {
// Open windows, front at index 0. It is a function-local static so that it exists before any
// window is made.
std::vector<AppWindow*>& OpenList() {
    static std::vector<AppWindow*> list;
    return list;
}
bool g_stopMaking = false;

// Removing first keeps each window in the list once; a window not yet listed is simply inserted at
// the front.
void MoveToFront(AppWindow* w) {
    auto& l = OpenList();
    l.erase(std::remove(l.begin(), l.end(), w), l.end());
    l.insert(l.begin(), w);
}

// The one-character text of a key, as the window's key handler sees it.
QString KeyText(const QKeyEvent* e) {
    // Keys with no typed text of their own get a fixed control character. Every other key gives
    // Qt's text, which is empty for a lone modifier such as Shift, and keyPressEvent then hands
    // the key to QWidget unchanged.
    switch (e->key()) {
    case Qt::Key_Escape:
        return QStringLiteral("\x1b");
    case Qt::Key_Return:
        return QStringLiteral("\r");
    case Qt::Key_Enter:
        return QStringLiteral("\x03");
    case Qt::Key_Tab:
        return QStringLiteral("\t");
    case Qt::Key_Backspace:
        return QStringLiteral("\x08");
    case Qt::Key_Delete:
        return QStringLiteral("\x7f");
    case Qt::Key_Left:
        return QStringLiteral("\x1c");
    case Qt::Key_Right:
        return QStringLiteral("\x1d");
    case Qt::Key_Up:
        return QStringLiteral("\x1e");
    case Qt::Key_Down:
        return QStringLiteral("\x1f");
    case Qt::Key_Home:
        return QStringLiteral("\x01");
    case Qt::Key_End:
        return QStringLiteral("\x04");
    case Qt::Key_PageUp:
        return QStringLiteral("\x0b");
    case Qt::Key_PageDown:
        return QStringLiteral("\x0c");
    default:
        return e->text();
    }
}
} // namespace

// Another window holds the input (one of the program's boxes, a tool window
// that keeps the rest waiting): this one takes no close request meanwhile.
static bool BlockedByModal(const QWidget* w) {
    // Top-level windows are compared, so a modal widget inside w itself does not count as blocking
    // it.
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->window() != w;
}

static void RetryClose(QWidget* w) {
    // w is the timer's context object, so a pending retry is dropped if the widget is deleted
    // first. Each pass waits another 10 ms for as long as the condition holds.
    QTimer::singleShot(10, w, [w] {
        // Delivered once the handler under way has returned and no box
        // waits for an answer: a close sent meanwhile is never dropped.
        if (detail::InMainYield() || BlockedByModal(w))
            RetryClose(w);
        else
            w->close();
    });
}

namespace {
// Qt drops in silence the window manager's close request to a window that a
// modal one blocks. The user's close box is answered as a refused close is.
class BlockedCloseFilter : public QAbstractNativeEventFilter {
public:
    // done is set only once an application exists, so a call made before QApplication is retried
    // later. On a platform other than X11, or when the delete atom is unknown, no filter is
    // installed. The filter is a function-local static and lives until exit.
    static void Install() {
        static bool done = false;
        if (done || !QGuiApplication::instance()) return;
        done = true;
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11 || !x11->connection()) return;
        static BlockedCloseFilter filter(x11->connection());
        if (filter.deleteWindow_) QCoreApplication::instance()->installNativeEventFilter(&filter);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        // Only raw xcb events are examined; returning false leaves every other event to Qt.
        if (type != "xcb_generic_event_t") return false;
        const auto* ev = static_cast<const xcb_generic_event_t*>(message);
        // The high bit of response_type marks an event sent by another client, as a window
        // manager's close request is, so it is masked off before comparing.
        if ((ev->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
        const auto* cm = static_cast<const xcb_client_message_event_t*>(message);
        // A WM_PROTOCOLS client message carries the protocol atom in its first 32-bit word; only
        // WM_DELETE_WINDOW, the close box, is handled.
        if (cm->format != 32 || cm->type != protocols_ || cm->data.data32[0] != deleteWindow_) return false;
        // A window not in the open list, or one that is not blocked, is left to Qt's usual path,
        // which reaches closeEvent.
        for (AppWindow* w : OpenList()) {
            QWidget* top = w->Widget();
            if (top->internalWinId() != WId(cm->window)) continue;
            if (!BlockedByModal(top)) return false;
            // Returning true swallows the request: the user gets a beep, and the blocking box is
            // raised and activated.
            Guarded("AppWindow.BlockedClose", [] {
                SystemBeep::Beep();
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    modal->raise();
                    modal->activateWindow();
                }
            });
            return true;
        }
        return false;
    }

private:
    explicit BlockedCloseFilter(xcb_connection_t* c) {
        protocols_ = Atom(c, "WM_PROTOCOLS");
        deleteWindow_ = Atom(c, "WM_DELETE_WINDOW");
    }
    static xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
        // only_if_exists is 1, so an atom the server does not know gives XCB_ATOM_NONE instead of
        // being created. The reply is allocated by xcb and released with free, which accepts null.
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }
    xcb_atom_t protocols_ = XCB_ATOM_NONE;
    xcb_atom_t deleteWindow_ = XCB_ATOM_NONE;
};
} // namespace

// The top-level widget of a window; turns Qt's events into the window's.
class WindowWidget : public QWidget {
public:
    explicit WindowWidget(AppWindow* owner) : owner_(owner) {}

protected:
    void resizeEvent(QResizeEvent*) override { owner_->ContentResized(); }
    void moveEvent(QMoveEvent*) override {
        // Showing delivers the position it already had: that is no move.
        const QPoint at = geometry().topLeft();
        // Open stores lastPos_ after the window is built, so the move Qt delivers on the first
        // show matches it and raises no Event_Moved.
        if (at == owner_->lastPos_) return;
        owner_->lastPos_ = at;
        if (owner_->opened_ && !owner_->closed_)
            Guarded(owner_->Where("Moved").constData(), [this] { owner_->Event_Moved(); });
    }
    void changeEvent(QEvent* e) override {
        // Only gaining activation counts. Losing it, or activation of a window already closed, is
        // ignored.
        if (e->type() == QEvent::ActivationChange && isActiveWindow() && !owner_->closed_)
            owner_->Activated();
        QWidget::changeEvent(e);
    }
    void closeEvent(QCloseEvent* e) override {
        // A close that reaches an already closed window is accepted without asking the handler
        // again.
        if (owner_->closed_) {
            e->accept();
            return;
        }
        if (detail::InMainYield()) {
            // A close request waits until the running handler returns.
            e->ignore();
            RetryClose(this);
            return;
        }
        // A refusing handler, or one that fails, leaves the window open.
        if (owner_->AskCancelClosing(false)) {
            e->ignore();
            return;
        }
        e->accept();
        // FinishClose hides and unlists the window and later deletes the AppWindow, which deletes
        // this widget.
        owner_->FinishClose();
    }
    void keyPressEvent(QKeyEvent* e) override {
        QString key = KeyText(e);
        if (!key.isEmpty() && owner_->DeliverKey(key))
            e->accept();
        else
            QWidget::keyPressEvent(e);
    }

private:
    AppWindow* owner_;
};

// alive_ is shared with any running ShowModal, so that after its loop it can tell whether the
// window was deleted meanwhile.
AppWindow::AppWindow(WindowKind kind) : kind_(kind), alive_(std::make_shared<bool>(true)) {
    BlockedCloseFilter::Install();
    widget_ = new WindowWidget(this);
    // The widget must not delete itself on close: the AppWindow owns it and deletes it in the
    // destructor.
    widget_->setAttribute(Qt::WA_DeleteOnClose, false);
    content_ = new QWidget(widget_);
    ApplyFlags();
    // With no menu bar yet, the frame takes the default content size of 400 by 300.
    widget_->resize(contentW_, contentH_);
    PlaceContent();
}

AppWindow::~AppWindow() {
    *alive_ = false;
    if (modalLoop_) modalLoop_->exit();
    auto& l = OpenList();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
    // Clearing the slot lets the next Instance<W>() make a new window.
    if (slot_ && *slot_ == this) *slot_ = nullptr;
    // Owned controls are destroyed newest first. Controls still in controls_ afterwards have their
    // window pointer nulled. Deleting the top-level widget then deletes every child widget with
    // it.
    while (!owned_.empty())
        owned_.pop_back();
    for (Control* c : controls_)
        c->window_ = nullptr;
    controls_.clear();
    delete widget_;
}

void AppWindow::Open(AppWindow** slot) {
    // Listed before building, so controls and handlers made during BuildForm and Event_Opening
    // already find the window among the open ones.
    slot_ = slot;
    OpenList().insert(OpenList().begin(), this);
    Guarded(Where("BuildForm").constData(), [this] { BuildForm(); });
    Guarded(Where("Opening").constData(), [this] { Event_Opening(); });
    // Set only after both have run, so resizes, moves and activations during building raise no
    // events.
    opened_ = true;
    lastPos_ = widget_->geometry().topLeft();
    // A window closed in its own Event_Opening is never shown. Its slot is already cleared, so
    // Instance<W>() returns none.
    if (!closed_ && showWhenBuilt_) Show();
}

void AppWindow::Register(Control* c) {
    controls_.push_back(c);
}
void AppWindow::Unregister(Control* c) {
    controls_.erase(std::remove(controls_.begin(), controls_.end(), c), controls_.end());
}

Control* AppWindow::ControlAt(int i) const {
    // Any index out of range, negative ones included, gives null.
    return i >= 0 && i < int(controls_.size()) ? controls_[size_t(i)] : nullptr;
}

Control* AppWindow::FindControl(const QString& name, int index) const {
    // Returns the first match in build order. Name and index must both be equal, so the default -1
    // matches only a control whose Index() is -1.
    for (Control* c : controls_)
        if (c->Name() == name && c->Index() == index) return c;
    return nullptr;
}

QWidget* AppWindow::Widget() const {
    return widget_;
}
QWidget* AppWindow::Content() const {
    return content_;
}

void AppWindow::SetMenuBarWidget(QWidget* bar) {
    // Read before the swap, since Top() depends on the old menu bar's height.
    const int left = Left(), top = Top();
    // The old bar is owned and deleted here; passing null removes the bar.
    delete menuBar_;
    menuBar_ = bar;
    if (bar) {
        bar->setParent(widget_);
        bar->show();
    }
    // The content keeps its size. A window placed by the program keeps its
    // content's place; one left to the desktop's placement keeps its frame's.
    if (widget_->testAttribute(Qt::WA_Moved)) {
        // SetBounds with the old content place and size moves the frame by the change in bar
        // height, so the content stays where it was.
        SetBounds(left, top, contentW_, contentH_);
    } else {
        ApplyLimits(contentW_, contentH_);
        widget_->resize(contentW_, contentH_ + MenuBarHeight());
        ContentResized();
    }
}

int AppWindow::MenuBarHeight() const {
    // Takes the larger of the size hint and the minimum height, never below 0, since an invalid
    // size hint is negative.
    return menuBar_ ? std::max({0, menuBar_->sizeHint().height(), menuBar_->minimumHeight()}) : 0;
}

void AppWindow::PlaceContent() {
    int mb = MenuBarHeight();
    if (menuBar_) menuBar_->setGeometry(0, 0, widget_->width(), mb);
    // Content height is clamped at 0 when the frame is shorter than the bar.
    content_->setGeometry(0, mb, widget_->width(), std::max(0, widget_->height() - mb));
}

void AppWindow::ContentResized() {
    int w = widget_->width(), h = std::max(0, widget_->height() - MenuBarHeight());
    PlaceContent();
    // PlaceContent runs even when the size is unchanged, as the bar's height can change on its
    // own; controls relayout only on a real change.
    if (w == contentW_ && h == contentH_) return;
    // Deltas are taken from the last known content size. Going from 400 by 300 to 500 by 280
    // passes dw 100 and dh -20 to every control before any control is placed.
    int dw = w - contentW_, dh = h - contentH_;
    contentW_ = w;
    contentH_ = h;
    for (Control* c : controls_)
        c->Relayout(dw, dh);
    for (Control* c : controls_)
        c->Place();
    // No Event_Resized is raised before opening ends or after closing.
    if (opened_ && !closed_) Guarded(Where("Resized").constData(), [this] { Event_Resized(); });
}

int AppWindow::Left() const {
    return widget_->geometry().x();
}
int AppWindow::Top() const {
    // This is the content's top, under the bar; Left needs no such adjustment.
    return widget_->geometry().y() + MenuBarHeight();
}

void AppWindow::ApplyLimits(int width, int height) {
    const int mb = MenuBarHeight();
    // Limits are content sizes and the frame adds the bar's height. A window that is not resizable
    // is fixed at the given size, which is why SetBounds applies limits before changing the
    // geometry.
    if (resizable_) {
        widget_->setMinimumSize(minW_, minH_ + mb);
        widget_->setMaximumSize(maxW_, maxH_ + mb);
    } else {
        widget_->setFixedSize(std::max(0, width), std::max(0, height) + mb);
    }
}

void AppWindow::SetBounds(int left, int top, int width, int height) {
    // Example: a content top of 100 with a 24-pixel bar sets the frame's y to 76 and its height to
    // height + 24.
    const int mb = MenuBarHeight();
    ApplyLimits(width, height);
    // Bounds that keep the current place only resize, so that a window never
    // placed by the program is still placed by the desktop.
    if (!widget_->testAttribute(Qt::WA_Moved) && left == Left() && top == Top())
        widget_->resize(width, height + mb);
    else
        widget_->setGeometry(left, top - mb, width, height + mb);
    ContentResized(); // a hidden widget gets its resize event only when shown
}

void AppWindow::SetMinimumSize(int width, int height) {
    minW_ = width;
    minH_ = height;
    // The limits are applied at once; the current content size matters only for a window that is
    // not resizable.
    ApplyLimits(contentW_, contentH_);
}

void AppWindow::SetMaximumSize(int width, int height) {
    maxW_ = width;
    maxH_ = height;
    ApplyLimits(contentW_, contentH_);
}

void AppWindow::SetResizable(bool on) {
    resizable_ = on;
    // Turning resizing off fixes the window at its current content size.
    ApplyLimits(contentW_, contentH_);
}

void AppWindow::SetHasCloseBox(bool on) {
    closeBox_ = on;
    ApplyFlags();
}

void AppWindow::SetHasMinMaxBoxes(bool on) {
    minMaxBoxes_ = on;
    ApplyFlags();
}

void AppWindow::ApplyFlags() {
    Qt::WindowFlags f;
    switch (kind_) {
    case WindowKind::Document:
        f = Qt::Window;
        break;
    case WindowKind::Floating:
        f = Qt::Tool;
        break;
    case WindowKind::MovableModal:
    case WindowKind::Modal:
        f = Qt::Dialog;
        break;
    }
    // With both boxes on, Qt's default hints apply. Otherwise CustomizeWindowHint drops the
    // defaults, and only the title and the chosen buttons are added back.
    if (!closeBox_ || !minMaxBoxes_) {
        f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (closeBox_) f |= Qt::WindowCloseButtonHint;
        if (minMaxBoxes_) f |= Qt::WindowMinMaxButtonsHint;
    }
    // Changing window flags hides a widget, so a window that was visible is shown again.
    bool shown = widget_->isVisible();
    widget_->setWindowFlags(f);
    // Modal kinds become application-modal here, before any show, since Qt applies modality when a
    // window is shown.
    if (kind_ == WindowKind::Modal || kind_ == WindowKind::MovableModal)
        widget_->setWindowModality(Qt::ApplicationModal);
    if (shown) widget_->show();
}

QString AppWindow::Title() const {
    return widget_->windowTitle();
}
void AppWindow::SetTitle(const QString& title) {
    widget_->setWindowTitle(title);
}

void AppWindow::Show() {
    if (closed_) return;
    // The window is centred only on its first show, and only if the program never placed it; later
    // shows keep wherever it was left.
    if (!everShown_ && placement_ == WindowPlacement::OverParent && !widget_->testAttribute(Qt::WA_Moved))
        PlaceOverParent();
    everShown_ = true;
    widget_->show();
    // A widget resized while hidden gets its resize event only now, so the layout is brought up to
    // date here.
    ContentResized();
}

void AppWindow::PlaceOverParent() {
    const QRect screen(0, 0, ScreenSize::Width(), ScreenSize::Height());
    QRect over = screen;
    // The parent is the frontmost other visible window in the list; with none, it is the whole
    // screen.
    for (AppWindow* w : OpenList())
        if (w != this && w->Visible()) {
            over = w->Bounds();
            break;
        }
    const int left = over.left() + (over.width() - Width()) / 2;
    const int top = over.top() + (over.height() - Height()) / 2;
    // Example: a screen 1920 wide and a parent at 1700 that is 400 wide give this 600-wide window
    // a left of 1600, clamped to 1920 - 600 = 1320. The max keeps the range valid when the window
    // is wider than the screen, pinning it to the left edge.
    SetBounds(std::clamp(left, screen.left(), std::max(screen.left(), screen.right() + 1 - Width())),
              std::clamp(top, screen.top(), std::max(screen.top(), screen.bottom() + 1 - Height())), Width(),
              Height());
}

void AppWindow::Hide() {
    widget_->hide();
    // Hiding also ends a running ShowModal.
    if (modalLoop_) modalLoop_->exit();
}

bool AppWindow::Visible() const {
    return !closed_ && widget_->isVisible();
}

void AppWindow::ShowModal() {
    // A second ShowModal while one is running returns at once, so modal loops never nest for one
    // window.
    if (closed_ || modalLoop_) return;
    // This local copy outlives the window if a handler deletes the window during the loop.
    std::shared_ptr<bool> alive = alive_;
    if (widget_->windowModality() != Qt::ApplicationModal) {
        // Modality applies when a window is shown: show it again.
        widget_->hide();
        widget_->setWindowModality(Qt::ApplicationModal);
    }
    Show();
    BringToFront();
    QEventLoop loop;
    modalLoop_ = &loop;
    // Runs until Hide, FinishClose or the destructor exits it.
    loop.exec();
    if (!*alive) return;
    modalLoop_ = nullptr;
    // A document or floating window goes back to non-modal once hidden, so a later Show is not
    // modal; modal kinds keep their modality.
    if ((kind_ == WindowKind::Document || kind_ == WindowKind::Floating) && !widget_->isVisible())
        widget_->setWindowModality(Qt::NonModal);
}

void AppWindow::BringToFront() {
    if (closed_) return;
    widget_->raise();
    widget_->activateWindow();
    // The list is updated at once, without waiting for the activation event.
    MoveToFront(this);
}

void AppWindow::Activated() {
    MoveToFront(this);
    if (opened_) Guarded(Where("Activated").constData(), [this] { Event_Activated(); });
}

bool AppWindow::Close() {
    // An already closed window counts as closed. A refusal returns false and leaves the window as
    // it was.
    if (closed_) return true;
    if (AskCancelClosing(false)) return false;
    FinishClose();
    return true;
}

bool AppWindow::DeliverKey(const QString& key) {
    if (closed_) return false;
    // Return and Enter press the default button, Escape the cancel button;
    // the window's own handler sees them only when no such button takes them.
    const bool accept = key == QLatin1String("\r") || key == QLatin1String("\x03");
    const bool cancel = key == QLatin1String("\x1b");
    if (accept || cancel) {
        for (Control* c : controls_) {
            auto* b = dynamic_cast<PushButton*>(c);
            // In build order, the first button that is enabled, visible within the window, and
            // marked default (for Return or Enter) or cancel (for Escape) takes the key.
            if (!b || !(accept ? b->Default() : b->Cancel())) continue;
            if (!b->Widget()->isEnabled() || !b->Widget()->isVisibleTo(widget_)) continue;
            b->Press();
            return true;
        }
    }
    // A failing handler counts as not consuming the key.
    return GuardedOr(false, Where("KeyDown").constData(), [&] { return Event_KeyDown(key); });
}

bool AppWindow::AskCancelClosing(bool appQuitting) {
    // appQuitting is passed through, so a handler can treat a quit differently from the closing of
    // one window.
    return GuardedOr(true, Where("CancelClosing").constData(),
                     [&] { return Event_CancelClosing(appQuitting); });
}

QByteArray AppWindow::Where(const char* event) const {
    // The window's class names it: titles change and are often set later.
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    QByteArray where = QByteArray(status == 0 && name ? name : mangled) + '.' + event;
    std::free(name);
    return where;
}

void AppWindow::FinishClose() {
    // Repeated calls do nothing, so both closeEvent and Close can reach this safely in any order.
    if (closed_) return;
    closed_ = true;
    widget_->hide();
    // Ends a running ShowModal before the window leaves the list.
    if (modalLoop_) modalLoop_->exit();
    auto& l = OpenList();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
    if (slot_ && *slot_ == this) *slot_ = nullptr;
    // Deleted once control is back in the loop that closed it, so the
    // handler that closed it may go on using it until it returns.
    auto* reaper = new QObject;
    // The reaper's destruction, run by deleteLater once the event loop processes deferred deletes,
    // deletes this AppWindow.
    QObject::connect(reaper, &QObject::destroyed, [this] { delete this; });
    reaper->deleteLater();
}

int AppWindow::OpenCount() {
    return int(OpenList().size());
}
AppWindow* AppWindow::OpenAt(int i) {
    auto& l = OpenList();
    // Any index out of range gives null.
    return i >= 0 && i < int(l.size()) ? l[size_t(i)] : nullptr;
}
void AppWindow::StopMakingWindows(bool stop) {
    // The flag is process-wide; Instance<W>() checks it before making any window.
    g_stopMaking = stop;
}
bool AppWindow::MakingWindowsStopped() {
    return g_stopMaking;
}

} // namespace platform
