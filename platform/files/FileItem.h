#pragma once
#include "platform/text/DateTimeStamp.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>

class QUrl;

namespace platform {

class FolderHandle;

// A failure of the file system. ErrorNumber() is the errno value (never 0).
class FileError : public std::runtime_error {
public:
    FileError(int errorNumber, const QString& message);
    int ErrorNumber() const { return errorNumber_; }
    QString Message() const { return QString::fromUtf8(what()); }

private:
    int errorNumber_;
};

// A file-system item named by its absolute native path (the bytes as the
// kernel knows them, so names that are not valid UTF-8 keep working).
//
// Links are never followed unless asked: an item made "following" names the
// link's final target, anything else names the link itself. A default-made
// item is none (IsNull); using it raises FileError(EINVAL).
//
// Queries of presence (Exists, IsFolder, IsAlias, Visible, Locked) answer
// false for a missing item; every other failure raises FileError.
class FileItem {
public:
    FileItem() = default;
    // An absolute path; anything that does not begin with "/" gives none.
    // "." and ".." parts and repeated separators are folded away.
    static FileItem FromPath(const QString& path, bool followLinks = false);
    static FileItem FromNativePath(const QByteArray& path, bool followLinks = false);
    // A path as the toolkit's dialogs give it, where each byte that is not
    // UTF-8 shows as U+FFFD: such a name is found back among its folder's
    // children. None when it matches no child, or several.
    static FileItem FromShownPath(const QString& path);
    // A "file://" URL (percent-encoded bytes); any other URL gives none.
    static FileItem FromUrlPath(const QString& url, bool followLinks = false);
    // The path's bytes that a file URL of this machine (no host, "localhost"
    // or this machine's name) names; empty for any other URL.
    static QByteArray NativePathOfUrl(const QUrl& url);
    // The same for a URL given as bytes (a command line's, a drag's list),
    // read strictly or tolerantly: a byte past ASCII is the path's own, never
    // a letter that would name another item.
    static QByteArray NativePathOfUrlBytes(const QByteArray& url, bool strict);

    bool IsNull() const { return path_.isEmpty(); }
    bool operator==(const FileItem& o) const { return path_ == o.path_; }
    bool operator!=(const FileItem& o) const { return path_ != o.path_; }

    // Without following: the item itself is there (a dangling link exists).
    // Following: what the item leads to is there.
    bool Exists(bool followLinks = false) const;
    bool IsFolder() const; // false for a link
    bool IsAlias() const;  // the item itself is a symbolic link
    bool Readable() const;
    // Both are there (links not followed) and are one item: same device and
    // inode, whatever their names.
    bool SameItem(const FileItem& other) const;
    // A name that differs from the item's own in letter case only, and that
    // its folder lists no item under: a file system that ignores case finds
    // the item itself by it.
    bool OwnNameInOtherCase(const QByteArray& name) const;
    // Tells, from a listing the caller holds, whether a name is the item's
    // own in another case.
    using OwnNameTest = std::function<bool(const QByteArray& name)>;
    // Folder listings read so far, to measure what a run costs.
    static int64_t FolderReads();
    static void CountFolderRead();
    // Two names that differ, in letter case only.
    static bool OnlyCaseDiffers(const QByteArray& a, const QByteArray& b);
    // Where a path's last "/" stands, -1 for none: a pass asks it several
    // times per row, and Qt's own search walks a byte at a time.
    static qsizetype LastSlash(QByteArrayView path) {
        const void* at = path.isEmpty() ? nullptr : ::memrchr(path.data(), '/', size_t(path.size()));
        return at ? static_cast<const char*>(at) - path.data() : -1;
    }
    bool Visible() const; // the name does not begin with "."

    // The root's name is "/".
    QString Name() const;
    QByteArray NativeName() const;
    // Name() == text, without making the name's text when it is plain ASCII.
    bool NameIs(const QString& text) const;
    // Renames in place, never replacing another item. Raises on refusal
    // (bad name, name taken, system failure); the item then names the new
    // place. A name equal to the current one changes nothing.
    void SetName(const QString& name);
    // The same through the handle of the folder that holds the item, when it
    // is the folder the item's path names: the rename acts in that very
    // folder, without the path being walked again. ownName, when given,
    // tells a name taken by the item itself in another case without the
    // folder being listed again.
    void SetName(const QString& name, const FolderHandle& folder, const OwnNameTest& ownName = {});
    // Whether a name is one SetName takes: not empty, ".", ".." or longer
    // than 255 bytes, without "/" or NUL.
    static bool NameAccepted(const QString& name);
    void SetNativeName(const QByteArray& name);
    // Moves the item into another folder of the same file system, under
    // newName (its own name when empty), never replacing.
    void MoveTo(const FileItem& folder, const QString& newName = QString());

