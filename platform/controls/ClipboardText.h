#pragma once
#include <QString>

namespace platform {

// The clipboard's text. Tests read it back through the same calls.
class ClipboardText {
public:
    static bool HasText();
    static QString Text();
    static void SetText(const QString& text);
};

} // namespace platform
