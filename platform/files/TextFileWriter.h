#pragma once
#include "platform/files/FileItem.h"
#include "platform/files/FolderHandle.h"
#include "platform/text/TextEncodingTag.h"

#include <memory>

namespace platform {

// A text file written whole, atomically: the text goes to a temporary file
// in the same folder (without a name until Close where the file system can
// make one), with every write checked; at Close it is flushed to the disk
// and renamed over the old file, and the folder is flushed. A
// writer dropped or cancelled before Close, or any failure (a full disk
// included), removes the temporary file and leaves the old file as it was.
// Failures raise FileError.
class TextFileWriter {
public:
    // Refuses a locked file (no write bit for its owner) and a folder.
    static TextFileWriter Create(const FileItem& item,
                                 const TextEncodingTag& encoding = TextEncodingTag::UTF8());
    // The file of that name in the folder held, whatever its path leads to
    // meanwhile; a link of that name is refused, never followed.
    static TextFileWriter CreateIn(const FolderHandle& folder, const QByteArray& name,
                                   const TextEncodingTag& encoding = TextEncodingTag::UTF8());
    TextFileWriter(TextFileWriter&&) noexcept;
    TextFileWriter& operator=(TextFileWriter&&) noexcept;
    ~TextFileWriter(); // without Close: nothing is written

    void SetEncoding(const TextEncodingTag& encoding) { encoding_ = encoding; }
    void Write(const QString& text);
    void WriteLine(const QString& text); // followed by LF
    void WriteBytes(const QByteArray& bytes);
    // Puts the new file in place of the old one. After a failed write it
    // raises that failure again and changes nothing.
    void Close();
    // Drops what was written.
    void Cancel();

private:
    struct Pending;
    TextFileWriter();
    // Takes the folder's descriptor dir; folder is where it was found.
    static TextFileWriter Start(int dir, const FileItem& folder, const QByteArray& name, const QString& shown,
                                const TextEncodingTag& encoding);
    [[noreturn]] void Fail(int error, const QString& what);

    std::unique_ptr<Pending> file_;
    TextEncodingTag encoding_;
    QString shownPath_;
    int failed_ = 0; // the errno of a failed write
};

} // namespace platform
