// The sweep in parts: the plan (files and grid) made once where the sweep is asked for,
// then one picture at a time wherever a worker runs it. Both parts are the engine sweep()
// runs, so the rows of the parts put together in the plan's order are sweep()'s rows.

#include <string>
#include <vector>

#include "frontend/csv_writer.h"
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

}  // namespace

py::tuple sweepPlan(py::handle pictures, py::handle thresholds, py::handle thresholdsCr,
                    py::handle thresholdsY, py::handle thresholdsCb, py::handle counts,
                    py::handle jobs) {
    const SweepOptions options =
        sweepOptionsOf(pictures, thresholds, thresholdsCr, thresholdsY, thresholdsCb, counts, jobs);
    std::vector<std::string> files;
    {
        py::gil_scoped_release unlocked;
        files = sweepPictures(options.inputs);
    }
    py::list names;
    for (const std::string& file : files) names.append(textOf(file));
    py::list grid;
    for (const SweepSetting& setting : sweepGrid(options)) {
        grid.append(py::make_tuple(tripleOf(setting.thresholds), tripleOf(setting.counts)));
    }
    return py::make_tuple(names, grid);
}

py::tuple sweepPicture(py::handle picture, py::handle gridObject, py::handle jobs) {
    const std::string file = pathOf(picture);
    std::vector<SweepSetting> grid;
    if (!py::isinstance<py::iterable>(gridObject)) {
        throw py::type_error("the grid is a list of settings, as sweep_plan gives it");
    }
    for (py::handle item : gridObject) {
        const py::sequence pair = py::reinterpret_borrow<py::sequence>(item);
        if (!py::isinstance<py::sequence>(item) || pair.size() != 2) {
            throw py::value_error("a setting of the grid is two triples of whole numbers");
        }
        grid.push_back({tripleFrom(pair[0]), tripleFrom(pair[1])});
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

    SweepOutcome outcome;
    {
        py::gil_scoped_release unlocked;
        outcome = runSweep({file}, grid, threads, loadPictureFile);
    }
    if (!outcome.skipped.empty())
        return py::make_tuple(py::list(), textOf(outcome.skipped.front()));
    const std::vector<std::string> columns = sweepColumnNames();
    py::list rows;
    for (const SweepRow& row : outcome.rows) rows.append(rowDict(row, columns));
    return py::make_tuple(rows, py::none());
}

}  // namespace wavebench::python
