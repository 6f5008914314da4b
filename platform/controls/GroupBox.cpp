/*
 * Wraps a QGroupBox as a Control whose caption is shown as written, and whose file drops go
 * through a DropTarget that forwards to it.
 */
#include "platform/controls/GroupBox.h"

#include <QGroupBox>

namespace platform {

GroupBox::GroupBox(AppWindow* window, Control* parent)
    : Control(window, new QGroupBox(), "GroupBox", parent) {
    drop_ = new DropTarget(Widget());
    drop_->ForwardTo(*this);
}

void GroupBox::SetCaption(const QString& text) {
    caption_ = text;
    QString shown = text;
    // Qt reads "&" as a mnemonic mark, and "&&" shows one ampersand.
    shown.replace("&", "&&");
    static_cast<QGroupBox*>(Widget())->setTitle(shown);
}

void GroupBox::SetAcceptFileDrop(bool on) {
    drop_->AcceptFileDrop = on;
}
bool GroupBox::AcceptFileDrop() const {
    return drop_->AcceptFileDrop;
}

} // namespace platform
