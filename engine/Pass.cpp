#include "engine/Pass.h"

#include "platform/files/Leftovers.h"
#include "platform/text/NameBytes.h"
#include "util/Fncts.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>
#include <sys/stat.h>

using platform::DateTimeStamp;
using platform::FileItem;
using Kind = FileListRow::Kind;
using Status = FileListRow::Status;

namespace engine {

namespace {

// The folder part and the name of a native path ("/a/b" gives "/a" and "b").
std::pair<QByteArray, QByteArray> Split(const QByteArray& path) {
    const qsizetype slash = FileItem::LastSlash(path);
    return {slash == 0 ? QByteArray("/") : path.left(slash), path.mid(slash + 1)};
}

// Whether the folder finds a listed name under another letter case: one
// look, with the ASCII letters of the first name that has some turned.
bool FindsOtherCase(const platform::FolderHandle& folder, const std::vector<QByteArray>& names) {
    for (const QByteArray& name : names) {
        QByteArray turned = name;
        bool cased = false;
        for (char& c : turned) {
            const char lower = char(c | 0x20);
            if (lower >= 'a' && lower <= 'z') {
                c ^= 0x20;
                cased = true;
            }
        }
        if (!cased) continue;
        // Both listed: the case counts.
        if (std::binary_search(names.begin(), names.end(), turned)) return false;
        return !folder.Look(turned).identity.IsNull();
    }
    return false;
}

// A part of the path, the path itself included, is a link.
bool PassesThroughLink(const QByteArray& path) {
    for (qsizetype end = path.size(); end > 1; end = path.lastIndexOf('/', end - 1)) {
        struct stat st;
        if (::lstat(path.left(end).constData(), &st) == 0 && S_ISLNK(st.st_mode)) return true;
    }
    return false;
}

} // namespace

void FolderLooks::MoveKnown(Known& known, const QByteArray& from, const QByteArray& to) {
    if (from == to) return;
    // The folder itself and what lies below it, by its path.
    const auto subtree = [&known](const QByteArray& top, auto each) {
        if (const auto it = known.find(top); it != known.end()) each(it);
        const QByteArray inside = top + '/';
        for (auto it = known.lower_bound(inside); it != known.end() && it->first.startsWith(inside);)
            it = each(it);
    };
    std::vector<std::pair<QByteArray, Met>> moved;
    subtree(from, [&](Known::iterator it) {
        moved.emplace_back(to + it->first.sliced(from.size()), it->second);
        return known.erase(it);
    });
    subtree(to, [&](Known::iterator it) { return known.erase(it); });
    for (auto& [path, met] : moved)
        known.emplace(std::move(path), met);
}

FolderLooks::Folder& FolderLooks::FolderOf(const QByteArray& path, const FileItem& item) {
    if (last_ && lastPath_ == path && last_->handle) return *last_;
    // A new folder may move the table's entries, and its opening may fail:
    // the last one met is found again by its path.
    last_ = nullptr;
    auto it = folders_.find(path);
    if (it == folders_.end()) {
        // A list that mixes very many folders keeps only the last ones.
        if (folders_.size() >= 256) folders_.clear();
        it = folders_.insert(path, Folder());
    }
    Folder& f = *it;
    if (!f.handle) {
        std::shared_ptr<const platform::FolderHandle> opened = platform::FolderHandle::OpenParentOf(item);
        Met& met = (*met_)[path];
        const bool first = met.identity.IsNull();
        if (first) met.throughLink = PassesThroughLink(path);
        // Another folder at that path than the one the pass met there, now
        // reached through a link (one swapped in for a folder, say): the rows
        // are not acted on in it. Some file systems (FUSE) give a folder
        // another number once it was forgotten: that alone is no swap.
        if (!first && met.identity != opened->Identity() && !met.throughLink && PassesThroughLink(path))
            throw platform::FileError(ESTALE, QStringLiteral("Ce n'est plus le même dossier : ") +
                                                  platform::NameBytes::Text(path));
        met.identity = opened->Identity();
        f.handle = std::move(opened);
        // Another folder, or this one changed since it was listed: its
        // listing is read again.
        if (f.identity != f.handle->Identity() || (f.listed && !f.handle->StillListed(f.mark))) {
            f.identity = f.handle->Identity();
            f.listed = false;
            f.names.clear();
        }
    }
    last_ = &f;
    lastPath_ = path;
    return f;
}

FolderLooks::Folder& FolderLooks::FolderOfItem(const FileItem& item) {
    const QByteArray& path = item.NativePathBytes();
    const qsizetype slash = FileItem::LastSlash(path);
    // Rows of one folder follow each other: their folder is the last one.
    if (last_ && last_->handle && lastPath_.size() == qMax(slash, qsizetype(1)) && path.startsWith(lastPath_))
        return *last_;
    return FolderOf(slash == 0 ? QByteArray("/") : path.left(slash), item);
}

platform::FolderHandle::Entry FolderLooks::Look(const FileItem& item, int64_t row) {
    const QByteArray& path = item.NativePathBytes();
    const qsizetype slash = FileItem::LastSlash(path);
    // The name is the path's end, already closed by its NUL.
    const QByteArray name = QByteArray::fromRawData(path.constData() + slash + 1, path.size() - slash - 1);
    const platform::FolderHandle& folder = *FolderOfItem(item).handle;
    if (row >= 0)
        if (std::optional<platform::FolderHandle::Entry> seen = ahead_.Take(row, folder, name)) return *seen;
    return folder.Look(name);
}

void FolderLooks::AskAhead(int64_t row, const FileItem& item) {
    aheadNext_ = row + 1;
    const QByteArray& path = item.NativePathBytes();
    if (path.size() <= 1) return;
    const qsizetype slash = FileItem::LastSlash(path);
    try {
        Folder& f = FolderOfItem(item);
        ahead_.Ask(row, f.handle,
                   QByteArray::fromRawData(path.constData() + slash + 1, path.size() - slash - 1));
    } catch (const platform::FileError&) {
        // The row's own look meets it again and says so.
    }
}

void FolderLooks::ForgetAhead() {
    ahead_.Drop();
    aheadNext_ = 0;
}

FolderLooks::Folder& FolderLooks::ListedFolderOf(const FileItem& item) {
    Folder& f = FolderOfItem(item);
    if (!f.listed) {
        // Marked before it is read, so that a change while it is read shows.
        f.mark = f.handle->MarkListing();
        f.names = f.handle->Names();
        f.listed = true;
        // What a run that was ended here left under a passing name, found in
        // this very listing; the folder then changed by the tidying alone.
        if (platform::Leftovers::AnyPassing(f.names)) {
            for (platform::Leftovers::Kept& k : platform::Leftovers::TidyListed(*f.handle, f.names))
                kept_.insert(f.handle->Item().NativeChild(k.passing).NativePathBytes());
            f.mark = f.handle->MarkListing();
            // Names given back there: what was asked ahead may be stale.
            ForgetAhead();
        }
        anyListed_ = true;
        f.caseBlind = FindsOtherCase(*f.handle, f.names);
    }
    return f;
}

bool FolderLooks::OwnNameInOtherCase(const FileItem& item, const QByteArray& name) {
    const Folder& f = ListedFolderOf(item);
    const QByteArray& path = item.NativePathBytes();
    return FileItem::OnlyCaseDiffers(path.mid(FileItem::LastSlash(path) + 1), name) &&
           !std::binary_search(f.names.begin(), f.names.end(), name);
}

bool FolderLooks::Taken(const FileItem& item, const QString& name, const platform::ItemIdentity& own) {
    const std::optional<QByteArray> bytes = platform::NameBytes::Bytes(name);
    if (!bytes) return false;
    const Folder& f = ListedFolderOf(item);
    const bool listed = std::binary_search(f.names.begin(), f.names.end(), *bytes);
    if (!listed && !f.caseBlind) return false;
    const platform::ItemIdentity other = f.handle->Look(*bytes).identity;
    if (other.IsNull()) return false;
    // The item itself is no conflict under its own name in another case
    // only: another name of the same file (a hard link) holds its place.
    const QByteArray& path = item.NativePathBytes();
    const QByteArray ownName = path.mid(FileItem::LastSlash(path) + 1);
    const bool caseOnly = FileItem::OnlyCaseDiffers(ownName, *bytes);
    return listed ? !(other == own && (caseOnly || ownName == *bytes)) : !(other == own || caseOnly);
}

bool FolderLooks::KeptUnderPassingName(const FileItem& item) {
    const QByteArray& path = item.NativePathBytes();
    if (!platform::Leftovers::InPath(path)) return false;
    // Its folder's listing is where the pass tidies.
    ListedFolderOf(item);
    return kept_.contains(path);
}

const platform::FolderHandle& FolderLooks::HandleOf(const FileItem& item) {
    return *FolderOfItem(item).handle;
}

void FolderLooks::Renamed(const QByteArray& oldPath, const QByteArray& newPath, bool folder) {
    if (!anyListed_ && !folder) return;
    const auto [parent, oldName] = Split(oldPath);
    auto it = folders_.find(parent);
    if (it != folders_.end() && it->listed) {
        std::vector<QByteArray>& names = it->names;
        const auto old = std::lower_bound(names.begin(), names.end(), oldName);
        if (old != names.end() && *old == oldName) names.erase(old);
        const QByteArray newName = Split(newPath).second;
        names.insert(std::lower_bound(names.begin(), names.end(), newName), newName);
    }
    if (!folder) return;
    // The folders inside are the same ones at their new paths: a link put in
    // place of one is still told from it there. Another folder met at the
    // old path later is met there first.
    MoveKnown(*met_, oldPath, newPath);
    // A renamed folder's handle would still lead into it under its old path.
    const QByteArray inside = oldPath + '/';
    for (auto f = folders_.begin(); f != folders_.end();)
        f = f.key() == oldPath || f.key().startsWith(inside) ? folders_.erase(f) : std::next(f);
    last_ = nullptr;
}

void FolderLooks::EndSlice() {
    ahead_.Release();
    aheadNext_ = 0;
    for (Folder& f : folders_)
        f.handle.reset();
    last_ = nullptr;
}

void FolderLooks::ForgetListingsOffPath() {
    for (auto f = folders_.begin(); f != folders_.end(); ++f) {
        const QByteArray& path = f.key();
        const bool holds = lastPath_.startsWith(path) &&
                           (lastPath_.size() == path.size() || path == "/" || lastPath_[path.size()] == '/');
        if (holds || !f->listed) continue;
        f->listed = false;
        std::vector<QByteArray>().swap(f->names);
    }
}

int FolderLooks::ListingsHeld() const {
    return int(std::count_if(folders_.begin(), folders_.end(), [](const Folder& f) { return f.listed; }));
}

void FolderLooks::Clear() {
    ahead_.Release();
    aheadNext_ = 0;
    // The folders met stay known.
    folders_.clear();
    kept_.clear();
    anyListed_ = false;
    last_ = nullptr;
}

ItemLook Pass::LookAt(const FileItem& item, const QString& name, bool locked, bool invisible, bool leadsAsked,
                      const DateTimeStamp* modified) {
    ItemLook look;
    look.name = Fncts::NrmStgEnc(name, 0);
    look.locked = locked;
    look.invisible = invisible;
    // Only the root has no parent.
    look.hasParent = item.NativePathBytes() != "/";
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
        if (!other.Exists()) return false;
        const QByteArray otherName = other.NativeName();
        if (!FileItem::OnlyCaseDiffers(item.NativeName(), otherName)) return otherName != item.NativeName();
        if (other.SameItem(item)) return false;
        return !item.OwnNameInOtherCase(otherName);
    };
}

