// When a folder's names, read once, are trusted from its change time.
#include "platform/files/ListingMark.h"

#include "support/FullDisk.h"
#include "support/TestSupport.h"

#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using platform::ListingMark;

namespace {

timespec At(double seconds) {
    const long whole = long(seconds);
    return {whole, long((seconds - double(whole)) * 1e9 + 0.5)};
}

TEST(ListingMark, TrustsNamesReadAWholeTimeStepAfterTheLastChange) {
    struct Case {
        const char* what;
        double changed, readAt, changedNow;
        bool local;
        bool holds;
    };
    for (const Case& c : {
             Case{"changed long before", 100.0, 110.0, 100.0, true, true},
             Case{"changed since", 100.0, 110.0, 111.0, true, false},
             // One-second and two-second steps: a change after the reading
             // may leave the time as it was.
             Case{"same second", 100.0, 100.6, 100.0, true, false},
             Case{"within a FAT step", 100.0, 102.0, 100.0, true, false},
             Case{"just past a FAT step", 100.0, 102.2, 100.0, true, true},
             // Ahead of this machine's clock: another clock's time.
             Case{"in the future", 110.0, 100.0, 110.0, true, false},
             Case{"network", 100.0, 110.0, 100.0, false, false},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ListingMark::Of(At(c.changed), At(c.readAt), c.local).Holds(At(c.changedNow)), c.holds);
    }
    EXPECT_FALSE(ListingMark().Holds(At(0)));
}

// Disks of this machine, a stick through FUSE included, keep its clock.
TEST(ListingMark, LocalDisksKeepThisMachinesTimes) {
    testsupport::TempTree t;
    const QString fuse = t.dir(QStringLiteral("fuse"));
    testsupport::FuseDisk stick(fuse, t.path());
    for (const QString& folder : {t.path(), stick.usable() ? fuse : QString()}) {
        if (folder.isEmpty()) continue;
        SCOPED_TRACE(folder.toStdString());
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        EXPECT_TRUE(platform::KeepsLocalTimes(fd));
        ::close(fd);
    }
}

} // namespace
