#include "platform/files/TextFileReader.h"
#include "platform/files/TextFileWriter.h"

#include "FileTestHelpers.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using filetest::ErrorOf;
using platform::FileItem;
using platform::TextFileReader;
using platform::TextFileWriter;

TEST(TextFileReaderSpecial, NamedPipeAndDeviceAreRefusedWithoutWaiting) {
    testsupport::TempTree t;
    ASSERT_EQ(::mkfifo(QFile::encodeName(t.abs("pipe")).constData(), 0600), 0);
    ::alarm(20); // a reader that waits for a writer would hang here: end the run instead
    EXPECT_NE(ErrorOf([&] { TextFileReader::Open(FileItem::FromPath(t.abs("pipe"))); }), 0);
    EXPECT_NE(ErrorOf([&] { TextFileReader::Open(FileItem::FromPath(QStringLiteral("/dev/zero"))); }), 0);
    ::alarm(0);
}

// Put in place by a rename, the new file would take the place of a pipe or a
// device node, or of the one a link leads to (a file "switched off" by a link
// to /dev/null): the writer refuses them, and they stay as they are.
TEST(TextFileWriterSpecial, NamedPipeAndDeviceNodeAreRefusedAndStay) {
    testsupport::TempTree t;
    const QByteArray pipe = QFile::encodeName(t.abs("pipe"));
    const QByteArray node = QFile::encodeName(t.abs("null"));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    // Only the super-user makes a device node: anyone else's test takes the system's.
    const bool ownNode = ::geteuid() == 0;
    if (ownNode) {
        ASSERT_EQ(::mknod(node.constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    }
    t.symlink("to-pipe", t.abs("pipe"));
    t.symlink("to-null", ownNode ? t.abs("null") : QStringLiteral("/dev/null"));
    QStringList names{"pipe", "to-pipe", "to-null"};
    if (ownNode) names << "null";
    for (const QString& name : names) {
        EXPECT_NE(ErrorOf([&] {
                      TextFileWriter w = TextFileWriter::Create(FileItem::FromPath(t.abs(name)));
                      w.Write(QStringLiteral("text"));
                      w.Close();
                  }),
                  0)
            << name.toStdString();
    }
    struct stat st {};
    ASSERT_EQ(::lstat(pipe.constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(::lstat(ownNode ? node.constData() : "/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    names.sort();
    EXPECT_EQ(QDir(t.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              names);
}
