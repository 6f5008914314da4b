#include "engine/Pass.h"

#include "util/Fncts.h"

#include <cerrno>

using platform::DateTimeStamp;
using platform::FileItem;
using Kind = FileListRow::Kind;
using Status = FileListRow::Status;

namespace engine {

ItemLook Pass::LookAt(const FileItem& item, const QString& name, bool locked, bool invisible, bool leadsAsked,
                      const DateTimeStamp* modified) {
    ItemLook look;
    look.name = Fncts::NrmStgEnc(name, 0);
    look.locked = locked;
    look.invisible = invisible;
    look.hasParent = !item.Parent().IsNull();
    if (leadsAsked) look.aliasLeads = item.Exists(true);
    if (modified) {
        look.modified = *modified;
        return look;
    }
    try {
        look.modified = item.ModificationStamp();
    } catch (const platform::FileError&) {
    }
    return look;
}

NameTaken Pass::TakenBeside(const FileItem& item) {
    return [item](const QString& name) {
        const FileItem other = item.Parent().Child(name);
        return other.Exists() && !other.SameItem(item);
    };
}

bool Pass::PreviewRow(FileListRow& row, const ItemLook& look, const PassSettings& settings,
                      const NameTaken& taken) {
    const PassOptions& opt = settings.options;
    const bool folderRow = row.kind == Kind::Folder;
    const bool aliasRow = row.kind == Kind::Alias || row.kind == Kind::DeadAlias;
    const QString& name = look.name;

    QString base = name;
    QString ext;
    if (!folderRow && !aliasRow) {
        // The extension is the name's own end, so the base is the rest.
        ext = Fncts::ExtensionOfName(name);
        base.chop(ext.size());
    }
    bool noExt = false;
    if (!look.invisible) {
        const int64_t number = opt.names.prefixOn || opt.names.suffixOn ? row.number : 0;
        NewName n = ComputeName(base, ext, folderRow || aliasRow, number, opt.names);
        base = std::move(n.base);
        ext = std::move(n.ext);
        if (ext == kNoValue) {
            noExt = true;
            ext.clear();
        }
    }
    const QString full = base + ext;
    row.newName = full;
    row.base = base;
    row.ext = ext;
    // A chain of links that ends at an item leads somewhere; a missing
    // target or a loop leads nowhere.
    if (!folderRow && aliasRow) row.kind = look.aliasLeads ? Kind::Alias : Kind::DeadAlias;
    row.locked = look.locked;
    row.invisible = look.invisible;

    // The new date.
    bool problem = false;
    const bool keepLocked = look.locked && opt.lockMode != 1;
    DateTimeStamp date;
    if (look.invisible || opt.dateMode == 0) {
        date = look.modified;
    } else if (opt.dateMode == 1) {
        date = settings.chosenDate;
        if (keepLocked) problem = true;
    } else if (opt.dateMode == 2) {
        if (!look.modified.IsNone()) {
            date = look.modified.AddSeconds(settings.addSeconds);
            if (keepLocked) problem = true;
        }
    }
    if (date.IsNone()) {
        date = DateTimeStamp::FromSecondsSince1970(qint64(0));
        problem = true;
    }
    row.seconds = date.WholeSecondsSince1970();
    if (problem) row.status = Status::Problem;
    if (look.invisible || problem) return problem;

    // The status.
    if (full != name) {
        // A name the file system refuses, a new name for the root, or another
        // item of that name beside it (letter case counts, the item itself is
        // no conflict) cannot be applied.
        const bool conflict = !FileItem::NameAccepted(full) || !look.hasParent || taken(full);
        problem = conflict || keepLocked;
        row.status = problem ? Status::Problem : noExt ? Status::ChangeNoExt : Status::Change;
    } else {
        // Extensions are always shown here: only hiding one changes it.
        const bool visibilityChanges = !ext.isEmpty() && opt.extVisibility == 1;
        row.status = visibilityChanges ? Status::Change : noExt ? Status::SameNoExt : Status::Same;
    }
    return problem;
}

bool Pass::ApplyRow(FileItem& item, FileListRow& row, const PassSettings& settings, const ApplySteps& steps) {
    const QString& full = row.newName;
    if (full == kNoValue) return true;
    const PassOptions& opt = settings.options;
    const bool renaming = full != item.Name();
    const bool unlock = opt.lockMode == 1;
    const bool lock = opt.lockMode == 2;
    const int dateMode = opt.dateMode == 1 || opt.dateMode == 2 ? opt.dateMode : 0;

    bool failed = false;
    try {
        // A locked item keeps its name and date unless the user unlocks it.
        if (row.locked && !unlock && (renaming || dateMode != 0)) {
            failed = true;
        } else {
            const bool wasLocked = row.locked;
            if (unlock && wasLocked) {
                item.SetLocked(false);
                row.locked = false;
            }
            if (renaming) {
                item.SetName(full);
                // The row follows the item at once, whatever fails after.
                if (steps.renamed) steps.renamed();
            }
            if (row.kind == Kind::Folder && steps.folderStep) steps.folderStep();
            bool dateOk = true;
            if (dateMode != 0) {
                const DateTimeStamp wanted = dateMode == 1
                                                 ? settings.chosenDate
                                                 : item.ModificationStamp().AddSeconds(settings.addSeconds);
                if (wanted.IsNone()) throw platform::FileError(EINVAL, QStringLiteral("Pas de date"));
                item.SetModificationDate(wanted.ToQDateTime());
                dateOk = item.ModificationStamp().SqlDateTime() == wanted.SqlDateTime();
            }
            if (lock && !wasLocked) {
                item.SetLocked(true);
                row.locked = true;
            }
            failed = !dateOk || (renaming && item.Name() != full);
        }
    } catch (const platform::FileError&) {
        failed = true;
    }
    if (failed) row.status = Status::Problem;
    return failed;
}

void Pass::Start() {
    running_ = true;
    folderViewStepDone = false;
}

} // namespace engine
