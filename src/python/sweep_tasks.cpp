// The sweep in parts: the plan (files and grid) made once where the sweep is asked for,
// then one picture at a time wherever a worker runs it. Both parts are the engine sweep()
// runs, so the rows of the parts put together in the plan's order are sweep()'s rows.

#include <string>
#include <vector>

#include "frontend/files/csv_writer.h"
#include "frontend/sweep/sweep_journal.h"
#include "pictures/picture_loader.h"
#include "python/sweep.h"
#include "python/texts.h"

namespace py = pybind11;

namespace wavebench::python {

namespace {

py::tuple tripleOf(const std::array<int, 3>& values) {
    return py::make_tuple(values[0], values[1], values[2]);
}

std::array<int, 3> tripleFrom(py::handle value) {
    const py::sequence items = py::reinterpret_borrow<py::sequence>(value);
    if (!py::isinstance<py::sequence>(value) || items.size() != 3) {
        throw py::value_error("a setting of the grid is two triples of whole numbers");
    }
    std::array<int, 3> triple{};
    for (std::size_t i = 0; i < 3; ++i) {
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

void setCodecSetting(SweepSetting& setting, py::handle value) {
    if (setting.codec != SweepCodec::Lab) {
        setting.codecSetting = value.cast<int>();
        return;
    }
    const py::sequence pair = py::reinterpret_borrow<py::sequence>(value);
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

py::tuple sweepPicture(py::handle picture, py::handle gridObject, py::handle jobs, py::handle index,
                       py::handle name, py::handle region) {
    const std::string file = pathOf(picture);
    std::optional<PictureRegion> cut;
    if (!region.is_none()) cut = parseRegion(regionText(region), "region");
    std::vector<SweepSetting> grid;
    if (!py::isinstance<py::iterable>(gridObject)) {
        throw py::type_error("the grid is a list of settings, as sweep_plan gives it");
    }
    for (py::handle item : gridObject) {
        const py::sequence parts = py::reinterpret_borrow<py::sequence>(item);
        if (!py::isinstance<py::sequence>(item) || (parts.size() != 2 && parts.size() != 5)) {
            throw py::value_error(
                "a setting of the grid is two triples of whole numbers, then optionally the "
                "codec's name, its setting and whether a real file is coded");
        }
        SweepSetting setting;
        setting.thresholds = tripleFrom(parts[0]);
        setting.counts = tripleFrom(parts[1]);
        if (parts.size() == 5) {
            setting.codec = codecNamed(parts[2]);
            setCodecSetting(setting, parts[3]);
            setting.realFile = parts[4].cast<bool>();
        }
        grid.push_back(setting);
    }
    unsigned threads = 1;
    if (!jobs.is_none()) {
        if (!PyLong_Check(jobs.ptr())) {
            throw py::type_error("jobs must be a whole number, not " +
                                 std::string(py::str(jobs.get_type().attr("__name__"))));
        }
        const int asked = jobs.cast<int>();
        if (asked < 1) throw py::value_error("jobs must be 1 or more");
        threads = static_cast<unsigned>(asked);
    }

    const bool journaled = !index.is_none();
    const std::size_t position = journaled ? index.cast<std::size_t>() : 0;
    std::string sha256;
    SweepOutcome outcome;
    {
        py::gil_scoped_release unlocked;
        // For the journal, the digest of the very bytes decoded.
        const int side = decodedSide(cut);
        const PictureDecoder decode = [&](const std::string& path) {
            return journaled ? loadPictureTopLeftWithDigest(path, sha256, side)
                             : loadPictureTopLeft(path, side);
        };
        outcome = runSweep({file}, grid, threads, decodingRegion(decode, cut));
    }
    if (!name.is_none()) {
        const std::string shown = pathOf(name);
        for (SweepRow& row : outcome.rows) row.picture = shown;
    }
    // The file columns come with any setting that codes a real file, as sweep() has them
    // whenever codecs= is given.
    bool files = false;
    for (const SweepSetting& setting : grid) files = files || setting.realFile;
    const FigureSet set = files ? FigureSet::WithFiles : FigureSet::Cycle;
    py::list rows;
    py::object skipped = py::none();
    py::list journalRows;
    if (!outcome.skipped.empty()) {
        skipped = textOf(outcome.skipped.front());
    } else {
        const std::vector<std::string> columns = sweepColumnNames(set);
        for (const SweepRow& row : outcome.rows) {
            rows.append(rowDict(row, columns, set));
            if (!journaled) continue;
            const FinishedRow kept = finishedRow(row, set);
            journalRows.append(py::make_tuple(py::bytes(kept.csv), kept.bitsPerColourPixel,
                                              kept.zeroedPercent, kept.psnr, kept.fileBitsPerPixel,
                                              kept.filePsnr));
        }
    }
    if (!journaled) return py::make_tuple(rows, skipped);
    return py::make_tuple(rows, skipped, py::make_tuple(position, sha256, journalRows));
}

}  // namespace wavebench::python
