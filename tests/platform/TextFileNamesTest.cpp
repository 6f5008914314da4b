/*
 * Writes one file whose native name is not valid UTF-8 and one whose name is, then lists the
 * folder. Either the write succeeded and the only entry has exactly the asked bytes, or FileError
 * was raised and the folder is empty.
 */
#include "platform/files/TextFileWriter.h"

#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using platform::FileError;
using platform::FileItem;
using platform::TextFileWriter;

TEST(TextFileWriterNames, NameThatIsNotUtf8IsWrittenInPlaceOrRefused) {
    // Never a success that wrote a file of another name.
    testsupport::TempTree t;
    const QByteArray folder = QFile::encodeName(t.path());
    for (const QByteArray& name : {QByteArray("caf\xe9.txt"), QByteArray("ok-\xc3\xa9.txt")}) {
        SCOPED_TRACE(name.toStdString());
        const FileItem dir = FileItem::FromNativePath(folder);
        const FileItem item = dir.NativeChild(name);
        bool written = false;
        try {
            TextFileWriter w = TextFileWriter::Create(item);
            w.Write(u"new"_qs);
            w.Close();
            written = true;
        } catch (const FileError&) {
        }
        const QList<FileItem> children = dir.Children();
        if (written) {
            ASSERT_EQ(children.size(), 1);
            EXPECT_EQ(children[0].NativeName(), name);
        } else {
            EXPECT_TRUE(children.isEmpty());
        }
        // The folder is emptied after each name, so the next name's count starts from zero.
        for (const FileItem& c : children)
            c.Remove();
        if (name.startsWith("ok")) {
            EXPECT_TRUE(written);
        }
    }
}
