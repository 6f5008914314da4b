#pragma once
#include <QObject>
#include <QStringList>
#include <cstdint>
#include <functional>

class QMimeData;
class QWidget;

namespace platform {

// File-system items carried by a drag: the native absolute paths of the local
// files of a text/uri-list, in the order given. Anything else is not an item.
class DropItems {
public:
    DropItems() = default;
    explicit DropItems(QStringList paths) : paths_(std::move(paths)) {}
    static DropItems FromMime(const QMimeData* mime);

    const QStringList& Paths() const { return paths_; }
    int64_t Count() const { return paths_.size(); }
    bool IsEmpty() const { return paths_.isEmpty(); }

private:
    QStringList paths_;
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* target_;
    DropItems entered_;
    bool inside_ = false;
};

} // namespace platform
