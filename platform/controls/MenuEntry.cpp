/*
 * Keeps a menu as a tree of MenuEntry nodes and turns a root's children into a Qt menu bar of
 * QMenus, where each leaf lends its one lazily made QAction. Setters store state and copy it onto
 * that action once it exists. Before a menu opens, or before a key that matches an item's shortcut
 * in a registered bar reaches Qt's shortcut map, a state pass re-enables auto-enabled items and
 * calls one process-wide hook. Triggering runs the entry's Action, else the shared quit hook, else
 * an edit command on the focused widget.
 */
#include "platform/controls/MenuEntry.h"

#include "platform/controls/AppWindow.h"
#include "platform/controls/MultiColumnList.h"
#include "platform/runtime/Guarded.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace platform {

namespace {
// One hook for the whole process: each SetBeforeMenuOpens call replaces the previous one,
// whichever entry it is called on.
std::function<void()>& beforeHook() {
    static std::function<void()> h;
    return h;
}
std::function<void()>& quitHook() {
    static std::function<void()> h;
    return h;
}
// True only while the filter's pass runs, so a hook can use StatePassForShortcut to tell a
// shortcut pass from a menu-opening one.
bool& shortcutPass() {
    static bool b = false;
    return b;
}

// Runs the state pass before a key that is one of a bar's shortcuts reaches
// the shortcut map, so that the item's enabled state is current.
class ShortcutWatcher : public QObject {
public:
    // Made once, parented to qApp and installed as an application-wide filter; the QPointer turns
    // null if it is deleted, and the next call then makes a new one.
    static ShortcutWatcher* instance() {
        static QPointer<ShortcutWatcher> w;
        if (!w) {
            w = new ShortcutWatcher(qApp);
            qApp->installEventFilter(w);
        }
        return w;
    }
    // Roots that have built a menu bar: MakeMenuBar adds each one once, and the destructor removes
    // it.
    std::vector<MenuEntry*> bars;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        // A real key event forgets the last pass, so a later override that reuses the same address
        // is not skipped.
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) passDoneFor_ = nullptr;
        // The filter never consumes an event: every path returns false.
        if (e->type() != QEvent::ShortcutOverride || bars.empty()) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // The one key event goes to the focused widget and each of its
        // parents in turn: one pass for it is enough.
        if (passDoneFor_ == k && passTimestamp_ == k->timestamp()) return false;
        const QKeySequence seq(k->keyCombination());
        // Only the first bar with a matching item runs its pass.
        for (MenuEntry* bar : bars)
            if (matches(bar, seq)) {
                passDoneFor_ = k;
                passTimestamp_ = k->timestamp();
                shortcutPass() = true;
                bar->RunStatePass();
                shortcutPass() = false;
                break;
            }
        return false;
    }

private:
    using QObject::QObject;
    const QKeyEvent* passDoneFor_ = nullptr;
    quint64 passTimestamp_ = 0;
    // Depth-first over the entry and all its descendants; an empty shortcut never matches.
    static bool matches(MenuEntry* e, const QKeySequence& seq) {
        if (!e->Shortcut().isEmpty() && QKeySequence(e->Shortcut()) == seq) return true;
        for (int64_t i = 0; i < e->Count(); ++i)
            if (matches(e->At(i), seq)) return true;
        return false;
    }
};

// Line edits and text edits get the matching call, a MultiColumnList gets only select-all, and any
// other focused widget gets nothing.
void editAction(MenuEntry::EditRole role) {
    QWidget* w = QApplication::focusWidget();
    if (auto* le = qobject_cast<QLineEdit*>(w)) {
        switch (role) {
        case MenuEntry::EditUndo:
            le->undo();
            break;
        case MenuEntry::EditCut:
            le->cut();
            break;
        case MenuEntry::EditCopy:
            le->copy();
            break;
        case MenuEntry::EditPaste:
            le->paste();
            break;
        case MenuEntry::EditClear:
            le->del();
            break;
        case MenuEntry::EditSelectAll:
            le->selectAll();
            break;
        default:
            break;
        }
    } else if (MultiColumnList* list = MultiColumnList::OfWidget(w)) {
        // In a list, a list user's select-all: every row.
        if (role == MenuEntry::EditSelectAll && list->MultipleSelection()) list->SelectAll();
    } else if (auto* te = qobject_cast<QTextEdit*>(w)) {
        switch (role) {
        case MenuEntry::EditUndo:
            te->undo();
            break;
        case MenuEntry::EditCut:
            te->cut();
            break;
        case MenuEntry::EditCopy:
            te->copy();
            break;
        case MenuEntry::EditPaste:
            te->paste();
            break;
        case MenuEntry::EditClear:
            // Clear removes only the selected text, through the edit's cursor.
            te->textCursor().removeSelectedText();
            break;
        case MenuEntry::EditSelectAll:
            te->selectAll();
            break;
        default:
            break;
        }
    }
}
} // namespace

MenuEntry::MenuEntry(const QString& name, const QString& text, Kind kind)
    : name_(name), text_(text), kind_(kind) {}

// Leaves the watcher's list first, so no later shortcut pass reaches this entry.
MenuEntry::~MenuEntry() {
    auto& bars = ShortcutWatcher::instance()->bars;
    bars.erase(std::remove(bars.begin(), bars.end(), this), bars.end());
    delete action_;
}

