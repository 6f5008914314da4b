#pragma once
// Runs a script on the date picker once it is shown modally: the script
// plays the user while GetDate waits.
#include "windows/datepicker/WinCalend.h"

#include <QTimer>
#include <functional>

inline void WhenShown(std::function<void(WinCalend&)> script) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, script] {
        WinCalend* w = platform::ExistingInstance<WinCalend>();
        if (!w || !w->Visible()) return;
        poll->stop();
        poll->deleteLater();
        script(*w);
    });
    poll->start();
}
