#pragma once
// The preferences file's name: the settings store writes it, and the data
// folder's take-over of the older folder looks for it.
#include <QString>

inline const QString kPrefsFileName = QStringLiteral("Rebaptor Prefs.txt");
