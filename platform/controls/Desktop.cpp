/*
 * Answers the desktop-wide queries of the platform layer: pointer shapes for the application and
 * for single controls or windows, modifier keys, screen size, clipboard text and theme colours.
 * Modifier keys, screen size and dark mode each have an optional override in file-scope state that
 * is answered instead of the system while set, and clearing it returns to Qt's value. Pointer
 * shapes map to and from three Qt cursors, and any other cursor reads back as Arrow.
 */
#include "platform/controls/AppWindow.h"
#include "platform/controls/ClipboardText.h"
#include "platform/controls/Control.h"
#include "platform/controls/KeyboardState.h"
#include "platform/controls/PointerShape.h"
#include "platform/controls/ScreenSize.h"
#include "platform/controls/ThemeColour.h"
#include "platform/text/NameBytes.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMimeData>
#include <QPalette>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <optional>

namespace platform {

namespace {
std::optional<Qt::KeyboardModifiers> g_keys;
std::optional<QSize> g_screen;
std::optional<bool> g_dark;

// The keys that the input event being handled carried (Qt keeps them from
// each mouse and key event), not the keyboard's state now: under load a quick
// Ctrl-click is handled after Ctrl is up.
Qt::KeyboardModifiers Keys() {
    // An override set by a test outranks the keys of the event.
    return g_keys ? *g_keys : QGuiApplication::keyboardModifiers();
}

QCursor CursorOf(PointerShape::Shape s) {
    switch (s) {
    case PointerShape::Shape::PointingFinger:
        return QCursor(Qt::PointingHandCursor);
    case PointerShape::Shape::Busy:
        return QCursor(Qt::WaitCursor);
    default:
        return QCursor(Qt::ArrowCursor);
    }
}
} // namespace

void PointerShape::SetApplication(Shape s) {
    // Qt stacks override cursors; emptying the stack first leaves at most one, so repeated calls
    // do not pile up, and Standard leaves none.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    if (s != Shape::Standard) QGuiApplication::setOverrideCursor(CursorOf(s));
}

void PointerShape::ResetApplication() {
    SetApplication(Shape::Standard);
}

PointerShape::Shape PointerShape::Application() {
    const QCursor* c = QGuiApplication::overrideCursor();
    if (!c) return Shape::Standard;
    switch (c->shape()) {
    case Qt::PointingHandCursor:
        return Shape::PointingFinger;
    case Qt::WaitCursor:
        return Shape::Busy;
    default:
        return Shape::Arrow;
    }
}

// The shape in force on entry comes back on destruction; as SetApplication clears the whole stack,
// nested busy pointers restore their saved shapes in turn.
BusyPointer::BusyPointer() : previous_(PointerShape::Application()) {
    PointerShape::SetApplication(PointerShape::Shape::Busy);
}

BusyPointer::~BusyPointer() {
    PointerShape::SetApplication(previous_);
}

void PointerShape::SetFor(Control& c, Shape s) {
    if (!c.Widget()) return;
    if (s == Shape::Standard)
        c.Widget()->unsetCursor();
    else
        c.Widget()->setCursor(CursorOf(s));
}

void PointerShape::SetForWindow(AppWindow& w, Shape s) {
    QWidget* area = w.Content();
    if (!area) return;
    if (s == Shape::Standard)
        area->unsetCursor();
    else
        area->setCursor(CursorOf(s));
}

PointerShape::Shape PointerShape::OfWindow(const AppWindow& w) {
    const QWidget* area = w.Content();
    // WA_SetCursor tells a cursor set on the content area from an inherited one; a window set to
    // Busy reads back as Arrow.
    if (!area || !area->testAttribute(Qt::WA_SetCursor)) return Shape::Standard;
    return area->cursor().shape() == Qt::PointingHandCursor ? Shape::PointingFinger : Shape::Arrow;
}

bool KeyboardState::AltKey() {
    return Keys() & Qt::AltModifier;
}
bool KeyboardState::ControlKey() {
    return Keys() & Qt::ControlModifier;
}
bool KeyboardState::ShiftKey() {
    return Keys() & Qt::ShiftModifier;
}
void KeyboardState::Override(bool alt, bool control, bool shift) {
    Qt::KeyboardModifiers m;
    if (alt) m |= Qt::AltModifier;
    if (control) m |= Qt::ControlModifier;
    if (shift) m |= Qt::ShiftModifier;
    g_keys = m;
}
void KeyboardState::ClearOverride() {
    g_keys.reset();
}

int ScreenSize::Width() {
    if (g_screen) return g_screen->width();
    QScreen* s = QGuiApplication::primaryScreen();
    // Without a primary screen both sizes answer 0.
    return s ? s->geometry().width() : 0;
}
int ScreenSize::Height() {
    if (g_screen) return g_screen->height();
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 0;
}
void ScreenSize::Override(int width, int height) {
    g_screen = QSize(width, height);
}
void ScreenSize::ClearOverride() {
    g_screen.reset();
}

bool ClipboardText::HasText() {
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    return m && m->hasText();
}
// A text that carries the bytes of a name that is not UTF-8 goes out as
// those bytes, and comes back as the same text.
QString ClipboardText::Text() {
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    // Raw text/plain bytes are preferred so that name bytes survive the round trip; when there are
    // none, Qt's decoded text is used.
    const QByteArray bytes = m ? m->data(QStringLiteral("text/plain")) : QByteArray();
    return bytes.isEmpty() ? QGuiApplication::clipboard()->text() : NameBytes::Text(bytes);
}
void ClipboardText::SetText(const QString& text) {
    const std::optional<QByteArray> bytes = NameBytes::Bytes(text);
    // Only a text that carries name bytes and converts to bytes goes out as raw data; any other
    // text is set in its shown form as ordinary text.
    if (!bytes || !NameBytes::CarriesBytes(text)) {
        QGuiApplication::clipboard()->setText(NameBytes::Shown(text));
        return;
    }
    auto* m = new QMimeData;
    m->setData(QStringLiteral("text/plain"), *bytes);
    // The clipboard takes ownership of the mime data.
    QGuiApplication::clipboard()->setMimeData(m);
}

bool ThemeColour::IsDarkMode() {
    if (g_dark) return *g_dark;
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    const QColor text = QGuiApplication::palette().color(QPalette::WindowText);
    // A window background darker than its text is taken as dark mode.
    return window.lightness() < text.lightness();
}
// Relative luminance and the WCAG contrast ratio: black against white gives (1 + 0.05) / (0 +
// 0.05) = 21, and equal colours give 1.
double ThemeColour::Contrast(const QColor& a, const QColor& b) {
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ThemeColour::ReadableOnWindow(const QColor& given) {
    constexpr double kReadable = 4.5;
    // In light mode the colour comes back untouched, whatever its contrast.
    if (!IsDarkMode()) return given;
    const QPalette pal = QGuiApplication::palette();
    const QColor window = pal.color(QPalette::Window);
    if (Contrast(given, window) >= kReadable) return given;
    const QColor text = pal.color(QPalette::WindowText);
    // A nearly grey colour, saturation under 40 of 255, gives way to the theme's text colour when
    // that reads well.
    if (given.hslSaturation() < 40 && Contrast(text, window) >= kReadable) return text;
    const QColor hsl = given.toHsl();
    // Lightness then climbs in steps of 5, keeping hue, saturation and alpha, and the first step
    // reaching 4.5 wins; from lightness 100 it tries 100, 105 and so on up to 255.
    for (int l = hsl.lightness(); l <= 255; l += 5) {
        const QColor lighter = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), l, given.alpha());
        if (Contrast(lighter, window) >= kReadable) return lighter;
    }
    // When no lightness suffices, whichever of the text colour and white contrasts more with the
    // window is used.
    return Contrast(text, window) >= Contrast(Qt::white, window) ? text : QColor(Qt::white);
}

// Walks from back toward toward in 63 steps of 1/64 and returns the first opaque colour that
// reaches the ratio against back, or toward itself when none does.
QColor ThemeColour::Shade(const QColor& back, const QColor& toward, double ratio) {
    constexpr int kSteps = 64;
    for (int k = 1; k < kSteps; ++k) {
        const double t = double(k) / kSteps;
        const QColor c = QColor::fromRgbF(float(back.redF() + (toward.redF() - back.redF()) * t),
                                          float(back.greenF() + (toward.greenF() - back.greenF()) * t),
                                          float(back.blueF() + (toward.blueF() - back.blueF()) * t));
        if (Contrast(c, back) >= ratio) return c;
    }
    return toward;
}

void ThemeColour::OverrideDarkMode(bool dark) {
    g_dark = dark;
}
void ThemeColour::ClearOverride() {
    g_dark.reset();
}

} // namespace platform