bool Pass::PreviewRow(FileListRow& row, const ItemLook& look, const PassSettings& settings,
                      const NameTaken& taken) {
    const PassOptions& opt = settings.options;
    const bool folderRow = row.kind == Kind::Folder;
    const bool aliasRow = row.kind == Kind::Alias || row.kind == Kind::DeadAlias;
    const QString& name = look.name;

    QString base;
    QString ext;
    if (!folderRow && !aliasRow) {
        // The extension is the name's own end, so the base is the rest.
        ext = Fncts::ExtensionOfName(name);
        base = ext.isEmpty() ? name : name.first(name.size() - ext.size());
    } else {
        base = name;
    }
    bool noExt = false;
    if (!look.invisible) {
        const int64_t number = opt.names.prefixOn || opt.names.suffixOn ? row.number : 0;
        NewName n = ComputeName(base, ext, folderRow || aliasRow, number, opt.names);
        // Bytes that are not UTF-8, brought together, may make a character:
        // the name is the one the file system will give back.
        base = platform::NameBytes::Canonical(n.base);
        ext = platform::NameBytes::Canonical(n.ext);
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
        // A name the file system refuses, a new name for the root, another
        // item of that name beside it (letter case counts, the item itself is
        // no conflict), or the mark the apply reads as "never apply" cannot
        // be applied.
        const bool conflict =
            full == kNoValue || !FileItem::NameAccepted(full) || !look.hasParent || taken(full);
        problem = conflict || keepLocked;
        row.status = problem ? Status::Problem : noExt ? Status::ChangeNoExt : Status::Change;
    } else {
        // Extensions are always shown here: only hiding one changes it.
        const bool visibilityChanges = !ext.isEmpty() && opt.extVisibility == 1;
        row.status = visibilityChanges ? Status::Change : noExt ? Status::SameNoExt : Status::Same;
    }
    return problem;
}

