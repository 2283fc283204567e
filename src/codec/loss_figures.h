#pragma once

#include <array>
#include <functional>

#include "codec/measures.h"
#include "codec/threshold_effect.h"
#include "codec/workbench_state.h"

namespace wavebench {

// Why a figure of the workbench as it stands cannot be had: the figures compare only what
// one cycle made of one picture.
enum class FiguresGap {
    None,
    NoPicture,        // nothing loaded, or cleared since
    NoTransform,      // no transform since, or of, the picture the source pane shows
    NoRestore,        // the planes were not restored since they were made
    PictureTooSmall,  // SSIM only: the compared area is narrower or lower than its window
    NoFile,           // no file was coded: only encode and a sweep with codecs code one
    OtherCodec,       // a figure of the wavelet workbench, not of the codec that made the row
};

// What a full cycle lost and what its coefficients would cost; every front end reports
// these and computes none of its own. A figure that cannot be had is NaN, with its gap.
struct LossFigures {
    // The figures of the last transform: none without one.
    FiguresGap transformGap = FiguresGap::NoTransform;
    // Per channel (Cr, Y, Cb) what the threshold did; overall sums the counts and energies
    // of the three, so it weighs coefficients, not channels.
    std::array<ThresholdEffect, 3> threshold{};
    ThresholdEffect thresholdOverall;
    // Zeroth-order entropy of each channel's rounded coefficients over the region, in bits
    // per coefficient; overall is the mean of the three, so the whole picture is estimated
    // at 3 x overall bits per colour pixel.
    std::array<double, 3> entropy{};
    double entropyOverall = 0.0;

    // The picture's own size, and the part of it the panes show, over which the rebuilt
    // picture is compared: its top-left min(width, pane) x min(height, pane) pixels, so
    // the pane's background around a small picture never counts.
    PictureExtent picture{};
    PictureExtent compared{};

    FiguresGap rebuildGap = FiguresGap::NoPicture;
    Psnr psnr{};  // PictureF against Picture1 over the compared area

    // The rate a course plots: the entropy estimate for a whole colour pixel, out of the 24
    // bits of an uncompressed one.
    double bitsPerColourPixel() const { return 3.0 * entropyOverall; }
};

// Why the rebuilt picture cannot be compared with the source now: a finished cycle is a
// load, the split and the analysis of that picture, a transform and a restore after it.
FiguresGap rebuildGap(const Workbench& bench);

// The figures of the workbench as it stands, from the record of the last transform, never
// the settings fields' texts.
LossFigures lossFigures(const Workbench& bench);

// The same, taking each channel's transform at threshold 0 (unthresholded) from
// `unthresholdedOf`: a sweep makes it once for each picture, channel and level count and
// hands it to every setting that shares them.
using UnthresholdedOf = std::function<const Unthresholded&(Channel channel)>;
LossFigures lossFigures(const Workbench& bench, const UnthresholdedOf& unthresholdedOf);

}  // namespace wavebench
