#pragma once
#include "platform/files/FolderHandle.h"

#include <QByteArray>
#include <functional>
#include <sys/types.h>
#include <vector>

namespace platform {

// What the program makes for a while under a passing name: a copy not yet
// whole, a text file not yet in place, an item between the two renames of a
// case-only rename. The name tells the process that made it (its number and
// its start, so that a later process given the same number is not taken for
// it) and what it is. A process ended by a kill or a power cut leaves it
// there; a later run that acts in that folder finds it and removes it, or
// gives the item its own name back.
class Leftovers {
public:
    enum class Kind : char { Copy = 'c', Text = 't', Rename = 'r' };

    // A new passing name of this process for a copy or a text file.
    static QByteArray PassingName(Kind kind);
    // The passing name of the item called name between the two renames of a
    // case-only rename: it holds that name, to be given back. Empty where
    // the name leaves no room for it.
    static QByteArray RenamingName(const QByteArray& name);

    // A new file without a name in the folder open as dir, which nothing can
    // leave behind; -1 with errno where the file system makes none.
    static int CreateUnnamed(int dir, mode_t mode);
    // The file system refused an unnamed file for that reason: a named one
    // has to do.
    static bool UnnamedRefused(int error);
    // Gives that file a name in the folder, never replacing: 0 or the error.
    static int NameUnnamed(int fd, int dir, const QByteArray& name);

    // An item left under a passing name whose own name another item took
    // meanwhile: it stays under the passing name.
    struct Kept {
        QByteArray passing;
        QByteArray name;
    };
    // Tidies the folder, listed for it unless this run already looked there.
    static std::vector<Kept> TidyOnce(const FolderHandle& folder);
    // Tidies the folder from a listing the caller read, in byte order, and
    // brings it up to date.
    static std::vector<Kept> TidyListed(const FolderHandle& folder, std::vector<QByteArray>& names);
    // Whether a part of the path is a passing name, whoever made it.
    static bool InPath(QByteArrayView path);
    // Whether a listing in byte order holds any passing name, whoever made it.
    static bool AnyPassing(const std::vector<QByteArray>& names);
    // A new run: it looks once again in each folder it acts in.
    static void NewRun();

    // Called once an item has a passing name: a test ends the process there.
    static void Made(Kind kind);
    static void SetMadeProbeForTests(std::function<void(Kind)> probe);
};

} // namespace platform
