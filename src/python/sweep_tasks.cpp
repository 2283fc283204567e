// The sweep in parts: the plan (files and grid) made once where the sweep is asked for,
// then one picture at a time wherever a worker runs it. Both parts are the engine sweep()
// runs, so the rows of the parts put together in the plan's order are sweep()'s rows.

#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/files/csv_writer.h"
#include "frontend/sweep/sweep_journal.h"
#include "pictures/picture_loader.h"
#include "python/sweep.h"
#include "python/sweep_heap.h"
#include "python/texts.h"

namespace py = pybind11;

namespace wavebench::python {

namespace {

// Carries a sweep's grid and results between C++ and plain Python objects, and runs pictures over
// that grid. sweepPlan writes each setting as a five-part tuple and gridFrom reads it back for the
// other entry points, so the two must change together. sweepPicture and sweepBatch read their
// Python arguments first, release Python's lock around runPictures, and build their results once
// they hold it again. sweepPicture returns finished row dicts, while sweepBatch returns raw
// doubles that rowsOfFigures decodes with the same grid. The column set is not sent along:
// figureSetOf works it out from the grid on both sides.
py::tuple tripleOf(const std::array<int, 3>& values) {
    return py::make_tuple(values[0], values[1], values[2]);
}

std::array<int, 3> tripleFrom(py::handle value) {
    const py::sequence items = py::reinterpret_borrow<py::sequence>(value);
    // The borrow above checks nothing, so the type test must stand before size(), which is then
    // not reached for a non-sequence.
    if (!py::isinstance<py::sequence>(value) || items.size() != 3) {
        throw py::value_error("a setting of the grid is two triples of whole numbers");
    }
    std::array<int, 3> triple{};
    for (std::size_t i = 0; i < 3; ++i) {
        // Floats and strings are refused rather than rounded or parsed. True and False pass, as
        // Python's bool is a kind of int.
        if (!PyLong_Check(items[i].ptr())) {
            throw py::type_error("a setting of the grid holds whole numbers, not " +
                                 std::string(py::str(items[i].get_type().attr("__name__"))));
        }
        triple[i] = items[i].cast<int>();
    }
    return triple;
}

SweepCodec codecNamed(py::handle name) {
    const std::string text = py::str(name);
    // The match is exact, and the list is written out by hand: a codec missing from it could be
    // written into a plan by sweepPlan but not read back here.
    for (SweepCodec codec : {SweepCodec::Wavebench, SweepCodec::Jpeg, SweepCodec::Jpeg2000,
                             SweepCodec::Webp, SweepCodec::Lab}) {
        if (sweepCodecName(codec) == text) return codec;
    }
    throw py::value_error("\"" + text + "\" is not wavebench, jpeg, jpeg2000, webp or lab");
}

// A setting's codec_setting in the plan: another codec's number, or the lab's
// (configuration, point) pair of texts.
py::object codecSettingOf(const SweepSetting& setting) {
    if (setting.codec != SweepCodec::Lab) return py::int_(setting.codecSetting);
    return py::make_tuple(textOf(setting.labConfig), textOf(setting.labPoint));
}

// Reads the value by the codec already in the setting, so the codec must be set before this is
// called.
void setCodecSetting(SweepSetting& setting, py::handle value) {
    if (setting.codec != SweepCodec::Lab) {
        setting.codecSetting = value.cast<int>();
        return;
    }
    const py::sequence pair = py::reinterpret_borrow<py::sequence>(value);
    // A str is a sequence too, so without the PyUnicode_Check the text "ab" would pass as
    // configuration "a" and point "b".
    if (!py::isinstance<py::sequence>(value) || PyUnicode_Check(value.ptr()) || pair.size() != 2) {
        throw py::value_error("a lab setting of the grid is its configuration and point");
    }
    setting.labConfig = bytesOf(pair[0], "the lab's configuration");
    setting.labPoint = bytesOf(pair[1], "the lab's point");
}

}  // namespace

py::tuple sweepPlan(py::handle pictures, py::handle thresholds, py::handle thresholdsCr,
                    py::handle thresholdsY, py::handle thresholdsCb, py::handle counts,
                    py::handle jobs, py::handle codecs, py::handle lab, py::handle labPoints,
                    py::handle region) {
    const SweepOptions options =
        sweepOptionsOf(pictures, thresholds, thresholdsCr, thresholdsY, thresholdsCb, counts, jobs,
                       codecs, lab, labPoints, region);
    std::vector<std::string> files;
    {
        // The search for files works on C++ strings alone, so other Python threads may run
        // meanwhile. The lock is back at the end of the block, before the lists are made.
        py::gil_scoped_release unlocked;
        files = sweepPictures(options.inputs);
    }
    py::list names;
    for (const std::string& file : files) names.append(textOf(file));
    py::list grid;
    for (const SweepSetting& setting : sweepGrid(options)) {
        grid.append(py::make_tuple(tripleOf(setting.thresholds), tripleOf(setting.counts),
                                   std::string(sweepCodecName(setting.codec)),
                                   codecSettingOf(setting), setting.realFile));
    }
    return py::make_tuple(names, grid);
}

namespace {

std::vector<SweepSetting> gridFrom(py::handle gridObject) {
    std::vector<SweepSetting> grid;
    if (!py::isinstance<py::iterable>(gridObject)) {
        throw py::type_error("the grid is a list of settings, as sweep_plan gives it");
    }
    for (py::handle item : gridObject) {
        const py::sequence parts = py::reinterpret_borrow<py::sequence>(item);
        // Two parts or five, nothing between: a setting of two keeps SweepSetting's defaults for
        // the codec, its setting and the real file.
        if (!py::isinstance<py::sequence>(item) || (parts.size() != 2 && parts.size() != 5)) {
            throw py::value_error(
                "a setting of the grid is two triples of whole numbers, then optionally the "
                "codec's name, its setting and whether a real file is coded");
        }
        SweepSetting setting;
        setting.thresholds = tripleFrom(parts[0]);
        setting.counts = tripleFrom(parts[1]);
        if (parts.size() == 5) {
            // The codec goes first, because setCodecSetting chooses by it between a number and a
            // pair of texts.
            setting.codec = codecNamed(parts[2]);
            setCodecSetting(setting, parts[3]);
            setting.realFile = parts[4].cast<bool>();
        }
        grid.push_back(setting);
    }
    return grid;
}

// None means one thread, not as many as the machine has; 0 and negative numbers raise ValueError.
unsigned threadsFrom(py::handle jobs) {
    if (jobs.is_none()) return 1;
    if (!PyLong_Check(jobs.ptr())) {
        throw py::type_error("jobs must be a whole number, not " +
                             std::string(py::str(jobs.get_type().attr("__name__"))));
    }
    const int asked = jobs.cast<int>();
    if (asked < 1) throw py::value_error("jobs must be 1 or more");
    return static_cast<unsigned>(asked);
}

std::optional<PictureRegion> regionFrom(py::handle region) {
    if (region.is_none()) return std::nullopt;
    return parseRegion(regionText(region), "region");
}

// The file columns come with any setting that codes a real file, as sweep() has them
// whenever codecs= is given.
FigureSet figureSetOf(const std::vector<SweepSetting>& grid) {
    // One such setting is enough for the whole grid: if the third of three codes a real file, the
    // rows of the first two get the file columns as well.
    for (const SweepSetting& setting : grid) {
        if (setting.realFile) return FigureSet::WithFiles;
    }
    return FigureSet::Cycle;
}

// One picture's part of a sweep as it comes out of the engine; sha256 only when asked.
struct PictureSwept {
    // Holds this picture's rows alone and at most one skipped message.
    SweepOutcome outcome;
    std::string sha256;
};

// Runs the pictures, without Python's lock (the caller has released it), in as few calls of
// the engine as keep each digest that of its own picture's bytes: one for each run of
// different files, so a batch's threads start once, not once a picture (a picture a call
// costs some 15 % more).
std::vector<PictureSwept> runPictures(const std::vector<std::string>& files,
                                      const std::vector<SweepSetting>& grid, unsigned threads,
                                      bool withDigest, const std::optional<PictureRegion>& cut) {
    std::vector<PictureSwept> swept(files.size());
    const int side = decodedSide(cut);
    for (std::size_t first = 0; first < files.size();) {
        // Cuts off the longest run without a repeated path. For the files a, b, a, c the second a
        // fails to insert, so the runs are a, b and then a, c. The set starts empty, so each run
        // takes at least one file and the loop ends.
        std::set<std::string> seen;
        std::size_t end = first;
        while (end < files.size() && seen.insert(files[end]).second) ++end;
        const std::vector<std::string> run(files.begin() + std::ptrdiff_t(first),
                                           files.begin() + std::ptrdiff_t(end));
        std::mutex digestMutex;
        // Keyed by path, which is why a path may stand only once in a run: a second decoding would
        // overwrite the first one's digest.
        std::map<std::string, std::string> digests;
        const PictureDecoder decode = [&](const std::string& path) {
            if (!withDigest) return loadPictureTopLeft(path, side);
            // For the journal, the digest of the very bytes decoded.
            std::string sha256;
            Picture picture = loadPictureTopLeftWithDigest(path, sha256, side);
            // Locked only after the decoding, so threads wait for each other just to store a
            // digest, not to read pictures.
            const std::lock_guard lock(digestMutex);
            digests[path] = std::move(sha256);
            return picture;
        };
        std::vector<std::optional<std::string>> skipped(run.size());
        SweepHooks hooks;
        // Here p counts from the start of the run, not of files.
        hooks.pictureSkipped = [&](std::size_t p, const std::string& message) {
            skipped[p] = message;
        };
        SweepOutcome outcome = runSweep(run, grid, threads, decodingRegion(decode, cut), {}, hooks);
        for (SweepRow& row : outcome.rows) {
            // The engine numbers pictures within the run, so the run's start is added. In the
            // second run of a, b, a, c first is 2, and a row with pictureIndex 1 goes to swept[3].
            swept[first + row.pictureIndex].outcome.rows.push_back(std::move(row));
        }
        for (std::size_t p = 0; p < run.size(); ++p) {
            if (skipped[p]) swept[first + p].outcome.skipped.push_back(*skipped[p]);
            // A picture whose decoding threw stored no digest; the lookup then gives an empty one,
            // which the journal's append() does not read for a skipped picture.
            if (withDigest) swept[first + p].sha256 = digests[run[p]];
        }
        first = end;
    }
    return swept;
}

// The third item of sweep_picture(index=): what the journal keeps of the picture (no rows
// for one that could not be read).
py::tuple journalEntry(std::size_t index, const PictureSwept& swept, FigureSet set) {
    // The order of the six items is the one PythonSweepJournal::append reads. The CSV line goes as
    // bytes, so a picture name that is not UTF-8 crosses unchanged.
    py::list rows;
    for (const SweepRow& row : swept.outcome.rows) {
        const FinishedRow kept = finishedRow(row, set);
        rows.append(py::make_tuple(py::bytes(kept.csv), kept.bitsPerColourPixel, kept.zeroedPercent,
                                   kept.psnr, kept.fileBitsPerPixel, kept.filePsnr));
    }
    return py::make_tuple(index, swept.sha256, rows);
}

// Both callers do this before they make dicts, figures or journal entries, so whatever is made
// from the rows carries the shown name. None leaves the name the engine gave.
void renameRows(PictureSwept& swept, py::handle name) {
    if (name.is_none()) return;
    const std::string shown = pathOf(name);
    for (SweepRow& row : swept.outcome.rows) row.picture = shown;
}

py::object skippedOf(const PictureSwept& swept) {
    // The first message is the whole story, since runPictures adds no more than one to a picture.
    if (swept.outcome.skipped.empty()) return py::none();
    return textOf(swept.outcome.skipped.front());
}

// The rows' figures, row after row in grid order, each row's in the table's order, as the
// bytes of their doubles: a picture's rows in one object that costs nothing to send, which
// rowsOfFigures turns into rows bit for bit.
py::bytes figuresBytes(const SweepOutcome& outcome, FigureSet set) {
    std::string bytes;
    for (const SweepRow& row : outcome.rows) {
        const std::vector<double> figures = sweepFigures(row.measures, set);
        // The doubles go in the machine's own layout, so the reading side must share it. A grid of
        // 4 settings with 3 figures a row gives 4 x 3 x 8 = 96 bytes; a picture without rows gives
        // none.
        bytes.append(reinterpret_cast<const char*>(figures.data()),
                     figures.size() * sizeof(double));
    }
    return py::bytes(bytes);
}

}  // namespace

py::tuple sweepPicture(py::handle picture, py::handle gridObject, py::handle jobs, py::handle index,
                       py::handle name, py::handle region) {
    const std::string file = pathOf(picture);
    const std::optional<PictureRegion> cut = regionFrom(region);
    const std::vector<SweepSetting> grid = gridFrom(gridObject);
    const unsigned threads = threadsFrom(jobs);
    const bool journaled = !index.is_none();
    // The 0 is a filler: without an index no journal entry is made and the position is not used.
    const std::size_t position = journaled ? index.cast<std::size_t>() : 0;
    PictureSwept swept;
    {
        py::gil_scoped_release unlocked;
        // Lives through the engine's call and, declared after the lock's release, is destroyed
        // before the lock is taken back. An exception unwinds in the same order, so it reaches
        // Python with the lock held.
        const HeapKeptForSweep heap;
        swept = std::move(runPictures({file}, grid, threads, journaled, cut).front());
    }
    renameRows(swept, name);
    const FigureSet set = figureSetOf(grid);
    py::list rows;
    const py::object skipped = skippedOf(swept);
    // A skipped picture returns an empty list of rows beside its message.
    if (skipped.is_none()) {
        const std::vector<std::string> columns = sweepColumnNames(set);
        for (const SweepRow& row : swept.outcome.rows) rows.append(rowDict(row, columns, set));
    }
    // The length of the result depends on the index: two items without one, three with it.
    if (!journaled) return py::make_tuple(rows, skipped);
    return py::make_tuple(rows, skipped, journalEntry(position, swept, set));
}

py::list sweepBatch(py::handle pictures, py::handle names, py::handle indices,
                    py::handle gridObject, py::handle jobs, py::handle region) {
    std::vector<std::string> files;
    for (py::handle picture : pictures) files.push_back(pathOf(picture));
    // These handles own nothing, so names must be a container that keeps its items alive for the
    // whole call, as a list does.
    const std::vector<py::handle> shown(names.begin(), names.end());
    const bool journaled = !indices.is_none();
    std::vector<std::size_t> positions;
    if (journaled) {
        for (py::handle index : indices) positions.push_back(index.cast<std::size_t>());
    }
    // Compared before any picture is run, as the loop below uses one i for all three lists.
    if (shown.size() != files.size() || (journaled && positions.size() != files.size())) {
        throw py::value_error("a batch has one name and one index for each of its pictures");
    }
    const std::optional<PictureRegion> cut = regionFrom(region);
    const std::vector<SweepSetting> grid = gridFrom(gridObject);
    const unsigned threads = threadsFrom(jobs);
    std::vector<PictureSwept> swept;
    {
        py::gil_scoped_release unlocked;
        const HeapKeptForSweep heap;
        swept = runPictures(files, grid, threads, journaled, cut);
    }
    const FigureSet set = figureSetOf(grid);
    py::list results;
    for (std::size_t i = 0; i < files.size(); ++i) {
        renameRows(swept[i], shown[i]);
        // swept[i] belongs to files[i], because runPictures fills its result by position even when
        // it splits the batch into runs.
        results.append(py::make_tuple(
            figuresBytes(swept[i].outcome, set), skippedOf(swept[i]),
            journaled ? py::object(journalEntry(positions[i], swept[i], set)) : py::none()));
    }
    return results;
}

py::list rowsOfFigures(py::handle name, py::handle gridObject, py::bytes figures) {
    const std::vector<SweepSetting> grid = gridFrom(gridObject);
    const FigureSet set = figureSetOf(grid);
    const std::vector<std::string> columns = sweepColumnNames(set);
    // Must equal the count of doubles sweepFigures wrote for a row, as it sets the stride through
    // the bytes.
    const std::size_t perRow = figureColumns(set).size();
    const std::string_view bytes = figures;
    py::list rows;
    // Comes before the size check, which would refuse the empty bytes of a skipped picture.
    if (bytes.empty()) return rows;
    // An exact match is asked for, which also keeps each copy below within the bytes. A grid of
    // another length or row width is caught here, but one of the same size with other settings is
    // not.
    if (bytes.size() != grid.size() * perRow * sizeof(double)) {
        throw py::value_error("the figures are not those of one picture of this grid");
    }
    const py::str picture = textOf(pathOf(name));
    std::vector<double> row(perRow);
    for (std::size_t r = 0; r < grid.size(); ++r) {
        // Copied rather than read through a double pointer, since a bytes object's data need not
        // be aligned for doubles.
        std::memcpy(row.data(), bytes.data() + r * perRow * sizeof(double),
                    perRow * sizeof(double));
        rows.append(rowDict(picture, grid[r], row, columns, set));
    }
    return rows;
}

// indices has no default, so a caller that keeps no journal passes None for it.
void defineSweepBatches(py::module_& m) {
    m.def("_sweep_batch", &sweepBatch, py::arg("pictures"), py::arg("names"), py::arg("indices"),
          py::arg("grid"), py::kw_only(), py::arg("jobs") = py::none(),
          py::arg("region") = py::none());
    m.def("_rows_of_figures", &rowsOfFigures, py::arg("name"), py::arg("grid"), py::arg("figures"));
}

}  // namespace wavebench::python