void MenuEntry::SetBeforeMenuOpens(std::function<void()> hook) {
    beforeHook() = std::move(hook);
}
void MenuEntry::SetQuitRequest(std::function<void()> quit) {
    quitHook() = std::move(quit);
}

void MenuEntry::SetText(const QString& t) {
    text_ = t;
    applyToAction();
}
void MenuEntry::SetShortcut(const QString& s) {
    shortcut_ = s;
    applyToAction();
}
void MenuEntry::SetEnabled(bool on) {
    enabled_ = on;
    applyToAction();
}
void MenuEntry::SetHasCheckMark(bool on) {
    checked_ = on;
    applyToAction();
}
void MenuEntry::SetVisible(bool on) {
    visible_ = on;
    applyToAction();
}

// Takes ownership and sets the link that root() climbs; insertion order is the menu order.
MenuEntry* MenuEntry::AddMenu(std::unique_ptr<MenuEntry> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    return children_.back().get();
}

MenuEntry* MenuEntry::At(int64_t i) const {
    return i >= 0 && i < Count() ? children_[size_t(i)].get() : nullptr;
}

MenuEntry* MenuEntry::Child(const QString& name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

// Checks each child before its subtree, so with duplicate names a match under an earlier child
// beats a later direct child; the entry itself is never returned.
MenuEntry* MenuEntry::FindItem(const QString& name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (MenuEntry* f = c->FindItem(name)) return f;
    }
    return nullptr;
}

MenuEntry* MenuEntry::root() {
    MenuEntry* r = this;
    while (r->parent_)
        r = r->parent_;
    return r;
}

void MenuEntry::Trigger() {
    if (!enabled_ || IsSeparator()) return;
    // An action that fails counts as handled: nothing else runs in its place.
    if (Action && GuardedOr(true, Where("Action").constData(), [this] { return Action(*this); })) return;
    // Reached only when there is no Action or it returned false.
    if (kind_ == QuitMenuItem) {
        if (quitHook()) quitHook()();
        return;
    }
    if (editRole_ != NoEditRole) editAction(editRole_);
}

// Made on first request, so entries never shown have no QAction; WindowShortcut keeps the shortcut
// to the window that holds it.
QAction* MenuEntry::ActionObject() {
    if (!action_) {
        action_ = new QAction();
        if (IsSeparator()) action_->setSeparator(true);
        action_->setShortcutContext(Qt::WindowShortcut);
        QObject::connect(action_, &QAction::triggered, action_, [this] { Trigger(); });
        applyToAction();
    }
    return action_;
}

void MenuEntry::applyToAction() {
    if (!action_) return;
    // A separator is a plain line: styles show a separator's text as a heading.
    action_->setText(IsSeparator() ? QString() : text_);
    // An empty text gives an empty sequence, which clears the shortcut.
    action_->setShortcut(shortcut_.isEmpty() ? QKeySequence() : QKeySequence(shortcut_));
    action_->setEnabled(enabled_);
    // An unchecked entry is not checkable at all, so it shows no check box.
    action_->setCheckable(checked_);
    action_->setChecked(checked_);
    action_->setVisible(visible_);
    // NoRole keeps Qt from moving items such as Quit by their text.
    action_->setMenuRole(QAction::NoRole);
}

bool MenuEntry::StatePassForShortcut() {
    return shortcutPass();
}

// Starts at the root, so a pass from any entry covers the whole tree; the hook runs after
// re-enabling and so can disable items again.
void MenuEntry::RunStatePass() {
    MenuEntry* r = root();
    std::function<void(MenuEntry*)> autoEnable = [&](MenuEntry* e) {
        if (e->autoEnabled_ && !e->enabled_) e->SetEnabled(true);
        for (auto& c : e->children_)
            autoEnable(c.get());
    };
    autoEnable(r);
    if (beforeHook()) beforeHook()();
}

QByteArray MenuEntry::Where(const char* event) const {
    return (QStringLiteral("MenuEntry %1.").arg(name_) + QLatin1String(event)).toUtf8();
}

QMenu* MenuEntry::makeMenu(QWidget* parent) {
    auto* m = new QMenu(text_, parent);
    m->menuAction()->setVisible(visible_);
    for (auto& c : children_) {
        // An entry with children becomes a QMenu owned by m, and a leaf adds its single shared
        // QAction.
        if (c->Count() > 0)
            m->addMenu(c->makeMenu(m));
        else
            m->addAction(c->ActionObject());
    }
    return m;
}

QMenuBar* MenuEntry::MakeMenuBar(QWidget* parent) {
    auto& bars = ShortcutWatcher::instance()->bars;
    if (std::find(bars.begin(), bars.end(), this) == bars.end()) bars.push_back(this);
    auto* bar = new QMenuBar(parent);
    bar->setNativeMenuBar(false);
    for (auto& c : children_) {
        QMenu* m = c->makeMenu(bar);
        // The state pass runs before a menu opens, on whichever window.
        QObject::connect(m, &QMenu::aboutToShow, m, [this] { RunStatePass(); });
        bar->addMenu(m);
    }
    return bar;
}

} // namespace platform

namespace platform {
// Each call builds a new bar, while the leaves reuse their QActions.
void MenuEntry::AttachTo(AppWindow* window) {
    window->SetMenuBarWidget(MakeMenuBar());
}
} // namespace platform
