#pragma once

#include <cstdint>

#include "colour/colour_word.h"

namespace wavebench {

// What a pane shows for a word, as 0xRRGGBB: a word 0..0xFFFFFF is its own colour; a
// negative word (a negative coefficient) is pure blue of intensity min(-word, 255), so
// positive detail shows red and negative detail blue; any other word shows its low 24 bits.
std::uint32_t displayRgb(ColourWord word);

}  // namespace wavebench
