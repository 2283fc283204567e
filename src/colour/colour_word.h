#pragma once

#include <cstdint>

namespace wavebench {

// A colour word is laid out 0x00BBGGRR: red in the low byte. Coefficient panes also
// hold raw (possibly negative) coefficients in the same 32-bit word.
using ColourWord = std::int32_t;

// A grey word repeats one level in all three colour bytes: level * 0x010101.
inline constexpr std::int32_t kGreyUnit = 65793;

// The working range to which the split, the synthesis step and the colour rebuild limit
// levels (234, not 235).
inline constexpr std::int32_t kWorkingLow = 16;
inline constexpr std::int32_t kWorkingHigh = 234;

// The largest grey level whose word still fits a signed 32-bit integer:
// 32640 * 65793 = 2147483520 <= 2^31 - 1.
inline constexpr std::int32_t kGreyLevelLimit = 32640;

// The fixed light grey that empty panes show, independent of any desktop theme.
// It is itself the grey word of level 240.
inline constexpr ColourWord kBackgroundWord = 0x00F0F0F0;

constexpr ColourWord greyWord(std::int32_t level) {
    return level * kGreyUnit;
}

constexpr ColourWord colourWord(std::int32_t red, std::int32_t green, std::int32_t blue) {
    return red + green * 256 + blue * 65536;
}

}  // namespace wavebench
