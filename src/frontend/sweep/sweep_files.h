#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frontend/sweep/sweep_folder_lock.h"
#include "frontend/sweep/sweep_options.h"
#include "frontend/sweep/sweep_record.h"
#include "frontend/sweep/sweep_table.h"

namespace wavebench {

// The four files a sweep leaves in its folder.
struct SweepFilePaths {
    std::string csv, png, json, journal;
};
SweepFilePaths sweepFilesIn(const std::string& folder);

// sweep.png's bytes: the plot of the table's rows (PlotRow) as PNG, empty when the encoder
// failed.
using PlotPng =
    std::function<std::string(const std::vector<PlotRow>& rows, SweepPlot plot, FigureSet set)>;

// What the layer's sweep output takes from the front end: the plot is drawn and encoded on
// the Qt side (src/plots), and so is a file's digest.
struct SweepOutputTools {
    PlotPng plotPng;
    FileDigest sha256;
};

// The folder made and held for this process alone (`lock`); a message when it cannot be.
std::optional<std::string> takeSweepFolder(const std::string& folder,
                                           std::optional<SweepFolderLock>& lock);

// sweep.csv, sweep.png and sweep.json together or not at all: a full disk leaves the
// earlier sweep's three files byte for byte. A message naming the file when one fails.
std::optional<std::string> writeSweepFiles(const SweepFilePaths& paths, const SweepTable& table,
                                           const SweepRecord& record, const SweepOptions& options,
                                           const PlotPng& plotPng);

// The journal in a folder, read back; nothing when there is no file to read.
std::optional<std::string> readJournalText(const std::string& path);
// The journal cut to its first `length` bytes (a record a killed sweep left incomplete
// goes), so that what a resumed sweep appends starts a line; a message when it cannot be.
std::optional<std::string> cutJournalTo(const std::string& path, std::size_t length);

}  // namespace wavebench
