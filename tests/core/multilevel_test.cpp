#include "codec/multilevel.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ostream>
#include <string>

#include "codec/codec_limits.h"
#include "plane_bits.h"
#include "test_support.h"

namespace wavebench {
namespace {

using testing::fillPlane;
using testing::fillWorkingRangeSamples;
using testing::kUntouched;

using Grid4 = std::array<std::array<float, 4>, 4>;  // [y][x]

void writeGrid(Plane& plane, const Grid4& grid) {
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) plane.set(x, y, grid[y][x]);
    }
}

void expectGrid(const Plane& plane, const Grid4& grid) {
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) EXPECT_EQ(plane.at(x, y), grid[y][x]) << x << "," << y;
    }
}

// Four uniform 2 x 2 blocks: 20 top-left, 40 top-right, 60 bottom-left, 80 bottom-right.
constexpr Grid4 kFourBlocks = {{
    {20, 20, 40, 40},
    {20, 20, 40, 40},
    {60, 60, 80, 80},
    {60, 60, 80, 80},
}};

// Level 1 leaves 20, 40, 60, 80 as averages and zero differences; level 2 turns them into
// 50 and the differences 50 - 60, 50 - 40 and 50 - 80.
struct FourByFourCase {
    const char* name;
    std::int16_t threshold;
    Grid4 coefficients;
    Grid4 rebuilt;
};

std::ostream& operator<<(std::ostream& out, const FourByFourCase& c) {
    return out << c.name;
}

class FourByFourTest : public ::testing::TestWithParam<FourByFourCase> {};

TEST_P(FourByFourTest, AnalysisGivesTheLayout) {
    const FourByFourCase& c = GetParam();
    Plane samples;
    Plane coefficients;
    fillPlane(coefficients, kUntouched);
    writeGrid(samples, kFourBlocks);
    ToManyWave(samples, coefficients, 4, 4, c.threshold, 2);
    expectGrid(coefficients, c.coefficients);
    EXPECT_EQ(coefficients.at(4, 0), kUntouched);
    EXPECT_EQ(coefficients.at(0, 4), kUntouched);
}

