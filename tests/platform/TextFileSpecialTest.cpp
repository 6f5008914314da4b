#include "platform/files/TextFileReader.h"

#include "FileTestHelpers.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using filetest::ErrorOf;
using platform::FileItem;
using platform::TextFileReader;

TEST(TextFileReaderSpecial, NamedPipeAndDeviceAreRefusedWithoutWaiting) {
    testsupport::TempTree t;
    ASSERT_EQ(::mkfifo(QFile::encodeName(t.abs("pipe")).constData(), 0600), 0);
    ::alarm(20); // a reader that waits for a writer would hang here: end the run instead
    EXPECT_NE(ErrorOf([&] { TextFileReader::Open(FileItem::FromPath(t.abs("pipe"))); }), 0);
    EXPECT_NE(ErrorOf([&] { TextFileReader::Open(FileItem::FromPath(QStringLiteral("/dev/zero"))); }), 0);
    ::alarm(0);
}
