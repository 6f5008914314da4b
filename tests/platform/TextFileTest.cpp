/*
 * Tests TextFileWriter, TextFileReader and TextEncodingTag on real files in temporary folders. The
 * writer tests check that the old content is replaced only at Close and that its mode and owner
 * carry over. They also check that an interrupted write, a cancel, an exception, a killed process
 * or a full disk leaves the old file whole and no other entry beside it. The reader tests check
 * line ends, bytes cut across the reader's 64 KiB positions, U+FFFD for bad bytes, raw bytes after
 * a line, byte order marks and UTF-16.
 */
#include "platform/files/FolderHandle.h"
#include "platform/files/TextFileReader.h"
#include "platform/files/TextFileWriter.h"
#include "platform/text/TextEncodingTag.h"

#include "FileTestHelpers.h"
#include "support/FullDisk.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using filetest::Content;
using filetest::ErrorOf;
using platform::FileError;
using platform::FileItem;
using platform::TextEncodingTag;
using platform::TextFileReader;
using platform::TextFileWriter;
using testsupport::TempTree;

namespace {

// Reads until EndOfFile, so an empty file gives no lines, and a last line end adds no empty line.
QStringList Lines(const QString& path, const TextEncodingTag& enc = TextEncodingTag::UTF8()) {
    TextFileReader r = TextFileReader::Open(FileItem::FromPath(path), enc);
    QStringList out;
    while (!r.EndOfFile())
        out << r.ReadLine();
    r.Close();
    return out;
}

} // namespace

TEST(TextFileWriter, ReplacesTheOldFileOnlyAtClose) {
    TempTree t;
    // The old file is made 0600, so the check below shows that the new file takes the old mode.
    const QString path = t.file("prefs.txt", "old text\n", QDateTime(), QFile::ReadOwner | QFile::WriteOwner);
    const FileItem item = FileItem::FromPath(path);
    {
        TextFileWriter w = TextFileWriter::Create(item);
        w.Write("new ");
        w.WriteLine("text é");
        EXPECT_EQ(Content(path), "old text\n"); // nothing shows before Close
        w.Close();
    }
    EXPECT_EQ(Content(path), "new text \xc3\xa9\n"); // UTF-8, no mark before it
    EXPECT_EQ(item.Permissions(), 0600);
    // Only prefs.txt is left in the folder, so whatever the writer wrote into is gone after Close.
    EXPECT_EQ(FileItem::FromPath(t.path()).Count(), 1); // no temporary file left

    // Interrupted writes leave the old file whole.
    {
        // The writer is destroyed without Close, and that must discard the text.
        TextFileWriter w = TextFileWriter::Create(item);
        w.Write("half written");
    }
    {
        TextFileWriter w = TextFileWriter::Create(item);
        w.Write("cancelled");
        // Close after Cancel must not put the text in place.
        w.Cancel();
        w.Close();
    }
    // The writer is destroyed while the exception unwinds, and that must leave the old file alone.
    EXPECT_THROW(
        {
            TextFileWriter w = TextFileWriter::Create(item);
            w.Write("then a failure");
            throw FileError(EIO, "interrupted");
        },
        FileError);
    EXPECT_EQ(Content(path), "new text \xc3\xa9\n");
    EXPECT_EQ(FileItem::FromPath(t.path()).Count(), 1);
}

