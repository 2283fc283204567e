#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "codec/plane.h"
#include "colour/panes.h"
#include "colour/picture.h"

namespace wavebench::bench {

// Rasters shaped like the workbench's: eleven 128 x 128 panes of words and the three
// 152 x 152 coefficient planes.
struct FloorRasters {
    using PaneWords = std::vector<ColourWord>;
    using PlaneValues = std::array<float, Plane::kSide * Plane::kSide>;

    FloorRasters();

    std::array<PaneWords, kPaneCount> panes;
    std::array<PlaneValues, 3> waves{};
};

// The full cycle (show, split, YCbCr, transform, restore) reduced to its least memory
// traffic: each stage reads every buffer it reads once and writes every buffer it writes
// once, with no arithmetic (the words read are only joined by a bitwise or, so that every
// one is used). Level buffers of the multi-level steps are left out: they are small
// enough to stay in the nearest cache. Gives the bytes read plus written.
std::size_t memoryFloorCycle(FloorRasters& rasters, const Picture& picture);

}  // namespace wavebench::bench
