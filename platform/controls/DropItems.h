#pragma once
#include "platform/files/FileItem.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>
#include <cstdint>
#include <functional>

class QMimeData;
class QWidget;

namespace platform {

// File-system items carried by a drag: the local files of a text/uri-list,
// in the order given. Anything else is not an item. Paths keep their bytes,
// so names that are not valid UTF-8 still name their items.
class DropItems {
public:
    DropItems() = default;
    explicit DropItems(QList<QByteArray> nativePaths, int64_t nonItems = 0)
        : native_(std::move(nativePaths)), nonItems_(nonItems) {}
    static DropItems FromMime(const QMimeData* mime);

    const QList<QByteArray>& NativePaths() const { return native_; }
    // For display: the paths decoded as file names.
    QStringList Paths() const;
    // The items themselves (links not followed).
    QList<FileItem> Items() const;
    int64_t Count() const { return native_.size(); }
    bool IsEmpty() const { return native_.isEmpty(); }
    // Entries of the dragged list that carry no item (a web address).
    int64_t NonItemCount() const { return nonItems_; }

private:
    QList<QByteArray> native_;
    int64_t nonItems_ = 0;
};

// Drop action values handed to the events.
enum DropAction : int64_t {
    DropActionDefault = 0,
    DropActionCopy = 1,
    DropActionMove = 2,
    DropActionLink = 3
};

// Turns the drag events of one widget into the program's drop events. Only
// drags that carry at least one local file are taken.
class DropTarget : public QObject {
public:
    DropTarget(QWidget* target, QWidget* eventSource = nullptr);

    bool AcceptFileDrop = false;
    // True refuses the drag.
    std::function<bool(const DropItems&, int64_t action)> DragEnter;
    std::function<void(const DropItems&, int64_t action)> DragExit;
    std::function<void(const DropItems&, int64_t action)> DropObject;

    // Hands the three events on to the same-named events of a control, which
    // raises them through the guarded dispatch (a failing drag-enter refuses).
    template <class Owner> void ForwardTo(Owner& owner) {
        DragEnter = [&owner](const DropItems& i, int64_t a) {
            return owner.DragEnter && owner.RaiseOr(true, "DragEnter", owner.DragEnter, owner, i, a);
        };
        DragExit = [&owner](const DropItems& i, int64_t a) {
            owner.Raise("DragExit", owner.DragExit, owner, i, a);
        };
        DropObject = [&owner](const DropItems& i, int64_t a) {
            owner.Raise("DropObject", owner.DropObject, owner, i, a);
        };
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* target_;
    DropItems entered_;
    bool inside_ = false;
};

} // namespace platform
