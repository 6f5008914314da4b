#include "app/AppServices.h"

#include "platform/YieldPoint.h"

#include <QtGlobal>

namespace appservices {

namespace {
platform::FileItem gDataFolder;
}

void ConsistencyMessage(const QString& text) {
    qWarning("%s", qPrintable(text));
}

void Yield() {
    platform::YieldPoint();
}

void Beeps(int count) {
    for (int i = 0; i < count; ++i)
        Beep();
}

void Beep() {}

platform::FileItem DataFolder() {
    return gDataFolder;
}
void SetDataFolder(const platform::FileItem& folder) {
    gDataFolder = folder;
}

bool Exists(const platform::FileItem& item, bool aliasMustResolve) {
    if (item.IsNull() || !item.Exists(false)) return false;
    return !aliasMustResolve || !item.IsAlias() || item.Exists(true);
}

QString AbsPath(const platform::FileItem& item) {
    const QString p = item.NativePath();
    if (p == QLatin1String("/")) return p;
    return item.IsFolder() ? p + QLatin1Char('/') : p;
}

platform::FileItem ItemOfAbsPath(const QString& text) {
    if (!text.startsWith(QLatin1Char('/'))) return {};
    if (text == QLatin1String("/")) return platform::FileItem::FromPath(text);
    QString t = text;
    if (t.endsWith(QLatin1Char('/'))) t.chop(1);
    if (t.endsWith(QLatin1Char('/')) || t.contains(QLatin1String("//"))) return {};
    const platform::FileItem item = platform::FileItem::FromPath(t);
    const platform::FileItem parent = item.Parent();
    if (item.IsNull() || parent.IsNull() || !parent.IsFolder()) return {};
    return item;
}

void SetHelpTags(bool) {}

void CheckWindowsOpen() {}

void SetTextEncoding() {}

} // namespace appservices