bool Pass::ApplyRow(FileItem& item, FileListRow& row, const PassSettings& settings, const ApplySteps& steps,
                    const QString* name) {
    const QString& full = row.newName;
    if (full == kNoValue) return true;
    const PassOptions& opt = settings.options;
    const bool renaming = name ? full != *name : !item.NameIs(full);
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
                item.SetLocked(false, steps.folder);
                row.locked = false;
            }
            if (renaming) {
                if (steps.folder)
                    item.SetName(full, *steps.folder, steps.ownName);
                else
                    item.SetName(full);
                // The row follows the item at once, whatever fails after.
                if (steps.renamed) steps.renamed();
            }
            if (row.kind == Kind::Folder && steps.folderStep) steps.folderStep();
            bool dateOk = true;
            if (dateMode != 0) {
                const DateTimeStamp before =
                    steps.ownDate ? *steps.ownDate : item.ModificationStamp(steps.folder);
                const DateTimeStamp wanted =
                    dateMode == 1 ? settings.chosenDate : before.AddSeconds(settings.addSeconds);
                if (wanted.IsNone()) throw platform::FileError(EINVAL, QStringLiteral("Pas de date"));
                item.SetModificationStamp(wanted, steps.folder);
                dateOk = item.ModificationStamp(steps.folder).SqlDateTime() == wanted.SqlDateTime();
                // A file system cuts a date it cannot hold to one it can: the
                // item keeps its own date rather than one nobody chose.
                if (!dateOk) item.SetModificationStamp(before, steps.folder);
            }
            if (lock && !wasLocked) {
                item.SetLocked(true, steps.folder);
                row.locked = true;
            }
            failed = !dateOk || (renaming && !item.NameIs(full));
        }
    } catch (const platform::FileError&) {
        failed = true;
    }
    if (failed) row.status = Status::Problem;
    return failed;
}

