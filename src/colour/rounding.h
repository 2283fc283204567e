#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace wavebench {

// Every conversion from floating point to an integer in the workbench rounds to the
// nearest integer with ties going to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2);
// nothing truncates. Values beyond the target type are held at its nearest end and NaN
// gives 0, so no input text or pixel can make a conversion undefined.
template <typename Int>
inline Int roundHalfEven(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kLow = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double kHigh = static_cast<double>(std::numeric_limits<Int>::max());
    if (value <= kLow) return std::numeric_limits<Int>::min();
    if (value >= kHigh) return std::numeric_limits<Int>::max();
    // nearbyint follows the default rounding mode, round-to-nearest-even.
    return static_cast<Int>(std::nearbyint(value));
}

inline std::int16_t round16(double value) { return roundHalfEven<std::int16_t>(value); }
inline std::int32_t round32(double value) { return roundHalfEven<std::int32_t>(value); }

}  // namespace wavebench
