#pragma once
#include "platform/files/FileItem.h"
#include "platform/files/FolderHandle.h"
#include "platform/text/TextEncodingTag.h"

#include <QFile>
#include <memory>

namespace platform {

// A text file read line by line or whole. Lines may end with CR LF, CR or
// LF. Bytes that are not valid in the encoding, an incomplete character at
// the end included, read as U+FFFD. Opening or reading failures raise
// FileError.
class TextFileReader {
public:
    // A missing item, a folder or a refused file raises.
    static TextFileReader Open(const FileItem& item,
                               const TextEncodingTag& encoding = TextEncodingTag::UTF8());
    // The file of that name in the folder held, whatever its path leads to
    // meanwhile; a link of that name is refused, never followed.
    static TextFileReader OpenIn(const FolderHandle& folder, const QByteArray& name,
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
    // All the text not yet read, line ends as they are; with most at 0 or
    // more, only the text of that many bytes at the most.
    QString ReadAll(qint64 most = -1);
    // The bytes not yet read, exactly as stored; at the most that many when
    // most is 0 or more.
    QByteArray ReadAllBytes(qint64 most = -1);
    void Close();

private:
    TextFileReader() = default;
    // Takes the descriptor fd, -1 with errno set when the opening failed.
    static TextFileReader FromOpened(int fd, const QString& shown, const TextEncodingTag& encoding);
    bool Fill();
    qsizetype FillUpTo(qint64 most);
    void TakeByteOrderMark();
    char32_t UnitAt(qsizetype i) const;
    QString Decode(qsizetype from, qsizetype to) const;

    std::unique_ptr<QFile> file_;
    TextEncodingTag encoding_;
    QByteArray raw_; // bytes read from the file; those from pos_ on are not taken yet
    qsizetype pos_ = 0;
    int unit_ = 1; // bytes per code unit
    bool bigEndian_ = false;
    bool orderKnown_ = false;
    bool atStart_ = true; // nothing taken yet: a byte order mark may lead
    bool rawEnd_ = false;
};

} // namespace platform
