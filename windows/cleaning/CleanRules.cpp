/*
 * Converts the cleaning window's names list between its rows, its normal form and its stored form,
 * and derives the remove plan and the run's names from it. FromRows and ForOpening gather names
 * and note which fixed entries are absent, then call Finish, which restores them, folds repeats
 * and checks the fixed places. None of these functions keeps state between calls.
 */
#include "windows/cleaning/CleanRules.h"

#include <QSet>
#include <algorithm>

namespace cleaning {

QString IconName() {
    return QStringLiteral("Icon\r");
}
QString IconNameLF() {
    return QStringLiteral("Icon\n");
}
QString IconStored() {
    return QStringLiteral("Icon?");
}
QString DsStoreName() {
    return QStringLiteral(".DS_Store");
}

namespace {

bool SameText(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

bool IsIconRow(const QString& t) {
    return SameText(t, IconName()) || SameText(t, IconNameLF());
}

QString WithoutControls(QString t) {
    for (const QChar c : {QChar(0), QChar(9), QChar(10), QChar(13)})
        t.remove(c);
    return t;
}

// Here last is the top index, so an empty list reports -1 with both names blank, and a one-name
// list reports 0 with the second name blank.
QString FixedEntryMessage(const NamesList& l) {
    const qsizetype last = l.names.size() - 1;
    const QString n0 = last >= 0 ? l.names.at(0) : QString();
    const QString n1 = last >= 1 ? l.names.at(1) : QString();
    return QStringLiteral("Error ! Please contact the authors.\r\n"
                          "FaireTabList, should be ≥ 1, 'icon ' and '.DS_Store'\r\n"
                          "Fin_iNbre = %1\r\nApp.NomsAnettTxt(0) = '%2'\r\nApp.NomsAnettTxt(1) = '%3'")
        .arg(last)
        .arg(n0, n1);
}

// The steps both modes end with: the fixed entries put back when missing,
// each name once (exact), and the check of the fixed places.
Normalised Finish(NamesList l, bool iconMissing, bool dsMissing) {
    if (iconMissing) {
        l.names.insert(0, IconName());
        l.flags.insert(0, false);
    }
    if (dsMissing) {
        const qsizetype at = std::min<qsizetype>(1, l.names.size());
        l.names.insert(at, DsStoreName());
        l.flags.insert(at, false);
    }
    // The first copy of a name keeps its place; a later copy's tick goes to it.
    NamesList out;
    // Each name maps to its index in out, so a later exact copy passes its tick on: "a" unticked
    // then "a" ticked gives one ticked "a". Names differing only in case stay separate.
    QHash<QString, qsizetype> first;
    for (qsizetype i = 0; i < l.names.size(); ++i) {
        const QString& n = l.names.at(i);
        const auto it = first.constFind(n);
        if (it != first.constEnd()) {
            if (l.flags.at(i)) out.flags[*it] = true;
            continue;
        }
        first.insert(n, out.names.size());
        out.names << n;
        out.flags << l.flags.at(i);
    }
    Normalised r{out, std::nullopt};
    // This fails when a fixed name sits at another index, as ForOpening can leave it. The list is
    // returned either way, with the message attached.
    if (out.names.size() < 2 || out.names.at(0) != IconName() || out.names.at(1) != DsStoreName())
        r.message = FixedEntryMessage(out);
    return r;
}

} // namespace

Normalised FromRows(const std::vector<NameRow>& rows) {
    NamesList l;
    bool iconTaken = false, dsFound = false;
    for (const NameRow& row : rows) {
        // The first Icon row goes to index 0 even after other rows, and its text becomes the
        // carriage-return form in its exact case.
        if (IsIconRow(row.name)) {
            if (!iconTaken) {
                l.names.insert(0, IconName());
                l.flags.insert(0, row.active);
                iconTaken = true;
            } else if (row.active) {
                l.flags[0] = true; // a second row gives its tick, not a second entry
            }
        } else if (SameText(row.name, DsStoreName())) {
            // A .DS_Store row goes right after the icon, or at 0 before any icon is seen; a later
            // icon insert then moves it to 1.
            const qsizetype at = iconTaken ? 1 : 0;
            l.names.insert(at, DsStoreName());
            l.flags.insert(at, row.active);
            dsFound = true;
        } else {
            const QString name = WithoutControls(row.name);
            if (name.isEmpty()) continue;
            l.names << name;
            l.flags << row.active;
        }
    }
    return Finish(l, !iconTaken, !dsFound);
}

Normalised ForOpening(const QStringList& names, const QList<bool>& flags) {
    const qsizetype n = std::min(names.size(), flags.size());
    NamesList l{names.mid(0, n), flags.mid(0, n)};
    if (n > 0 && SameText(l.names.at(0), IconStored())) l.names[0] = IconName();
    // A fixed entry elsewhere stays there (and is reported); one missing comes back.
    const bool iconAtHead = n > 0 && l.names.at(0) == IconName();
    // The search is exact, so a lowercase ".ds_store" does not count, and the fixed entry is
    // inserted beside it.
    const bool dsFound = l.names.contains(DsStoreName());
    return Finish(l, !iconAtHead, !dsFound);
}

NamesList ForStoring(const NamesList& normal) {
    NamesList s = normal;
    if (!s.names.isEmpty()) s.names[0] = IconStored();
    return s;
}

CleanedName CleanName(const QString& typed) {
    if (IsIconRow(typed)) return {IconName(), false};
    const QString cleaned = WithoutControls(typed);
    // refused is true only when stripping changed the text: "a\tb" gives "ab" and true, while "ab"
    // gives false.
    return {cleaned, cleaned != typed};
}

RemovalPlan PlanRemoval(const QStringList& names, const QList<bool>& selected) {
    RemovalPlan p;
    const auto isFixed = [](const QString& n) {
        return SameText(n, QStringLiteral("Icon")) || IsIconRow(n) || SameText(n, DsStoreName());
    };
    // The loop walks down from the last paired index to 2. Removing rows in this order keeps the
    // lower indexes valid.
    const int64_t last = std::min<int64_t>(names.size(), selected.size()) - 1;
    for (int64_t r = last; r >= 2; --r) {
        if (!selected.at(r)) continue;
        if (isFixed(names.at(r))) {
            p.refused = true;
            continue;
        }
        p.removed.push_back(r);
        // Removing rows 7 and 4 gives removed [7,4] and reselect 7 then 6: old row 8 ends at index
        // 6.
        p.reselect = p.reselect == -1 ? r : p.reselect - 1;
    }
    return p;
}

QStringList RunNames(const NamesList& list) {
    QStringList out;
    // Entry 0's own carriage-return text is added by the loop as well, so names ["Icon\r"] with
    // flags [true] give ["Icon\n","Icon\r"].
    if (!list.flags.isEmpty() && list.flags.at(0)) out << IconNameLF();
    const qsizetype n = std::min(list.names.size(), list.flags.size());
    for (qsizetype i = 0; i < n; ++i)
        if (list.flags.at(i)) out << list.names.at(i);
    return out;
}

bool NameListed(const QStringList& runNames, const QString& name) {
    return runNames.contains(name, Qt::CaseSensitive);
}

} // namespace cleaning
