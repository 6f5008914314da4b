#include "platform/runtime/LargeTables.h"

#include <QByteArray>
#include <QFile>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {
// The lines /proc/self/smaps gives for the mapping that holds p.
QByteArray MappingOf(const void* p) {
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly)) return {};
    QByteArray found;
    bool in = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const int dash = line.indexOf('-'), space = line.indexOf(' ');
        bool okFrom = false, okTo = false;
        const uint64_t from = dash > 0 ? line.left(dash).toULongLong(&okFrom, 16) : 0;
        const uint64_t to =
            dash > 0 && space > dash ? line.mid(dash + 1, space - dash - 1).toULongLong(&okTo, 16) : 0;
        if (okFrom && okTo) in = uintptr_t(p) >= from && uintptr_t(p) < to;
        if (in) found += line + '\n';
    }
    return found;
}
} // namespace

// A large table lies on huge page bounds in a mapping of its own advised for
// huge pages, reads as written, and its mapping goes
// with it; a small one comes from the heap.
TEST(LargeTables, LargeTablesAreMappedForHugePagesAndSmallOnesComeFromTheHeap) {
    using Table = std::vector<uint32_t, platform::LargeTableAllocator<uint32_t>>;
    const void* at = nullptr;
    {
        Table big(platform::kLargeTableBytes / sizeof(uint32_t) + 1);
        for (size_t k = 0; k < big.size(); k += 1000)
            big[k] = uint32_t(k);
        at = big.data();
        EXPECT_EQ(uintptr_t(at) % (size_t(2) << 20), 0u);
        const QByteArray mapping = MappingOf(at);
        ASSERT_FALSE(mapping.isEmpty());
        // "hg": advised for huge pages, whether or not the kernel has them now.
        const qsizetype flags = mapping.indexOf("VmFlags:");
        ASSERT_GE(flags, 0) << mapping.constData();
        EXPECT_TRUE(mapping.mid(flags).split('\n').first().split(' ').contains("hg")) << mapping.constData();
        for (size_t k = 0; k < big.size(); k += 1000)
            ASSERT_EQ(big[k], uint32_t(k));
    }
    EXPECT_TRUE(MappingOf(at).isEmpty());

    Table small(1000, 7);
    EXPECT_NE(uintptr_t(small.data()) % (size_t(2) << 20), 0u);
    EXPECT_EQ(small[999], 7u);
    std::basic_string<char, std::char_traits<char>, platform::LargeTableAllocator<char>> text(
        platform::kLargeTableBytes, 'x');
    text += "end";
    EXPECT_EQ(text.substr(text.size() - 4), "xend");
}

// A block table holds what it was given in order, past many blocks, and
// what it holds stays where it is while it grows.
TEST(LargeTables, BlockTablesKeepTheirItemsInPlaceAsTheyGrow) {
    platform::BlockTable<std::pair<uint64_t, uint32_t>> table;
    EXPECT_TRUE(table.empty());
    table.push_back({0, 0});
    const auto* first = &table[0];
    const size_t n = 3 * platform::kLargeTableBytes / sizeof(table[0]) + 5;
    for (size_t k = 1; k < n; ++k)
        table.push_back({k * 3, uint32_t(k)});
    EXPECT_EQ(&table[0], first);
    ASSERT_EQ(table.size(), n);
    for (size_t k = 0; k < n; k += 997)
        ASSERT_EQ(table[k], std::make_pair(uint64_t(k * 3), uint32_t(k))) << k;
    EXPECT_EQ(table[n - 1].second, uint32_t(n - 1));
    platform::BlockTable<std::pair<uint64_t, uint32_t>>().swap(table);
    EXPECT_TRUE(table.empty());
}

// A table read once in order gives back the blocks read, their items
// destroyed, while the items after them stay and the table still grows,
// also when every block it had is given back.
TEST(LargeTables, BlockTablesGiveBackTheBlocksRead) {
    using Item = std::shared_ptr<int>;
    const auto counted = std::make_shared<int>(0);
    platform::BlockTable<Item> table;
    const size_t perBlock = platform::kLargeTableBytes / sizeof(Item);
    for (size_t k = 0; k < 2 * perBlock; ++k)
        table.push_back(counted);
    const void* first = &table[0];
    const void* second = &table[perBlock];
    ASSERT_EQ(counted.use_count(), long(2 * perBlock + 1));

    table.ReleaseBefore(perBlock - 1); // the first block not wholly read
    EXPECT_FALSE(MappingOf(first).isEmpty());
    table.ReleaseBefore(perBlock + 1);
    EXPECT_TRUE(MappingOf(first).isEmpty());
    EXPECT_FALSE(MappingOf(second).isEmpty());
    EXPECT_EQ(counted.use_count(), long(perBlock + 1));
    EXPECT_EQ(table[perBlock + 1], counted);

    table.ReleaseBefore(2 * perBlock);
    EXPECT_TRUE(MappingOf(second).isEmpty());
    EXPECT_EQ(counted.use_count(), 1);
    table.push_back(std::make_shared<int>(42));
    ASSERT_EQ(table.size(), 2 * perBlock + 1);
    EXPECT_EQ(*table[2 * perBlock], 42);
}
