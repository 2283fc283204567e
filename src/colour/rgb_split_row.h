#pragma once

#include <cstddef>
#include <cstdint>

#include "colour/colour_word.h"

namespace wavebench {

namespace scalar {

// C++ '%' truncates like the classic mod operator: -1 % 256 == -1. The green and blue
// numerators are whole multiples of 256 and 65536, so their double quotients are whole
// numbers that round32 gives back unchanged: the exact integer division is the same.
inline std::int32_t redLevel(ColourWord p) {
    return p % 256;
}
inline std::int32_t greenLevel(ColourWord p) {
    return ((p % 65536) - (p % 256)) / 256;
}
inline std::int32_t blueLevel(ColourWord p) {
    return (p - (p % 65536)) / 65536;
}

inline std::int32_t toWorkingRange(std::int32_t level) {
    if (level < kWorkingLow) level = kWorkingLow;
    if (level > kWorkingHigh) level = kWorkingHigh;
    return level;
}

}  // namespace scalar

// One row of the split: the source words and the three component rows it paints.
struct SplitRow {
    const ColourWord* source;
    ColourWord* red;
    ColourWord* green;
    ColourWord* blue;
};

namespace scalar {

// Pixels from..to-1 of a row, one at a time: the reference the kernel is tested against,
// and the kernel's own tail.
inline void splitPixels(const SplitRow& row, std::size_t from, std::size_t to) {
    for (std::size_t x = from; x < to; ++x) {
        const ColourWord word = row.source[x];
        row.red[x] = toWorkingRange(redLevel(word));
        row.green[x] = toWorkingRange(greenLevel(word)) * 256;
        row.blue[x] = toWorkingRange(blueLevel(word)) * 65536;
    }
}

}  // namespace scalar

// The first count pixels of a row on the best SIMD target the processor has.
void splitRow(const SplitRow& row, std::size_t count);

}  // namespace wavebench