// Run as root (sudo -E), the program rewrites a user's preferences or
// checksum file: the file stays the user's, or the user's next start could
// not read it.
TEST(TextFileWriter, ARewrittenFileKeepsItsOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
    TempTree t;
    const QString path = t.file("prefs.txt", "old\n", QDateTime(), QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray bytes = QFile::encodeName(path);
    const auto start = [&](bool inFolder) {
        if (!inFolder) return TextFileWriter::Create(FileItem::FromPath(path));
        return TextFileWriter::CreateIn(*platform::FolderHandle::Open(FileItem::FromPath(t.path())),
                                        "prefs.txt", TextEncodingTag::UTF8());
    };
    for (const bool inFolder : {false, true}) {
        SCOPED_TRACE(inFolder ? "through the folder's handle" : "at its path");
        // The file is given back to uid and gid 65534 before each pass, so both ways start from
        // the same owner.
        ASSERT_EQ(::chown(bytes.constData(), 65534, 65534), 0);
        TextFileWriter w = start(inFolder);
        w.Write("new\n");
        w.Close();
        struct stat st {};
        ASSERT_EQ(::stat(bytes.constData(), &st), 0);
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
        // The mask keeps the set-id and sticky bits too, so none may appear.
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(Content(path), "new\n");
    }
}

// A process ended while it writes (killed, or ended by the system while a
// slow disk holds its flush) leaves the old file whole and nothing beside it:
// a half-written file under a hidden name stayed in the user's folder.
TEST(TextFileWriter, AProcessEndedWhileWritingLeavesTheOldFileAndNothingElse) {
    TempTree t;
    const QString path = t.file("prefs.txt", "old text\n");
    const auto endedWhileWriting = [&] {
        TextFileWriter w = TextFileWriter::Create(FileItem::FromPath(path));
        w.Write(QString(100000, u'n'));
        ::raise(SIGKILL);
    };
    // EXPECT_EXIT runs the lambda in a child process. SIGKILL cannot be caught, so no clean-up of
    // the writer runs there.
    EXPECT_EXIT(endedWhileWriting(), ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(Content(path), "old text\n");
    // Hidden entries are listed too, so nothing the writer held may keep a name in the folder
    // after the kill.
    EXPECT_EQ(QDir(t.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"prefs.txt"});
}

TEST(TextFileWriter, AFullDiskFailsTheWriteAndKeepsTheOldFileWhole) {
    TempTree t;
    // A small file system is mounted on "disk", and fill later uses up its space with a file named
    // "filler".
    testsupport::FullDisk disk(t.dir("disk"), t.path());
    if (!disk.usable()) GTEST_SKIP() << "no small file system can be mounted here";
    const QString path = disk.path() + "/prefs.txt";
    const QByteArray old = "old text\n";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    ASSERT_TRUE(disk.fill());
    const FileItem item = FileItem::FromPath(path);
    int error = 0;
    // The try covers both Write and Close, so ENOSPC may be raised by either.
    try {
        TextFileWriter w = TextFileWriter::Create(item);
        w.Write(QString(100, u'n'));
        w.Close();
    } catch (const FileError& e) {
        error = e.ErrorNumber();
    }
    EXPECT_EQ(error, ENOSPC);
    EXPECT_EQ(Content(path), old);
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"filler", "prefs.txt"}));
}

TEST(TextFileWriter, CreatesNewFilesInTheChosenEncoding) {
    TempTree t;
    const FileItem item = FileItem::FromPath(t.abs("new.txt"));
    TextFileWriter w = TextFileWriter::Create(item, TextEncodingTag::Latin1());
    w.Write("é\n");
    w.SetEncoding(TextEncodingTag::UTF8());
    // After SetEncoding the same character is written as two UTF-8 bytes, where before it was one
    // Latin-1 byte.
    w.Write("é");
    w.Close();
    EXPECT_EQ(Content(item.NativePath()), "\xe9\n\xc3\xa9");
}

TEST(TextFileWriter, RefusalsRaiseAndChangeNothing) {
    TempTree t;
    const QString locked = t.file("locked.txt", "keep");
    FileItem::FromPath(locked).SetLocked(true);
    t.dir("folder");
    // A locked file gives EACCES and keeps its content; a folder gives EISDIR. The missing parent
    // and the empty FileItem below need only some error.
    EXPECT_EQ(ErrorOf([&] { TextFileWriter::Create(FileItem::FromPath(locked)); }), EACCES);
    EXPECT_EQ(Content(locked), "keep");
    EXPECT_EQ(ErrorOf([&] { TextFileWriter::Create(FileItem::FromPath(t.abs("folder"))); }), EISDIR);
    EXPECT_NE(ErrorOf([&] { TextFileWriter::Create(FileItem::FromPath(t.abs("missing/x.txt"))); }), 0);
    EXPECT_NE(ErrorOf([&] { TextFileWriter::Create(FileItem()); }), 0);
}

