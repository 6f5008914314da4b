#pragma once
#include "platform/files/FileItem.h"
#include "platform/files/ItemIdentity.h"
#include "platform/files/ListingMark.h"
#include "platform/text/DateTimeStamp.h"

#include <QByteArray>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace platform {

// A folder known by a handle and by its identity. A folder below the first
// one of a walk is opened from its parent's handle without following a link,
// and only while it is still the folder that was listed; the names inside it
// are read and removed through its handle. So nothing renamed or replaced on
// the way after the listing can send a removal elsewhere.
//
// Below the first folder, a handle is let go between uses (one level in
// sixteen keeps its own), so that a deep walk holds few of them and opens a
// folder again in a few steps. Failures raise FileError; ESTALE when a folder
// or an item is no longer the one listed.
class FolderHandle : public std::enable_shared_from_this<FolderHandle> {
public:
    ~FolderHandle();
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;

    // The folder at that path, as it is now; its last part is not followed.
    static std::shared_ptr<const FolderHandle> Open(const FileItem& folder);
    // The folder open as fd (which stays its caller's), found at folder.
    static std::shared_ptr<const FolderHandle> Held(int fd, const FileItem& folder);
    // The folder that holds the item, taken at the item's path now.
    static std::shared_ptr<const FolderHandle> OpenParentOf(const FileItem& item);
    // The folder listed here under that name with that identity; opened when
    // first used.
    std::shared_ptr<const FolderHandle> Sub(const QByteArray& name, const ItemIdentity& identity) const;

    // Where the folder was when it was listed, to be shown.
    const FileItem& Item() const { return item_; }
    const ItemIdentity& Identity() const { return identity_; }

    // The names inside, in byte order, "." and ".." left out.
    std::vector<QByteArray> Names() const;
    struct Listed {
        QByteArray name;
        // As the listing gives it, which saves a look; None when it does not
        // say (some file systems never do).
        ItemIdentity::Kind kind = ItemIdentity::Kind::None;
    };
    // The same, each with its kind.
    std::vector<Listed> List() const;
    struct Entry {
        ItemIdentity identity; // none when nothing has that name
        bool locked = false;
        DateTimeStamp modified; // none when nothing has that name
    };
    // What has that name now, links not followed.
    Entry Look(const QByteArray& name) const;
    // Whether what has that name is where a disk or another folder is
    // mounted (links not followed): a walk that removes never enters one.
    bool MountedAt(const QByteArray& name) const;
    // Taken just before the names are read: tells later whether they are
    // still the folder's (ListingMark).
    ListingMark MarkListing() const;
    // The names read after the mark are still the folder's.
    bool StillListed(const ListingMark& mark) const;
    // The same for an item taken at its path.
    static Entry LookAt(const FileItem& item);
    // The folder's own date, read and set through its handle.
    DateTimeStamp Modified() const;
    void SetModified(const DateTimeStamp& when) const;
    // Whether the folder's file system keeps its items' numbers (see
    // ItemIdentity::Still).
    bool NumbersKept() const;
    // Removes what has that name when it is still the item given: a file or
    // a link is unlinked, a folder removed when empty. A locked item is
    // refused unless lockedToo.
    // A locked folder's entries are refused too (whoever runs the program).
    void RemoveEntry(const QByteArray& name, const ItemIdentity& listed, bool lockedToo = false) const;
    // Raises as RemoveEntry would for a lock, before a folder is emptied.
    void RequireRemovable(const QByteArray& name) const;
    // Gives the owner the right to change the folder (for what the program
    // made itself and takes back).
    void AllowChanges() const;
    // Locks or unlocks the folder itself, as FileItem::SetLocked does.
    void SetLocked(bool locked) const;

    // Checks every folder from the first one down: each still has its name
    // in its parent and is still the folder listed. Raises when one is not.
    void CheckPlace() const;
    // Lets the handle go until its next use.
    void Release() const;

private:
    friend class FileItem;       // renames through the handle
    friend class TextFileReader; // reads and writes in the folder held
    friend class TextFileWriter;
    friend class Leftovers; // removes and names back through the handle
    friend class LookAhead; // looks through the handle on a thread of its own
    FolderHandle() = default;
    bool KeepsHandle() const { return !parent_ || depth_ % 16 == 0; }
    // Calls each with every entry but "." and "..", in the listing's order.
    template <class Each> void Read(Each each) const;
    void RefuseLocked(unsigned entryMode, const FileItem& shown) const;
    // What has that name, links not followed: 0 or the error. Asks the
    // kernel only, from any thread.
    static int LookIn(int fd, const char* name, struct ::statx& sx) noexcept;
    // What Look gives from that look, or raises as it does.
    Entry Seen(const QByteArray& name, int error, const struct ::statx& sx) const;
    int Fd() const;

    std::shared_ptr<const FolderHandle> parent_; // none for the first folder
    QByteArray name_;                            // in the parent
    FileItem item_;
    // Taken again where a file system renumbers a copy it refused to name.
    mutable ItemIdentity identity_;
    int depth_ = 0;
    mutable int fd_ = -1;
    mutable int8_t numbered_ = -1; // not yet asked
};

// Sets the modification date of what has that name in the folder open as dir,
// never through a link, or of dir itself when name is null; 0 or the error.
int SetModifiedAt(int dir, const char* name, const DateTimeStamp& when);

// Renames from to to in the folder open as dir (or paths with AT_FDCWD),
// never replacing: where the file system takes no flag for that, a look then
// a rename. 0 or the error.
int RenameNoReplaceAt(int dir, const QByteArray& from, const QByteArray& to);

} // namespace platform
