#include "codec/entropy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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

}  // namespace
}  // namespace wavebench
