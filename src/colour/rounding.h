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
    constexpr double kLow = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double kHigh = static_cast<double>(std::numeric_limits<Int>::max());
    // One test for the common case: NaN fails both comparisons and goes the slow way too.
    if (!(value > kLow && value < kHigh)) [[unlikely]] {
        if (std::isnan(value)) return 0;
        return value <= kLow ? std::numeric_limits<Int>::min() : std::numeric_limits<Int>::max();
    }
    // Adding and taking away 1.5 * 2^52 leaves no bits below the units, so the processor's
    // round-to-nearest-even rounds the sum; exact for |value| < 2^51, far beyond the range
    // held above. Same bits as nearbyint, but inline: nearbyint is a library call, made
    // several times for every pixel.
    constexpr double kUnitsShift = 6755399441055744.0;
    return static_cast<Int>((value + kUnitsShift) - kUnitsShift);
}

inline std::int16_t round16(double value) {
    return roundHalfEven<std::int16_t>(value);
}
inline std::int32_t round32(double value) {
    return roundHalfEven<std::int32_t>(value);
}

}  // namespace wavebench
