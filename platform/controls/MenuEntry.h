#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace platform {

class AppWindow;

// A menu bar, a menu or one of its items. A bar is a root entry whose
// children are menus. Each window that shows the bar gets its own menu-bar
// widget built on the entries' shared actions, so an item's state is one.
class MenuEntry {
public:
    enum Kind { Plain, ApplicationMenuItem, QuitMenuItem, PreferencesMenuItem };
    // What an item without a handler does to the focused text field.
    enum EditRole { NoEditRole, EditUndo, EditCut, EditCopy, EditPaste, EditClear, EditSelectAll };

    explicit MenuEntry(const QString& name = QString(), const QString& text = QString(), Kind kind = Plain);
    virtual ~MenuEntry();
    MenuEntry(const MenuEntry&) = delete;
    MenuEntry& operator=(const MenuEntry&) = delete;

    Kind KindOf() const { return kind_; }
    QString Name() const { return name_; }
    void SetName(const QString& n) { name_ = n; }
    QString Text() const { return text_; }
    void SetText(const QString& t);
    bool IsSeparator() const { return text_ == QLatin1String("-"); }
    // The caption as shown ("&" before a letter marks its access key).
    QString DisplayText() const { return text_; }
    // "Ctrl+O", "Ctrl+Shift+O"...; empty for none.
    QString Shortcut() const { return shortcut_; }
    void SetShortcut(const QString& s);
    bool AutoEnabled() const { return autoEnabled_; }
    void SetAutoEnabled(bool on) { autoEnabled_ = on; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool HasCheckMark() const { return checked_; }
    void SetHasCheckMark(bool on);
    bool Visible() const { return visible_; }
    void SetVisible(bool on);
    QVariant Tag() const { return tag_; }
    void SetTag(const QVariant& t) { tag_ = t; }
    void SetEditRole(EditRole r) { editRole_ = r; }

    // Children, in order. The entry takes ownership.
    MenuEntry* AddMenu(std::unique_ptr<MenuEntry> child);
    MenuEntry* AddMenu(MenuEntry* child) { return AddMenu(std::unique_ptr<MenuEntry>(child)); }
    int64_t Count() const { return int64_t(children_.size()); }
    MenuEntry* At(int64_t i) const;
    MenuEntry* Parent() const { return parent_; }
    // A direct child by name, or none.
    MenuEntry* Child(const QString& name) const;
    // An entry by name anywhere below this one, or none.
    MenuEntry* FindItem(const QString& name) const;

    // The item's handler: true when handled.
    std::function<bool(MenuEntry&)> Action;
    // Chooses the item as the user does (an enabled item only).
    void Trigger();

    // A new menu-bar widget for a window, built on this bar's entries.
    QMenuBar* MakeMenuBar(QWidget* parent = nullptr);
    // Shows this bar on a window (a bar of its own on the shared entries).
    void AttachTo(AppWindow* window);
    QAction* ActionObject();

    // Runs before any menu of a bar opens and before a shortcut of a bar is
    // dispatched: the program's state pass.
    static void SetBeforeMenuOpens(std::function<void()> hook);
    // What the quit item does (the application's quit request).
    static void SetQuitRequest(std::function<void()> quit);
    // Runs the state pass as before a menu opens (auto-enabled items first).
    void RunStatePass();
    // True while the state pass runs for a shortcut rather than for a menu
    // about to open.
    static bool StatePassForShortcut();

private:
    QMenu* makeMenu(QWidget* parent);
    void applyToAction();
    MenuEntry* root();
    // Names an event of this entry for a failure report.
    QByteArray Where(const char* event) const;

    QString name_, text_, shortcut_;
    Kind kind_;
    bool autoEnabled_ = true, enabled_ = true, checked_ = false, visible_ = true;
    QVariant tag_;
    EditRole editRole_ = NoEditRole;
    MenuEntry* parent_ = nullptr;
    std::vector<std::unique_ptr<MenuEntry>> children_;
    QAction* action_ = nullptr;
};

} // namespace platform
