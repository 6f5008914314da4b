#pragma once
#include <QString>

namespace platform {

// Texts by key name. There is only French: the stored default is the text,
// less its leading mark.
class LocalisedTextLookup {
public:
    static QString Lookup(const QString& keyName, const QString& storedDefault,
                          const QString& languageCode = QString());
};

} // namespace platform
