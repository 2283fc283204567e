#pragma once

#include <cstddef>
#include <cstdint>

#include "colour/colour_word.h"
#include "colour/display.h"

namespace wavebench {

namespace scalar {
// 0xFF000000 | displayRgb(word) for words from..to-1: opaque 0xAARRGGBB pixels, the
// reference the kernel is tested against, and the kernel's tail.
inline void displayPixels(const ColourWord* words, std::uint32_t* pixels, std::size_t from,
                          std::size_t to) {
    for (std::size_t x = from; x < to; ++x) pixels[x] = 0xFF000000u | displayRgb(words[x]);
}
}  // namespace scalar

// The first count words of a row as opaque pixels, on the best SIMD target there is.
void displayRow(const ColourWord* words, std::uint32_t* pixels, std::size_t count);

}  // namespace wavebench
