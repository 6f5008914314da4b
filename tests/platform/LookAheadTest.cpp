// Looks asked ahead on a thread of their own: each one taken is what a look
// of its own would have told at that moment, and an ask forgotten or not
// matching is never taken for another.
#include "platform/files/LookAhead.h"

#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::FileItem;
using platform::FolderHandle;
using platform::LookAhead;
using testsupport::TempTree;

namespace {

std::shared_ptr<const FolderHandle> Held(const TempTree& t, const char* rel) {
    return FolderHandle::Open(FileItem::FromPath(t.abs(QString::fromUtf8(rel))));
}

void ExpectSame(const FolderHandle::Entry& a, const FolderHandle::Entry& b, const char* what) {
    EXPECT_EQ(a.identity, b.identity) << what;
    EXPECT_EQ(a.identity.stamp, b.identity.stamp) << what;
    EXPECT_EQ(a.locked, b.locked) << what;
    EXPECT_EQ(a.modified, b.modified) << what;
}

} // namespace

TEST(LookAhead, EachLookTakenIsTheLookOfItsName) {
    TempTree t;
    t.file("a/one.txt", "1");
    t.file("a/two.txt", "2");
    t.dir("a/sub");
    t.file("b/three.txt", "3");
    ASSERT_EQ(::chmod(QFile::encodeName(t.abs("a/two.txt")).constData(), 0444), 0);
    ASSERT_EQ(::link(QFile::encodeName(t.abs("a/one.txt")).constData(),
                     QFile::encodeName(t.abs("b/one-again.txt")).constData()),
              0);
    const auto a = Held(t, "a"), b = Held(t, "b");
    struct Case {
        std::shared_ptr<const FolderHandle> folder;
        const char* name;
    };
    const std::vector<Case> cases = {{a, "one.txt"}, {a, "two.txt"},      {a, "sub"},
                                     {a, "missing"}, {b, "three.txt"},    {b, "one-again.txt"},
                                     {a, "one.txt"}, {b, "\xff-not-utf8"}};
    LookAhead ahead;
    // More than it holds at once, asked as room comes, as a pass does.
    for (int round = 0; round < 5; ++round) {
        size_t asked = 0;
        for (size_t k = 0; k < cases.size(); ++k) {
            for (; asked < cases.size() && !ahead.Full(); ++asked)
                ahead.Ask(int64_t(round * 100 + asked), cases[asked].folder, QByteArray(cases[asked].name));
            if (round % 2) ahead.Settle();
            const QByteArray name(cases[k].name);
            const std::optional<FolderHandle::Entry> taken =
                ahead.Take(round * 100 + int64_t(k), *cases[k].folder, name);
            // Made by then, or left to the caller.
            if (round % 2) {
                ASSERT_TRUE(taken.has_value()) << cases[k].name;
            }
            if (taken) ExpectSame(*taken, cases[k].folder->Look(name), cases[k].name);
        }
    }
    const FolderHandle::Entry two = a->Look("two.txt");
    EXPECT_TRUE(two.locked);
    EXPECT_TRUE(a->Look("missing").identity.IsNull());
}

// Only the ask made for that key, folder and name is taken; asks of keys
// passed are let go, later ones wait for their key.
TEST(LookAhead, AnAskIsTakenOnlyForItsOwnKeyFolderAndName) {
    TempTree t;
    t.file("a/x.txt");
    t.file("a/y.txt");
    t.file("b/x.txt");
    const auto a = Held(t, "a"), b = Held(t, "b");
    LookAhead ahead;
    ahead.Ask(1, a, "x.txt");
    ahead.Ask(3, a, "y.txt");
    ahead.Ask(4, a, "x.txt");
    ahead.Ask(5, a, "y.txt");
    ahead.Settle();
    EXPECT_FALSE(ahead.Take(0, *a, "x.txt")) << "a key not asked";
    EXPECT_FALSE(ahead.Take(2, *a, "y.txt")) << "a key not asked, after one let go";
    EXPECT_TRUE(ahead.Take(3, *a, "y.txt"));
    EXPECT_FALSE(ahead.Take(4, *b, "x.txt")) << "another folder";
    EXPECT_FALSE(ahead.Take(5, *a, "Y.txt")) << "another name";
    EXPECT_FALSE(ahead.Take(5, *a, "y.txt")) << "taken once only";
}

// Asks dropped are never taken, and leave their room to new ones.
TEST(LookAhead, DroppedAsksAreNeverTaken) {
    TempTree t;
    t.file("a/Photo.JPG");
    t.file("a/other.txt");
    const auto a = Held(t, "a");
    LookAhead ahead;
    ahead.Ask(3, a, "Photo.JPG");
    ahead.Ask(4, a, "other.txt");
    ahead.Settle();
    ahead.Drop();
    EXPECT_FALSE(ahead.Take(3, *a, "Photo.JPG"));
    EXPECT_FALSE(ahead.Take(4, *a, "other.txt"));
    // Room again for as many asks as ever.
    for (int k = 0; k < int(LookAhead::kDepth); ++k) {
        EXPECT_FALSE(ahead.Full()) << k;
        ahead.Ask(10 + k, a, "other.txt");
    }
    EXPECT_TRUE(ahead.Full());
}

// The folders asked in are let go at once when released, and what is still
// asked when it ends is waited for (the folder stays open until then).
TEST(LookAhead, ReleaseLetsTheFoldersGo) {
    TempTree t;
    t.file("a/x.txt");
    auto a = Held(t, "a");
    {
        LookAhead ahead;
        for (int k = 0; k < 8; ++k)
            ahead.Ask(k, a, "x.txt");
        EXPECT_GT(a.use_count(), 1);
        ahead.Release();
        EXPECT_EQ(a.use_count(), 1);
        for (int k = 8; k < 12; ++k)
            ahead.Ask(k, a, "x.txt");
    }
    EXPECT_EQ(a.use_count(), 1);
}
