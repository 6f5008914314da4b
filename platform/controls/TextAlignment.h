#pragma once
#include <QtCore/qnamespace.h>

namespace platform {

// The Qt alignment of a text control's Alignment value, centred vertically.
template <class Alignment> Qt::Alignment QtTextAlignment(Alignment a) {
    Qt::Alignment q = Qt::AlignLeft;
    if (a == Alignment::AlignCenter)
        q = Qt::AlignHCenter;
    else if (a == Alignment::AlignRight)
        q = Qt::AlignRight;
    return q | Qt::AlignVCenter;
}

} // namespace platform
