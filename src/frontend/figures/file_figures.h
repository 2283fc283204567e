#pragma once

#include <limits>

#include "codec/loss_figures.h"

namespace wavebench {

// What a real file of a picture costs and gives back: ours, the rounded planes coded by
// zstd (coefficient_file.h), or another codec's file. A plain cycle codes no file, so
// these are NaN there (FiguresGap::NoFile).
struct FileFigures {
    FiguresGap gap = FiguresGap::NoFile;
    double bytes = std::numeric_limits<double>::quiet_NaN();
    // 8 x bytes over the picture's pixels compared (LossFigures::compared).
    double bitsPerPixel = std::numeric_limits<double>::quiet_NaN();
    // The picture decoded from the file against Picture1 over the compared pixels; for our
    // file the restore of the rounded planes.
    double psnrOverall = std::numeric_limits<double>::quiet_NaN();
    // The SSIM of that decoded picture over the same pixels, as colourSsim computes it: for
    // our file the restore of the rounded planes, not the unrounded planes' ssim. NaN, with
    // FiguresGap::PictureTooSmall, for a corner narrower or lower than the SSIM window.
    FiguresGap ssimGap = FiguresGap::NoFile;
    double ssim = std::numeric_limits<double>::quiet_NaN();
};

}  // namespace wavebench
