#include "codec/level_sizes.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

namespace wavebench {
namespace {

TEST(LevelSizesTest, DivisorIsTwoToTheLevel) {
    EXPECT_EQ(levelDivisor(1), 2);
    EXPECT_EQ(levelDivisor(4), 16);
    EXPECT_EQ(levelDivisor(7), 128);
    EXPECT_EQ(levelDivisor(14), 16384);
}

// Block columns per level for the widths 128, 130, 131, 150 and 152, each rounded on its
// own from the full width, ties to even (130 / 4 = 32.5 -> 32, 150 / 4 = 37.5 -> 38).
struct LevelSizeRow {
    int level;
    std::array<std::int16_t, 5> blocks;
};

std::ostream& operator<<(std::ostream& out, const LevelSizeRow& r) {
    return out << "level " << r.level;
}

constexpr std::array<std::int16_t, 5> kWidths = {128, 130, 131, 150, 152};

class LevelBlocksTest : public ::testing::TestWithParam<LevelSizeRow> {};

TEST_P(LevelBlocksTest, MatchesTheTable) {
    const LevelSizeRow& row = GetParam();
    for (std::size_t k = 0; k < kWidths.size(); ++k) {
        EXPECT_EQ(levelBlocks(kWidths[k], levelDivisor(row.level)), row.blocks[k])
            << "width " << kWidths[k];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, LevelBlocksTest,
    ::testing::Values(LevelSizeRow{1, {64, 65, 66, 75, 76}}, LevelSizeRow{2, {32, 32, 33, 38, 38}},
                      LevelSizeRow{3, {16, 16, 16, 19, 19}}, LevelSizeRow{4, {8, 8, 8, 9, 10}},
                      LevelSizeRow{5, {4, 4, 4, 5, 5}}, LevelSizeRow{6, {2, 2, 2, 2, 2}},
                      LevelSizeRow{7, {1, 1, 1, 1, 1}}),
    [](const auto& info) { return "level" + std::to_string(info.param.level); });

TEST(LevelBlocksTest, HalfwaySizesGoToEven) {
    EXPECT_EQ(levelBlocks(129, 2), 64);  // 64.5
    EXPECT_EQ(levelBlocks(131, 2), 66);  // 65.5
    EXPECT_EQ(levelBlocks(64, 128), 0);  // 0.5: a level that writes nothing
    EXPECT_EQ(levelBlocks(96, 64), 2);   // 1.5
}

// Columns a level reads: twice its block columns, for the widths 128, 130, 131 and 150.
TEST(LevelReachTest, TwiceTheBlocksOfTheLevel) {
    EXPECT_EQ(levelReach(128, 1), 128);
    EXPECT_EQ(levelReach(128, 2), 64);
    EXPECT_EQ(levelReach(128, 7), 2);
    EXPECT_EQ(levelReach(130, 2), 64);   // 32.5 -> 32 blocks
    EXPECT_EQ(levelReach(131, 1), 132);  // 65.5 -> 66 blocks, one past the region
    EXPECT_EQ(levelReach(150, 2), 76);   // 37.5 -> 38 blocks
    EXPECT_EQ(levelReach(64, 7), 0);     // 0.5 -> 0 blocks
}

// Last row (or column) copied back after each synthesis level, for regions 128 and 130,
// beside the last row that unlet rebuilt for 130: 2 * round(130 / p) - 1. The copy-back
// reaches one past it after levels 3 and 2 (32 and 64 against 31 and 63).
struct CopyBackRow {
    int level;
    std::int16_t last128, last130, rebuilt130;
};

std::ostream& operator<<(std::ostream& out, const CopyBackRow& r) {
    return out << "after level " << r.level;
}

class CopyBackTest : public ::testing::TestWithParam<CopyBackRow> {};

TEST_P(CopyBackTest, MatchesTheTable) {
    const CopyBackRow& row = GetParam();
    const std::int16_t p = levelDivisor(row.level);
    EXPECT_EQ(copyBackLast(128, p), row.last128);
    EXPECT_EQ(copyBackLast(130, p), row.last130);
    EXPECT_EQ(2 * levelBlocks(130, p) - 1, row.rebuilt130);
}

INSTANTIATE_TEST_SUITE_P(Table, CopyBackTest,
                         ::testing::Values(CopyBackRow{7, 1, 1, 1}, CopyBackRow{6, 3, 3, 3},
                                           CopyBackRow{5, 7, 7, 7}, CopyBackRow{4, 15, 15, 15},
                                           CopyBackRow{3, 31, 32, 31}, CopyBackRow{2, 63, 64, 63},
                                           CopyBackRow{1, 127, 129, 129}),
                         [](const auto& info) {
                             return "after_level" + std::to_string(info.param.level);
                         });

// The subtraction lies inside the rounding: 131 / 1 - 1 = 130 for level 1, and for 150
// after level 2: 150 / 2 - 1 = 74, after level 3: 150 / 4 - 1 = 36.5 -> 36.
TEST(CopyBackTest, SubtractionInsideTheRounding) {
    EXPECT_EQ(copyBackLast(131, 2), 130);
    EXPECT_EQ(copyBackLast(150, 4), 74);
    EXPECT_EQ(copyBackLast(150, 8), 36);
    EXPECT_EQ(copyBackLast(150, 16), 18);  // 18.75 - 1 = 17.75 -> 18
}

}  // namespace
}  // namespace wavebench
