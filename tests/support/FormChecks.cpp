/*
 * Checks over a window's controls and its form table; each returns its findings joined by newlines
 * or semicolons, empty when nothing is wrong, with controls named by ControlLabel. The keyboard
 * check shows the window, swaps each reachable button's handler for a counter, walks the Tab order
 * by QTest key clicks and restores the handlers before it reports. The handler checks match names
 * found in the header text against the form's bound list.
 */
#include "support/FormChecks.h"

#include "platform/controls/AppWindow.h"
#include "platform/controls/Control.h"
#include "platform/controls/Form.h"
#include "platform/controls/IconButton.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/SegmentBar.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <map>

#include <QFile>
#include <QMap>
#include <QRegularExpression>

namespace testsupport {

QString ControlLabel(const platform::Control* c) {
    // A negative index marks a single control: "Ok" with index 2 gives "Ok(2)", with index -1 just
    // "Ok".
    return c->Index() >= 0 ? QStringLiteral("%1(%2)").arg(c->Name()).arg(c->Index()) : c->Name();
}

QString ControlsOutsideTheirParent(const platform::AppWindow* window, bool visibleOnly) {
    QStringList outside;
    const QRect content(0, 0, window->Width(), window->Height());
    for (int i = 0; i < window->ControlCount(); ++i) {
        const platform::Control* c = window->ControlAt(i);
        if (visibleOnly && !c->Visible()) continue;
        // The two Bounds rectangles are compared as given; one pixel past the parent's edge is
        // enough to be listed.
        const QRect within = c->Parent() ? c->Parent()->Bounds() : content;
        if (!within.contains(c->Bounds()))
            outside << QStringLiteral("%1 at (%2, %3, %4, %5)")
                           .arg(ControlLabel(c))
                           .arg(c->Left())
                           .arg(c->Top())
                           .arg(c->Width())
                           .arg(c->Height());
    }
    return outside.join('\n');
}

QString SharedTabIndexes(const platform::Form& form) {
    // Keyed by parent and tab index; QMap sorts its keys, so the report runs by parent, then
    // index.
    QMap<QPair<QString, int>, QStringList> byIndex;
    for (const platform::FormRow& row : form.Rows()) {
        const platform::Control* c = form.Find(QString::fromUtf8(row.name), row.index);
        if (!c || !c->TabStop()) continue;
        const QString parent = c->Parent() ? ControlLabel(c->Parent()) : QStringLiteral("window");
        byIndex[{parent, c->TabIndex()}] << ControlLabel(c);
    }
    QStringList shared;
    for (auto it = byIndex.cbegin(); it != byIndex.cend(); ++it)
        if (it.value().size() > 1)
            shared << QStringLiteral("%1 %2: %3")
                          .arg(it.key().first)
                          .arg(it.key().second)
                          .arg(it.value().join(", "));
    return shared.join('\n');
}

QString ButtonsNotByKeyboard(platform::AppWindow* window) {
    using namespace platform;
    // Key clicks go to the focus widget, so the window must be shown and active first; it gets
    // 2000 ms for that.
    window->Show();
    window->BringToFront();
    if (!PumpUntil([window] { return window->Widget()->isActiveWindow(); }, 2000))
        return QStringLiteral("the window never became active");

    // Each button's presses counted in place of its handler.
    std::map<Control*, int> presses;
    std::vector<std::function<void()>> restore;
    for (int i = 0; i < window->ControlCount(); ++i) {
        Control* c = window->ControlAt(i);
        QWidget* w = c->Widget();
        // Hidden or disabled controls get no counter, so nothing expects Tab to reach them.
        if (!w || !w->isVisibleTo(window->Widget()) || !w->isEnabled()) continue;
        if (auto* b = dynamic_cast<PushButton*>(c)) {
            restore.push_back([b, h = b->Pressed] { b->Pressed = h; });
            // Each counter is a reference into presses; std::map keeps element addresses stable as
            // others are added.
            b->Pressed = [&count = presses[c]](PushButton&) { ++count; };
        } else if (auto* b = dynamic_cast<IconButton*>(c)) {
            restore.push_back([b, h = b->Pressed] { b->Pressed = h; });
            b->Pressed = [&count = presses[c]](IconButton&) { ++count; };
        } else if (auto* b = dynamic_cast<SegmentBar*>(c)) {
            // Segment 0's selection is saved too and set back with the handler, since a press may
            // change it.
            restore.push_back([b, h = b->Pressed, on = b->SegmentSelectedAt(0)] {
                b->Pressed = h;
                b->SetSegmentSelectedAt(0, on);
            });
            b->Pressed = [&count = presses[c]](SegmentBar&, int64_t) { ++count; };
        }
    }
    // Walks up from the focus widget, so focus on an inner child still counts for its control;
    // null when focus is outside every control.
    auto focused = [window]() -> Control* {
        for (QWidget* at = QApplication::focusWidget(); at; at = at->parentWidget())
            for (int i = 0; i < window->ControlCount(); ++i)
                if (window->ControlAt(i)->Widget() == at) return window->ControlAt(i);
        return nullptr;
    };

    // Round the whole order twice: Tab, and Space on each button reached.
    std::map<Control*, bool> reached;
    // Enough Tabs to go round the order twice; e.g. 10 controls give 22 presses.
    for (int k = 0; k < 2 * window->ControlCount() + 2; ++k) {
        QWidget* at = QApplication::focusWidget();
        QTest::keyClick(at ? at : window->Widget(), Qt::Key_Tab);
        Control* c = focused();
        // Space goes only on a button's first reach, so a working button ends with exactly one
        // press.
        if (!c || !presses.count(c) || reached[c]) continue;
        reached[c] = true;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    }
    for (auto& r : restore)
        r();

    QStringList faults;
    for (const auto& [c, count] : presses) {
        if (!reached[c])
            faults << ControlLabel(c) + QStringLiteral(": Tab never reaches it");
        else if (count != 1)
            faults << ControlLabel(c) + QStringLiteral(": Space pressed it %1 times").arg(count);
    }
    faults.sort();
    return faults.join('\n');
}

QStringList DeclaredHandlers(const QString& headerPath) {
    QFile f(headerPath);
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("cannot read ") + headerPath};
    const QString text = QString::fromUtf8(f.readAll());
    // A void or bool member with an underscore in its name and a platform reference first: "void
    // Ok_Click(platform::PushButton& b)" yields "Ok_Click".
    static const QRegularExpression decl(QStringLiteral(R"(\b(?:void|bool)\s+(\w+_\w+)\(\s*platform::\w+&)"));
    QStringList names;
    for (auto it = decl.globalMatch(text); it.hasNext();)
        names << it.next().captured(1);
    // A tool window also has the handlers its skeleton declares.
    const qsizetype windows = headerPath.lastIndexOf(QStringLiteral("/windows/"));
    // The base header's path replaces everything from the last "/windows/": "src/windows/Find.h"
    // gives "src/util/ToolWindow.h".
    if (text.contains(QStringLiteral("public ToolWindow")) && windows >= 0)
        names << DeclaredHandlers(headerPath.left(windows) + QStringLiteral("/util/ToolWindow.h"));
    return names;
}

QString HandlersNotBoundOnce(const platform::Form& form, const QString& headerPath) {
    const QStringList declared = DeclaredHandlers(headerPath);
    const QStringList bound = form.Bound();
    QStringList twice, unbound, undeclared;
    // E.g. declared A_X and B_Y with bound A_X, A_X and C_Z give "twice: A_X; unbound: B_Y;
    // undeclared: C_Z".
    for (const QString& h : declared) {
        const qsizetype n = bound.count(h);
        if (n == 0) unbound << h;
        if (n > 1) twice << h;
    }
    for (const QString& h : bound)
        if (!declared.contains(h) && !undeclared.contains(h)) undeclared << h;
    QStringList parts;
    if (!twice.isEmpty()) parts << QStringLiteral("twice: ") + twice.join(QStringLiteral(", "));
    if (!unbound.isEmpty()) parts << QStringLiteral("unbound: ") + unbound.join(QStringLiteral(", "));
    if (!undeclared.isEmpty())
        parts << QStringLiteral("undeclared: ") + undeclared.join(QStringLiteral(", "));
    return parts.join(QStringLiteral("; "));
}

} // namespace testsupport
