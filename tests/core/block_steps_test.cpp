/*
 * Checks the two halves of a 2 x 2 block transform on small planes filled by hand. tolet turns a
 * block into its average and three differences and zeroes the differences smaller than the
 * threshold; unlet rebuilds the four values and limits them to 16..234. The parameterised tests
 * run one step on one block and compare exact floats, while a marker reveals writes outside the
 * region. The last test chains both steps and expects the source back.
 */
#include "codec/block_steps.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>

#include "plane_bits.h"
#include "test_support.h"

namespace wavebench {
namespace {

using testing::fillPlane;
using testing::kUntouched;

// Elements (0, 0), (1, 0), (0, 1), (1, 1) of a one-block region.
using Quad = std::array<float, 4>;

// Samples and coefficients share this element order, and writeQuad must keep the same one.
Quad readQuad(const Plane& plane) {
    return {plane.at(0, 0), plane.at(1, 0), plane.at(0, 1), plane.at(1, 1)};
}

void writeQuad(Plane& plane, const Quad& values) {
    plane.set(0, 0, values[0]);
    plane.set(1, 0, values[1]);
    plane.set(0, 1, values[2]);
    plane.set(1, 1, values[3]);
}

// Only the 2 x 2 region may change; its neighbours keep the marker.
void expectNeighboursUntouched(const Plane& plane) {
    // The first pair fixes the type that the braced ones after it take.
    for (auto [x, y] : {std::pair{2, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}) {
        EXPECT_EQ(plane.at(x, y), kUntouched) << x << "," << y;
    }
}

struct AnalysisCase {
    const char* name;
    Quad block;  // top-left, top-right, bottom-left, bottom-right
    std::int16_t threshold;
    Quad expected;  // average, right-hand, lower, diagonal
};

// GoogleTest prints a parameter through this operator, so a failure shows the case name instead of
// raw bytes.
std::ostream& operator<<(std::ostream& out, const AnalysisCase& c) {
    return out << c.name;
}

class ToletTest : public ::testing::TestWithParam<AnalysisCase> {};

TEST_P(ToletTest, OneBlock) {
    const AnalysisCase& c = GetParam();
    Plane source;
    Plane target;
    writeQuad(source, c.block);
    fillPlane(target, kUntouched);
    // Width and height count blocks, not elements: 1 x 1 covers 2 x 2 elements.
    tolet(source, target, 1, 1, c.threshold);
    const Quad got = readQuad(target);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(got[k], c.expected[k]) << "element " << k;
    expectNeighboursUntouched(target);
}

// Just above 1 in single precision: its quarter sum 1 + 2^-25 has no float of its own.
const float kOnePlus = 1.0f + std::ldexp(1.0f, -23);

// For 10, 20, 30, 40 the average is 25. The right-hand difference is average minus bottom-left, 25
// - 30 = -5; the lower one is average minus top-right, 25 - 20 = 5; the diagonal one is 25 - 40 =
// -15. A difference is zeroed only when its size is below the threshold, so 15 survives 6 but not
// 16.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToletTest,
    ::testing::Values(
        // Differences of size 5 equal the threshold and stay.
        AnalysisCase{"threshold_equal_stays", {10, 20, 30, 40}, 5, {25, -5, 5, -15}},
        AnalysisCase{"threshold6", {10, 20, 30, 40}, 6, {25, 0, 0, -15}},
        AnalysisCase{"threshold16", {10, 20, 30, 40}, 16, {25, 0, 0, 0}},
        AnalysisCase{"fraction_kept", {17, 18, 18, 18}, 0, {17.75f, -0.25f, -0.25f, -0.25f}},
        AnalysisCase{"fraction_below_one", {17, 18, 18, 18}, 1, {17.75f, 0, 0, 0}},
        AnalysisCase{"equal_values_negative_threshold", {100, 100, 100, 100}, -3, {100, 0, 0, 0}},
        AnalysisCase{"averages_never_thresholded", {200, 200, 200, 200}, 32767, {200, 0, 0, 0}},
        AnalysisCase{"large_threshold_keeps_average", {16, 234, 100, 50}, 256, {100, 0, 0, 0}},
        // The average is rounded to a float (1.0) before the differences are taken,
        // so they are exactly 0 rather than 2^-25.
        AnalysisCase{"differences_from_rounded_average", {kOnePlus, 1, 1, 1}, 0, {1, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Coefficients are grouped by kind, not by block: the top row holds both averages, 25 and 65, then
// both right-hand differences. The parameterised tests register as Cases/ToletTest, so a plain
// TEST can share the name.
TEST(ToletTest, TwoBlocksSideBySide) {
    Plane source;
    Plane target;
    fillPlane(target, kUntouched);
    const std::array<std::array<float, 4>, 2> values = {{{10, 20, 50, 60}, {30, 40, 70, 80}}};
    const std::array<std::array<float, 4>, 2> expected = {{{25, 65, -5, -5}, {5, 5, -15, -15}}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) source.set(x, y, values[y][x]);
    }
    tolet(source, target, 2, 1, 0);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) EXPECT_EQ(target.at(x, y), expected[y][x]) << x << "," << y;
    }
    EXPECT_EQ(target.at(4, 0), kUntouched);
    EXPECT_EQ(target.at(0, 2), kUntouched);
}

TEST(ToletTest, EmptyRegionTouchesNothing) {
    Plane source;
    fillPlane(source, 50);
    // A zero or negative count in one direction means no blocks, even when the other is positive.
    for (auto [w, h] : {std::pair<std::int16_t, std::int16_t>{0, 3}, {3, 0}, {-1, 2}}) {
        Plane target;
        fillPlane(target, kUntouched);
        Plane before = target;
        tolet(source, target, w, h, 0);
        EXPECT_TRUE(test::sameBits(target, before)) << w << " x " << h;
    }
}

struct SynthesisCase {
    const char* name;
    Quad coefficients;  // average, right-hand, lower, diagonal
    Quad expected;      // top-left, top-right, bottom-left, bottom-right
};

std::ostream& operator<<(std::ostream& out, const SynthesisCase& c) {
    return out << c.name;
}

class UnletTest : public ::testing::TestWithParam<SynthesisCase> {};

TEST_P(UnletTest, OneBlock) {
    const SynthesisCase& c = GetParam();
    Plane source;
    Plane target;
    writeQuad(source, c.coefficients);
    fillPlane(target, kUntouched);
    unlet(source, target, 1, 1);
    const Quad got = readQuad(target);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(got[k], c.expected[k]) << "element " << k;
    expectNeighboursUntouched(target);
}

// Top-left is the average plus all three differences, 115 - 5 + 5 - 15 = 100; the others are the
// average minus one difference each, so top-right is 115 - 5 = 110. Limiting comes last: in
// lowered_to_234 the results 240 and 250 both become 234.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnletTest,
    ::testing::Values(SynthesisCase{"exact", {115, -5, 5, -15}, {100, 110, 120, 130}},
                      SynthesisCase{"after_threshold6", {115, 0, 0, -15}, {100, 115, 115, 130}},
                      SynthesisCase{"top_left_raised_to_16", {25, -5, 5, -15}, {16, 20, 30, 40}},
                      SynthesisCase{"lowered_to_234", {200, -50, -40, 10}, {120, 234, 234, 190}},
                      SynthesisCase{"zeros_give_16", {0, 0, 0, 0}, {16, 16, 16, 16}},
                      SynthesisCase{
                          "fraction", {17.75f, 0, 0, 0}, {17.75f, 17.75f, 17.75f, 17.75f}},
                      // Unlimited values 234.25, 16, 234, 15.75: the bounds themselves pass.
                      SynthesisCase{"bounds", {125, -109, 109, 109.25f}, {234, 16, 234, 16}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UnletTest, EmptyRegionTouchesNothing) {
    Plane source;
    for (auto [w, h] : {std::pair<std::int16_t, std::int16_t>{0, 3}, {3, 0}, {-2, -2}}) {
        Plane target;
        fillPlane(target, kUntouched);
        Plane before = target;
        unlet(source, target, w, h);
        EXPECT_TRUE(test::sameBits(target, before)) << w << " x " << h;
    }
}

// Threshold 0 keeps every difference, so every block of whole numbers within 16..234
// comes back bit for bit; the corners and edges of the range are the likeliest to slip.
TEST(BlockStepsTest, WorkingRangeIsExact) {
    // Four nested loops over six levels give 6^4 = 1296 blocks.
    const std::array<float, 6> levels = {16, 17, 125, 126, 233, 234};
    Plane source;
    int blocks = 0;
    for (float tl : levels) {
        for (float tr : levels) {
            for (float bl : levels) {
                for (float br : levels) {
                    // 1296 blocks, laid out 36 x 36
                    const int i = blocks % 36;
                    const int a = blocks / 36;
                    source.set(2 * i, 2 * a, tl);
                    source.set(2 * i + 1, 2 * a, tr);
                    source.set(2 * i, 2 * a + 1, bl);
                    source.set(2 * i + 1, 2 * a + 1, br);
                    ++blocks;
                }
            }
        }
    }
    Plane coefficients;
    Plane rebuilt;
    // Four whole numbers up to 234 sum to at most 936, and a quarter of such a sum fits a float
    // exactly, so nothing is rounded on the way.
    tolet(source, coefficients, 36, 36, 0);
    unlet(coefficients, rebuilt, 36, 36);
    EXPECT_TRUE(test::sameBits(rebuilt, source));
}

}  // namespace
}  // namespace wavebench
