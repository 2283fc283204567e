#pragma once

#include <QImage>
#include <cstddef>
#include <string>
#include <vector>

#include "frontend/files/csv_writer.h"
#include "frontend/sweep/sweep_runner.h"

namespace wavebench {

// What the plot draws of a row of sweep.csv.
struct PlotRow {
    std::size_t pictureIndex = 0;  // the curves are in the order of the pictures
    std::string picture;
    SweepSetting setting;  // the mean curve averages the pictures setting by setting
    double bitsPerColourPixel = 0.0, zeroedPercent = 0.0, psnr = 0.0;
    // The real file's, with --codecs (the setting names the codec).
    double fileBitsPerPixel = 0.0, filePsnr = 0.0;
};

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