void Pass::Start() {
    running_ = true;
    folders_.Clear();
    platform::Leftovers::NewRun();
    next_ = 0;
    alert_ = false;
    folderViewStepDone_ = false;
    rebaseRows_.clear();
    rebaseNext_ = 0;
    rowsByFolder_.Clear();
    datedFolders_.clear();
    lockedFolders_.clear();
    ownDates_.clear();
}

void Pass::Restart() {
    folders_.ForgetAhead();
    next_ = 0;
    alert_ = false;
}

void Pass::BeginSlice(const PassSettings& settings) {
    settings_ = std::make_shared<const PassSettings>(settings);
}

void Pass::EndSlice() {
    settings_.reset();
    // Folders are held for one slice: what changes between slices is seen.
    folders_.EndSlice();
    seen_ = {};
    seenInFolder_ = false;
}

bool Pass::RunSlice(PassRows& rows, PassWindow& window, bool apply, int64_t deadline) {
    // A preview changes nothing: its looks can be made ahead. An apply looks
    // at each item just before it acts on it.
    ahead_ = !apply;
    if (next_ == 0) rows_ = static_cast<int32_t>(std::min<int64_t>(rows.Count(), INT32_MAX));
    while (next_ < rows_ || Rebasing()) {
        // The rows of a folder just renamed follow it before the next row.
        if (Rebasing()) {
            if (!FollowRenamedFolder(rows, window, deadline)) break;
            continue;
        }
        const int32_t r = next_;
        rows.Prefetch(r);
        if (ahead_) AskAhead(rows, r);
        // A row that fails is marked and counted; the pass goes on.
        try {
            ProcessRow(rows, window, r, apply);
        } catch (const platform::FileError&) {
            Fail(rows, r);
        }
        ++next_;
        if (Fncts::detail::Ticks() > deadline) break;
        window.Yield();
    }
    return next_ < rows_ || Rebasing();
}

