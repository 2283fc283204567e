#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "frontend/files/csv_writer.h"
#include "frontend/sweep/sweep_journal.h"
#include "frontend/sweep/sweep_options.h"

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

// The part of a sweep's table that is final: the held pictures in order, up to the first
// one not finished.
struct SweepTable {
    std::string csv;  // the whole of sweep.csv
    std::vector<PlotRow> plot;
    std::vector<std::size_t> pictures;  // held pictures it covers, skipped ones included
    std::size_t skipped = 0;
};

// The table of the pictures at `held` (positions in identity.pictures, in order) that
// `finished` holds, each with a row per setting of `grid`.
SweepTable sweepTable(const SweepIdentity& identity, const std::vector<std::size_t>& held,
                      const std::map<std::size_t, FinishedPicture>& finished,
                      const std::vector<SweepSetting>& grid, FigureSet set);

}  // namespace wavebench
