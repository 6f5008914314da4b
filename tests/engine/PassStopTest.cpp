// What a stop costs, counted in the rows it touches rather than timed: a
// stop must be answered as fast for a million rows as for ten.
#include "engine/NameRules.h"
#include "engine/Pass.h"

#include <gtest/gtest.h>

using engine::Pass;
using platform::FileItem;

namespace {

// A list of many rows that holds nothing but counts what a pass asks of it.
class CountingList final : public engine::PassRows, public engine::PassWindow {
public:
    explicit CountingList(int64_t rows) : rows_(rows) {}

    int64_t Count() const override { return rows_; }
    int64_t Number(int64_t row) const override { return touch(row + 1); }
    const FileItem& ItemAt(int64_t) const override {
        static const FileItem none;
        touch(0);
        return none;
    }
    bool PathIs(int64_t, const QByteArray&, bool) const override { return touch(false); }
    FileListRow::Kind KindAt(int64_t) const override { return touch(FileListRow::Kind::File); }
    QString NewName(int64_t) const override { return touch(QString()); }
    bool Missing(int64_t) const override { return touch(false); }
    void Found(int64_t) override { touch(0); }
    void MarkMissing(int64_t) override { touch(0); }
    void SetPreview(int64_t, const FileListRow&) override { touch(0); }
    void MarkFailed(int64_t) override { touch(0); }
    void SetLocked(int64_t, bool) override { touch(0); }
    void MarkStopped(int64_t first, int64_t end) override {
        ++markCalls;
        if (first != marked) gap = true;
        marked = end;
    }
    void Renamed(int64_t, int64_t, const FileItem&, bool, const platform::ItemIdentity&) override {
        touch(0);
    }
    void MovedWithFolder(int64_t, int64_t, const FileItem&) override { touch(0); }
    void SetIdentity(int64_t, const platform::ItemIdentity&) override { touch(0); }
    bool FolderViewStep(const FileItem&) override { return touch(false); }
    void Yield() override { ++yields; }

    mutable int64_t touched = 0; // rows read or written one by one
    int64_t marked = 0;          // the rows marked stopped, from the first on
    int64_t markCalls = 0;
    int64_t yields = 0;
    bool gap = false; // a row left out between two marked runs

private:
    template <class T> T touch(T value) const {
        ++touched;
        return value;
    }
    int64_t rows_;
};

TEST(PassStop, AStopTouchesNoRowOneByOne) {
    constexpr int64_t kRows = 1'000'000;
    for (const bool apply : {false, true}) {
        SCOPED_TRACE(apply ? "apply" : "preview");
        CountingList list(kRows);
        Pass pass;
        pass.Start();
        EXPECT_FALSE(pass.Stop(list, list, apply));
        EXPECT_EQ(pass.NextRow(), kRows);
        EXPECT_EQ(list.touched, 0);
        if (apply) {
            // The rows not reached keep their preview.
            EXPECT_EQ(list.markCalls, 0);
        } else {
            // Every row left gets its mark, a block of rows at a time, with
            // a yield between blocks so that the window still answers.
            EXPECT_EQ(list.marked, kRows);
            EXPECT_FALSE(list.gap);
            EXPECT_LE(list.markCalls, kRows / 1000);
            EXPECT_GE(list.yields, list.markCalls - 1);
        }
    }
}

} // namespace
