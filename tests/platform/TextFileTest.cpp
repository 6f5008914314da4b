#include "platform/TextEncodingTag.h"
#include "platform/TextFileReader.h"
#include "platform/TextFileWriter.h"

#include "FileTestHelpers.h"
#include "support/TestSupport.h"

#include <QFile>
#include <cerrno>
#include <gtest/gtest.h>

using filetest::Content;
using filetest::ErrorOf;
using platform::FileError;
using platform::FileItem;
using platform::TextEncodingTag;
using platform::TextFileReader;
using platform::TextFileWriter;
using testsupport::TempTree;

namespace {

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
    EXPECT_EQ(FileItem::FromPath(t.path()).Count(), 1); // no temporary file left

    // Interrupted writes leave the old file whole.
    {
        TextFileWriter w = TextFileWriter::Create(item);
        w.Write("half written");
    }
    {
        TextFileWriter w = TextFileWriter::Create(item);
        w.Write("cancelled");
        w.Cancel();
        w.Close();
    }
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

TEST(TextFileWriter, CreatesNewFilesInTheChosenEncoding) {
    TempTree t;
    const FileItem item = FileItem::FromPath(t.abs("new.txt"));
    TextFileWriter w = TextFileWriter::Create(item, TextEncodingTag::Latin1());
    w.Write("é\n");
    w.SetEncoding(TextEncodingTag::UTF8());
    w.Write("é");
    w.Close();
    EXPECT_EQ(Content(item.NativePath()), "\xe9\n\xc3\xa9");
}

TEST(TextFileWriter, RefusalsRaiseAndChangeNothing) {
    TempTree t;
    const QString locked = t.file("locked.txt", "keep");
    FileItem::FromPath(locked).SetLocked(true);
    t.dir("folder");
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
        {"caf\xc3\xa9\r\n", {"café"}},
    };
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
        EXPECT_EQ(r.ReadAll(), QString("b\uFFFD\uFFFDz"));
        EXPECT_TRUE(r.EndOfFile());
        EXPECT_EQ(r.ReadAll(), "");
    }
    EXPECT_EQ(TextFileReader::Open(item).ReadAllBytes(), raw);
    EXPECT_EQ(TextFileReader::Open(item, TextEncodingTag::Latin1()).ReadAll(), QString::fromLatin1(raw));
}

TEST(TextFileReader, RefusesWhatIsNoReadableFile) {
    TempTree t;
    t.dir("folder");
    t.symlink("dangling", t.abs("nowhere"));
    EXPECT_EQ(ErrorOf([&] { TextFileReader::Open(FileItem::FromPath(t.abs("missing"))); }), ENOENT);
    EXPECT_EQ(ErrorOf([&] { TextFileReader::Open(FileItem::FromPath(t.abs("folder"))); }), EISDIR);
    EXPECT_EQ(ErrorOf([&] { TextFileReader::Open(FileItem::FromPath(t.abs("dangling"))); }), ENOENT);
    EXPECT_NE(ErrorOf([&] { TextFileReader::Open(FileItem()); }), 0);
}

TEST(TextEncodingTag, NamesAndConversions) {
    const TextEncodingTag utf8 = TextEncodingTag::UTF8();
    const TextEncodingTag latin1 = TextEncodingTag::FromName("ISO-8859-1");
    EXPECT_TRUE(TextEncodingTag().IsUTF8());
    EXPECT_EQ(latin1, TextEncodingTag::Latin1());
    EXPECT_EQ(TextEncodingTag::FromName("no such encoding"), utf8);
    EXPECT_EQ(utf8.Encode("é€"), "\xc3\xa9\xe2\x82\xac");
    EXPECT_EQ(latin1.Encode("é"), "\xe9");
    EXPECT_EQ(utf8.Decode("\xc3\xa9"), "é");
    EXPECT_EQ(utf8.ConvertFrom("\xe9t\xe9", latin1), "\xc3\xa9t\xc3\xa9");
    EXPECT_EQ(TextEncodingTag::FromName(utf8.Name()), utf8);
}
