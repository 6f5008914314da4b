/*
 * Builds a Qt pop-up menu from a tree of menu entries and maps the chosen action back to its
 * entry; a chooser set by a test replaces the menu altogether. File-scope state holds the chooser,
 * the count of pop-ups asked for, and whether the press being handled is contextual, which
 * PressScope sets and restores and a test override outranks.
 */
#include "platform/controls/ContextualMenu.h"

#include "platform/controls/MenuEntry.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <map>
#include <optional>

namespace platform {

namespace {
std::function<MenuEntry*(MenuEntry&)>& chooser() {
    static std::function<MenuEntry*(MenuEntry&)> c;
    return c;
}
int shown = 0;
bool pressIsContextual = false;
std::optional<bool> contextualOverride;

// Hidden entries are skipped, entries with children become submenus filled recursively, and only
// leaf actions enter the map, so only a leaf can be answered.
void fill(QMenu* menu, MenuEntry& base, std::map<QAction*, MenuEntry*>& map) {
    for (int64_t i = 0; i < base.Count(); ++i) {
        MenuEntry* e = base.At(i);
        if (!e->Visible()) continue;
        if (e->IsSeparator()) {
            menu->addSeparator();
        } else if (e->Count() > 0) {
            QMenu* sub = menu->addMenu(e->DisplayText());
            sub->setEnabled(e->Enabled());
            fill(sub, *e, map);
        } else {
            QAction* a = menu->addAction(e->DisplayText());
            a->setEnabled(e->Enabled());
            if (e->HasCheckMark()) {
                a->setCheckable(true);
                a->setChecked(true);
            }
            map[a] = e;
        }
    }
}
} // namespace

void ContextualMenu::SetChooser(std::function<MenuEntry*(MenuEntry& base)> c) {
    chooser() = std::move(c);
}

int ContextualMenu::ShownCount() {
    return shown;
}

bool ContextualMenu::IsContextualClick() {
    return contextualOverride ? *contextualOverride : pressIsContextual;
}
void ContextualMenu::OverrideContextualClick(bool contextual) {
    contextualOverride = contextual;
}
void ContextualMenu::ClearContextualClickOverride() {
    contextualOverride.reset();
}

// The previous flag is saved so that nested scopes restore it in reverse order.
ContextualMenu::PressScope::PressScope(bool contextual) : saved_(pressIsContextual) {
    pressIsContextual = contextual;
}
ContextualMenu::PressScope::~PressScope() {
    pressIsContextual = saved_;
}

MenuEntry* ContextualMenu::Popup(MenuEntry& base, QWidget* over, QPoint at) {
    // The count rises before the chooser is asked, so answered pop-ups count too.
    ++shown;
    if (chooser()) return chooser()(base);
    QMenu menu(over);
    std::map<QAction*, MenuEntry*> map;
    fill(&menu, base, map);
    QAction* a = menu.exec(over ? over->mapToGlobal(at) : at);
    auto it = map.find(a);
    // A dismissed menu gives a null action, which is not in the map, so the answer is none.
    return it == map.end() ? nullptr : it->second;
}

} // namespace platform
