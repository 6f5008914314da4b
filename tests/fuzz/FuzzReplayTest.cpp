// Every stored fuzz input, corpus and crash reproducers alike, goes once more
// through the entry its fuzz program calls: what a fuzzer found stays mended.
#include "FuzzEntries.h"
#include "support/GlobalState.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QStringList Inputs(const QString& target) {
    QStringList files;
    for (const char* kind : {"corpus", "crashes"}) {
        const QDir dir(QStringLiteral(RB_SOURCE_DIR "/tests/fuzz/%1/%2").arg(QLatin1String(kind), target));
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
            files << dir.filePath(name);
    }
    return files;
}

} // namespace

TEST(FuzzReplay, EveryStoredInputReadsCleanly) {
    for (const QString& target : fuzzentry::Targets()) {
        const fuzzentry::Entry entry = fuzzentry::EntryOf(target);
        ASSERT_NE(entry, nullptr) << target.toStdString();
        const QStringList files = Inputs(target);
        EXPECT_FALSE(files.isEmpty()) << "no corpus for " << target.toStdString();
        for (const QString& path : files) {
            SCOPED_TRACE(path.toStdString());
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            testsupport::GlobalStateGuard guard;
            entry(f.readAll());
        }
    }
}
