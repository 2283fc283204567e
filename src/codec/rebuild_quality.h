#pragma once

#include <functional>

#include "codec/limited_psnr.h"
#include "codec/loss_figures.h"
#include "codec/ssim.h"
#include "codec/workbench_state.h"

namespace wavebench {

// How close the rebuilt picture (PictureF) came to the source (Picture1) beyond the plain
// PSNR: what is left once the range limit of the RGB split is taken out, and how much of
// the pictures' structure survived. Both over the picture's own pixels (LossFigures::
// compared), NaN without a finished cycle; every front end reports these and computes
// none of its own.
struct RebuildQuality {
    FiguresGap gap = FiguresGap::NoPicture;
    Psnr limitedPsnr{};  // against Picture1 with its levels limited to 16..234
    FiguresGap ssimGap = FiguresGap::NoPicture;  // PictureTooSmall below one SSIM window
    Ssim ssim{};                                 // per colour and the mean of the three
};

RebuildQuality rebuildQuality(const Workbench& bench);

// The same, taking the source's half of SSIM from `sourceOf`, given the compared area of
// the source pane: a sweep makes it once for each picture and hands it to every setting.
using SsimSourceOf = std::function<const SsimSource&(const Pane& source)>;
RebuildQuality rebuildQuality(const Workbench& bench, const SsimSourceOf& sourceOf);

}  // namespace wavebench
