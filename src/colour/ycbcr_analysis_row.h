#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "colour/colour_word.h"
#include "colour/rounding.h"
#include "colour/ycbcr_analysis.h"

namespace wavebench {

// One row of the analysis: the red, green and blue rows it reads and the Cr, Y and Cb
// rows it paints.
struct AnalysisRow {
    const ColourWord* red;
    const ColourWord* green;
    const ColourWord* blue;
    ColourWord* cr;
    ColourWord* y;
    ColourWord* cb;
};

namespace scalar {

// The red pane's whole word is the red level (no mask); green and blue are shifted down
// by division, as the split painted them. A word the split painted is a whole multiple of
// 256 (65536), whose double quotient is that whole number exactly, so the integer
// division gives the same level; any other word takes the double division.
inline std::int32_t greenOfWord(ColourWord word) {
    if (word % 256 == 0) return word / 256;
    return round32(word / 256.0);
}
inline std::int32_t blueOfWord(ColourWord word) {
    if (word % 65536 == 0) return word / 65536;
    return round32(word / 256.0 / 256.0);
}

// Components that hold something other than a split (a cleared pane's background, say)
// can give levels whose grey word would overflow 32 bits; such a level is held at the
// nearest one whose word fits. Levels from a split are never touched by this.
inline ColourWord fittingGreyWord(std::int32_t level) {
    return greyWord(std::clamp(level, -kGreyLevelLimit, kGreyLevelLimit));
}

// Pixels from..to-1 of a row, one at a time: the reference the kernel is tested against,
// and the kernel's path for the tail and for words that are not the split's.
inline void analysePixels(const AnalysisRow& row, std::size_t from, std::size_t to) {
    for (std::size_t x = from; x < to; ++x) {
        const std::int32_t r = row.red[x];
        const std::int32_t g = greenOfWord(row.green[x]);
        const std::int32_t b = blueOfWord(row.blue[x]);
        row.cr[x] = fittingGreyWord(crLevel(r, g, b));
        row.y[x] = fittingGreyWord(yLevel(r, g, b));
        row.cb[x] = fittingGreyWord(cbLevel(r, g, b));
    }
}

}  // namespace scalar

// The first count pixels of a row on the best SIMD target the processor has.
void analyseRow(const AnalysisRow& row, std::size_t count);

}  // namespace wavebench
