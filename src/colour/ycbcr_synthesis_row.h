#pragma once

#include <cstddef>
#include <cstdint>

#include "colour/colour_word.h"
#include "colour/grey_level.h"
#include "colour/ycbcr_synthesis.h"

namespace wavebench {

// One row of the colour rebuild: the Y, Cb and Cr levels it reads and the red, green,
// blue and composite rows it paints.
struct RebuildRow {
    const std::int32_t* y;
    const std::int32_t* cb;
    const std::int32_t* cr;
    ColourWord* red;
    ColourWord* green;
    ColourWord* blue;
    ColourWord* composite;
};

namespace scalar {

// Levels of one pixel, the stage's formula (defined with the stage, ycbcr_synthesis.cpp).
RgbLevels rebuiltLevels(std::int32_t y, std::int32_t cb, std::int32_t cr);

// Pixels from..to-1 of a row, one at a time: the reference the kernel is tested against,
// and the kernel's tail.
inline void rebuildPixels(const RebuildRow& row, std::size_t from, std::size_t to) {
    for (std::size_t x = from; x < to; ++x) {
        const RgbLevels c = rebuiltLevels(row.y[x], row.cb[x], row.cr[x]);
        row.red[x] = c.r;
        row.green[x] = c.g * 256;
        row.blue[x] = c.b * 65536;
        row.composite[x] = c.g * 256 + c.r + c.b * 65536;
    }
}

inline void greyLevels(const ColourWord* words, std::int32_t* levels, std::size_t from,
                       std::size_t to) {
    for (std::size_t x = from; x < to; ++x) levels[x] = greyLevelOf(words[x]);
}

}  // namespace scalar

// The first count pixels of a row on the best SIMD target the processor has.
void rebuildRow(const RebuildRow& row, std::size_t count);
// greyLevelOf of the first count words of a row, likewise.
void greyLevelRow(const ColourWord* words, std::int32_t* levels, std::size_t count);

}  // namespace wavebench
