#pragma once
// The readers of what comes from outside the program, each fed a whole input
// as bytes: the fuzz targets and the corpus replay test call the same entries.
// An entry returns normally for every input; a broken promise aborts.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace fuzzentry {

// The preferences file's bytes through the program's load, then its text
// saved and loaded once more: the second save gives the same text.
void PrefsFile(const QByteArray& bytes);
// The update text as the server would reply it.
void UpdateText(const QByteArray& bytes);
// A text file read line by line and whole; the first byte picks the
// encoding and the way of reading.
void TextReader(const QByteArray& bytes);
// A checksum file as the program reads it back: its header and content
// judged for an item.
void ChecksumFile(const QByteArray& bytes);
// A second launch's hand-over frame as the running program reads it: the
// paths it takes go back into a frame that reads the same.
void HandOverFrame(const QByteArray& bytes);
// A name as bytes and options from the first bytes through the name
// computation: a name the program would give is one the file system takes,
// and options that change nothing give the name back byte for byte.
void NameComputation(const QByteArray& bytes);

// Target name -> entry, for the replay test and the fuzz programs.
using Entry = void (*)(const QByteArray&);
Entry EntryOf(const QString& target);
QStringList Targets();

} // namespace fuzzentry
