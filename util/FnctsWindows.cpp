// Helpers every window calls around its life.
#include "util/Fncts.h"

#include "platform/controls/AppWindow.h"
#include "platform/controls/Control.h"
#include "platform/controls/KeyboardState.h"
#include "platform/controls/TextLabel.h"
#include "platform/runtime/YieldPoint.h"

namespace Fncts {

namespace {

// Pixels added to a control's top when its window opens, by kind.
int TopOffset(const QString& kind) {
    // Kind names are matched exactly. Any other kind gets 0, and DecPosCtrl then leaves that
    // control where it is.
    if (kind == QLatin1String("Slider")) return 2;
    if (kind == QLatin1String("ProgressBar")) return 3;
    return 0;
}

// Windows are collected in the order OpenAt gives them. Null entries are skipped, so the list can
// be shorter than OpenCount.
QList<platform::AppWindow*> WindowsFrontToBack() {
    QList<platform::AppWindow*> fenetres;
    const int n = platform::AppWindow::OpenCount();
    for (int i = 0; i < n; ++i) {
        if (platform::AppWindow* w = platform::AppWindow::OpenAt(i)) fenetres.append(w);
        platform::YieldPoint();
    }
    return fenetres;
}

} // namespace

// Each call adds the offset again, so calling it twice on one window moves a slider down 4 pixels.
// A null window does nothing, and null controls are skipped.
void DecPosCtrl(platform::AppWindow* fenetre) {
    if (!fenetre) return;
    const int n = fenetre->ControlCount();
    for (int i = 0; i < n; ++i) {
        platform::Control* c = fenetre->ControlAt(i);
        if (c) {
            const int dy = TopOffset(c->KindName());
            if (dy != 0) c->SetTop(c->Top() + dy);
        }
        platform::YieldPoint();
    }
}

// Mode 0 makes label1 a blank twin of label0, at the same place and size and named after it with
// "1", then blanks label0. A label of another window or inside a group is reported but still
// handled. A missing label throws. Every mode returns true.
bool CmLabBlockUI(int mode, platform::AppWindow* fenetre, platform::TextLabel* label0,
                  platform::TextLabel* label1) {
    switch (mode) {
    case 0: {
        if (!label0 || !label1) throw std::invalid_argument("CmLabBlockUI: no label");
        // Its parent must be the window itself, not a group inside it.
        if (label0->Window() != fenetre || label0->Parent() != nullptr)
            ConsistencyMessage(QStringLiteral(
                "Error !\nPlease contact the authors.\nLabBlockUI, LabBlockUI(0).Parent is not Nil"));
        label1->SetName(label0->Name() + QStringLiteral("1"));
        label1->SetText(QStringLiteral(" "));
        label1->SetTop(label0->Top());
        label1->SetLeft(label0->Left());
        label1->SetHeight(label0->Height());
        label1->SetWidth(label0->Width());
        label0->SetText(QStringLiteral(" "));
        return true;
    }
    case 2:
        // No window ever blocks the others here.
        return true;
    default:
        ConsistencyMessage(
            QStringLiteral("Error !\nPlease contact the authors.\nCmLabBlockUI, Which case ? TampNbre = ") +
            QString::number(mode));
        return true;
    }
}

// The argument is ignored and hidden windows stay where they are. Each BringToFront puts that
// window on top, so the first window in the list ends frontmost.
void TteFenPplan(platform::AppWindow*) {
    const QList<platform::AppWindow*> fenetres = WindowsFrontToBack();
    // Back one first, so the visible windows keep their order, in front of all.
    for (qsizetype i = fenetres.size() - 1; i >= 0; --i) {
        platform::AppWindow* w = fenetres.at(i);
        if (w->Visible()) w->BringToFront();
        platform::YieldPoint();
    }
}

// Windows are matched against permises by pointer. Each one not allowed adds a bulleted line with
// its title to a single message. When every window is allowed, nothing is shown.
void CtrlFenetrOuv(const QList<platform::AppWindow*>& permises) {
    QString lignes;
    for (platform::AppWindow* w : WindowsFrontToBack()) {
        if (!permises.contains(w)) lignes += QStringLiteral("\n \u2022 '") + w->Title() + QStringLiteral("'");
    }
    if (!lignes.isEmpty())
        ConsistencyMessage(QStringLiteral("Error ! Please contact the authors, PrefsCharger, Windows "
                                          "launched before read AffHelpTag !") +
                           lignes);
}

// Does nothing with the window it is given.
void WAcrashWinClose(platform::AppWindow*) {}

// Only the Control key is read, and its state is taken at the moment of the call.
bool KbAsyncShCutKey() {
    return platform::KeyboardState::ControlKey();
}

} // namespace Fncts
