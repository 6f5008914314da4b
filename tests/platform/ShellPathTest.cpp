#include "platform/files/FileItem.h"

#include <gtest/gtest.h>

// The shell path is a word a POSIX shell reads back as the native path.
TEST(FileItemShellPath, QuotesOnlyWhatAShellWouldRead) {
    const struct {
        const char* path;
        const char* shell;
    } cases[] = {
        {"/tmp/plain-name_1.txt", "/tmp/plain-name_1.txt"},
        {"/tmp/a b.txt", "'/tmp/a b.txt'"},
        {"/tmp/it's.txt", "'/tmp/it'\\''s.txt'"},
        {"/tmp/$HOME;rm", "'/tmp/$HOME;rm'"},
        {"/tmp/été", "'/tmp/été'"},
        {"/", "/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::FileItem::FromPath(QString::fromUtf8(c.path)).ShellPath(),
                  QString::fromUtf8(c.shell))
            << c.path;
}