TEST_P(FourByFourTest, SynthesisRebuildsTheBlocks) {
    const FourByFourCase& c = GetParam();
    Plane coefficients;
    Plane rebuilt;
    writeGrid(coefficients, c.coefficients);
    UnManyWave(coefficients, rebuilt, 4, 4, 2);
    expectGrid(rebuilt, c.rebuilt);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExample, FourByFourTest,
    ::testing::Values(
        FourByFourCase{"threshold0",
                       0,
                       {{{50, -10, 0, 0}, {10, -30, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
                       kFourBlocks},
        // The same threshold applies at level 2: -10 and 10 are dropped, -30 stays.
        FourByFourCase{"threshold11",
                       11,
                       {{{50, 0, 0, 0}, {0, -30, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
                       {{{20, 20, 50, 50}, {20, 20, 50, 50}, {50, 50, 80, 80}, {50, 50, 80, 80}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Threshold 0 (or below) and whole-number samples within 16..234: every sample comes back
// bit for bit when the region is a multiple of 2^levelCount.
struct RoundTripCase {
    std::int16_t w, h;
    std::int16_t levelCount;
    std::int16_t threshold;
};

std::ostream& operator<<(std::ostream& out, const RoundTripCase& c) {
    return out << c.w << "x" << c.h << " count " << c.levelCount << " threshold " << c.threshold;
}

class RoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTripTest, IsBitExact) {
    const RoundTripCase& c = GetParam();
    SCOPED_TRACE(testing::seedNote());
    std::mt19937 random = testing::seededGenerator(c.w * 1000 + c.h * 10 + c.levelCount);
    Plane samples;
    fillWorkingRangeSamples(samples, c.w, c.h, random);
    Plane coefficients;
    fillPlane(coefficients, kUntouched);
    ToManyWave(samples, coefficients, c.w, c.h, c.threshold, c.levelCount);

    // Every element of the region is written, none outside it.
    for (int y = 0; y < Plane::kSide; ++y) {
        for (int x = 0; x < Plane::kSide; ++x) {
            const bool inside = x < c.w && y < c.h;
            ASSERT_EQ(coefficients.at(x, y) == kUntouched, !inside) << x << "," << y;
        }
    }

    Plane rebuilt;
    UnManyWave(coefficients, rebuilt, c.w, c.h, c.levelCount);
    // Outside the region both planes hold their initial 0.
    EXPECT_TRUE(test::sameBits(rebuilt, samples));
}

std::vector<RoundTripCase> roundTripCases() {
    std::vector<RoundTripCase> cases;
    for (std::int16_t n = 1; n <= 7; ++n) cases.push_back({128, 128, n, 0});
    for (std::int16_t n = 1; n <= 5; ++n) cases.push_back({96, 96, n, 0});
    for (std::int16_t n = 1; n <= 3; ++n) cases.push_back({152, 152, n, 0});
    cases.push_back({128, 128, 5, -7});
    // Regions that are not square keep widths and heights apart.
    cases.push_back({128, 96, 5, 0});
    cases.push_back({64, 152, 3, 0});
    return cases;
}

// Named 128x96_count5, with _pogr_minus7 when the threshold is not 0.
std::string roundTripName(const ::testing::TestParamInfo<RoundTripCase>& info) {
    const RoundTripCase& c = info.param;
    std::string name =
        std::to_string(c.w) + "x" + std::to_string(c.h) + "_count" + std::to_string(c.levelCount);
    if (c.threshold != 0) {
        name += (c.threshold < 0 ? "_pogr_minus" : "_pogr") + std::to_string(std::abs(c.threshold));
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Sizes, RoundTripTest, ::testing::ValuesIn(roundTripCases()),
                         roundTripName);

TEST(ToManyWaveTest, UniformFillsTheCorner) {
    for (std::int16_t n = 1; n <= 7; ++n) {
        Plane samples;
        Plane coefficients;
        fillPlane(samples, 77);
        ToManyWave(samples, coefficients, 128, 128, 0, n);
        const int corner = 128 >> n;
        for (int y = 0; y < 128; ++y) {
            for (int x = 0; x < 128; ++x) {
                const float expected = (x < corner && y < corner) ? 77.0f : 0.0f;
                ASSERT_EQ(coefficients.at(x, y), expected)
                    << "count " << n << " at " << x << "," << y;
            }
        }
    }
}

// 64 / 128 rounds to 0 blocks, so level 7 writes nothing and only its copy-back runs.
TEST(ToManyWaveTest, EmptyLevelWritesNothing) {
    SCOPED_TRACE(testing::seedNote());
    std::mt19937 random = testing::seededGenerator(64);
    Plane samples;
    fillWorkingRangeSamples(samples, 64, 64, random);
    Plane six;
    Plane seven;
    fillPlane(six, kUntouched);
    fillPlane(seven, kUntouched);
    ToManyWave(samples, six, 64, 64, 3, 6);
    ToManyWave(samples, seven, 64, 64, 3, 7);
    EXPECT_TRUE(test::sameBits(seven, six));
}

TEST(MultiLevelTest, CountBelowOneRunsNoLevel) {
    Plane samples;
    fillPlane(samples, 100);
    for (std::int16_t levelCount : {0, -1, -32768}) {
        Plane coefficients;
        fillPlane(coefficients, kUntouched);
        const Plane before = coefficients;
        ToManyWave(samples, coefficients, 128, 128, 0, levelCount);
        EXPECT_TRUE(test::sameBits(coefficients, before)) << "ToManyWave count " << levelCount;

        Plane rebuilt;
        fillPlane(rebuilt, kUntouched);
        UnManyWave(samples, rebuilt, 128, 128, levelCount);
        EXPECT_TRUE(test::sameBits(rebuilt, before)) << "UnManyWave count " << levelCount;
    }
}

// A plane of zeros, as the window planes are before the first transform, rebuilds to 16.
TEST(UnManyWaveTest, ZeroPlaneRebuildsTo16) {
    Plane zeros;
    Plane rebuilt;
    UnManyWave(zeros, rebuilt, 128, 128, 4);
    for (int y = 0; y < Plane::kSide; ++y) {
        for (int x = 0; x < Plane::kSide; ++x) {
            ASSERT_EQ(rebuilt.at(x, y), (x < 128 && y < 128) ? 16.0f : 0.0f) << x << "," << y;
        }
    }
}

// The limit of the synthesis step applies at every level, not only to the samples. Every
// 2 x 2 block is 250 230 / 240 240: level 1 gives the average 240 and the lower difference
// 10 (the others 0), level 2 the average 240. Level 2 rebuilds 240 limited to 234, so
// level 1 starts from 234: top-right 234 - 10 = 224, not the 230 of an unlimited average.
TEST(UnManyWaveTest, LimitsEveryLevel) {
    constexpr Grid4 kSamples = {{
        {250, 230, 250, 230},
        {240, 240, 240, 240},
        {250, 230, 250, 230},
        {240, 240, 240, 240},
    }};
    constexpr Grid4 kRebuilt = {{
        {234, 224, 234, 224},
        {234, 234, 234, 234},
        {234, 224, 234, 224},
        {234, 234, 234, 234},
    }};
    Plane samples;
    writeGrid(samples, kSamples);
    Plane coefficients;
    Plane rebuilt;
    ToManyWave(samples, coefficients, 4, 4, 0, 2);
    UnManyWave(coefficients, rebuilt, 4, 4, 2);
    expectGrid(rebuilt, kRebuilt);
}

// The synthesis reads the coefficients only: the same plane restores again and again.
TEST(UnManyWaveTest, LeavesTheCoefficientsAlone) {
    SCOPED_TRACE(testing::seedNote());
    std::mt19937 random = testing::seededGenerator(7);
    Plane samples;
    fillWorkingRangeSamples(samples, 128, 128, random);
    Plane coefficients;
    ToManyWave(samples, coefficients, 128, 128, 10, 4);
    const Plane untouched = coefficients;
    Plane first;
    Plane second;
    UnManyWave(coefficients, first, 128, 128, 4);
    UnManyWave(coefficients, second, 128, 128, 4);
    EXPECT_TRUE(test::sameBits(coefficients, untouched));
    EXPECT_TRUE(test::sameBits(second, first));
}

// Refusals happen before anything is written.
struct LimitCase {
    const char* name;
    std::int16_t w, h, levelCount;
};

std::ostream& operator<<(std::ostream& out, const LimitCase& c) {
    return out << c.name;
}

class CodecLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(CodecLimitTest, IsRefusedBeforeAnyWrite) {
    const LimitCase& c = GetParam();
    Plane source;
    fillPlane(source, 100);
    Plane target;
    fillPlane(target, kUntouched);
    const Plane before = target;
    EXPECT_THROW(ToManyWave(source, target, c.w, c.h, 0, c.levelCount), CodecLimitError);
    EXPECT_TRUE(test::sameBits(target, before));
    EXPECT_THROW(UnManyWave(source, target, c.w, c.h, c.levelCount), CodecLimitError);
    EXPECT_TRUE(test::sameBits(target, before));
}

INSTANTIATE_TEST_SUITE_P(Cases, CodecLimitTest,
                         ::testing::Values(LimitCase{"width153", 153, 128, 1},
                                           LimitCase{"height153", 128, 153, 1},
                                           LimitCase{"count15", 128, 128, 15},
                                           LimitCase{"count32767", 152, 152, 32767}),
                         [](const auto& info) { return std::string(info.param.name); });

// The limits themselves are accepted: a 152 x 152 region with 14 levels.
TEST(CodecLimitTest, AcceptsTheLimits) {
    Plane source;
    fillPlane(source, 100);
    Plane coefficients;
    Plane samples;
    EXPECT_NO_THROW(ToManyWave(source, coefficients, 152, 152, 0, 14));
    EXPECT_NO_THROW(UnManyWave(coefficients, samples, 152, 152, 14));
}

}  // namespace
}  // namespace wavebench
