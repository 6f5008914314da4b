/*
 * Reads the local file paths out of a drag's data and turns a widget's drag events into the
 * program's DragEnter, DragExit and DropObject callbacks. DropTarget remembers the items of an
 * accepted enter and whether the drag is inside. Moves, the leave and the drop act only while it
 * is inside.
 */
#include "platform/controls/DropItems.h"
#include "platform/text/NameBytes.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace platform {

DropItems DropItems::FromMime(const QMimeData* mime) {
    QList<QByteArray> paths;
    int64_t others = 0;
    if (!mime || !mime->hasUrls()) return DropItems();
    // The list read as bytes: a source that leaves a name's bytes unencoded
    // still names that item.
    QList<QByteArray> urls;
    // For each line of the raw list, a trailing CR is dropped, and empty lines and "#" comment
    // lines are skipped.
    for (QByteArray line : mime->data(QStringLiteral("text/uri-list")).split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        if (!line.isEmpty() && !line.startsWith('#')) urls << line;
    }
    // The toolkit's parsed URLs, re-encoded to bytes, are used only when the raw list gives
    // nothing.
    if (urls.isEmpty())
        for (const QUrl& u : mime->urls())
            urls << u.toEncoded();
    for (const QByteArray& u : urls) {
        QByteArray p = FileItem::NativePathOfUrlBytes(u, false);
        // An entry with no native path is counted rather than kept, so NonItemCount reports it.
        if (p.isEmpty()) {
            ++others;
            continue;
        }
        // A folder URL may end with "/": the item is the folder itself.
        while (p.size() > 1 && p.endsWith('/'))
            p.chop(1);
        paths << p;
    }
    return DropItems(paths, others);
}

QStringList DropItems::Paths() const {
    QStringList r;
    for (const QByteArray& p : native_)
        r << NameBytes::Text(p);
    return r;
}

QList<FileItem> DropItems::Items() const {
    QList<FileItem> r;
    for (const QByteArray& p : native_)
        r << FileItem::FromNativePath(p);
    return r;
}

// Copy, move and link map to their own values; any other action gives DropActionDefault.
static int64_t actionOf(Qt::DropAction a) {
    switch (a) {
    case Qt::CopyAction:
        return DropActionCopy;
    case Qt::MoveAction:
        return DropActionMove;
    case Qt::LinkAction:
        return DropActionLink;
    default:
        return DropActionDefault;
    }
}

// The filter is a child of the target, so it is destroyed with it. The events may come from
// another widget, and that widget is the one set to accept drops.
DropTarget::DropTarget(QWidget* target, QWidget* eventSource) : QObject(target), target_(target) {
    QWidget* src = eventSource ? eventSource : target;
    src->setAcceptDrops(true);
    src->installEventFilter(this);
}

bool DropTarget::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto* e = static_cast<QDragEnterEvent*>(event);
        DropItems items = DropItems::FromMime(e->mimeData());
        // A refused drag is ignored but still reported as handled, so the watched widget never
        // sees it.
        if (!AcceptFileDrop || !target_->isEnabled() || items.IsEmpty()) {
            e->ignore();
            return true;
        }
        if (DragEnter && DragEnter(items, actionOf(e->proposedAction()))) {
            e->ignore();
            return true;
        }
        // The items from the enter are kept for DragExit, since a leave event carries no data.
        entered_ = items;
        inside_ = true;
        e->acceptProposedAction();
        return true;
    }
    case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(event);
        if (inside_)
            e->acceptProposedAction();
        else
            e->ignore();
        return true;
    }
    case QEvent::DragLeave:
        if (inside_) {
            inside_ = false;
            // DragExit always gets DropActionDefault, because a leave has no action.
            if (DragExit) DragExit(entered_, DropActionDefault);
        }
        return true;
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        if (!inside_) {
            e->ignore();
            return true;
        }
        inside_ = false;
        // The drop's items are read again from its own data rather than taken from the enter.
        DropItems items = DropItems::FromMime(e->mimeData());
        e->acceptProposedAction();
        if (DropObject) DropObject(items, actionOf(e->dropAction()));
        return true;
    }
    default:
        // Other events go on to the widget.
        return false;
    }
}

} // namespace platform
