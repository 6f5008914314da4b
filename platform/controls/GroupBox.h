#pragma once
#include "platform/controls/Control.h"
#include "platform/controls/DropItems.h"

#include <QString>
#include <functional>

namespace platform {

// A framed group with a caption; its children are controls made with it as
// their parent. It can also take dropped file-system items.
class GroupBox : public Control {
public:
    explicit GroupBox(AppWindow* window, Control* parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& text);

    void SetAcceptFileDrop(bool on);
    bool AcceptFileDrop() const;
    std::function<bool(GroupBox&, const DropItems&, int64_t action)> DragEnter;
    std::function<void(GroupBox&, const DropItems&, int64_t action)> DragExit;
    std::function<void(GroupBox&, const DropItems&, int64_t action)> DropObject;

private:
    QString caption_;
    DropTarget* drop_;
};

} // namespace platform
