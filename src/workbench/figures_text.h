#pragma once

#include <QString>

#include "codec/loss_figures.h"
#include "codec/measures.h"

namespace wavebench {

// The loss figures of a cycle as the tooltip of PictureF shows them, in Russian: the PSNR
// against Picture1 and against the source limited to 16..234, the share of detail
// coefficients the thresholds set to zero and the coefficients' entropy. Decibels and
// shares are written with two decimals as the twin's report writes them, so the two can be
// read side by side; nothing is computed here.
QString lossFiguresHtml(const LossFigures& figures, const Psnr& limitedSource);

}  // namespace wavebench
