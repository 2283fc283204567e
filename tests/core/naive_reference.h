#pragma once

// A deliberately plain second implementation of the whole pipeline (split, YCbCr analysis,
// transform, restore), written straight from the formulas and their order of evaluation,
// sharing no code with the core. Faster versions of the core are checked against it, so it
// stays slow and literal: double-precision evaluation, single-precision storage rounded
// once, ties to even.

#include <array>
#include <cstdint>
#include <vector>

namespace wavebench::reference {

inline constexpr int kSide = 128;       // every pane
inline constexpr int kPlaneSide = 152;  // every plane

using Raster = std::vector<std::int32_t>;  // kSide * kSide words, [y * kSide + x]
using Grid = std::vector<float>;           // kPlaneSide^2 values, [x + kPlaneSide * y]

// Channels in the order Cr, Y, Cb.
struct Settings {
    std::array<int, 3> thresholds;
    std::array<int, 3> counts;  // already within 1..7
};

struct Result {
    Raster red, green, blue;  // after the split
    Raster cr, y, cb;         // after the analysis
    std::array<Grid, 3> waves;
    std::array<Raster, 3> coefficientPanes;
    Raster restoredCr, restoredY, restoredCb;  // after the restore
    Raster rebuiltRed, rebuiltGreen, rebuiltBlue, composite;
};

Result runPipeline(const Raster& source, const Settings& settings);

// The same, but the restore rebuilds from the planes with every coefficient rounded to a
// whole number, ties to even, as a coefficient file holds them; waves are the rounded ones.
Result runPipelineOnRoundedPlanes(const Raster& source, const Settings& settings);

}  // namespace wavebench::reference
