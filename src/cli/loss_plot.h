#pragma once

#include <QImage>
#include <vector>

#include "frontend/sweep_runner.h"

namespace wavebench {

// PSNR (overall) against bits per pixel (SweepPlot::Rate) or against the share of zeroed
// detail coefficients (SweepPlot::Zeroed), one curve per picture, its points joined from
// left to right, and for two pictures or more their mean in black. An exact rebuild
// (infinite PSNR) is drawn on a separate line above the top of the axis, with a hollow
// marker. Needs a QGuiApplication for the fonts.
QImage drawLossPlot(const std::vector<SweepRow>& rows, SweepPlot plot);

}  // namespace wavebench
