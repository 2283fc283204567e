// Regions that are not multiples of 2^levelCount: every level size and every copy-back bound
// is rounded on its own, which leaves the remainders worked out below.
#include <gtest/gtest.h>

#include <functional>

#include "codec/multilevel.h"
#include "test_support.h"

namespace wavebench {
namespace {

using testing::fillPlane;
using testing::fillWorkingRangeSamples;
using testing::kUntouched;

void expectRegion(const Plane& plane, int w, int h,
                  const std::function<float(int, int)>& expected) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            ASSERT_EQ(plane.at(x, y), expected(x, y)) << "at " << x << "," << y;
        }
    }
}

Plane uniformSamples(int w, int h, float level) {
    Plane samples;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) samples.set(x, y, level);
    }
    return samples;
}

// 129 / 2 = 64.5 gives 64 blocks: column and row 128 are never analysed and never rebuilt.
TEST(OddSizesTest, Width129SkipsLastLine) {
    SCOPED_TRACE(testing::seedNote());
    std::mt19937 random = testing::seededGenerator(129);
    Plane samples;
    fillWorkingRangeSamples(samples, 129, 129, random);
    Plane coefficients;
    fillPlane(coefficients, kUntouched);
    ToManyWave(samples, coefficients, 129, 129, 0, 1);
    for (int k = 0; k <= 128; ++k) {
        EXPECT_EQ(coefficients.at(128, k), kUntouched) << "column 128, row " << k;
        EXPECT_EQ(coefficients.at(k, 128), kUntouched) << "row 128, column " << k;
    }
    EXPECT_NE(coefficients.at(127, 127), kUntouched);

    Plane rebuilt;
    UnManyWave(coefficients, rebuilt, 129, 129, 1);
    expectRegion(rebuilt, 129, 129,
                 [&](int x, int y) { return (x == 128 || y == 128) ? 0.0f : samples.at(x, y); });
}

// 131 / 2 = 65.5 gives 66 blocks: the last block column pairs column 130 with column 131,
// outside the region, which reads as 0. With samples of 100 (h = 128, 64 block rows) its
// blocks are 100 0 / 100 0: average 50, right-hand 50 - 100 = -50 at x = 66 + 65 = 131,
// lower 50 - 0 = 50 at (65, 64 + a), diagonal 50 at (131, 64 + a).
TEST(OddSizesTest, Width131WritesColumn131) {
    const Plane samples = uniformSamples(131, 128, 100);
    Plane coefficients;
    ToManyWave(samples, coefficients, 131, 128, 0, 1);
    expectRegion(coefficients, 132, 128, [](int x, int y) {
        if (x == 131) return y < 64 ? -50.0f : 50.0f;
        if (x == 65) return 50.0f;
        return (x < 65 && y < 64) ? 100.0f : 0.0f;
    });
}

// Width and height 131, one level. The synthesis copies only x, y < 131, so the right-hand
// and diagonal coefficients of the last block column (and the lower and diagonal ones of
// the last block row) come back as 0:
//   block (65, a): average 50, lower 50 -> 100, 0 -> 16 / 50, 50
//   block (i, 65): average 50, right-hand 50 -> 100, 50 / 0 -> 16, 50
//   block (65, 65): 100 0 / 0 0 gave average 25 and nothing else survives -> 25 everywhere
// and unlet writes into column and row 131.
TEST(OddSizesTest, Width131RebuildsEdgeWrong) {
    const Plane samples = uniformSamples(131, 131, 100);
    Plane coefficients;
    ToManyWave(samples, coefficients, 131, 131, 0, 1);
    Plane rebuilt;
    UnManyWave(coefficients, rebuilt, 131, 131, 1);
    const auto edge = [](int along, int across) {
        if (across == 130) return along % 2 == 0 ? 100.0f : 50.0f;
        return along % 2 == 0 ? 16.0f : 50.0f;
    };
    expectRegion(rebuilt, 133, 133, [&](int x, int y) {
        if (x > 131 || y > 131) return 0.0f;
        if (x >= 130 && y >= 130) return 25.0f;
        if (x >= 130) return edge(y, x);
        if (y >= 130) return edge(x, y);
        return 100.0f;
    });
}

