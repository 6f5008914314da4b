#pragma once
#include "platform/FileItem.h"
#include "platform/TextEncodingTag.h"

#include <QFile>
#include <QStringDecoder>
#include <memory>

namespace platform {

// A text file read line by line or whole. Lines may end with CR LF, CR or
// LF. Opening or reading failures raise FileError.
class TextFileReader {
public:
    // A missing item, a folder or a refused file raises.
    static TextFileReader Open(const FileItem& item,
                               const TextEncodingTag& encoding = TextEncodingTag::UTF8());
    TextFileReader(TextFileReader&&) noexcept;
    TextFileReader& operator=(TextFileReader&&) noexcept;
    ~TextFileReader();

    // Applies to text not yet read.
    void SetEncoding(const TextEncodingTag& encoding);
    TextEncodingTag Encoding() const { return encoding_; }

    bool EndOfFile();
    // The next line without its line end; the empty text at the end.
    QString ReadLine();
    // All the text not yet read, line ends as they are.
    QString ReadAll();
    // The bytes not yet read, exactly as stored.
    QByteArray ReadAllBytes();
    void Close();

private:
    TextFileReader() = default;
    bool Fill();

    std::unique_ptr<QFile> file_;
    TextEncodingTag encoding_;
    std::unique_ptr<QStringDecoder> decoder_;
    QString buffer_;
    qsizetype pos_ = 0;
    bool rawEnd_ = false;
};

} // namespace platform
