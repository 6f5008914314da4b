#pragma once
// The rules of the cleaning window that need no window: the names list's
// normal form, its stored form, the cleaning of a typed name, the remove
// button's plan and the names a run deletes. Names on disk are compared
// exactly (the file system tells letter case apart): one rule for the run's
// matching, the search for the fixed "Icon" entry and the repeated names.
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace cleaning {

// "Icon" with a carriage return: the name of the other platform's folder
// icon file, entry 0 of the list while the window is open.
QString IconName();
// The same four letters with a line feed, matched by a run as well.
QString IconNameLF();
// Entry 0 while the window is closed, and so in the preferences file.
QString IconStored();
QString DsStoreName();

// One row of the list: the name and its check box.
struct NameRow {
    QString name;
    bool active = false;
};

// The names list, as the application object keeps it.
struct NamesList {
    QStringList names;
    QList<bool> flags;
    bool operator==(const NamesList&) const = default;
};

// A normal form with, when the fixed entries could not be put in place, the
// consistency message to show.
struct Normalised {
    NamesList list;
    std::optional<QString> message;
};

// The rows of the window's list, read from the top, in normal form: the
// first "Icon" row (carriage return or line feed, any case) at 0, any later
// one folding its tick into it; a ".DS_Store" row (any case) at 1; empty
// rows dropped; a missing fixed entry back, unticked; each name once, the
// first kept and ticked when any copy was. A name never keeps a tab, a line
// end or a NUL: the preferences store the list with tabs between names.
Normalised FromRows(const std::vector<NameRow>& rows);

// The list as the application object holds it when the window opens: the
// longer array cut to the shorter's length; a stored entry 0 "Icon?" (any
// case) turned back into "Icon" with its carriage return; then the fixed
// entries and the repeated names as in FromRows. A name typed "Icon" is an
// ordinary name and stays one.
Normalised ForOpening(const QStringList& names, const QList<bool>& flags);

// The list as stored while the window is closed: entry 0 reads "Icon?".
NamesList ForStoring(const NamesList& normal);

// A name as an ended edit leaves it: "Icon" with a line end (any case) is the
// fixed name; otherwise NUL, tab, line feed and carriage return are removed.
struct CleanedName {
    QString name;
    bool refused = false; // characters were removed: a beep
};
CleanedName CleanName(const QString& typed);

// What the remove button does with the rows selected: rows 0 and 1 are never
// looked at; a selected row named "Icon" or ".DS_Store" (any case) stays and
// is reported; every other selected row goes. Removed rows are listed from the
// last one up; reselect is the position, after the removal, of the row that
// followed the removed row nearest the end (-1 when nothing was removed).
struct RemovalPlan {
    std::vector<int64_t> removed;
    bool refused = false;
    int64_t reselect = -1;
};
RemovalPlan PlanRemoval(const QStringList& names, const QList<bool>& selected);

// The names a run deletes: "Icon" with a line feed when entry 0 is active,
// then every active name as it stands.
QStringList RunNames(const NamesList& list);

// Whether an item's name is one of the run's names: exact.
bool NameListed(const QStringList& runNames, const QString& name);

} // namespace cleaning
