/*
 * Holds the two file-type records in file-scope owners. _Initialize makes both records on its
 * first call and does nothing on later calls. The accessors return pointers the caller does not
 * own, and both are nullptr until _Initialize has run.
 */
#include "app/FileTypes.h"

#include <memory>

namespace FileTypes {

namespace {
std::unique_ptr<FileType> gAny;
std::unique_ptr<FileType> gFolder;
} // namespace

void _Initialize() {
    // Only gAny is checked, but both records are made together, so gFolder is set whenever gAny
    // is.
    if (gAny) return;
    gAny = std::make_unique<FileType>(FileType{QStringLiteral("any"),
                                               {},
                                               QStringLiteral("????"),
                                               QStringLiteral("????"),
                                               {},
                                               QStringLiteral("public.data"),
                                               true});
    gFolder = std::make_unique<FileType>(
        FileType{QStringLiteral("folder"), {}, QStringLiteral("fold"), {}, {}, {}, true});
}

const FileType* Any() {
    return gAny.get();
}
const FileType* Folder() {
    return gFolder.get();
}

} // namespace FileTypes
