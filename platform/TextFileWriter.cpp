/*
 * Writes a text file through a QSaveFile, so nothing replaces the target until Close commits.
 * Create checks the item and opens the save file; Write and WriteLine encode with the current
 * encoding and funnel into WriteBytes; Close commits, while Cancel and the destructor discard.
 */
#include "platform/TextFileWriter.h"

#include <QFile>
#include <cerrno>

namespace platform {

TextFileWriter::TextFileWriter(TextFileWriter&&) noexcept = default;
TextFileWriter& TextFileWriter::operator=(TextFileWriter&&) noexcept = default;

TextFileWriter::~TextFileWriter() {
    if (file_) file_->cancelWriting();
}

TextFileWriter TextFileWriter::Create(const FileItem& item, const TextEncodingTag& encoding) {
    if (item.IsNull()) throw FileError(EINVAL, QStringLiteral("Aucun élément"));
    // For an alias the folder and lock checks run on the item made from the same path bytes with
    // the flag set; messages and the save use the item's own path.
    const FileItem target = item.IsAlias() ? FileItem::FromNativePath(item.NativePathBytes(), true) : item;
    if (target.IsFolder())
        throw FileError(EISDIR, QStringLiteral("C'est un dossier : \"%1\"").arg(item.NativePath()));
    // Replacing by rename would ignore the old file's rights: honour them.
    if (target.Exists() && target.Locked())
        throw FileError(EACCES, QStringLiteral("Fichier verrouillé : \"%1\"").arg(item.NativePath()));
    // The saving goes through Qt's text paths: a path whose bytes do not
    // survive them would write a file of another name.
    if (QFile::encodeName(item.NativePath()) != item.NativePathBytes())
        throw FileError(EILSEQ, QStringLiteral("Nom de fichier illisible : \"%1\"").arg(item.NativePath()));
    TextFileWriter w;
    w.encoding_ = encoding;
    w.shownPath_ = item.NativePath();
    w.file_ = std::make_unique<QSaveFile>(item.NativePath());
    if (!w.file_->open(QIODevice::WriteOnly))
        throw FileError(
            EACCES,
            QStringLiteral("Création impossible de \"%1\" : %2").arg(w.shownPath_, w.file_->errorString()));
    return w;
}

void TextFileWriter::WriteBytes(const QByteArray& bytes) {
    if (!file_) throw FileError(EBADF, QStringLiteral("Fichier fermé"));
    // A short write raises at once rather than leaving a truncated file to be committed.
    if (file_->write(bytes) != bytes.size())
        throw FileError(
            EIO, QStringLiteral("Écriture impossible de \"%1\" : %2").arg(shownPath_, file_->errorString()));
}

void TextFileWriter::Write(const QString& text) {
    WriteBytes(encoding_.Encode(text));
}

void TextFileWriter::WriteLine(const QString& text) {
    WriteBytes(encoding_.Encode(text + u'\n'));
}

void TextFileWriter::Close() {
    if (!file_) return;
    // file_ is emptied before the commit, so after a failed commit the writer is closed anyway: a
    // second Close does nothing and writes raise EBADF.
    std::unique_ptr<QSaveFile> f = std::move(file_);
    if (!f->commit())
        throw FileError(
            EIO, QStringLiteral("Écriture impossible de \"%1\" : %2").arg(shownPath_, f->errorString()));
}

void TextFileWriter::Cancel() {
    if (file_) file_->cancelWriting();
    file_.reset();
}

} // namespace platform
