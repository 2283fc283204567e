#pragma once

#include <cstdint>

#include "colour/colour_word.h"

namespace wavebench {

// What a pane shows for a word, as 0xRRGGBB: a word 0..0xFFFFFF is its own colour; a
// negative word (a negative coefficient) is pure blue of intensity min(-word, 255), so
// positive detail shows red and negative detail blue; any other word shows its low 24 bits.
// Defined here so that the window's conversion of whole panes inlines it.
inline std::uint32_t displayRgb(ColourWord word) {
    if (word < 0) {
        // -(INT32_MIN) overflows, so compare before negating.
        return word < -255 ? 255u : static_cast<std::uint32_t>(-word);
    }
    const std::uint32_t bgr = static_cast<std::uint32_t>(word) & 0xFFFFFFu;
    return ((bgr & 0xFFu) << 16) | (bgr & 0xFF00u) | ((bgr >> 16) & 0xFFu);
}

}  // namespace wavebench
