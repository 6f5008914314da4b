/*
 * Builds a segmented bar as a row of checkable tool buttons in a horizontal layout, with segs_
 * holding each segment's caption, width and selection. Every change edits segs_ first and then
 * calls syncWidgets, which pushes captions, checks and stretch factors onto the buttons, so the
 * buttons only mirror segs_. Clicks and accessibility toggles both go through PressSegment, which
 * applies the selection style and raises Pressed.
 */
#include "platform/controls/SegmentBar.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QToolButton>
#include <QWidget>

namespace platform {

namespace {
// A segment shows the bar's selection; a press, by the mouse, by Space or
// by the accessibility press action, leaves it to the bar.
class SegmentButton : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    // A click no longer flips the check itself; the check is set from segs_ instead.
    void nextCheckState() override {}
};

class Bar : public QWidget {
public:
    Bar() {
        auto* l = new QHBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        setFocusPolicy(Qt::NoFocus);
    }
    std::vector<QToolButton*> buttons;
};
Bar* bar(const Control* c) {
    return static_cast<Bar*>(c->Widget());
}
} // namespace

SegmentBar::SegmentBar(AppWindow* window, Control* parent)
    : Control(window, new Bar(), "SegmentBar", parent) {}

void SegmentBar::AddSegment(const QString& caption, int64_t width, bool selected) {
    segs_.push_back({caption, int(std::max<int64_t>(0, width)), selected});
    Bar* b = bar(this);
    auto* btn = new SegmentButton(b);
    btn->setCheckable(true);
    // Reached by Tab, in the bar's place in the window's order; a click
    // leaves the focus where the user was typing.
    btn->setFocusPolicy(Qt::TabFocus);
    // The first segment becomes the bar's focus proxy, so tabbing onto the bar lands on that
    // button.
    if (b->buttons.empty()) {
        b->setFocusPolicy(Qt::TabFocus);
        b->setFocusProxy(btn);
    }
    btn->setAutoRaise(false);
    btn->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btn->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    const int64_t index = int64_t(segs_.size()) - 1;
    QObject::connect(btn, &QToolButton::clicked, btn, [this, index] { PressSegment(index); });
    // The accessibility toggle action flips the button itself: a press too,
    // the bar then deciding the selection.
    QObject::connect(btn, &QToolButton::toggled, btn, [this, index] {
        // Puts the button back to its state in segs_ under a signal blocker, so that this handler
        // does not run again, before PressSegment decides.
        syncWidgets();
        PressSegment(index);
    });
    b->buttons.push_back(btn);
    b->layout()->addWidget(btn);
    syncWidgets();
}

QString SegmentBar::SegmentCaptionAt(int64_t i) const {
    return i >= 0 && i < SegmentCount() ? segs_[size_t(i)].caption : QString();
}

void SegmentBar::SetSegmentCaptionAt(int64_t i, const QString& caption) {
    if (i < 0 || i >= SegmentCount()) return;
    segs_[size_t(i)].caption = caption;
    syncWidgets();
}

bool SegmentBar::SegmentSelectedAt(int64_t i) const {
    return i >= 0 && i < SegmentCount() && segs_[size_t(i)].selected;
}

void SegmentBar::SetSegmentSelectedAt(int64_t i, bool on) {
    if (i < 0 || i >= SegmentCount()) return;
    if (on && style_ == SelectSingle)
        for (auto& s : segs_)
            s.selected = false;
    segs_[size_t(i)].selected = on;
    syncWidgets();
}

int64_t SegmentBar::SegmentWidthAt(int64_t i) const {
    return i >= 0 && i < SegmentCount() ? bar(this)->buttons[size_t(i)]->width() : 0;
}

void SegmentBar::SizeToFit() {
    if (segs_.empty()) return;
    // Splits the width evenly and gives the remainder to the last segment: 100 pixels over 3
    // segments gives 33, 33 and 34.
    const int w = std::max(0, Width());
    const int each = w / int(segs_.size());
    for (auto& s : segs_)
        s.width = each;
    segs_.back().width += w - each * int(segs_.size());
    syncWidgets();
}

void SegmentBar::PressSegment(int64_t i) {
    // A disabled bar ignores presses; Pressed is raised after the new state is shown, for every
    // style including SelectNone.
    if (i < 0 || i >= SegmentCount() || !Widget()->isEnabled()) return;
    switch (style_) {
    case SelectToggle:
        segs_[size_t(i)].selected = !segs_[size_t(i)].selected;
        break;
    case SelectSingle:
        for (auto& s : segs_)
            s.selected = false;
        segs_[size_t(i)].selected = true;
        break;
    case SelectNone:
        break;
    }
    syncWidgets();
    Raise("Pressed", Pressed, *this, i);
}

void SegmentBar::syncWidgets() {
    Bar* b = bar(this);
    auto* l = static_cast<QHBoxLayout*>(b->layout());
    for (size_t k = 0; k < segs_.size(); ++k) {
        QToolButton* btn = b->buttons[k];
        QString shown = segs_[k].caption;
        shown.replace("&", "&&");
        btn->setText(shown);
        const QSignalBlocker quiet(btn);
        btn->setChecked(segs_[k].selected);
        // Widths become stretch factors, so the segments share the bar in proportion; 0 is raised
        // to 1 so that no segment gets nothing.
        l->setStretch(int(k), std::max(1, segs_[k].width));
    }
}

} // namespace platform
