#pragma once

#include <cstdint>

#include "colour/panes.h"

namespace wavebench {

// Channel levels of one pixel from its red, green and blue levels, each rounded to the
// nearest integer with ties to even and not limited to any range.
std::int32_t crLevel(std::int32_t r, std::int32_t g, std::int32_t b);
std::int32_t yLevel(std::int32_t r, std::int32_t g, std::int32_t b);
std::int32_t cbLevel(std::int32_t r, std::int32_t g, std::int32_t b);

// Converts the red, green and blue panes into grey Cr, Y and Cb panes.
void analyseYCbCr(Panes& panes);

}  // namespace wavebench
