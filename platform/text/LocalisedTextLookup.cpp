/*
 * Returns the stored default with one leading mark removed, or unchanged when it has none; the key
 * name and language code change nothing.
 */
#include "platform/text/LocalisedTextLookup.h"

namespace platform {

QString LocalisedTextLookup::Lookup(const QString& keyName, const QString& storedDefault,
                                    const QString& languageCode) {
    Q_UNUSED(keyName);
    Q_UNUSED(languageCode);
    static const QChar mark(0x2021); // "‡"
    if (storedDefault.startsWith(mark)) return storedDefault.mid(1);
    return storedDefault;
}

} // namespace platform