    FileItem Parent() const; // none for the root
    // The child of that name. An empty name, ".", "..", or one holding "/"
    // or NUL raises. Following: a link that leads nowhere gives the missing
    // target's place; a link that loops gives the link itself.
    FileItem Child(const QString& name, bool followLinks = false) const;
    FileItem NativeChild(const QByteArray& name, bool followLinks = false) const;
    // For an item inside the folder at the path from, at any depth: the item
    // at the same place inside the folder to, as after that folder's rename,
    // made from the paths alone. None for an item outside from.
    FileItem MovedWith(const QByteArray& from, const FileItem& to) const;
    // Children in byte order of their names, hidden ones included. Reading
    // every child by index costs one listing of the folder, and still sees
    // the changes made after it.
    int Count() const; // 0 for anything but a folder
    // None past the end (the folder may have shrunk since it was counted).
    FileItem ChildAt(int index, bool followLinks = false) const;
    QList<FileItem> Children(bool followLinks = false) const;
    // The folder's listing holds that name, exactly; kept by this object and
    // read again when the folder changed.
    bool HasChild(const QByteArray& name) const;

    // Locked = no write bit for the owner. A link is never locked; setting
    // the lock of a link raises.
    bool Locked() const;
    // Through the handle of the folder that holds the item, when one is given
    // and it is the folder the item's path names (as for SetName); by path
    // otherwise. So is the date below.
    void SetLocked(bool locked, const FolderHandle* folder = nullptr);
    // The rights an item of that mode has once locked or unlocked.
    static int LockedMode(int mode, bool locked);

    // Extensions are always shown on this system; setting raises.
    bool ExtensionVisible() const { return true; }
    void SetExtensionVisible(bool visible);

    // Local time. Read and set on the item itself, never through a link.
    QDateTime ModificationDate() const;
    // The same moment as a stamp, without a conversion to local time.
    DateTimeStamp ModificationStamp(const FolderHandle* folder = nullptr) const;
    void SetModificationDate(const QDateTime& when, const FolderHandle* folder = nullptr);
    // To the nanosecond, as ModificationStamp reads it.
    void SetModificationStamp(const DateTimeStamp& when, const FolderHandle* folder = nullptr);
    // The birth time where the file system keeps it, else an invalid date.
    QDateTime CreationDate() const;

    qint64 Length() const; // bytes; a link's own length
    QString Owner() const; // user name, or the number when it has none
    QString Group() const;
    int Permissions() const; // mode bits 07777

    // "/" separated, no final "/" except for the root.
    QString NativePath() const;
    QByteArray NativePathBytes() const { return path_; }
    // The native path as a POSIX shell word: as it is when it holds only
    // characters a shell takes literally, else in single quotes.
    QString ShellPath() const;
    // "file://" URL; a folder's ends with "/".
    QString URLPath() const;

    // Copies the item (a folder with all it holds, links as links) into
    // folder under the same name. Never replaces; refuses a folder into
    // itself or one of its subfolders. Returns the copy.
    FileItem CopyTo(const FileItem& folder) const;
    // The same into a folder held by its handle: the copy goes into that
    // very folder, wherever it stands now, whatever is put at its path.
    FileItem CopyTo(const FolderHandle& folder) const;
    void CreateFolder() const;
    // Makes this item a symbolic link to target (its native path).
    void CreateSymbolicLink(const FileItem& target) const;
    // Permanent: a file or link is unlinked, a folder removed only when
    // empty. A locked item is refused. Never follows a link.
    void Remove() const;
    // Opens the item with the desktop's handler; false when none took it.
    bool Open() const;

    // The volumes' roots: just "/".
    static QList<FileItem> Volumes();

private:
    explicit FileItem(const QByteArray& cleanPath) : path_(cleanPath) {}
    void RequireItem() const;
    FileItem Followed() const;
    void RenameTo(const QByteArray& newPath, const OwnNameTest& ownName = {});
    // The same through the folder open as folder, where the item and its new
    // path lie; by path with AT_FDCWD.
    void RenameIn(int folder, const QByteArray& newPath, const OwnNameTest& ownName);
    // Where the item is reached: the folder's handle and the item's name in
    // it, or AT_FDCWD and the path.
    int ReachedThrough(const FolderHandle* folder, QByteArray& name) const;
    // Copies what has that name in from, as itself, into the folder into
    // under the name place; all through folder handles.
    static void CopyTree(const std::shared_ptr<const FolderHandle>& from, const QByteArray& name,
                         const std::shared_ptr<const FolderHandle>& into, const QByteArray& place);

public:
    struct Listing;

private:
    const Listing& CurrentListing() const;

    QByteArray path_;
    mutable std::shared_ptr<Listing> listing_;
};

} // namespace platform
