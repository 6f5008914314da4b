#pragma once
// What the preferences window reads and sets in the rest of the program: the
// five settings of the application object and their defaults, the main
// window's place and web clean-up, the screen, the caution box and the beep.
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

namespace prefs::neighbours {

struct Settings {
    QStringList find, repl; // the web clean-up's pairs
    QString allowed;        // the characters it keeps
    bool closeCalendarOnClick = false;
    bool autoCheckUpdates = false;
};
Settings Current();
void Store(const Settings& s);
// The defaults button's values: the settings load's texts, both boxes off.
Settings Defaults();

// The main window's web clean-up of one text with the allowed characters.
QString CleanForWeb(const QString& text, const QString& allowed);
// The application object's resizing of a list to another last index.
QStringList FitToLastIndex(const QStringList& list, int lastFind, int lastRepl);

QRect MainWindowBounds();
QSize ScreenSize();
// The caution box with one Ok button, over no window.
void Caution(const QString& message);
void Beep();

} // namespace prefs::neighbours
