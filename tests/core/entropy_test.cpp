#include "codec/entropy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "colour/rounding.h"

namespace wavebench {
namespace {

// A 4 x 4 region filled row by row from the given values; the rest of the plane holds 99,
// which must not count.
Plane planeOf(const std::vector<float>& values) {
    Plane plane;
    for (int y = 0; y < Plane::kSide; ++y) {
        for (int x = 0; x < Plane::kSide; ++x) plane.set(x, y, 99.0f);
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        plane.set(static_cast<int>(i % 4), static_cast<int>(i / 4), values[i]);
    }
    return plane;
}

TEST(CoefficientEntropyTest, HandWorkedRegions) {
    struct Case {
        const char* what;
        std::vector<float> values;  // 16 values of the 4 x 4 region
        double bits;
    };
    const std::vector<Case> cases = {
        {"one value: nothing to tell", std::vector<float>(16, 7.0f), 0.0},
        {"two values, eight each: one bit", {0, 0, 0, 0, 0, 0, 0, 0, 5, 5, 5, 5, 5, 5, 5, 5}, 1.0},
        {"four values, four each: two bits", {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3}, 2.0},
        // 12 zeros and 4 of -255: -(3/4 log2 3/4 + 1/4 log2 1/4) = 0.811278 bits.
        {"three quarters zero",
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -255, -255, -255, -255},
         0.8112781244591328},
        // Ties go to the even neighbour: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, 3.5 -> 4, so the
        // values are 0, 2, 2, 4 repeated: -(1/4 log2 1/4 + 1/2 log2 1/2 + 1/4 log2 1/4) = 1.5.
        {"rounded half to even",
         {0.5f, 1.5f, 2.5f, 3.5f, 0.5f, 1.5f, 2.5f, 3.5f, 0.5f, 1.5f, 2.5f, 3.5f, 0.5f, 1.5f, 2.5f,
          3.5f},
         1.5},
        // -0.4 and 0.4 both round to 0: one value.
        {"small values round to zero alike",
         {-0.4f, 0.4f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -0.0f},
         0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(coefficientEntropy(planeOf(c.values), 4, 4), c.bits, 1e-12) << c.what;
    }
}

TEST(CoefficientEntropyTest, EmptyRegionHasNoBits) {
    EXPECT_EQ(coefficientEntropy(Plane{}, 0, 0), 0.0);
}

// The counting by value, written plainly: the figure must be these bits whatever the table
// inside does, for coefficients of a cycle and for values no cycle makes.
double naiveEntropy(const Plane& wave, int w, int h) {
    std::map<std::int32_t, long> counts;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) ++counts[round32(wave.at(x, y))];
    }
    const double n = static_cast<double>(w) * h;
    double bits = 0.0;
    for (const auto& [value, count] : counts) {
        const double p = static_cast<double>(count) / n;
        bits -= p * std::log2(p);
    }
    return bits;
}

TEST(CoefficientEntropyTest, SameBitsAsCountingByValue) {
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    for (const float reach : {3.0f, 255.0f, 255.5f, 1000.0f, 2e9f}) {
        std::uniform_real_distribution<float> value(-reach, reach);
        Plane plane;
        for (int y = 0; y < Plane::kSide; ++y) {
            for (int x = 0; x < Plane::kSide; ++x) plane.set(x, y, value(random));
        }
        for (const int side : {1, 37, 128}) {
            EXPECT_EQ(coefficientEntropy(plane, side, side), naiveEntropy(plane, side, side))
                << "values within +-" << reach << ", " << side << " x " << side << ", seed "
                << seed;
        }
    }
}

}  // namespace
}  // namespace wavebench
