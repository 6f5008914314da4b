#include "platform/files/SpecialFolders.h"
#include "platform/files/TextFileReader.h"

#include <QDir>
#include <QFile>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Paths are taken as the bytes the environment and the files hold: a
// folder whose name is not UTF-8 is that folder, never one that shows alike.
QByteArray Home() {
    const QByteArray h = qgetenv("HOME");
    if (h.startsWith('/')) return h;
    struct passwd pw {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::geteuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found && pw.pw_dir &&
        pw.pw_dir[0] == '/')
        return QByteArray(pw.pw_dir);
    return QFile::encodeName(QDir::homePath());
}

// An XDG base folder: the variable when it holds an absolute path.
QByteArray BaseFolder(const char* var, const char* fallback) {
    const QByteArray v = qgetenv(var);
    return v.startsWith('/') ? v : Home() + fallback;
}

// XDG_DOCUMENTS_DIR from the environment, else from user-dirs.dirs.
QByteArray DocumentsSetting() {
    const QByteArray env = qgetenv("XDG_DOCUMENTS_DIR");
    if (!env.isEmpty()) return env;
    const QByteArray path = BaseFolder("XDG_CONFIG_HOME", "/.config") + "/user-dirs.dirs";
    // Only a regular file is read, and only its start: a pipe would hold
    // the program waiting, a device could be endless.
    constexpr qint64 kMostBytes = 64 * 1024;
    QByteArray bytes;
    try {
        TextFileReader reader = TextFileReader::Open(FileItem::FromNativePath(path));
        bytes = reader.ReadAllBytes(kMostBytes);
        reader.Close();
    } catch (const FileError&) {
        return {};
    }
    // Read as bytes: the toolkit's patterns match no text that carries a byte.
    static const QByteArray key = "XDG_DOCUMENTS_DIR";
    QByteArray found;
    for (const QByteArray& l : bytes.split('\n')) {
        const QByteArray t = l.trimmed();
        if (!t.startsWith(key)) continue;
        const QByteArray value = t.mid(key.size()).trimmed();
        if (!value.startsWith('=')) continue;
        const QByteArray quoted = value.mid(1).trimmed();
        if (quoted.size() >= 2 && quoted.startsWith('"') && quoted.endsWith('"'))
            found = quoted.mid(1, quoted.size() - 2);
    }
    return found;
}

} // namespace

FileItem SpecialFolders::ApplicationData() {
    return FileItem::FromNativePath(BaseFolder("XDG_DATA_HOME", "/.local/share"));
}

FileItem SpecialFolders::Preferences() {
    return FileItem::FromNativePath(BaseFolder("XDG_CONFIG_HOME", "/.config"));
}

FileItem SpecialFolders::Documents() {
    QByteArray dir = DocumentsSetting();
    if (dir.isEmpty()) {
        dir = Home() + "/Documents";
    } else {
        if (dir.startsWith("$HOME")) dir = Home() + dir.mid(5);
        // Set to the home folder itself means "no such folder".
        if (FileItem::FromNativePath(dir) == FileItem::FromNativePath(Home())) return FileItem();
    }
    const FileItem item = FileItem::FromNativePath(dir);
    return item.Exists(true) && FileItem::FromNativePath(dir, true).IsFolder() ? item : FileItem();
}

} // namespace platform