bool Pass::Stop(PassRows& rows, PassWindow& window, bool apply) {
    if (next_ == 0) rows_ = static_cast<int32_t>(std::min<int64_t>(rows.Count(), INT32_MAX));
    if (Rebasing()) FollowRenamedFolder(rows, window, std::numeric_limits<int64_t>::max());
    if (!apply) {
        // A block of rows at a time, with a yield between blocks: a stop is
        // answered at once however many rows are left.
        constexpr int32_t kBlock = 4096;
        while (next_ < rows_) {
            const int32_t end = rows_ - next_ > kBlock ? next_ + kBlock : rows_;
            rows.MarkStopped(next_, std::min<int64_t>(end, rows.Count()));
            next_ = end;
            window.Yield();
        }
    }
    next_ = rows_;
    return false;
}

void Pass::Fail(PassRows& rows, int32_t row) {
    alert_ = true;
    if (row < rows.Count()) rows.MarkFailed(row);
}

void Pass::AskAhead(const PassRows& rows, int32_t row) {
    // Far enough ahead that the look is made before its row comes.
    const int64_t end = std::min<int64_t>(rows_, int64_t(row) + platform::LookAhead::kDepth);
    for (int64_t r = std::max<int64_t>(folders_.AheadNext(), row); r < end && !folders_.AheadFull(); ++r) {
        if (r >= rows.Count()) break;
        const FileItem& item = rows.ItemAt(rows.Number(r) - 1);
        if (!item.IsNull()) folders_.AskAhead(r, item);
    }
}

FileItem Pass::LookedRowItem(const PassRows& rows, int64_t row, int64_t slot) {
    seenInFolder_ = false;
    const FileItem& stored = rows.ItemAt(slot);
    if (stored.IsNull()) return {};
    if (stored.NativePathBytes() != "/") {
        try {
            seen_ = folders_.Look(stored, ahead_ ? row : -1);
            seenInFolder_ = true;
        } catch (const platform::FileError& e) {
            // Another folder now stands at the row's: the row fails, rather
            // than act where the path now leads.
            if (e.ErrorNumber() == ESTALE) throw;
        }
    }
    if (!seenInFolder_) {
        // Where the folder cannot be held (the root), the row's path as it is.
        try {
            seen_ = platform::FolderHandle::LookAt(stored);
        } catch (const platform::FileError&) {
            return {};
        }
    }
    if (seen_.identity.IsNull()) return {};
    // Paths name items exactly: "a.txt" is not "A.txt".
    const bool folder = seen_.identity.kind == platform::ItemIdentity::Kind::Folder;
    return rows.PathIs(row, stored.NativePathBytes(), folder) ? stored : FileItem();
}

