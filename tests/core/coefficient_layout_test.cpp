#include "codec/coefficient_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "codec/level_sizes.h"
#include "codec/multilevel.h"

namespace wavebench {
namespace {

struct PlaceRow {
    const char* name;
    int w, h, levelCount, x, y;
    CoefficientPlace expected;
};

// clang-format off
constexpr std::array<PlaceRow, 16> kPlaces = {{
    // 128 x 128, 2 levels: averages 32 x 32, level 2 up to 64, level 1 beyond.
    {"avg_corner",          128, 128, 2,   0,   0, {Quadrant::Averages,  2}},
    {"avg_last",            128, 128, 2,  31,  31, {Quadrant::Averages,  2}},
    {"right_2",             128, 128, 2,  32,   0, {Quadrant::RightHand, 2}},
    {"lower_2",             128, 128, 2,  31,  32, {Quadrant::Lower,     2}},
    {"diagonal_2",          128, 128, 2,  63,  63, {Quadrant::Diagonal,  2}},
    {"right_1",             128, 128, 2,  64,   0, {Quadrant::RightHand, 1}},
    {"lower_1",             128, 128, 2,   0, 127, {Quadrant::Lower,     1}},
    {"diagonal_1",          128, 128, 2, 127,  64, {Quadrant::Diagonal,  1}},
    // The window's Y count: a 4 x 4 corner.
    {"five_levels_avg",     128, 128, 5,   3,   3, {Quadrant::Averages,  5}},
    {"five_levels_right",   128, 128, 5,   4,   0, {Quadrant::RightHand, 5}},
    // 130 wide, 2 levels: level 1 has 65 block columns, level 2 only 32 (32.5 -> 32), so
    // column 64 keeps a level-1 average.
    {"odd_avg_1_left",      130, 130, 2,  64,  10, {Quadrant::Averages,  1}},
    // 129 wide: 64 block columns reach 128, so the last column is written by no level.
    {"beyond_every_level",  129, 128, 1, 128,   5, {Quadrant::Outside,   0}},
    // 6 wide, 2 levels: level 2 has 2 blocks (1.5 -> 2) and reaches column 3, which
    // level 1's right-hand quadrant had.
    {"coarse_over_fine",      6,   6, 2,   3,   0, {Quadrant::RightHand, 2}},
    {"outside_region",      128, 128, 2, 128,   0, {Quadrant::Outside,   0}},
    {"negative",            128, 128, 2,  -1,   0, {Quadrant::Outside,   0}},
    {"no_levels",           128, 128, 0,   5,   5, {Quadrant::Outside,   0}},
}};
// clang-format on

class CoefficientPlaceTest : public ::testing::TestWithParam<PlaceRow> {};

TEST_P(CoefficientPlaceTest, MatchesTheLayout) {
    const PlaceRow& row = GetParam();
    const CoefficientPlace place = coefficientPlace(row.w, row.h, row.levelCount, row.x, row.y);
    EXPECT_EQ(static_cast<int>(place.quadrant), static_cast<int>(row.expected.quadrant));
    EXPECT_EQ(place.level, row.expected.level);
}

INSTANTIATE_TEST_SUITE_P(Layout, CoefficientPlaceTest, ::testing::ValuesIn(kPlaces),
                         [](const auto& info) { return std::string(info.param.name); });

// The layout against the transform itself: samples of one level except at (1, 0) give, at
// every level, differences only in the first block, so each nonzero detail must sit at the
// first position of the quadrant the layout names; a wrong level or quadrant bound puts it
// elsewhere. (Sizes whose blocks reach past the region mix in other values at the edge.)
TEST(CoefficientPlaceTest, NonzeroDetailsSitAtTheirQuadrantsStart) {
    for (int side : {128, 130, 96}) {
        for (int levelCount : {1, 3, 5}) {
            Plane samples;
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) samples.set(x, y, 100.0f);
            }
            samples.set(1, 0, 60.0f);
            Plane wave;
            const auto s16 = static_cast<std::int16_t>(side);
            ToManyWave(samples, wave, s16, s16, 0, static_cast<std::int16_t>(levelCount));
            int nonzero = 0;
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    const CoefficientPlace place = coefficientPlace(side, side, levelCount, x, y);
                    if (!place.isDetail() || wave.at(x, y) == 0.0f) continue;
                    ++nonzero;
                    const int blocks = levelBlocks(s16, levelDivisor(place.level));
                    const int column = place.quadrant == Quadrant::Lower ? x : x - blocks;
                    const int row = place.quadrant == Quadrant::RightHand ? y : y - blocks;
                    EXPECT_EQ(column, 0) << side << " wide, " << levelCount << " levels, x " << x;
                    EXPECT_EQ(row, 0) << side << " wide, " << levelCount << " levels, y " << y;
                }
            }
            EXPECT_EQ(nonzero, 3 * levelCount) << side << " wide, " << levelCount << " levels";
        }
    }
}

TEST(CoefficientPlaceTest, WordsNameTheQuadrantAndItsDifference) {
    EXPECT_EQ(placeWords({Quadrant::Averages, 4}), "средние, уровень 4");
    EXPECT_EQ(placeWords({Quadrant::RightHand, 1}),
              "разности справа, уровень 1 (среднее − нижний левый)");
    EXPECT_EQ(placeWords({Quadrant::Lower, 2}),
              "разности снизу, уровень 2 (среднее − верхний правый)");
    EXPECT_EQ(placeWords({Quadrant::Diagonal, 7}),
              "разности по диагонали, уровень 7 (среднее − нижний правый)");
    EXPECT_EQ(placeWords(CoefficientPlace{}), "вне разложения");
}

}  // namespace
}  // namespace wavebench
