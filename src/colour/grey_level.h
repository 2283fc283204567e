#pragma once

#include <cstdint>

#include "colour/colour_word.h"
#include "colour/rounding.h"

namespace wavebench {

// A grey word's level is read back by dividing by 65793 in double precision. For a word
// that is a whole multiple of 65793 that quotient is exactly the whole number
// word / 65793, so the integer division (a multiply and shift) gives the same bits; any
// other word takes the double division.

// round32(word / 65793.0)
inline std::int32_t greyLevelOf(ColourWord word) {
    if (word % kGreyUnit == 0) return word / kGreyUnit;
    return round32(word / static_cast<double>(kGreyUnit));
}

// float(word / 65793.0), the sample the transform takes from a pane; a grey level
// (at most 32640 in size) is exact in single precision.
inline float greySampleOf(ColourWord word) {
    if (word % kGreyUnit == 0) return static_cast<float>(word / kGreyUnit);
    return static_cast<float>(word / static_cast<double>(kGreyUnit));
}

}  // namespace wavebench
