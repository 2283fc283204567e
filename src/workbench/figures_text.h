#pragma once

#include <QString>

#include "codec/loss_figures.h"
#include "codec/rebuild_quality.h"

namespace wavebench {

// The loss figures of a cycle as the tooltip of PictureF shows them, in Russian: the PSNR
// against Picture1 and against the source limited to 16..234, the SSIM, the share of
// detail coefficients the thresholds set to zero and the coefficients' entropy. Decibels,
// shares and SSIM are written as the twin's report writes them, so the two can be read
// side by side; nothing is computed here.
QString lossFiguresHtml(const LossFigures& figures, const RebuildQuality& quality);

}  // namespace wavebench
