#pragma once

#include <QImage>
#include <vector>

#include "cli/sweep_runner.h"

namespace wavebench {

// PSNR (overall) against the share of zeroed detail coefficients (overall), one curve per
// picture, its points joined in order of the share. An exact rebuild (infinite PSNR) is
// drawn on a separate line above the top of the axis, with a hollow marker. Needs a
// QGuiApplication for the fonts.
QImage drawLossPlot(const std::vector<SweepRow>& rows);

}  // namespace wavebench
