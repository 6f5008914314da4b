#pragma once
#include "platform/controls/FittedFont.h"

#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace platform {

// A check or radio button whose caption, when wider than its room, is drawn
// smaller rather than cut off.
template <class Button, QStyle::SubElement Contents, QStyle::ControlElement Element>
class FittedButton : public Button {
protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        QStyleOptionButton opt;
        this->initStyleOption(&opt);
        QString shown = opt.text;
        shown.replace("&&", "&");
        const QRect room = this->style()->subElementRect(Contents, &opt, this);
        p.setFont(FittedFont(this->font(), shown, room.width() - 1));
        p.drawControl(Element, opt);
    }
};

} // namespace platform
