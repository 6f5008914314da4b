/*
 * Derives the Tab order from each control's parent and tab index, then chains the Qt widgets'
 * focus along it.
 */
#include "platform/controls/TabOrder.h"

#include "platform/controls/AppWindow.h"
#include "platform/controls/Control.h"

#include <QWidget>
#include <algorithm>
#include <functional>

namespace platform {

std::vector<Control*> TabSequence(const AppWindow* window) {
    std::vector<Control*> all;
    for (int i = 0; i < window->ControlCount(); ++i)
        all.push_back(window->ControlAt(i));
    std::vector<Control*> out;
    std::function<void(Control*)> visit = [&](Control* parent) {
        std::vector<Control*> kids;
        for (Control* c : all)
            if (c->Parent() == parent) kids.push_back(c);
        // The sort is stable, so equal tab indexes keep the window's build order. Each parent
        // rescans every control.
        std::stable_sort(kids.begin(), kids.end(),
                         [](const Control* a, const Control* b) { return a->TabIndex() < b->TabIndex(); });
        for (Control* c : kids) {
            out.push_back(c);
            visit(c);
        }
    };
    visit(nullptr);
    return out;
}

void ApplyTabOrder(AppWindow* window) {
    QWidget* prev = nullptr;
    for (Control* c : TabSequence(window)) {
        QWidget* w = c->Widget();
        // Controls without a widget or without Tab focus, such as the NoFocus arrows, are skipped,
        // and the chain links their neighbours directly.
        if (!w || !(w->focusPolicy() & Qt::TabFocus)) continue;
        if (prev) QWidget::setTabOrder(prev, w);
        prev = w;
    }
}

} // namespace platform
