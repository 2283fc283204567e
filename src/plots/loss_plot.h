#pragma once

#include <QImage>
#include <vector>

#include "frontend/files/csv_writer.h"
#include "frontend/sweep/sweep_options.h"
#include "frontend/sweep/sweep_table.h"

namespace wavebench {

// PSNR (overall) against bits per pixel (SweepPlot::Rate) or against the share of zeroed
// detail coefficients (SweepPlot::Zeroed), one curve per picture, its points joined from
// left to right, and for two pictures or more their mean in black. An exact rebuild
// (infinite PSNR) is drawn on a separate line above the top of the axis, with a hollow
// marker. Needs a QGuiApplication for the fonts.
//
// With a real file's figures (a sweep with --codecs), one curve per codec instead, each
// point a setting's mean over the pictures: against the real file's bits per colour pixel
// (file_bits_per_pixel) the PSNR of the picture decoded from it (file_psnr_overall); with
// SweepPlot::Zeroed only ours has points.
QImage drawLossPlot(const std::vector<PlotRow>& rows, SweepPlot plot,
                    FigureSet set = FigureSet::Cycle);

}  // namespace wavebench