void Pass::ProcessRow(PassRows& rows, PassWindow& window, int32_t r, bool apply) {
    if (r >= rows.Count()) return;
    const int64_t slot = rows.Number(r) - 1;
    // One look at the row's item serves its validity, lock, date and kind.
    seen_ = {};
    FileItem item = LookedRowItem(rows, r, slot);
    if (item.IsNull()) {
        rows.MarkMissing(r);
        alert_ = true;
        return;
    }
    if (seenInFolder_ && folders_.KeptUnderPassingName(item)) {
        Fail(rows, r);
        return;
    }
    if (rows.Missing(r)) rows.Found(r);
    const Kind kind = rows.KindAt(r);
    const bool folder = kind == Kind::Folder;
    const bool alias = kind == Kind::Alias || kind == Kind::DeadAlias;
    // The lock and the visibility as the item has them now, not as a cell
    // left by an earlier pass says.
    const bool locked = seen_.locked;
    // Invisible: the name begins with ".".
    const QByteArray& path = item.NativePathBytes();
    const bool invisible = path.size() > 1 && path.at(FileItem::LastSlash(path) + 1) == '.';
    if (!apply) {
        FileListRow value;
        value.number = slot + 1;
        value.kind = folder ? Kind::Folder : alias ? Kind::Alias : Kind::File;
        const ItemLook look = LookAt(item, item.Name(), locked, invisible, alias && !folder, &seen_.modified);
        const platform::ItemIdentity own = seen_.identity;
        const NameTaken taken =
            seenInFolder_ ? NameTaken([&](const QString& n) { return folders_.Taken(item, n, own); })
                          : TakenBeside(item);
        if (PreviewInto(rows, r, value, look, *settings_, taken)) alert_ = true;
    } else if (!invisible) {
        // Renamed through the folder's handle the item was just looked at through.
        const platform::FolderHandle* at = seenInFolder_ ? &folders_.HandleOf(item) : nullptr;
        if (ApplyInto(rows, window, item, folder, locked, r, static_cast<int32_t>(slot), at, *settings_))
            alert_ = true;
    }
}

bool Pass::PreviewInto(PassRows& rows, int64_t row, FileListRow& value, const ItemLook& look,
                       const PassSettings& settings, const NameTaken& taken) {
    // The row's own number, unless the caller has read it.
    if ((settings.options.names.prefixOn || settings.options.names.suffixOn) && value.number == 0 &&
        row >= 0 && row < rows.Count())
        value.number = std::clamp<int64_t>(rows.Number(row), INT32_MIN, INT32_MAX);
    const bool problem = PreviewRow(value, look, settings, taken);
    if (row >= 0 && row < rows.Count()) rows.SetPreview(row, value);
    return problem;
}

