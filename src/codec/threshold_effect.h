#pragma once

#include <cstdint>
#include <memory>

#include "codec/measures.h"
#include "codec/plane.h"
#include "codec/workbench_state.h"

namespace wavebench {

// The detail coefficients' energy (sum of squares) before the threshold and the part of it
// the threshold kept.
struct DetailEnergy {
    double before = 0.0;
    double kept = 0.0;

    // kept / before; 1 when there was no detail energy to lose.
    double share() const;
    DetailEnergy& operator+=(const DetailEnergy& other);
};

// What one channel's threshold did, position by position against the same transform with
// threshold 0.
struct ThresholdEffect {
    DetailCount zeroed;   // 0 after the transform, whatever made them so
    DetailCount dropped;  // not 0 before the threshold and 0 after it
    DetailEnergy energy;

    ThresholdEffect& operator+=(const ThresholdEffect& other);
};

// Compares the w x h region of a plane transformed with levelCount levels (`after`) with the
// same transform at threshold 0 (`before`). A level's averages never meet the threshold,
// so every level sees the same averages either way and `before` holds, at each detail
// position, the value the threshold was compared with. The details are every position but
// the averages corner; a count below 1 has none.
ThresholdEffect thresholdEffect(const Plane& before, const Plane& after, int w, int h,
                                int levelCount);
// The same with `before`'s detail energy given (detailEnergy), as a sweep makes it once for
// every threshold of one picture, channel and level count.
ThresholdEffect thresholdEffect(const Plane& before, double energyBefore, const Plane& after, int w,
                                int h, int levelCount);

// The sum of the squares of the detail coefficients of a w x h region transformed with
// levelCount levels, row by row from the top, so that it is the same on every machine.
double detailEnergy(const Plane& wave, int w, int h, int levelCount);

// The last transform's plane of a channel as threshold 0 would have left it, computed again
// from the channel's words the transform read; null without a transform.
std::unique_ptr<Plane> unthresholdedWave(const Workbench& bench, Channel channel);

// That plane with its detail energy, what the loss figures read of it.
struct Unthresholded {
    std::unique_ptr<Plane> wave;
    double detailEnergy = 0.0;
};
Unthresholded unthresholded(const Workbench& bench, Channel channel);

}  // namespace wavebench