TEST(TextFileReader, SplitsLinesAtEveryKindOfLineEnd) {
    TempTree t;
    const struct {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"\r\n", {""}},
        {"\n\r", {"", ""}},
        {"abcd\r", {"abcd"}}, // a CR at the very end, found before the end is known
        {"\xef\xbb\xbfh\xc3\xa9\r", {"h\xc3\xa9"}},
        {"caf\xc3\xa9\r\n", {"café"}},
    };
    // "\n\r" gives two empty lines: the LF ends one, and the lone CR ends another.
    for (const auto& c : cases)
        EXPECT_EQ(Lines(t.file("f.txt", c.bytes)), c.lines) << c.bytes.toStdString();

    // A CR LF that straddles two reads of the file stays one line end, as
    // does a character cut in two.
    for (int at : {65535, 65534, 131071}) {
        QByteArray big(at, 'x');
        big += "\r\nnext\xc3\xa9";
        const QStringList lines = Lines(t.file("big.txt", big));
        ASSERT_EQ(lines.size(), 2) << at;
        EXPECT_EQ(lines[0].size(), at);
        EXPECT_EQ(lines[1], "nexté");
    }
    // The two bytes of é fall at 65535 and 65536.
    QByteArray cut(65535, 'x');
    cut += "\xc3\xa9";
    EXPECT_EQ(Lines(t.file("cut.txt", cut)).at(0).right(1), "é");
}

TEST(TextFileReader, ReadsWholeTextOrBytesAsStored) {
    TempTree t;
    const QByteArray raw("a\r\nb\xff\xe9z");
    const FileItem item = FileItem::FromPath(t.file("f", raw));
    {
        TextFileReader r = TextFileReader::Open(item);
        EXPECT_EQ(r.ReadLine(), "a");
        // 0xFF and the 0xE9 followed by 'z' are each invalid UTF-8, so each one becomes a U+FFFD.
        EXPECT_EQ(r.ReadAll(), QString("b\uFFFD\uFFFDz"));
        EXPECT_TRUE(r.EndOfFile());
        // Once the end is reached, ReadAll gives an empty string, not an error.
        EXPECT_EQ(r.ReadAll(), "");
    }
    // A fresh reader gives the bytes as stored, CR LF and bad bytes included.
    EXPECT_EQ(TextFileReader::Open(item).ReadAllBytes(), raw);
    // Latin-1 decodes every byte, and the CR LF is kept, so ReadAll does not convert line ends.
    EXPECT_EQ(TextFileReader::Open(item, TextEncodingTag::Latin1()).ReadAll(), QString::fromLatin1(raw));
}

TEST(TextFileReader, AnIncompleteCharacterAtTheEndShowsAndNoByteIsLost) {
    TempTree t;
    // The last character is cut short: it reads as U+FFFD, at the end of a
    // line or of a read, wherever the file's reads fall.
    for (int pad : {0, 65534, 65535}) {
        SCOPED_TRACE(pad);
        // "\xE2\x82" is the start of a three-byte character with its last byte missing. The pads
        // move it to the start of the file and across 64 KiB.
        const QByteArray raw = QByteArray(pad, 'x') + "ab\xE2\x82";
        const FileItem item = FileItem::FromPath(t.file("tail.txt", raw));
        // Decoding the whole array at once gives the reference that the reader must match.
        const QString whole = TextEncodingTag::UTF8().Decode(raw);
        ASSERT_TRUE(whole.startsWith(QString(pad, 'x') + "ab\uFFFD"));
        // The file has no line end, so ReadLine returns all of it, with the U+FFFD at its end.
        EXPECT_TRUE(TextFileReader::Open(item).ReadLine() == whole);
        EXPECT_TRUE(TextFileReader::Open(item).ReadAll() == whole);
    }
    // The bytes after a line are those stored, even with a character cut by
    // the file's reads and bytes that are not UTF-8.
    for (int pad : {65530, 65531, 65532}) {
        SCOPED_TRACE(pad);
        const QByteArray rest = QByteArray(pad, 'y') + "\xC3\xA9\xE2\x82\xAC\xFF\xFEz\r\n";
        const QByteArray raw = "first\r\n" + rest;
        TextFileReader r = TextFileReader::Open(FileItem::FromPath(t.file("bytes.txt", raw)));
        EXPECT_EQ(r.ReadLine(), "first");
        // The bytes come from the file, not from re-encoded text, so the bad bytes and the cut
        // characters come back unchanged.
        EXPECT_EQ(r.ReadAllBytes(), rest);
        EXPECT_TRUE(r.EndOfFile());
    }
    // A byte order mark goes from the text only, never from the bytes.
    const QByteArray marked = "\xEF\xBB\xBFone\n\xEF\xBB\xBFtwo";
    const FileItem m = FileItem::FromPath(t.file("bom.txt", marked));
    // Only a mark at the start of the file is dropped.
    TextFileReader r = TextFileReader::Open(m);
    EXPECT_EQ(r.ReadLine(), "one");
    EXPECT_EQ(r.ReadLine(), QString(QChar(0xFEFF)) + "two"); // inside the text it is a character
    // ReadAllBytes keeps the leading mark as it is.
    EXPECT_EQ(TextFileReader::Open(m).ReadAllBytes(), marked);
}