bool Pass::ApplyInto(PassRows& rows, PassWindow& window, FileItem& item, bool isFolder, bool isLocked,
                     int32_t listRow, int32_t slot, const platform::FolderHandle* folder,
                     const PassSettings& settings) {
    FileListRow value;
    value.kind = isFolder ? Kind::Folder : Kind::File;
    value.locked = isLocked;
    value.newName = listRow >= 0 && listRow < rows.Count() ? rows.NewName(listRow) : QString();
    ApplySteps steps;
    const QByteArray oldPath = item.NativePathBytes();
    // The folder that holds the item, known from the handle it was looked at
    // through, else looked at once; asked only when the pass dates items.
    std::optional<platform::ItemIdentity> parentId;
    const auto parentIdentity = [&]() -> const platform::ItemIdentity& {
        if (!parentId) parentId = folder ? folder->Identity() : platform::ItemIdentity::Of(item.Parent());
        return *parentId;
    };
    // The item as the program left it: renamed, re-dated or locked here, its
    // change time moved, and a row's delete must still know it.
    bool changed = false;
    const auto renamed = [&] {
        changed = true;
        folders_.Renamed(oldPath, item.NativePathBytes(), isFolder);
        FollowRename(rows, window, item, oldPath, listRow, slot);
        // Most passes date no folder: nothing more to do for each row then.
        if (!datedFolders_.empty()) KeepFolderDate(rows, item, parentIdentity(), folder);
    };
    // Held by reference: no allocation for each row.
    steps.renamed = std::ref(renamed);
    const auto folderStep = [&] {
        // Once per pass: it can only say that it cannot be done here.
        if (!folderViewStepDone_ && window.FolderViewStep(item)) folderViewStepDone_ = true;
    };
    steps.folderStep = std::ref(folderStep);
    steps.folder = folder;
    if (folder) steps.ownName = [&](const QByteArray& n) { return folders_.OwnNameInOtherCase(item, n); };
    const bool dating = settings.options.dateMode == 1 || settings.options.dateMode == 2;
    const auto renaming = [&] { return !item.NameIs(value.newName); };
    // A folder that this pass locked at its row keeps what it holds
    // renameable: it is unlocked for the rename and locked again after.
    // Through the handle the item is renamed through, else by the path (a
    // rename stays in its folder).
    const auto lockParent = [&](bool locked) {
        folder ? folder->SetLocked(locked) : item.Parent().SetLocked(locked);
    };
    int32_t relockRow = -1;
    if (!lockedFolders_.empty() && renaming()) {
        const auto it = lockedFolders_.find(KeyOf(parentIdentity()));
        if (it != lockedFolders_.end()) {
            try {
                lockParent(false);
                relockRow = it->second;
            } catch (const platform::FileError&) {
                // The rename then fails on its own.
            }
        }
    }
    if (dating && renaming()) {
        // The rename will date the folder: its own date is kept first.
        const platform::ItemIdentity& id = parentIdentity();
        if (id.kind == platform::ItemIdentity::Kind::Folder && !ownDates_.contains(KeyOf(id)))
            ownDates_[KeyOf(id)] = item.Parent().ModificationStamp();
    }
    if (isFolder && !ownDates_.empty()) {
        const auto own = ownDates_.find(KeyOf(platform::ItemIdentity::Of(item)));
        if (own != ownDates_.end()) steps.ownDate = &own->second;
    }
    const bool failed = ApplyRow(item, value, settings, steps);
    if ((changed || value.locked != isLocked || (dating && !failed)) && slot >= 0) {
        try {
            // An item told by its birth time on a file system that keeps its
            // numbers is the same item after a rename, a date or a lock: the
            // look made before them still tells it.
            const platform::ItemIdentity& seen = seen_.identity;
            if (folder && seenInFolder_ && seen.born && !seen.IsNull() && folder->NumbersKept())
                rows.SetIdentity(slot, seen);
            else
                rows.SetIdentity(slot, folder ? folder->Look(item.NativeName()).identity
                                              : platform::ItemIdentity::Of(item));
        } catch (const platform::FileError&) {
            rows.SetIdentity(slot, platform::ItemIdentity());
        }
    }
    if (relockRow >= 0) {
        try {
            lockParent(true);
        } catch (const platform::FileError&) {
            Fail(rows, relockRow);
            rows.SetLocked(relockRow, false);
        }
    }
    if (isFolder && value.locked && !isLocked) {
        const platform::ItemIdentity id = platform::ItemIdentity::Of(item);
        if (id.kind == platform::ItemIdentity::Kind::Folder) lockedFolders_[KeyOf(id)] = listRow;
    }
    if (isFolder && !failed && dating) {
        const platform::ItemIdentity id = platform::ItemIdentity::Of(item);
        if (id.kind == platform::ItemIdentity::Kind::Folder)
            datedFolders_[KeyOf(id)] = {item.ModificationStamp(folder), listRow};
    }
    if (value.locked != isLocked) rows.SetLocked(listRow, value.locked);
    if (value.status == Status::Problem) rows.MarkFailed(listRow);
    return failed;
}

// A rename inside a folder whose date the pass has set dates the folder
// anew: its date is put back, or its row fails.
void Pass::KeepFolderDate(PassRows& rows, const FileItem& item, const platform::ItemIdentity& folderId,
                          const platform::FolderHandle* held) {
    if (folderId.kind != platform::ItemIdentity::Kind::Folder) return;
    const auto it = datedFolders_.find(KeyOf(folderId));
    if (it == datedFolders_.end()) return;
    const FileItem folder = item.Parent();
    if (folder.IsNull()) return;
    try {
        // Through the handle the item was renamed through: its path may lead
        // elsewhere by now.
        if (held) {
            held->SetModified(it->second.date);
            if (held->Modified() == it->second.date) return;
        } else {
            FileItem(folder).SetModificationStamp(it->second.date);
            if (folder.ModificationStamp() == it->second.date) return;
        }
    } catch (const platform::FileError&) {
    }
    Fail(rows, it->second.row);
}

