#include "platform/files/FileItem.h"

#include <QFile>
#include <QProcess>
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

// A name may hold control characters: pasted raw into a terminal, a line end
// or an escape sequence would act there. They are spelled out, and the shell
// still reads the word back as the path.
TEST(FileItemShellPath, ControlCharactersAreSpelledOut) {
    const QByteArray paths[] = {"/tmp/a\nb.txt", "/tmp/x\x1b[201~;rm -f y\r.txt",
                                "/tmp/t\tab\x7f\x01\xc3\xa9'"};
    for (const QByteArray& path : paths) {
        const QString word = platform::FileItem::FromNativePath(path).ShellPath();
        for (const QChar c : word)
            EXPECT_FALSE(c.unicode() < 0x20 || c.unicode() == 0x7f) << word.toStdString();
        QProcess bash;
        bash.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("printf %s ") + word});
        ASSERT_TRUE(bash.waitForFinished(10000));
        EXPECT_EQ(bash.readAllStandardOutput(), path) << word.toStdString();
    }
}
