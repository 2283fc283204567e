#pragma once

#include <cstdint>

#include "colour/panes.h"
#include "colour/rounding.h"

namespace wavebench {

// Channel levels of one pixel from its red, green and blue levels, each rounded to the
// nearest integer with ties to even and not limited to any range. Defined here so that
// the analysis pass inlines all three.
//
// The coefficients are integers over 256, so every product and sum below is exact for
// levels under 2^24 and the only rounding is the final one. The terms are added left to
// right exactly as written.
inline std::int32_t crLevel(std::int32_t r, std::int32_t g, std::int32_t b) {
    return round32(131.0 / 256 * r - 110.0 / 256 * g - 21.0 / 256 * b + 128);
}

inline std::int32_t yLevel(std::int32_t r, std::int32_t g, std::int32_t b) {
    return round32(150.0 / 256 * g + 77.0 / 256 * r + 29.0 / 256 * b);
}

inline std::int32_t cbLevel(std::int32_t r, std::int32_t g, std::int32_t b) {
    return round32(-44.0 / 256 * r - 87.0 / 256 * g + 131.0 / 256 * b + 128);
}

// Converts the red, green and blue panes into grey Cr, Y and Cb panes.
void analyseYCbCr(Panes& panes);

namespace scalar {
// The same, one pixel at a time: the reference the row kernels are checked against.
void analyseYCbCr(Panes& panes);
}  // namespace scalar

}  // namespace wavebench