void Pass::FollowRename(PassRows& rows, PassWindow& window, const FileItem& item, const QByteArray& oldPath,
                        int32_t row, int32_t slot) {
    // A rename keeps the item: the row's look under way still tells its kind.
    const bool seen = !seen_.identity.IsNull();
    const bool folder = seen && seen_.identity.kind == platform::ItemIdentity::Kind::Folder;
    if (row >= 0 && row < rows.Count())
        rows.Renamed(row, slot, item, folder, seen ? seen_.identity : platform::ItemIdentity::Of(item));
    // Rows of items inside a renamed folder move with it, before the next
    // row of the pass, a slice at a time.
    if (folder) {
        // The rows of a folder renamed before are where it is now first.
        if (Rebasing()) FollowRenamedFolder(rows, window, std::numeric_limits<int64_t>::max());
        rebaseFrom_ = oldPath;
        rebaseTo_ = item;
        rebaseRows_ = rowsByFolder_.Move(rows, rebaseFrom_, rebaseTo_.NativePathBytes());
        rebaseNext_ = 0;
    }
}

bool Pass::FollowRenamedFolder(PassRows& rows, PassWindow& window, int64_t deadline) {
    const int64_t count = rows.Count();
    while (rebaseNext_ < rebaseRows_.size()) {
        const int64_t r = rebaseRows_[rebaseNext_++];
        if (r < count) {
            const int64_t slot = rows.Number(r) - 1;
            const FileItem moved = rows.ItemAt(slot).MovedWith(rebaseFrom_, rebaseTo_);
            if (!moved.IsNull()) rows.MovedWithFolder(r, slot, moved);
        }
        if ((rebaseNext_ & 255) == 0) {
            if (Fncts::detail::Ticks() > deadline) return false;
            window.Yield();
        }
    }
    rebaseRows_.clear();
    rebaseNext_ = 0;
    return true;
}

void RowsByFolder::Clear() {
    folders_.clear();
    count_ = -1;
}

void RowsByFolder::Make(const PassRows& rows) {
    folders_.clear();
    count_ = rows.Count();
    // Rows of one folder mostly follow each other: its entry is found once.
    std::vector<int32_t>* last = nullptr;
    QByteArrayView lastFolder;
    for (int64_t r = 0; r < std::min<int64_t>(count_, INT32_MAX); ++r) {
        const QByteArray& path = rows.ItemAt(rows.Number(r) - 1).NativePathBytes();
        const qsizetype slash = FileItem::LastSlash(path);
        if (slash < 0) continue;
        const QByteArrayView folder = QByteArrayView(path).first(slash + 1);
        if (!last || folder != lastFolder) {
            const auto it = folders_.try_emplace(folder.toByteArray()).first;
            last = &it->second;
            lastFolder = it->first;
        }
        last->push_back(int32_t(r));
    }
}

std::vector<int32_t> RowsByFolder::Move(const PassRows& rows, const QByteArray& from, const QByteArray& to) {
    // Rows added or taken away since: made again.
    if (count_ != rows.Count()) Make(rows);
    const QByteArray inside = from.endsWith('/') ? from : from + '/';
    std::vector<int32_t> moved;
    std::vector<std::pair<QByteArray, std::vector<int32_t>>> renamed;
    for (auto it = folders_.lower_bound(inside); it != folders_.end() && it->first.startsWith(inside);) {
        moved.insert(moved.end(), it->second.begin(), it->second.end());
        renamed.emplace_back(to + it->first.mid(from.size()), std::move(it->second));
        it = folders_.erase(it);
    }
    for (auto& [folder, held] : renamed) {
        std::vector<int32_t>& at = folders_[folder];
        if (at.empty())
            at = std::move(held);
        else
            at.insert(at.end(), held.begin(), held.end());
    }
    std::sort(moved.begin(), moved.end());
    return moved;
}

} // namespace engine
