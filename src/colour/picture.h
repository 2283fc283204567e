#pragma once

#include <vector>

#include "colour/colour_word.h"

namespace wavebench {

// A decoded picture as the source pane shows it: opaque 8-bit colours as 0x00BBGGRR
// words, row by row from the top-left corner.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<ColourWord> pixels;  // width * height words, pixels[y * width + x]

    ColourWord at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

}  // namespace wavebench
