/*
 * Shows an item in the desktop's file manager by an asynchronous ShowItems call on the session
 * bus, falling back to opening the item's folder with the desktop's handler when no bus is
 * connected or the call fails.
 */
#include "platform/files/FileManagerReveal.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QUrl>
#include <cerrno>

namespace platform {

namespace {

void OpenWithDesktop(const FileItem& folder) {
    QDesktopServices::openUrl(QUrl(folder.URLPath()));
}

} // namespace

void FileManagerReveal::Reveal(const FileItem& item) {
    if (item.IsNull()) throw FileError(EINVAL, QStringLiteral("Aucun élément"));
    const FileItem parent = item.Parent();
    if (parent.IsNull()) {
        OpenWithDesktop(item);
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        OpenWithDesktop(parent);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes the items' URLs and a startup id, left empty here.
    call << QStringList{item.URLPath()} << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), QCoreApplication::instance());
    // Parented to the application, the watcher outlives this call and deletes itself after its one
    // reply.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, parent] {
        if (watcher->isError()) OpenWithDesktop(parent);
        watcher->deleteLater();
    });
}

} // namespace platform
