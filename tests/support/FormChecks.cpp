#include "support/FormChecks.h"

#include "platform/controls/AppWindow.h"
#include "platform/controls/Control.h"
#include "platform/controls/Form.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>

namespace testsupport {

QString ControlLabel(const platform::Control* c) {
    return c->Index() >= 0 ? QStringLiteral("%1(%2)").arg(c->Name()).arg(c->Index()) : c->Name();
}

QString ControlsOutsideTheirParent(const platform::AppWindow* window, bool visibleOnly) {
    QStringList outside;
    const QRect content(0, 0, window->Width(), window->Height());
    for (int i = 0; i < window->ControlCount(); ++i) {
        const platform::Control* c = window->ControlAt(i);
        if (visibleOnly && !c->Visible()) continue;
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

QStringList DeclaredHandlers(const QString& headerPath) {
    QFile f(headerPath);
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("cannot read ") + headerPath};
    const QString text = QString::fromUtf8(f.readAll());
    static const QRegularExpression decl(QStringLiteral(R"(\b(?:void|bool)\s+(\w+_\w+)\(\s*platform::\w+&)"));
    QStringList names;
    for (auto it = decl.globalMatch(text); it.hasNext();)
        names << it.next().captured(1);
    // A tool window also has the handlers its skeleton declares.
    const qsizetype windows = headerPath.lastIndexOf(QStringLiteral("/windows/"));
    if (text.contains(QStringLiteral("public ToolWindow")) && windows >= 0)
        names << DeclaredHandlers(headerPath.left(windows) + QStringLiteral("/util/ToolWindow.h"));
    return names;
}

QString HandlersNotBoundOnce(const platform::Form& form, const QString& headerPath) {
    const QStringList declared = DeclaredHandlers(headerPath);
    const QStringList bound = form.Bound();
    QStringList twice, unbound, undeclared;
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
