/*
 * Wraps a QSlider in a Control: every property reads or writes the widget itself, 64-bit values
 * are clamped into int on the way in, and the widget's valueChanged signal is relayed as
 * ValueChanged.
 */
#include "platform/controls/Slider.h"

#include <QSlider>
#include <algorithm>
#include <limits>

namespace platform {

static QSlider* slider(const Control* c) {
    return static_cast<QSlider*>(c->Widget());
}
// Values outside int saturate rather than wrap, so 5000000000 becomes 2147483647 and -5000000000
// becomes -2147483648.
static int clampInt(int64_t v) {
    return int(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

Slider::Slider(AppWindow* window, Control* parent, bool vertical)
    : Control(window, new QSlider(vertical ? Qt::Vertical : Qt::Horizontal), "Slider", parent) {
    QSlider* s = slider(this);
    // Tracking makes valueChanged fire during a drag, and setValue emits it too, so changes made
    // by the program also raise ValueChanged.
    s->setTracking(true);
    QObject::connect(s, &QSlider::valueChanged, s,
                     [this](int) { Raise("ValueChanged", ValueChanged, *this); });
}

int64_t Slider::Value() const {
    return slider(this)->value();
}
void Slider::SetValue(int64_t v) {
    slider(this)->setValue(clampInt(v));
}
int64_t Slider::MinimumValue() const {
    return slider(this)->minimum();
}
void Slider::SetMinimumValue(int64_t v) {
    slider(this)->setMinimum(clampInt(v));
}
int64_t Slider::MaximumValue() const {
    return slider(this)->maximum();
}
void Slider::SetMaximumValue(int64_t v) {
    slider(this)->setMaximum(clampInt(v));
}
int64_t Slider::LineStep() const {
    return slider(this)->singleStep();
}
void Slider::SetLineStep(int64_t v) {
    slider(this)->setSingleStep(clampInt(v));
}
int64_t Slider::PageStep() const {
    return slider(this)->pageStep();
}
void Slider::SetPageStep(int64_t v) {
    slider(this)->setPageStep(clampInt(v));
}
bool Slider::LiveScroll() const {
    return slider(this)->hasTracking();
}
// With this off, a drag raises ValueChanged only when the thumb is released.
void Slider::SetLiveScroll(bool on) {
    slider(this)->setTracking(on);
}

} // namespace platform
