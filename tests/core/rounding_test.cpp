#include "colour/rounding.h"

#include <gtest/gtest.h>

#include <limits>

namespace wavebench {
namespace {

struct RoundCase {
    double value;
    std::int32_t expected;
};

class Round32Test : public ::testing::TestWithParam<RoundCase> {};

TEST_P(Round32Test, TiesGoToEven) {
    EXPECT_EQ(round32(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Round32Test,
                         ::testing::Values(RoundCase{2.5, 2}, RoundCase{3.5, 4},
                                           RoundCase{-2.5, -2}, RoundCase{0.5, 0},
                                           RoundCase{1.5, 2}, RoundCase{6.5, 6},
                                           RoundCase{2.4999, 2}, RoundCase{-137.552, -138},
                                           RoundCase{160.012, 160}, RoundCase{1e300, 2147483647},
                                           RoundCase{-1e300, -2147483647 - 1},
                                           RoundCase{std::numeric_limits<double>::quiet_NaN(), 0}));

TEST(Round16Test, HoldsOutOfRangeValuesAtTheNearestEnd) {
    EXPECT_EQ(round16(32.5), 32);
    EXPECT_EQ(round16(65.5), 66);
    EXPECT_EQ(round16(37.5), 38);
    EXPECT_EQ(round16(32767.4), 32767);
    EXPECT_EQ(round16(32767.5), 32767);
    EXPECT_EQ(round16(40000), 32767);
    EXPECT_EQ(round16(-32768.5), -32768);
    EXPECT_EQ(round16(-1e9), -32768);
    EXPECT_EQ(round16(std::numeric_limits<double>::infinity()), 32767);
}

}  // namespace
}  // namespace wavebench