// With the UTF16 tag, the leading mark chooses the byte order, and line ends are found in 16-bit
// units. In little endian, U+0D0A is stored as the bytes LF and CR, and in big endian as CR and
// LF.
TEST(TextFileReader, SplitsUtf16LinesByCodeUnits) {
    TempTree t;
    // "a\u0D0A" holds the bytes of CR and LF inside a character: no line end.
    const QString text = QStringLiteral("a\u0D0A\r\nb\u0A00\nc");
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big ? "big endian" : "little endian");
        QStringEncoder enc(big ? QStringConverter::Utf16BE : QStringConverter::Utf16LE);
        const QByteArray raw =
            (big ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE")) + QByteArray(enc.encode(text));
        TextFileReader r =
            TextFileReader::Open(FileItem::FromPath(t.file("u16.txt", raw)), TextEncodingTag::UTF16());
        EXPECT_EQ(r.ReadLine(), QStringLiteral("a\u0D0A"));
        EXPECT_EQ(r.ReadLine(), QStringLiteral("b\u0A00"));
        // After two lines only "c" is left, with no mark before it.
        EXPECT_EQ(r.ReadAllBytes(), QByteArray(enc.encode(QStringLiteral("c"))));
    }
}

TEST(TextFileReader, RefusesWhatIsNoReadableFile) {
    TempTree t;
    t.dir("folder");
    t.symlink("dangling", t.abs("nowhere"));
    EXPECT_EQ(ErrorOf([&] { TextFileReader::Open(FileItem::FromPath(t.abs("missing"))); }), ENOENT);
    EXPECT_EQ(ErrorOf([&] { TextFileReader::Open(FileItem::FromPath(t.abs("folder"))); }), EISDIR);
    // The dangling link is followed, so it reads as a missing file.
    EXPECT_EQ(ErrorOf([&] { TextFileReader::Open(FileItem::FromPath(t.abs("dangling"))); }), ENOENT);
    EXPECT_NE(ErrorOf([&] { TextFileReader::Open(FileItem()); }), 0);
}

TEST(TextEncodingTag, NamesAndConversions) {
    const TextEncodingTag utf8 = TextEncodingTag::UTF8();
    const TextEncodingTag latin1 = TextEncodingTag::FromName("ISO-8859-1");
    // A default tag is UTF-8.
    EXPECT_TRUE(TextEncodingTag().IsUTF8());
    EXPECT_EQ(latin1, TextEncodingTag::Latin1());
    // An unknown name falls back to UTF-8.
    EXPECT_EQ(TextEncodingTag::FromName("no such encoding"), utf8);
    EXPECT_EQ(utf8.Encode("é€"), "\xc3\xa9\xe2\x82\xac");
    EXPECT_EQ(latin1.Encode("é"), "\xe9");
    EXPECT_EQ(utf8.Decode("\xc3\xa9"), "é");
    // ConvertFrom decodes the bytes as Latin-1 and encodes them as UTF-8, so each 0xE9 becomes two
    // bytes.
    EXPECT_EQ(utf8.ConvertFrom("\xe9t\xe9", latin1), "\xc3\xa9t\xc3\xa9");
    // The name of a tag round-trips through FromName.
    EXPECT_EQ(TextEncodingTag::FromName(utf8.Name()), utf8);
}
