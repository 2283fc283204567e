#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "codec/plane.h"
#include "colour/panes.h"
#include "colour/picture.h"

namespace wavebench::bench {

// Rasters shaped like the workbench's: eleven 128 x 128 panes of words and 152 x 152
// planes of floats (the three coefficient planes and the four kinds of work plane).
struct FloorRasters {
    using PaneWords = std::vector<ColourWord>;
    using PlaneValues = std::array<float, Plane::kSide * Plane::kSide>;

    FloorRasters();

    std::array<PaneWords, kPaneCount> panes;
    std::array<PlaneValues, 3> waves{};
    PlaneValues transformWork{};  // the transform command's samples
    PlaneValues analysisWork{};   // ToManyWave's snapshot
    PlaneValues restoreWork{};    // the restore command's rebuilt samples
    PlaneValues synthesisWork{};  // UnManyWave's copy of the coefficients
};

// The full cycle (show, split, YCbCr, transform with the given level counts, restore)
// reduced to plain memory traffic over the same rasters: every region a stage reads is
// copied with memcpy into the region that stage writes, and a stage that writes more
// rasters than it reads fills the rest. So it reads every byte the pipeline reads, and
// writes at least as much as the pipeline writes, with no arithmetic at all. Gives the
// bytes read plus written.
std::size_t memoryFloorCycle(FloorRasters& rasters, const Picture& picture,
                             const std::array<std::int16_t, 3>& levelCounts);

}  // namespace wavebench::bench
