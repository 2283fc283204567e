#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "codec/workbench_state.h"

namespace wavebench {

// What a coefficient file holds: every coefficient of the last transform's region, the
// averages included, rounded to a whole number (ties to even) as the entropy figure counts
// it, with the settings the transform used and the size of the picture it came from.
struct RoundedPlanes {
    std::int16_t w = 0;  // the region transformed
    std::int16_t h = 0;
    std::array<ChannelUse, 3> channels{};             // Cr, Y, Cb, as the transform read them
    PictureExtent picture{};                          // the source picture's own size
    std::array<std::vector<std::int16_t>, 3> values;  // Cr, Y, Cb: w * h each, row by row

    bool operator==(const RoundedPlanes&) const = default;
};

// The rounded planes of the last transform; throws std::logic_error without one, or
// without a picture. Every coefficient lies well inside -32768..32767 (the samples are
// levels 0..255), so the 16 bits lose nothing but the fraction.
RoundedPlanes roundedPlanes(const Workbench& bench);

// Rebuilds a fresh workbench from rounded planes, as a restore rebuilds it from the
// transform's own: the panes take the region's size, the settings fields hold the
// settings' numbers, the planes the values (0 outside the region), the coefficient panes
// show them as the transform paints them, and the restore rebuilds Cr, Y, Cb, R, G, B and
// PictureF. Picture1 stays empty: a file holds no source, so no loss figure can be had.
// The planes must have w * h values per channel, w and h in 1..152 and level counts in
// kFewestLevels..kMostLevels, else std::invalid_argument.
void rebuildFromPlanes(Workbench& bench, const RoundedPlanes& planes);

}  // namespace wavebench
