#pragma once
// A preview or apply pass over the rows of the file list: what one row
// becomes, decided on values, and the state a pass keeps between the slices
// of its timer.
#include "engine/FileListRow.h"
#include "engine/PassOptions.h"
#include "engine/PassRows.h"
#include "platform/files/FileItem.h"
#include "platform/files/FolderHandle.h"
#include "platform/files/LookAhead.h"

#include <QHash>
#include <QSet>

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace engine {

// The options of a pass as they stand for one slice, with the chosen date
// and the seconds to add.
struct PassSettings {
    PassOptions options;
    platform::DateTimeStamp chosenDate;
    int32_t addSeconds = 0;
};

// What a preview reads of a row's item, looked at once.
struct ItemLook {
    QString name;
    bool locked = false;
    bool invisible = false;
    bool hasParent = true;
    bool aliasLeads = false;          // for a link: what it leads to is there
    platform::DateTimeStamp modified; // none when it could not be read
};

// Whether another item than the row's own has that name beside it.
using NameTaken = std::function<bool(const QString& name)>;

// What an apply asks of the window around it.
struct ApplySteps {
    std::function<void()> renamed;    // the item has its new name: the row follows it
    std::function<void()> folderStep; // the folder view step, for a folder
    // The folder the item was looked at through: the rename, the date and the
    // lock go through its handle. By the item's path when none.
    const platform::FolderHandle* folder = nullptr;
    // The item's date before the pass's renames inside it changed it; its
    // date now when none.
    const platform::DateTimeStamp* ownDate = nullptr;
    // Tells the item's own name in another case from the listing the pass
    // holds; the rename lists the folder itself when none.
    platform::FileItem::OwnNameTest ownName;
};

// The folders of the rows a pass meets: a row's item is looked at through
// its folder's handle, held for one slice, and a new name is looked up in
// the folder's listing, read once in the pass and kept current as the pass
// renames.
class FolderLooks {
public:
    // The item as it is now, links not followed, in one look through its
    // folder's handle. Raises FileError when that folder cannot be opened or
    // looked in, with ESTALE when another folder than the one the pass met
    // there is now reached through a link at its path.
    // With a row, the look asked ahead for it is taken when it is still good.
    platform::FolderHandle::Entry Look(const platform::FileItem& item, int64_t row = -1);
    // A look at the item of a row to come asked now, on a thread of its own
    // (nothing when its folder cannot be held); rows are asked in order.
    void AskAhead(int64_t row, const platform::FileItem& item);
    // Room for another ask; the row to ask next.
    bool AheadFull() const { return ahead_.Full(); }
    int64_t AheadNext() const { return aheadNext_; }
    // The looks asked ahead forgotten.
    void ForgetAhead();
    // Another item than own, or another name of it, has that name beside
    // the item: a name the listing lacks is asked of the kernel only where
    // the folder ignores letter case.
    bool Taken(const platform::FileItem& item, const QString& name, const platform::ItemIdentity& own);
    // The name differs from the item's in letter case only and the listing
    // lacks it: where the folder finds it, it finds the item itself.
    bool OwnNameInOtherCase(const platform::FileItem& item, const QByteArray& name);
    // The handle the item was looked at through.
    const platform::FolderHandle& HandleOf(const platform::FileItem& item);
    // The item is one a run that was ended left under a passing name, whose
    // own name another item has taken since: it stays so, and its row fails.
    bool KeptUnderPassingName(const platform::FileItem& item);
    // The pass gave the item at that path a new name; a folder's record, and
    // those of the folders inside it, go with it.
    void Renamed(const QByteArray& oldPath, const QByteArray& newPath, bool folder);
    // The handles let go: the next look opens its folder again.
    void EndSlice();
    // The listings of the folders that neither are the folder met last nor
    // hold it let go, as a walk that has left them meets none of their items
    // again; one met again is listed anew.
    void ForgetListingsOffPath();
    // The folders whose listing is held.
    int ListingsHeld() const;
    // Everything forgotten but the folders known: handles, listings, asks.
    // The next pass holds and lists every folder anew, and still knows it as
    // the folder met at its path, so that another one reached there through
    // a link is caught as between two slices.
    void Clear();

    // A folder as it was last met at its path.
    struct Met {
        platform::ItemIdentity identity;
        // Its path went through a link when it was first met.
        bool throughLink = false;
    };
    // The folders met at their paths, from the listing of the rows on; in
    // byte order, so that the folders inside one follow it.
    using Known = std::map<QByteArray, Met>;
    // Looks at the same rows keep one record of the folders met, which the
    // list forgets with its rows: a pass then knows the folders its rows were
    // listed from, and not only the ones it met itself.
    void ShareKnown(std::shared_ptr<Known> known) { met_ = std::move(known); }
    // The item's folder, met now; raises as Look does.
    void Meet(const platform::FileItem& item) { FolderOfItem(item); }

private:
    // The records of the folder at from and of those inside it, moved to
    // to; what was known under to is of a folder gone.
    static void MoveKnown(Known& known, const QByteArray& from, const QByteArray& to);

    struct Folder {
        std::shared_ptr<const platform::FolderHandle> handle;
        platform::ItemIdentity identity; // of the folder listed
        bool listed = false;
        std::vector<QByteArray> names; // in byte order
        // Tells whether the names are still the folder's.
        platform::ListingMark mark;
        // It finds a name under another letter case (exFAT, FAT).
        bool caseBlind = false;
    };
    // The folder at that path, which holds the item.
    Folder& FolderOf(const QByteArray& path, const platform::FileItem& item);
    Folder& FolderOfItem(const platform::FileItem& item);
    // The folder, listed.
    Folder& ListedFolderOf(const platform::FileItem& item);

    QHash<QByteArray, Folder> folders_;
    // Every folder met, however many: the folders held are only the last.
    std::shared_ptr<Known> met_ = std::make_shared<Known>();
    QSet<QByteArray> kept_; // paths
    platform::LookAhead ahead_;
    int64_t aheadNext_ = 0;
    bool anyListed_ = false;
    Folder* last_ = nullptr;
    QByteArray lastPath_;
};

// The rows of the list by the folder their item is in, made when a pass
// first renames a folder: the rows a renamed folder holds are found by its
// path, not by reading every row for each folder renamed.
class RowsByFolder {
public:
    // The rows inside the folder at from, at any depth, in the order of the
    // list, known from now on as under to.
    std::vector<int32_t> Move(const PassRows& rows, const QByteArray& from, const QByteArray& to);
    void Clear();

private:
    void Make(const PassRows& rows);
    // By the folder part of the item's path, its last "/" included: the
    // folders inside one follow it in byte order.
    std::map<QByteArray, std::vector<int32_t>> folders_;
    // The rows it was made from; none yet when negative.
    int64_t count_ = -1;
};

class Pass {
public:
    // An item's look at its path, with the name and marks its caller read,
    // and its date when the caller has it; whether a link leads somewhere is
    // looked up only when asked.
    static ItemLook LookAt(const platform::FileItem& item, const QString& name, bool locked, bool invisible,
                           bool leadsAsked, const platform::DateTimeStamp* modified = nullptr);
    // Another item than this one has the name beside it, letter case
    // counting; another name of the same file (a hard link) is taken too.
    static NameTaken TakenBeside(const platform::FileItem& item);
    // The preview of a row: from its kind and number and its item's look, the
    // new name, extension, date, lock marks and status, as the row's values.
    // The status is left as it was for an invisible item with a date. True
    // when the row gets the problem mark.
    static bool PreviewRow(FileListRow& row, const ItemLook& look, const PassSettings& settings,
                           const NameTaken& taken);
    // Applies a previewed row to its item: unlock, rename, folder step,
    // date, lock, as chosen. Never replaces another item. True when the row
    // failed; what was done before a failure stays done, and row.locked
    // tells the lock as it is left. name is the item's name, when the
    // caller has read it.
    static bool ApplyRow(platform::FileItem& item, FileListRow& row, const PassSettings& settings,
                         const ApplySteps& steps, const QString* name = nullptr);

    // --- The pass under way ------------------------------------------------
    // An apply follows the preview over the same rows: the folders it met
    // are still known.
    void Start();
    void Finish() {
        running_ = false;
        rowsByFolder_.Clear();
        // What the pass listed serves no later pass, which lists anew: it
        // goes now, while the user reads the result, rather than at the
        // start of the apply that follows a preview.
        folders_.Clear();
    }
    bool Running() const { return running_; }
    // The pass starts over at its first row, from options just changed.
    void Restart();
    // The row the pass reaches next.
    int32_t NextRow() const { return next_; }
    // A row failed or was missing in this pass.
    bool Alerted() const { return alert_; }

    // The options of the slice under way, read once for all its rows; none
    // between slices. The folders it holds are let go at its end.
    void BeginSlice(const PassSettings& settings);
    void EndSlice();
    const PassSettings* SliceSettings() const { return settings_.get(); }

    // Rows from the next one on, previewed or applied, until the deadline
    // (in ticks) passes. True while rows are left.
    bool RunSlice(PassRows& rows, PassWindow& window, bool apply, int64_t deadline);
    // The pass stopped: the rows of a renamed folder still follow it, and a
    // preview marks the rows it did not reach. False: nothing is left.
    bool Stop(PassRows& rows, PassWindow& window, bool apply);

    // The preview of one row into the list, from its look.
    static bool PreviewInto(PassRows& rows, int64_t row, FileListRow& value, const ItemLook& look,
                            const PassSettings& settings, const NameTaken& taken);
    // The folders the pass meets are kept in known, with those its rows were
    // listed from.
    void ShareKnownFolders(std::shared_ptr<FolderLooks::Known> known) {
        folders_.ShareKnown(std::move(known));
    }

private:
    using FolderKey = std::pair<uint64_t, uint64_t>; // device, inode
    static FolderKey KeyOf(const platform::ItemIdentity& id) { return {id.device, id.inode}; }

    void ProcessRow(PassRows& rows, PassWindow& window, int32_t row, bool apply);
    platform::FileItem LookedRowItem(const PassRows& rows, int64_t row, int64_t slot);
    // Asks for the looks of the rows after this one.
    void AskAhead(const PassRows& rows, int32_t row);
    bool ApplyInto(PassRows& rows, PassWindow& window, platform::FileItem& item, bool isFolder, bool isLocked,
                   int32_t row, int32_t slot, const platform::FolderHandle* folder,
                   const PassSettings& settings);
    void FollowRename(PassRows& rows, PassWindow& window, const platform::FileItem& item,
                      const QByteArray& oldPath, int32_t row, int32_t slot);
    bool Rebasing() const { return rebaseNext_ < rebaseRows_.size(); }
    // Moves the rows inside the folder renamed last; false when the
    // deadline passed first.
    bool FollowRenamedFolder(PassRows& rows, PassWindow& window, int64_t deadline);
    void KeepFolderDate(PassRows& rows, const platform::FileItem& item,
                        const platform::ItemIdentity& folderId, const platform::FolderHandle* held);
    void Fail(PassRows& rows, int32_t row);

    bool running_ = false;
    int32_t next_ = 0;
    // The rows of the pass, counted when it reaches its first row.
    int32_t rows_ = 0;
    bool alert_ = false;
    // The folder view step has had its one box in this pass.
    bool folderViewStepDone_ = false;
    std::shared_ptr<const PassSettings> settings_;

    // The folders of the slice under way, and the look at the row under way.
    FolderLooks folders_;
    platform::FolderHandle::Entry seen_;
    bool seenInFolder_ = false; // the look went through the folder's handle
    // The rows' looks are asked ahead (a preview).
    bool ahead_ = false;

    // A renamed folder's paths, old and new, the rows inside it and the next
    // of them to move onto it.
    QByteArray rebaseFrom_;
    platform::FileItem rebaseTo_;
    std::vector<int32_t> rebaseRows_;
    size_t rebaseNext_ = 0;
    // Made at the pass's first folder renamed, kept for its other ones.
    RowsByFolder rowsByFolder_;

    // The folders this pass gave a date, with that date and their row: a
    // rename inside one changes its date, which is put back.
    struct DatedFolder {
        platform::DateTimeStamp date;
        int32_t row = -1;
    };
    std::map<FolderKey, DatedFolder> datedFolders_;
    // With a date option, each folder's date before the pass first renamed
    // an item inside it.
    std::map<FolderKey, platform::DateTimeStamp> ownDates_;
    // The folders this pass locked, with their row: a rename inside one
    // needs its write right for the while.
    std::map<FolderKey, int32_t> lockedFolders_;
};

} // namespace engine
