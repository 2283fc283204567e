#include <gtest/gtest.h>

#include <random>

#include "codec/lab/quantiser.h"
#include "lab_pictures.h"

namespace wavebench::lab {
namespace {

struct QuantiserCase {
    const char* name;
    BandQuantiser band;
    double coefficient;
    std::int32_t index;
    double rebuilt;
};

class Quantisers : public ::testing::TestWithParam<QuantiserCase> {};

TEST_P(Quantisers, IndexAndRebuild) {
    const QuantiserCase& c = GetParam();
    EXPECT_EQ(quantise(c.coefficient, c.band), c.index);
    EXPECT_DOUBLE_EQ(dequantise(c.index, c.band), c.rebuilt);
}

constexpr BandQuantiser kDeadZone2{Quantiser::DeadZone, 2, 0.375, false};
constexpr BandQuantiser kThreshold5{Quantiser::Threshold, 5, 0.375, false};
constexpr BandQuantiser kThreshold5Averages{Quantiser::Threshold, 5, 0.375, true};

INSTANTIATE_TEST_SUITE_P(
    Cases, Quantisers,
    ::testing::Values(
        // Step 2: the dead zone is (-2, 2), then [2, 4) is 1, rebuilt at (1 + 0.375) * 2.
        QuantiserCase{"deadzone_inside", kDeadZone2, 1.99, 0, 0},
        QuantiserCase{"deadzone_inside_negative", kDeadZone2, -1.99, 0, 0},
        QuantiserCase{"deadzone_edge", kDeadZone2, 2.0, 1, 2.75},
        QuantiserCase{"deadzone_first_interval", kDeadZone2, 3.99, 1, 2.75},
        QuantiserCase{"deadzone_negative", kDeadZone2, -4.5, -2, -4.75},
        QuantiserCase{"deadzone_mid_offset", BandQuantiser{Quantiser::DeadZone, 2, 0.5, false}, 7,
                      3, 7},
        // Threshold 5: a detail below 5 in size is 0, the rest rounded, ties to even.
        QuantiserCase{"threshold_drops", kThreshold5, -4.9, 0, 0},
        QuantiserCase{"threshold_keeps_and_rounds", kThreshold5, 5.5, 6, 6},
        QuantiserCase{"threshold_ties_to_even", kThreshold5, 6.5, 6, 6},
        QuantiserCase{"threshold_spares_averages", kThreshold5Averages, 2.4, 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Outside the dead zone the rebuild lies in the coefficient's own interval, so the error
// is below one step; inside, it is the coefficient itself, below one step in size too.
TEST(DeadZone, ErrorStaysWithinOneStep) {
    std::mt19937 random = testing::seededGenerator(31);
    std::uniform_real_distribution<double> coefficient(-500, 500);
    for (double step : {0.3, 1.0, 7.5}) {
        const BandQuantiser band{Quantiser::DeadZone, step, 0.375, false};
        for (int i = 0; i < 2000; ++i) {
            const double c = coefficient(random);
            const std::int32_t q = quantise(c, band);
            ASSERT_LT(std::abs(c - dequantise(q, band)), step) << c << "; " << testing::seedNote();
            ASSERT_EQ(q == 0, std::abs(c) < step) << c;
        }
    }
}

TEST(DeadZone, IndicesAreHeld) {
    const BandQuantiser tiny{Quantiser::DeadZone, 1e-9, 0.375, false};
    EXPECT_EQ(quantise(1e300, tiny), 1 << 28);
    EXPECT_EQ(quantise(-1e300, tiny), -(1 << 28));
    EXPECT_EQ(quantise(std::nan(""), tiny), 0);
}

}  // namespace
}  // namespace wavebench::lab
