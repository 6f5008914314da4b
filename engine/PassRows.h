#pragma once
// What a pass reads and writes of the list it walks, as values: the window's
// list keeps them in its row store and item table, a test in memory.
#include "engine/FileListRow.h"
#include "platform/files/FileItem.h"
#include "platform/files/ItemIdentity.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace engine {

class PassRows {
public:
    virtual ~PassRows() = default;

    virtual int64_t Count() const = 0;
    // The row's number: its slot in the item table plus one (0 for none).
    virtual int64_t Number(int64_t row) const = 0;
    // The item a slot holds; a null item past the table.
    virtual const platform::FileItem& ItemAt(int64_t slot) const = 0;
    // The row's path is that one exactly, with a folder's mark or without.
    virtual bool PathIs(int64_t row, const QByteArray& path, bool folder) const = 0;
    virtual FileListRow::Kind KindAt(int64_t row) const = 0;
    // The new name a preview planned for the row.
    virtual QString NewName(int64_t row) const = 0;
    // The row was marked missing and its item is there again.
    virtual bool Missing(int64_t row) const = 0;
    virtual void Found(int64_t row) = 0;
    virtual void MarkMissing(int64_t row) = 0;

    // A preview's values, written at once.
    virtual void SetPreview(int64_t row, const FileListRow& value) = 0;
    virtual void MarkFailed(int64_t row) = 0;
    virtual void SetLocked(int64_t row, bool locked) = 0;
    // A preview stopped before the rows from first to end (excluded): they
    // get no new name.
    virtual void MarkStopped(int64_t first, int64_t end) = 0;
    // The slot's item now is the one the row's item became: renamed (with
    // its identity now), or moved with a renamed folder (identity kept).
    virtual void Renamed(int64_t row, int64_t slot, const platform::FileItem& item, bool folder,
                         const platform::ItemIdentity& identity) = 0;
    virtual void MovedWithFolder(int64_t row, int64_t slot, const platform::FileItem& item) = 0;
    virtual void SetIdentity(int64_t slot, const platform::ItemIdentity& identity) = 0;

    // Brings in ahead what the row under way will soon read.
    virtual void Prefetch(int64_t /*row*/) const {}
};

// What a pass asks of the window around it.
class PassWindow {
public:
    virtual ~PassWindow() = default;
    // The folder view step for a renamed folder's row: true when it was
    // taken (it is taken once in a pass).
    virtual bool FolderViewStep(const platform::FileItem& folder) = 0;
    // Lets the window answer between rows.
    virtual void Yield() = 0;
};

} // namespace engine
