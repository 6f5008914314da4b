#pragma once
#include "platform/files/FileItem.h"

#include <QString>

namespace platform {

// An application-modal open-file dialog. The filter is a list of name
// patterns ("*.txt *.csv"); empty or "*" lets every file be chosen.
class FileChooser {
public:
    QString Title;
    QString Prompt;
    FileItem StartFolder; // none: the dialog's own choice
    QString Filter;

    // The file chosen, or none when cancelled.
    FileItem ShowModal();
};

// An application-modal select-folder dialog.
class FolderChooser {
public:
    QString Title;
    QString Prompt;
    FileItem StartFolder;

    // The folder chosen, or none when cancelled.
    FileItem ShowModal();
};

} // namespace platform
