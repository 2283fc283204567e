#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "colour/colour_word.h"

namespace wavebench {

// Sums of squared level differences of red, green and blue over a run of pixels, the
// source's levels limited to low..high first. Whole numbers, so every order of adding
// gives the same sums; a run of up to kPsnrRunLength pixels sums in 32-bit lanes
// (65025 * 2^15 < 2^31, so even their signed total stays in range).
inline constexpr std::size_t kPsnrRunLength = std::size_t{1} << 15;
using ColourSquares = std::array<std::uint64_t, 3>;

namespace scalar {

inline std::uint32_t levelOf(ColourWord word, int colour) {
    return (static_cast<std::uint32_t>(word) >> (8 * colour)) & 0xFF;
}

// The reference the kernels are tested against, and their tails.
inline void squaredDifferences(const ColourWord* source, const ColourWord* rebuilt,
                               std::size_t from, std::size_t to, int low, int high,
                               ColourSquares& sums) {
    for (std::size_t x = from; x < to; ++x) {
        for (int colour = 0; colour < 3; ++colour) {
            const auto ours = static_cast<std::int32_t>(levelOf(source[x], colour));
            const std::int32_t held = ours < low ? low : ours > high ? high : ours;
            const std::int32_t d = held - static_cast<std::int32_t>(levelOf(rebuilt[x], colour));
            sums[colour] += static_cast<std::uint64_t>(d * d);
        }
    }
}

}  // namespace scalar

// The first count pixels of a run (count at most kPsnrRunLength) on the best SIMD target
// the processor has; low and high lie within 0..255.
ColourSquares squaredDifferenceRow(const ColourWord* source, const ColourWord* rebuilt,
                                   std::size_t count, int low, int high);

}  // namespace wavebench
