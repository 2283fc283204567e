#pragma once

#include <cstdint>

#include "colour/panes.h"

namespace wavebench {

struct RgbLevels {
    std::int32_t r, g, b;
};

// Red, green and blue levels rebuilt from one pixel's Y, Cb and Cr levels, each held
// within the working range 16..234.
RgbLevels rgbFromYCbCr(std::int32_t y, std::int32_t cb, std::int32_t cr);

// Rebuilds the red, green and blue panes and the composite colour pane from the Y, Cb
// and Cr panes (the last stage of the restore).
void UnYCbCr(Panes& panes);

namespace scalar {
// The same, one pixel at a time: the reference the row kernels are checked against.
void UnYCbCr(Panes& panes);
}  // namespace scalar

}  // namespace wavebench
