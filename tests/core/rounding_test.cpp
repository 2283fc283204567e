/*
 * Checks the conversions from double to 16-bit and 32-bit integers. Both go to the nearest
 * integer, with ties to the even neighbour, and hold a value outside the range at the nearer end.
 * One test body serves both widths, picking the function by the row's bit count.
 */
#include "colour/rounding.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace wavebench {
namespace {

// One row per conversion: the width of the target (16 or 32 bits), the value and the
// integer it must give.
struct RoundCase {
    const char* name;
    // 16 selects round16; any other number selects round32.
    int bits;
    double value;
    // Wide enough for the results of both functions.
    std::int32_t expected;
};

std::ostream& operator<<(std::ostream& out, const RoundCase& c) {
    return out << c.name;
}

class RoundTest : public ::testing::TestWithParam<RoundCase> {};

// Ties show the rule best: 2.5 gives 2 and 3.5 gives 4, where rounding halves up would give 3 and
// 4.
TEST_P(RoundTest, TiesToEvenHeldAtTheEnds) {
    const RoundCase& c = GetParam();
    // The 16-bit result is widened, which keeps its value, so one comparison serves both widths.
    const std::int32_t got = c.bits == 16 ? round16(c.value) : round32(c.value);
    EXPECT_EQ(got, c.expected);
}

// NaN has no nearest integer; its row expects 0 from the 32-bit conversion.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Infinity is held like any value above the range, so 16 bits give 32767.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundTest,
    ::testing::Values(
        RoundCase{"r32_2_5",               32, 2.5,       2},
        RoundCase{"r32_3_5",               32, 3.5,       4},
        RoundCase{"r32_minus_2_5",         32, -2.5,      -2},
        RoundCase{"r32_0_5",               32, 0.5,       0},
        RoundCase{"r32_1_5",               32, 1.5,       2},
        RoundCase{"r32_6_5",               32, 6.5,       6},
        RoundCase{"r32_below_tie",         32, 2.4999,    2},
        RoundCase{"r32_minus_137_552",     32, -137.552,  -138},
        RoundCase{"r32_160_012",           32, 160.012,   160},
        RoundCase{"r32_huge",              32, 1e300,     2147483647},
        RoundCase{"r32_huge_negative",     32, -1e300,    -2147483647 - 1},
        RoundCase{"r32_nan",               32, kNaN,      0},
        RoundCase{"r16_32_5",              16, 32.5,      32},
        RoundCase{"r16_65_5",              16, 65.5,      66},
        RoundCase{"r16_37_5",              16, 37.5,      38},
        RoundCase{"r16_below_largest",     16, 32767.4,   32767},
        // The even neighbour 32768 lies outside 16 bits; the value is held.
        RoundCase{"r16_tie_past_largest",  16, 32767.5,   32767},
        RoundCase{"r16_above_range",       16, 40000,     32767},
        RoundCase{"r16_tie_at_smallest",   16, -32768.5,  -32768},
        RoundCase{"r16_minus_1e9",         16, -1e9,      -32768},
        RoundCase{"r16_infinity",          16, kInfinity, 32767}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
}  // namespace wavebench
