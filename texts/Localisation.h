#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// The interface's words. Each text key has an accessor that asks the platform's
// lookup for the key's text in the given language (empty: the current one).
namespace Localisation {

#define LOCALISATION_TEXT(key, storedDefault) QString key(const QString& languageCode = QString());
#include "texts/LocalisationTable.h"
#undef LOCALISATION_TEXT

// The text of a key given by name, as its accessor returns it; an empty text
// for a name that is no key.
QString Text(const QString& key, const QString& languageCode = QString());

// The text of a key given by name in the current language, none for a name
// that is no key: the form builder's lookup.
std::optional<QString> FormText(const QString& key);

// Whether a name is one of the keys.
bool HasKey(const QString& key);

// Every key, sorted by name.
QStringList Keys();

} // namespace Localisation
