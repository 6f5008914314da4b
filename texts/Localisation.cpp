/*
 * Builds the program's localisable texts from the LOCALISATION_TEXT entries of
 * LocalisationTable.h, which is included three times. The first pass makes the rows of key and
 * stored UTF-8 default, the second an enum of row indexes, and the third one function per key.
 * Every fetch asks platform::LocalisedTextLookup for "Localisation." plus the key, passing the
 * stored default and a language code. Lookups by a runtime key string go through a hash from key
 * to row index, built once on first use.
 */
#include "texts/Localisation.h"

#include "platform/text/LocalisedTextLookup.h"

#include <QHash>
#include <iterator>

namespace Localisation {
namespace {

struct Row {
    const char* key;
    const char* storedDefault; // UTF-8
};

constexpr Row kRows[] = {
#define LOCALISATION_TEXT(key, storedDefault) {#key, storedDefault},
#include "texts/LocalisationTable.h"
#undef LOCALISATION_TEXT
};

// Both expansions run over the same entries in the same order, so each enum value is its row's
// index in kRows.
enum RowIndex : int {
#define LOCALISATION_TEXT(key, storedDefault) Row_##key,
#include "texts/LocalisationTable.h"
#undef LOCALISATION_TEXT
};

QString Fetch(int row, const QString& languageCode) {
    const Row& r = kRows[row];
    // Nothing is cached: every call is a fresh lookup.
    return platform::LocalisedTextLookup::Lookup(QStringLiteral("Localisation.") + QLatin1String(r.key),
                                                 QString::fromUtf8(r.storedDefault), languageCode);
}

const QHash<QString, int>& RowsByKey() {
    // Built on first use; C++ makes this static's initialisation thread-safe. If a key appeared
    // twice, insert would keep the later row.
    static const QHash<QString, int> byKey = [] {
        QHash<QString, int> h;
        for (int i = 0; i < int(std::size(kRows)); ++i)
            h.insert(QLatin1String(kRows[i].key), i);
        return h;
    }();
    return byKey;
}

} // namespace

#define LOCALISATION_TEXT(key, storedDefault)                                                                \
    QString key(const QString& languageCode) {                                                               \
        return Fetch(Row_##key, languageCode);                                                               \
    }
#include "texts/LocalisationTable.h"
#undef LOCALISATION_TEXT

QString Text(const QString& key, const QString& languageCode) {
    const auto it = RowsByKey().constFind(key);
    // An unknown key gives an empty string, with no fallback text.
    return it == RowsByKey().constEnd() ? QString() : Fetch(*it, languageCode);
}

// Unlike Text, an unknown key gives nullopt, so callers can tell it from a found text. A found
// text is fetched with an empty language code.
std::optional<QString> FormText(const QString& key) {
    const auto it = RowsByKey().constFind(key);
    if (it == RowsByKey().constEnd()) return std::nullopt;
    return Fetch(*it, QString());
}

bool HasKey(const QString& key) {
    return RowsByKey().contains(key);
}

QStringList Keys() {
    QStringList keys;
    keys.reserve(int(std::size(kRows)));
    for (const Row& r : kRows)
        keys << QLatin1String(r.key);
    return keys;
}

} // namespace Localisation
