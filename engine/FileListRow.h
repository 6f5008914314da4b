#pragma once
// One row of the main file list: its columns, the marks its cells carry, and
// the row itself as values, from which its cell texts are made.
#include "engine/NameRules.h"
#include "platform/files/ItemIdentity.h"
#include "platform/text/DateTimeStamp.h"

#include <QAnyStringView>
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace rowmark {
// Column 4 of a folder, of a link, of a link that leads nowhere.
inline const QString Folder = QStringLiteral("ƒ");
inline const QString Alias = QStringLiteral("»");
inline const QString DeadAlias = QStringLiteral("»!");
// Column 2: the lock, then the invisible mark; "?" for a row whose item is missing.
inline const QString Locked = QStringLiteral("☑");
inline const QString Unlocked = QStringLiteral("☐");
inline const QString Invisible = QStringLiteral("⌷");
inline const QString Missing = QStringLiteral("?");
// Column 6, the status.
inline const QString Problem = QStringLiteral("∆");
inline const QString Change = QStringLiteral("•");
inline const QString ChangeNoExt = QStringLiteral("◆");
inline const QString SameNoExt = QStringLiteral("◊");
inline const QString Same = QStringLiteral(" ");

inline QString LockCell(bool locked, bool invisible) {
    return (locked ? Locked : Unlocked) + (invisible ? Invisible : QString());
}
} // namespace rowmark

struct FileListRow {
    // The columns of ListBoxFich; those from 7 on are hidden.
    enum Column : int {
        ColNumber = 0, // the row's number: its slot in the item table plus one
        ColPath = 1,
        ColLock = 2,
        ColBase = 3,    // the new name without its extension
        ColExt = 4,     // the new extension, or the kind mark
        ColDate = 5,    // the new date, shown
        ColStatus = 6,  // the status mark
        ColNewName = 7, // the whole new name; engine::kNoValue once a pass is stopped
        ColSeconds = 8, // the new date in seconds since 1970, for sorting
        ColUnused = 9,
        ColumnCount = 10
    };
    enum class Kind : uint8_t { File, Folder, Alias, DeadAlias };
    enum class Status : uint8_t { NotShown, Same, Change, ChangeNoExt, SameNoExt, Problem };

    int64_t number = 0;
    QByteArray path; // native bytes; a folder's without the final "/"
    platform::ItemIdentity identity;
    Kind kind = Kind::File;
    bool locked = false;
    bool invisible = false;
    bool missing = false; // shown in italics until the item is found again
    int64_t seconds = 0;
    QString base;
    QString ext;
    QString newName;
    Status status = Status::NotShown;

    static QString StatusMark(Status s) {
        switch (s) {
        case Status::Same:
            return rowmark::Same;
        case Status::Change:
            return rowmark::Change;
        case Status::ChangeNoExt:
            return rowmark::ChangeNoExt;
        case Status::SameNoExt:
            return rowmark::SameNoExt;
        case Status::Problem:
            return rowmark::Problem;
        case Status::NotShown:
            break;
        }
        return QString();
    }
    // Column 5: the new date as the list shows it.
    QString DateCell() const {
        return platform::DateTimeStamp::FromSecondsSince1970(qint64(seconds))
            .LocaleText(platform::DateTimeStamp::Short, platform::DateTimeStamp::Medium);
    }
    // Column 4: the extension, or the mark of a row that has none.
    QString KindCell() const {
        switch (kind) {
        case Kind::Folder:
            return rowmark::Folder;
        case Kind::Alias:
            return rowmark::Alias;
        case Kind::DeadAlias:
            return rowmark::DeadAlias;
        case Kind::File:
            break;
        }
        return ext;
    }
    // The kind a column 4 cell tells: a mark, else a file's extension.
    static Kind KindOfCell(QAnyStringView cell) {
        if (QAnyStringView::equal(cell, rowmark::Folder)) return Kind::Folder;
        if (cell.isEmpty() || cell.front() != rowmark::Alias.front()) return Kind::File;
        return QAnyStringView::equal(cell, rowmark::DeadAlias) ? Kind::DeadAlias : Kind::Alias;
    }
};
