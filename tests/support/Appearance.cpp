#include "Appearance.h"

#include "TestSupport.h"
#include "platform/controls/AppWindow.h"
#include "platform/controls/Control.h"
#include "platform/controls/TextLabel.h"
#include "platform/controls/ThemeColour.h"

#include <QApplication>
#include <QImage>
#include <QMap>
#include <QTest>
#include <QWidget>

namespace testsupport {

QPalette DarkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(40, 40, 44));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    p.setColor(QPalette::Base, QColor(30, 30, 32));
    p.setColor(QPalette::Text, QColor(230, 230, 230));
    p.setColor(QPalette::Button, QColor(60, 60, 64));
    p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    p.setColor(QPalette::Link, QColor(42, 130, 218));
    return p;
}

QStringList UnreadableLabels(platform::AppWindow* window) {
    const QImage shot = window->Content()->grab().toImage();
    QStringList out;
    for (int i = 0; i < window->ControlCount(); ++i) {
        auto* label = dynamic_cast<platform::TextLabel*>(window->ControlAt(i));
        if (!label || label->Text().trimmed().isEmpty() || !label->Widget()->isVisibleTo(window->Widget()))
            continue;
        const QRect r = label->Bounds().intersected(shot.rect());
        // What is behind the text is the commonest colour; the text's own is
        // the one that stands out most from it.
        QMap<QRgb, int> counts;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                ++counts[shot.pixel(x, y)];
        QRgb back = 0;
        int most = -1;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > most) {
                most = it.value();
                back = it.key();
            }
        double best = 1;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            best = std::max(best, platform::ThemeColour::Contrast(QColor(it.key()), QColor(back)));
        if (best < 4.5) out << label->Name() + QStringLiteral(" %1").arg(best, 0, 'f', 1);
    }
    return out;
}

bool TabTo(const platform::Control& control, int presses) {
    // A window just shown takes the focus once it is active.
    PumpUntil([] { return QApplication::focusWidget() != nullptr; }, 1000);
    for (int i = 0; i < presses && !control.HasFocus(); ++i) {
        QWidget* at = QApplication::focusWidget();
        if (!at) return false;
        QTest::keyClick(at, Qt::Key_Tab);
    }
    return control.HasFocus();
}

} // namespace testsupport
