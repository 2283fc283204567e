#pragma once

#include <array>

#include "codec/measures.h"
#include "codec/workbench_state.h"

namespace wavebench {

// What a full cycle lost and what its coefficients would cost, as the workbench stands
// after a transform and a restore; every front end reports these and computes none of its
// own.
struct LossFigures {
    // Per channel (Cr, Y, Cb) the detail coefficients the threshold set to zero; overall
    // sums the counts of the three, so it weighs coefficients, not channels.
    std::array<ZeroedDetails, 3> zeroed{};
    ZeroedDetails zeroedOverall;
    // Zeroth-order entropy of each channel's rounded coefficients over the region, in bits
    // per coefficient; overall is the mean of the three, so the whole picture is estimated
    // at 3 x overall bits per colour pixel.
    std::array<double, 3> entropy{};
    double entropyOverall = 0.0;
    Psnr psnr{};  // PictureF against Picture1

    // The rate a course plots: the entropy estimate for a whole colour pixel, out of the 24
    // bits of an uncompressed one.
    double bitsPerColourPixel() const { return 3.0 * entropyOverall; }
};

// The figures of the planes and panes as they are, over the codec region (the source
// pane's size), with the threshold and level count the settings fields read now: the ones
// the last transform used, unless a field has been changed since. Throws CodecLimitError
// for panes larger than a plane, as the codec commands do.
LossFigures lossFigures(const Workbench& bench);

}  // namespace wavebench
