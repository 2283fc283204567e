#pragma once

#include <pybind11/pybind11.h>

#include <span>
#include <string>
#include <vector>

#include "frontend/files/csv_writer.h"
#include "frontend/sweep/sweep_options.h"
#include "frontend/sweep/sweep_runner.h"

namespace wavebench::python {

// The twin's sweep from Python. Every option is None (the twin's default), a text as the
// twin takes it ("0,4,16"), or numbers (a list of thresholds; one CR, Y, CB triple or a
// list of them for counts); they are read as the twin's options of the same names, so a
// bad one is refused with the twin's message (ValueError) before any work. The cycles run on `jobs`
// threads with Python's lock released. Returns one dict per row of sweep.csv, keyed by its column
// names; each unreadable picture gives a SkippedPictureWarning with the twin's message
// and no rows. codecs is the twin's --codecs as a text or a list of names; with it the
// rows have the real files' figures and codec and setting too, and another codec's
// thresholds and counts are None. lab is --lab, a configuration text or a list of them, and
// lab_points --lab-points, a text or a list ("1bpp", 2048B", or a step). A signal handler that
// raises (Ctrl-C's KeyboardInterrupt) stops the sweep; the exception carries the rows finished so
// far as its `rows`. region is --region, "centre", "X,Y" or an (x, y) pair.
pybind11::list sweep(pybind11::handle pictures, pybind11::handle thresholds,
                     pybind11::handle thresholdsCr, pybind11::handle thresholdsY,
                     pybind11::handle thresholdsCb, pybind11::handle counts, pybind11::handle jobs,
                     pybind11::handle codecs, pybind11::handle lab, pybind11::handle labPoints,
                     pybind11::handle region, pybind11::handle skippedWarning);

// The keywords of sweep() as the twin's options and their texts, in the order its help
// lists them.
OptionValues sweepOptionValues(pybind11::handle thresholds, pybind11::handle thresholdsCr,
                               pybind11::handle thresholdsY, pybind11::handle thresholdsCb,
                               pybind11::handle counts, pybind11::handle jobs,
                               pybind11::handle codecs, pybind11::handle lab,
                               pybind11::handle labPoints, pybind11::handle region);

// The keywords of sweep() read as the twin's options, checked the same way (UsageError).
SweepOptions sweepOptionsOf(pybind11::handle pictures, pybind11::handle thresholds,
                            pybind11::handle thresholdsCr, pybind11::handle thresholdsY,
                            pybind11::handle thresholdsCb, pybind11::handle counts,
                            pybind11::handle jobs, pybind11::handle codecs, pybind11::handle lab,
                            pybind11::handle labPoints, pybind11::handle region);

// One row as sweep() returns it, keyed by the table's column names.
pybind11::dict rowDict(const SweepRow& row, const std::vector<std::string>& columns, FigureSet set);
// The same from its parts: the picture's name, its setting and its figures (sweepFigures).
pybind11::dict rowDict(const pybind11::str& picture, const SweepSetting& setting,
                       std::span<const double> figures, const std::vector<std::string>& columns,
                       FigureSet set);

// A sweep in parts, for spreading it over a cluster's workers (sweep_tasks.cpp).
//
// The picture files and the grid of settings sweep() would run, checked as it checks them:
// (files, grid), each setting a ((threshold_cr, threshold_y, threshold_cb),
// (count_cr, count_y, count_cb), codec, codec_setting, real_file) tuple; the lab's
// codec_setting is its (configuration, point) pair of texts. `jobs` is checked
// as sweep() checks it, no more.
pybind11::tuple sweepPlan(pybind11::handle pictures, pybind11::handle thresholds,
                          pybind11::handle thresholdsCr, pybind11::handle thresholdsY,
                          pybind11::handle thresholdsCb, pybind11::handle counts,
                          pybind11::handle jobs, pybind11::handle codecs, pybind11::handle lab,
                          pybind11::handle labPoints, pybind11::handle region);

// One picture of the plan on `jobs` threads (None: one), by the same engine as sweep():
// (rows, None), or ([], the twin's message) for a picture that cannot be read. Given its
// `index` in the plan, a third item for the twin's journal: (index, the SHA-256 of the
// bytes decoded, [(the row of sweep.csv, bits per colour pixel, zeroed %, PSNR, the file's
// bits per pixel, its PSNR), ...]).
// `name`, when given, is the picture's name in the rows (a worker reads it by another).
// `region`, the keyword of sweep(), is the part of the picture the cycles see.
pybind11::tuple sweepPicture(pybind11::handle picture, pybind11::handle grid, pybind11::handle jobs,
                             pybind11::handle index, pybind11::handle name,
                             pybind11::handle region);

// Several pictures of a plan in one task: sweepPicture for each, with Python's lock released
// once for them all. `names` are the pictures' names in the rows, `indices` their positions
// in the plan, or None for no journal. One (figures, skipped, journal entry or None) per
// picture: figures, the bytes of its rows' figures, as rowsOfFigures reads them (empty for a
// picture that cannot be read, whose message is skipped); the entry is sweepPicture's
// third item.
pybind11::list sweepBatch(pybind11::handle pictures, pybind11::handle names,
                          pybind11::handle indices, pybind11::handle grid, pybind11::handle jobs,
                          pybind11::handle region);

// The rows of one picture, under `name`, from sweepBatch's figures for it on the same grid:
// the rows sweepPicture gives, bit for bit.
pybind11::list rowsOfFigures(pybind11::handle name, pybind11::handle grid, pybind11::bytes figures);

// _sweep_batch and _rows_of_figures, the parts of wavebench.sweep(client=).
void defineSweepBatches(pybind11::module_& m);

// sweep()'s region= as the twin's --region text: "centre", "X,Y", or an (x, y) pair.
std::string regionText(pybind11::handle region);

// Rows as sweep() gives them, from the text of their rows in sweep.csv as a journal holds
// them (each number's shortest text gives its bits back), under the picture's name.
pybind11::list rowDictsOfCsv(const std::string& picture, const std::vector<std::string>& csvRows,
                             FigureSet set);

// sweep(out=DIR): the twin's journal in DIR, kept by the twin's own folder sweep
// (sweep_journal.cpp).
void defineSweepJournal(pybind11::module_& m);

}  // namespace wavebench::python
