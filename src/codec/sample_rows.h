#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "colour/colour_word.h"
#include "colour/grey_level.h"
#include "colour/rounding.h"

namespace wavebench {

// The conversions between a channel's pane words and its plane values, a row at a time.

namespace scalar {

// Pixels from..to-1 one at a time: the references the kernels are tested against, and
// the kernels' tails.

// A grey word gives its level exactly; any other colour a fraction.
inline bool isLowGreyWord(ColourWord word) {
    return word >= 0 && word <= 255 * kGreyUnit && word % kGreyUnit == 0;
}
inline void greySamples(const ColourWord* words, float* samples, std::size_t from, std::size_t to) {
    for (std::size_t x = from; x < to; ++x) samples[x] = greySampleOf(words[x]);
}

// The coefficient itself is the colour word: averages show as shades of red, negative
// details as negative words.
inline void coefficientWords(const float* values, ColourWord* words, std::size_t from,
                             std::size_t to) {
    for (std::size_t x = from; x < to; ++x) words[x] = round32(values[x]);
}

// A whole multiple of 2^-14 below 2^8 in size, as every coefficient of a transform of
// levels 0..255 is (level k's are multiples of 4^-k, and k is at most 7): added to 768 it
// lands where single precision's step is 2^-14, so it stays itself only if it is one.
inline bool onFineGrid(float value) {
    return std::fabs(value) < 256.0f && (value + 768.0f) - 768.0f == value;
}

// Only the lower limit is needed: the synthesis never writes above 234, and a position
// it leaves at 0 shows as level 16. The level goes on to the colour rebuild, the grey
// word into the channel's pane.
inline void restoredLevels(const float* samples, std::int32_t* levels, ColourWord* words,
                           std::size_t from, std::size_t to) {
    for (std::size_t x = from; x < to; ++x) {
        std::int32_t level = round32(samples[x]);
        if (level < kWorkingLow) level = kWorkingLow;
        levels[x] = level;
        words[x] = greyWord(level);
    }
}

}  // namespace scalar

// The first count values of a row on the best SIMD target the processor has.
// greySampleRow tells whether it found every word the grey word of a level 0..255, so that
// every sample is a whole number 0..255 (the web build's kernel does not look, and says
// no).
bool greySampleRow(const ColourWord* words, float* samples, std::size_t count);
void coefficientWordRow(const float* values, ColourWord* words, std::size_t count);
// Whether every value is scalar::onFineGrid (the web build's kernel does not look, and says no).
bool fineGridRow(const float* values, std::size_t count);
void restoredLevelRow(const float* samples, std::int32_t* levels, ColourWord* words,
                      std::size_t count);

}  // namespace wavebench
