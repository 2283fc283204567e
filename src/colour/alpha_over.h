#pragma once

#include <cstdint>

#include "colour/colour_word.h"

namespace wavebench {

// How a straight-alpha 8-bit pixel is shown in the source pane: composited "over" the
// pane background, each colour rounded to the nearest level, so what the pane shows never
// depends on an alpha channel. Every front end that decodes pictures (the Qt loader, the
// browser page) hands its pixels through here.
constexpr std::int32_t overBackground(std::int32_t level, std::int32_t alpha,
                                      std::int32_t background) {
    return (level * alpha + background * (255 - alpha) + 127) / 255;
}

// The opaque shortcut below is the formula's own result, for every level.
static_assert([] {
    for (std::int32_t level = 0; level < 256; ++level) {
        if (overBackground(level, 255, 0) != level) return false;
    }
    return true;
}());

constexpr ColourWord overBackgroundWord(std::int32_t red, std::int32_t green, std::int32_t blue,
                                        std::int32_t alpha) {
    // Opaque, the usual case: (level * 255 + 127) / 255 is the level itself, with no
    // division.
    if (alpha == 255) return colourWord(red, green, blue);
    return colourWord(overBackground(red, alpha, kBackgroundWord & 0xFF),
                      overBackground(green, alpha, (kBackgroundWord >> 8) & 0xFF),
                      overBackground(blue, alpha, (kBackgroundWord >> 16) & 0xFF));
}

}  // namespace wavebench
