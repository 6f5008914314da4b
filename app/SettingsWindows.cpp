#include "app/SettingsWindows.h"

#include "util/OptionTexts.h"

void SettingsStore::Apply(const WindowSettings& s, bool snapBeside) {
    s_ = s;
    lastSnapBeside = snapBeside;
}

bool SettingsStore::StoreTemplate(bool prefix, const QString& text) {
    if (text.isEmpty()) return false;
    const auto parsed = NameTemplate::Parse(text);
    if (!parsed) return false;
    (prefix ? s_.prefixTemplate : s_.suffixTemplate) = parsed->Text();
    return true;
}
