#pragma once
#include "platform/FileItem.h"
#include "platform/TextEncodingTag.h"

#include <QSaveFile>
#include <memory>

namespace platform {

// A text file written whole, atomically: the text goes to a temporary file
// in the same folder, which replaces the old file only at Close. A writer
// dropped or cancelled before Close, or a failed write, leaves the old file
// as it was. Failures raise FileError.
class TextFileWriter {
public:
    // Refuses a locked file (no write bit for its owner) and a folder.
    static TextFileWriter Create(const FileItem& item,
                                 const TextEncodingTag& encoding = TextEncodingTag::UTF8());
    TextFileWriter(TextFileWriter&&) noexcept;
    TextFileWriter& operator=(TextFileWriter&&) noexcept;
    ~TextFileWriter(); // without Close: nothing is written

    void SetEncoding(const TextEncodingTag& encoding) { encoding_ = encoding; }
    void Write(const QString& text);
    void WriteLine(const QString& text); // followed by LF
    void WriteBytes(const QByteArray& bytes);
    // Puts the new file in place of the old one.
    void Close();
    // Drops what was written.
    void Cancel();

private:
    TextFileWriter() = default;
    std::unique_ptr<QSaveFile> file_;
    TextEncodingTag encoding_;
    QString shownPath_;
};

} // namespace platform
