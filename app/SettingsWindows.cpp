/*
 * WindowSettings holds each window setting as its preferences text, indexed by key. It is seeded
 * from the table rows whose home is not App. Typed readers parse that text and fall back when it
 * is unreadable. SettingsStore keeps one copy in memory.
 */
#include "app/SettingsWindows.h"

#include "app/PrefsTable.h"
#include "util/OptionTexts.h"

#include <cstdint>

using prefsformat::Key;
namespace keys = prefsformat::keys;

WindowSettings::WindowSettings() {
    for (const prefstable::Row& r : prefstable::rows())
        if (r.home != prefstable::Home::App) set(r.key, r.value);
}

bool WindowSettings::flag(Key key) const {
    return prefsformat::readBool(text(key));
}

qint64 WindowSettings::number(Key key) const {
    // Text that is not an integer reads as 0.
    return prefsformat::readInteger(text(key)).value_or(0);
}

WindowRect WindowSettings::bounds(Key key) const {
    // Full width: the folder view window's place is not held to 16 bits.
    const QStringList f = text(key).split(QLatin1Char(','));
    // A missing field is an empty string and reads as 0, so "10,20" gives {10, 20, 0, 0}.
    auto field = [&](int i) {
        return static_cast<int32_t>(prefsformat::readInRange(f.value(i), INT32_MIN, INT32_MAX).value_or(0));
    };
    return {field(0), field(1), field(2), field(3)};
}

void SettingsStore::Apply(const WindowSettings& s, bool snapBeside) {
    s_ = s;
    lastSnapBeside = snapBeside;
}

bool SettingsStore::StoreTemplate(bool prefix, const QString& text) {
    // Empty text is refused before parsing.
    if (text.isEmpty()) return false;
    const auto parsed = NameTemplate::Parse(text);
    if (!parsed) return false;
    // The parsed template's own Text() is stored, so Template returns that form rather than the
    // input.
    s_.set(prefix ? keys::PrefixTemplate : keys::SuffixTemplate, parsed->Text());
    return true;
}

QString SettingsStore::Template(bool prefix) {
    return s_.text(prefix ? keys::PrefixTemplate : keys::SuffixTemplate);
}
