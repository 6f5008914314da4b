#pragma once
// The preferences window's rules that need no window: the web clean-up lists'
// text form, the check that pairs their items, and where the window opens.
#include <QString>
#include <QStringList>
#include <functional>

namespace prefs {

// The text without NUL, tab, line feed and carriage return.
QString SuppCarCtrl(const QString& text);

// A list as its area shows it: the items joined by ":".
QString JoinItems(const QStringList& items);
// The items of a list text; an empty text is no item (never one empty item).
QStringList SplitItems(const QString& text);

// What Ok makes of the two list texts (control characters already removed).
struct PairCheck {
    QStringList find;
    QStringList repl;
    bool changed = false; // something was corrected: show it and store nothing
};
// cleanRepl: the web clean-up of the replacement text, keeping ":";
// fit: brings a list from its last index to another, as the application
// object does.
PairCheck CheckPairs(const QString& findText, const QString& replText,
                     const std::function<QString(const QString&)>& cleanRepl,
                     const std::function<QStringList(const QStringList&, int lastFind, int lastRepl)>& fit);

struct Place {
    int left = 0, top = 0;
};
// Centred under the main window's top edge, 30 pixels down, and kept on the
// screen as far as it fits.
Place OpeningPlace(int mainLeft, int mainTop, int mainWidth, int width, int height, int screenWidth,
                   int screenHeight);

} // namespace prefs
