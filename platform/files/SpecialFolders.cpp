#include "platform/files/SpecialFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace platform {

namespace {

QString Home() {
    const QString h = qEnvironmentVariable("HOME");
    return h.startsWith('/') ? h : QDir::homePath();
}

// An XDG base folder: the variable when it holds an absolute path.
QString BaseFolder(const char* var, const QString& fallback) {
    const QString v = qEnvironmentVariable(var);
    return v.startsWith('/') ? v : Home() + fallback;
}

// XDG_DOCUMENTS_DIR from the environment, else from user-dirs.dirs.
QString DocumentsSetting() {
    const QString env = qEnvironmentVariable("XDG_DOCUMENTS_DIR");
    if (!env.isEmpty()) return env;
    QFile f(BaseFolder("XDG_CONFIG_HOME", QStringLiteral("/.config")) + QStringLiteral("/user-dirs.dirs"));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    static const QRegularExpression line(QStringLiteral("^\\s*XDG_DOCUMENTS_DIR\\s*=\\s*\"(.*)\"\\s*$"));
    QString found;
    while (!f.atEnd()) {
        const QRegularExpressionMatch m = line.match(QString::fromUtf8(f.readLine()).trimmed());
        if (m.hasMatch()) found = m.captured(1);
    }
    return found;
}

} // namespace

FileItem SpecialFolders::ApplicationData() {
    return FileItem::FromPath(BaseFolder("XDG_DATA_HOME", QStringLiteral("/.local/share")));
}

FileItem SpecialFolders::Preferences() {
    return FileItem::FromPath(BaseFolder("XDG_CONFIG_HOME", QStringLiteral("/.config")));
}

FileItem SpecialFolders::Documents() {
    QString dir = DocumentsSetting();
    if (dir.isEmpty()) {
        dir = Home() + QStringLiteral("/Documents");
    } else {
        if (dir.startsWith(QStringLiteral("$HOME"))) dir = Home() + dir.mid(5);
        // Set to the home folder itself means "no such folder".
        if (QDir::cleanPath(dir) == QDir::cleanPath(Home())) return FileItem();
    }
    const FileItem item = FileItem::FromPath(dir);
    return item.Exists(true) && FileItem::FromPath(dir, true).IsFolder() ? item : FileItem();
}

} // namespace platform