// Level 2 of a width of 130 has round(32.5) = 32 blocks for 65 level-1 averages, so the 65th
// (x = 64) stays a level-1 average; likewise row 64.
TEST(OddSizesTest, Width130KeepsColumn64) {
    SCOPED_TRACE(testing::seedNote());
    std::mt19937 random = testing::seededGenerator(130);
    Plane samples;
    fillWorkingRangeSamples(samples, 130, 130, random);
    Plane coefficients;
    ToManyWave(samples, coefficients, 130, 130, 0, 2);
    const auto levelOneAverage = [&](int i, int a) {
        const double sum = static_cast<double>(samples.at(2 * i + 1, 2 * a)) +
                           samples.at(2 * i, 2 * a) + samples.at(2 * i, 2 * a + 1) +
                           samples.at(2 * i + 1, 2 * a + 1);
        return static_cast<float>(sum / 4);
    };
    for (int k = 0; k <= 64; ++k) {
        EXPECT_EQ(coefficients.at(64, k), levelOneAverage(64, k)) << "column 64, row " << k;
        EXPECT_EQ(coefficients.at(k, 64), levelOneAverage(k, 64)) << "row 64, column " << k;
    }
}

// Synthesis of 130 with two levels: after level 2 the copy-back takes 0..64 while level 2
// rebuilt 0..63, so column and row 64 of the level-1 averages take the 0 of the rebuilt
// plane and pixel columns and rows 128, 129 come back as 16.
TEST(OddSizesTest, Width130TwoLevelsLoseEdge) {
    const Plane samples = uniformSamples(130, 130, 100);
    Plane coefficients;
    ToManyWave(samples, coefficients, 130, 130, 0, 2);
    Plane rebuilt;
    UnManyWave(coefficients, rebuilt, 130, 130, 2);
    expectRegion(rebuilt, 131, 131, [](int x, int y) {
        if (x == 130 || y == 130) return 0.0f;
        return (x >= 128 || y >= 128) ? 16.0f : 100.0f;
    });
}

// Three levels on 130: after level 3 the copy-back also takes column and row 32
// (round(31.5) = 32), where level 2 keeps the differences of its first block column and row.
// Samples 60 in pixel columns 0..1 and 100 elsewhere give level-1 averages 60 | 100 100 ...
// and level-2 blocks 60 100 / 60 100 in the first block column: average 80, right-hand
// 20 (at column 32, lost), lower -20, diagonal -20 (the one of block (0, 0) at (32, 32),
// lost; so is its lower at (0, 32)). Rebuilt level-1 averages of column 0: 40 and 80
// instead of 60 and 60; block (0, 0) rebuilds to 80 80 / 80 80.
TEST(OddSizesTest, Width130ThreeLevelsLoseDetails) {
    Plane samples;
    for (int y = 0; y < 130; ++y) {
        for (int x = 0; x < 130; ++x) samples.set(x, y, x < 2 ? 60.0f : 100.0f);
    }
    Plane coefficients;
    ToManyWave(samples, coefficients, 130, 130, 0, 3);
    Plane rebuilt;
    UnManyWave(coefficients, rebuilt, 130, 130, 3);
    expectRegion(rebuilt, 130, 130, [](int x, int y) {
        if (x >= 128 || y >= 128) return 16.0f;
        if (x < 4 && y < 4) return 80.0f;
        if (x < 2) return y % 4 < 2 ? 40.0f : 80.0f;
        return 100.0f;
    });
}

// Level 2 of a width of 150 has round(37.5) = 38 blocks for 75 level-1 averages, so its last
// block column takes column 75, the level-1 right-hand coefficients (0 for samples of 100),
// as its right-hand values: blocks 100 0 / 100 0 with average 50, right-hand -50 at
// (75, a), diagonal 50 at (75, 38 + a). Block (37, 37) is 100 0 / 0 0: 25 at (75, 37) and
// (75, 75). Rows likewise by symmetry.
TEST(OddSizesTest, Width150OverwritesColumn75) {
    const Plane samples = uniformSamples(150, 150, 100);
    Plane coefficients;
    ToManyWave(samples, coefficients, 150, 150, 0, 2);
    const auto line75 = [](int k) {
        if (k < 37) return -50.0f;
        if (k == 37 || k == 75) return 25.0f;
        if (k < 75) return 50.0f;
        return 0.0f;
    };
    for (int k = 0; k < 150; ++k) {
        EXPECT_EQ(coefficients.at(75, k), line75(k)) << "column 75, row " << k;
        EXPECT_EQ(coefficients.at(k, 75), line75(k)) << "row 75, column " << k;
    }
}

}  // namespace
}  // namespace wavebench
