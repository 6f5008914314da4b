// A folder read through its handle: the listing's kinds, and what one look
// at a name tells (identity, lock, date), as the adding run's walk uses them.
#include "platform/files/FolderHandle.h"

#include "FileTestHelpers.h"
#include "support/TestSupport.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using filetest::ErrorOf;
using platform::DateTimeStamp;
using platform::FileItem;
using platform::FolderHandle;
using platform::ItemIdentity;
using Kind = platform::ItemIdentity::Kind;
using testsupport::TempTree;

namespace {

// Sets an item's own date, to the nanosecond, never through a link.
void SetDate(const QString& path, qint64 sec, long nsec) {
    // The first timespec is the access time, which UTIME_OMIT leaves unchanged; the second sets
    // the modification time to the given seconds and nanoseconds.
    const struct timespec ts[2] = {{0, UTIME_OMIT}, {sec, nsec}};
    // AT_SYMLINK_NOFOLLOW gives a link its own date instead of changing its target's; a failing
    // ASSERT here only returns from the helper, so the calling test goes on.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), ts, AT_SYMLINK_NOFOLLOW), 0);
}

} // namespace

// The expected order is by raw bytes: "." (0x2E) sorts before letters and the 0xFF lead byte sorts
// last, so the odd name ends the list.
TEST(FolderHandle, ListingGivesEachNameWithItsKindInByteOrder) {
    TempTree t;
    t.file("d/b.txt");
    t.file("d/.h");
    t.dir("d/a");
    // The link points at a name that does not exist, so its kind must come from the link itself
    // and not from a target.
    t.symlink("d/c", t.abs("d/missing"));
    // A FIFO is neither file, folder nor link, and is expected to be listed as Other.
    ASSERT_EQ(::mkfifo(QFile::encodeName(t.abs("d/fifo")).constData(), 0600), 0);
    // A name whose bytes are not UTF-8 keeps them.
    const QByteArray odd("\xff\xfe.txt");
    // The path is joined from raw bytes rather than through QString, so the invalid UTF-8 reaches
    // the file system unchanged.
    const int fd = ::open((QFile::encodeName(t.abs("d")) + '/' + odd).constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);

    const auto h = FolderHandle::Open(FileItem::FromPath(t.abs("d")));
    const std::vector<FolderHandle::Listed> listed = h->List();
    const std::vector<std::pair<QByteArray, Kind>> expected{{".h", Kind::File},    {"a", Kind::Folder},
                                                            {"b.txt", Kind::File}, {"c", Kind::Link},
                                                            {"fifo", Kind::Other}, {odd, Kind::File}};
    // Checking the sizes first with ASSERT keeps the index loop from reading past either vector.
    ASSERT_EQ(listed.size(), expected.size());
    std::vector<QByteArray> names;
    for (size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(listed[i].name, expected[i].first) << i;
        EXPECT_EQ(int(listed[i].kind), int(expected[i].second)) << listed[i].name.toStdString();
        names.push_back(expected[i].first);
    }
    // Names() must give the same names in the same byte order as List().
    EXPECT_EQ(h->Names(), names);
}

TEST(FolderHandle, OneLookTellsIdentityLockAndDateAsAtThePath) {
    TempTree t;
    const QString locked = t.file("d/locked.txt");
    const QString folder = t.dir("d/sub");
    const QString link = t.symlink("d/link", locked);
    // The dates cover a fraction of a second, one day before 1970 (-86400) and a link's own date
    // set apart from its target's.
    SetDate(locked, 1236967382, 123456789);
    SetDate(folder, -86400, 0);
    SetDate(link, 1000000000, 5);
    // Mode 0444 clears every write bit, and the look is expected to report the file as locked.
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0444), 0);

    struct Case {
        QByteArray name;
        Kind kind;
        bool locked;
        DateTimeStamp date;
    };
    const Case cases[] = {
        {"locked.txt", Kind::File, true, DateTimeStamp::FromSecondsSince1970(qint64(1236967382), 123456789)},
        {"sub", Kind::Folder, false, DateTimeStamp::FromSecondsSince1970(qint64(-86400))},
        // The link itself: its own date, never locked, whatever its target.
        {"link", Kind::Link, false, DateTimeStamp::FromSecondsSince1970(qint64(1000000000), 5)},
        {"missing", Kind::None, false, DateTimeStamp()},
    };
    const FileItem d = FileItem::FromPath(t.abs("d"));
    const auto h = FolderHandle::Open(d);
    for (const Case& c : cases) {
        const FileItem item = d.NativeChild(c.name);
        // Look by name through the open handle and LookAt on a full item are held to the same
        // expectations, so the two must agree field by field.
        for (const FolderHandle::Entry& e : {h->Look(c.name), FolderHandle::LookAt(item)}) {
            EXPECT_EQ(int(e.identity.kind), int(c.kind)) << c.name.toStdString();
            // ItemIdentity::Of(item) serves as the reference, so the missing name's identity is
            // compared with it as well.
            EXPECT_EQ(e.identity, ItemIdentity::Of(item)) << c.name.toStdString();
            EXPECT_EQ(e.locked, c.locked) << c.name.toStdString();
            EXPECT_EQ(e.modified, c.date) << c.name.toStdString();
        }
    }
    // Nothing lies below a file; no item is no path.
    EXPECT_TRUE(FolderHandle::LookAt(FileItem::FromPath(locked + "/below")).identity.IsNull());
    EXPECT_EQ(ErrorOf([] { FolderHandle::LookAt(FileItem()); }), EINVAL);
}
