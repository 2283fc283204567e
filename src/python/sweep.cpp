#include "python/sweep.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "frontend/files/csv_writer.h"
#include "frontend/sweep/sweep_options.h"
#include "frontend/sweep/sweep_runner.h"
#include "pictures/picture_loader.h"
#include "python/sweep_heap.h"
#include "python/texts.h"

namespace py = pybind11;

namespace wavebench::python {

namespace {

bool isText(py::handle value) {
    return PyUnicode_Check(value.ptr()) || PyBytes_Check(value.ptr());
}

// An option's value as the twin's command line carries it: a text as it is, numbers
// joined by commas, each written as Python writes it (so 4.0 or True is refused as the
// twin refuses them).
std::string listText(py::handle value, const std::string& option) {
    if (isText(value)) return bytesOf(value, option);
    if (!py::isinstance<py::iterable>(value)) {
        throw py::type_error(option + " must be a text or a list of whole numbers, not " +
                             std::string(py::str(value.get_type().attr("__name__"))));
    }
    std::string text;
    bool first = true;
    for (py::handle item : value) {
        if (!first) text += ',';
        text += bytesOf(py::str(item), option);
        first = false;
    }
    return text;
}

// One CR, Y, CB triple, or a list of them.
std::vector<std::string> countTexts(py::handle counts) {
    if (isText(counts)) return {listText(counts, "counts")};
    if (!py::isinstance<py::iterable>(counts)) return {listText(counts, "counts")};
    const py::list items(py::reinterpret_borrow<py::object>(counts));
    const bool oneTriple =
        items.empty() || isText(items[0]) || !py::isinstance<py::iterable>(items[0]);
    if (oneTriple) return {listText(items, "counts")};
    std::vector<std::string> texts;
    for (py::handle triple : items) texts.push_back(listText(triple, "counts"));
    return texts;
}

std::vector<std::string> pictureNames(py::handle pictures) {
    if (isText(pictures) || py::hasattr(pictures, "__fspath__")) return {pathOf(pictures)};
    if (!py::isinstance<py::iterable>(pictures)) {
        throw py::type_error("pictures must be a file or folder name or a list of them, not " +
                             std::string(py::str(pictures.get_type().attr("__name__"))));
    }
    std::vector<std::string> names;
    for (py::handle picture : pictures) names.push_back(pathOf(picture));
    return names;
}

}  // namespace

py::dict rowDict(const SweepRow& row, const std::vector<std::string>& columns, FigureSet set) {
    const std::vector<double> figures = sweepFigures(row.measures, set);
    return rowDict(textOf(row.picture), row.setting, figures, columns, set);
}

py::dict rowDict(const py::str& picture, const SweepSetting& setting,
                 std::span<const double> figures, const std::vector<std::string>& columns,
                 FigureSet set) {
    std::vector<py::object> values = {picture};
    // Another codec has no thresholds or counts: None, where sweep.csv leaves them empty.
    const bool ours = setting.codec == SweepCodec::Wavebench;
    for (int t : setting.thresholds) values.push_back(ours ? py::object(py::int_(t)) : py::none());
    for (int c : setting.counts) values.push_back(ours ? py::object(py::int_(c)) : py::none());
    for (double figure : figures) values.push_back(py::float_(figure));
    if (set == FigureSet::WithFiles) {
        values.push_back(py::str(std::string(codecColumn(setting))));
        values.push_back(ours ? py::object(py::none())
                         : setting.codec == SweepCodec::Lab
                             ? py::object(textOf(settingColumn(setting)))
                             : py::object(py::int_(setting.codecSetting)));
    }
    if (values.size() != columns.size()) {
        throw std::logic_error("the sweep table has " + std::to_string(columns.size()) +
                               " columns, a row " + std::to_string(values.size()));
    }
    py::dict dict;
    for (std::size_t i = 0; i < values.size(); ++i) dict[columns[i].c_str()] = values[i];
    return dict;
}

namespace {

// The fields of a row of sweep.csv after its first (the picture), each unquoted: a field
// quoted for its commas or quotes (the picture's name, the lab's setting) holds its quotes
// doubled.
std::vector<std::string> fieldsAfterPicture(std::string_view csv) {
    if (csv.ends_with("\r\n")) csv.remove_suffix(2);
    std::vector<std::string> fields;
    for (std::size_t at = 0;;) {
        std::string field;
        if (at < csv.size() && csv[at] == '"') {
            for (++at; at < csv.size(); ++at) {
                if (csv[at] == '"' && (at + 1 >= csv.size() || csv[at + 1] != '"')) break;
                if (csv[at] == '"') ++at;
                field += csv[at];
            }
            at = csv.find(',', at);
        } else {
            const std::size_t comma = csv.find(',', at);
            field =
                std::string(csv.substr(at, comma == std::string_view::npos ? comma : comma - at));
            at = comma;
        }
        fields.push_back(std::move(field));
        if (at == std::string_view::npos) break;
        ++at;
    }
    fields.erase(fields.begin());
    return fields;
}

py::object wholeOrNone(const std::string& field) {
    if (field.empty()) return py::none();
    return py::int_(std::stoll(field));
}

}  // namespace

py::list rowDictsOfCsv(const std::string& picture, const std::vector<std::string>& csvRows,
                       FigureSet set) {
    const std::vector<std::string> columns = sweepColumnNames(set);
    const std::size_t figures = figureColumns(set).size();
    py::list rows;
    for (const std::string& csv : csvRows) {
        const std::vector<std::string> fields = fieldsAfterPicture(csv);
        if (fields.size() + 1 != columns.size()) {
            throw std::runtime_error("a journaled row has " + std::to_string(fields.size() + 1) +
                                     " fields, the table " + std::to_string(columns.size()));
        }
        py::dict row;
        row[columns[0].c_str()] = textOf(picture);
        std::size_t i = 0;
        for (; i + 1 < kSweepSettingColumns; ++i)
            row[columns[i + 1].c_str()] = wholeOrNone(fields[i]);
        for (std::size_t f = 0; f < figures; ++f, ++i) {
            // float() reads inf and nan as csvNumber writes them, and the shortest text
            // of a number as the number itself.
            row[columns[i + 1].c_str()] = py::float_(py::str(fields[i]));
        }
        if (set == FigureSet::WithFiles) {
            // The lab's setting is its configuration and point; another codec's, a number.
            row[columns[i + 1].c_str()] = py::str(fields[i]);
            row[columns[i + 2].c_str()] =
                fields[i] == codecColumn(SweepSetting{.codec = SweepCodec::Lab})
                    ? py::object(textOf(fields[i + 1]))
                    : wholeOrNone(fields[i + 1]);
        }
        rows.append(row);
    }
    return rows;
}

namespace {

py::list rowDicts(const SweepOutcome& outcome, FigureSet set) {
    const std::vector<std::string> columns = sweepColumnNames(set);
    py::list rows;
    for (const SweepRow& row : outcome.rows) rows.append(rowDict(row, columns, set));
    return rows;
}

// The sweep on a thread of its own, with Python's lock released, while this thread looks
// for signals twenty times a second: Python runs its signal handlers only on
// the main thread, between its own instructions, and a call into C++ that never returns to
// it would hold Ctrl-C until the end. When a handler raises (KeyboardInterrupt, or what a
// handler of the caller's own raises), the sweep is stopped, its running cycles end, and
// the exception goes on with the rows finished so far, in their final order, as its
// `rows`.
SweepOutcome runInterruptibly(const SweepOptions& options, const std::vector<SweepSetting>& grid,
                              unsigned threads) {
    std::atomic<bool> stop{false};
    SweepOutcome outcome;
    std::exception_ptr failure;
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    bool interrupted = false;
    {
        py::gil_scoped_release unlocked;
        std::thread worker([&] {
            try {
                const HeapKeptForSweep heap;
                const std::vector<std::string> files = sweepPictures(options.inputs);
                SweepHooks hooks;
                hooks.stop = &stop;
                outcome =
                    runSweep(files, grid, threads,
                             decodingRegion(
                                 [side = decodedSide(options.region)](const std::string& path) {
                                     return loadPictureTopLeft(path, side);
                                 },
                                 options.region),
                             {}, hooks);
            } catch (...) {
                failure = std::current_exception();
            }
            const std::lock_guard lock(mutex);
            done = true;
            ended.notify_one();
        });
        std::unique_lock lock(mutex);
        while (!ended.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; })) {
            if (interrupted) continue;
            lock.unlock();
            {
                py::gil_scoped_acquire locked;
                // The handler's exception stays set until the sweep has stopped.
                if (PyErr_CheckSignals() != 0) interrupted = true;
            }
            if (interrupted) stop = true;
            lock.lock();
        }
        lock.unlock();
        worker.join();
    }
    if (interrupted) {
        PyObject* type = nullptr;
        PyObject* value = nullptr;
        PyObject* traceback = nullptr;
        PyErr_Fetch(&type, &value, &traceback);
        PyErr_NormalizeException(&type, &value, &traceback);
        if (value != nullptr) {
            const py::list rows = failure ? py::list() : rowDicts(outcome, sweepFigureSet(options));
            // An exception that takes no attributes still goes on, without the rows.
            if (PyObject_SetAttrString(value, "rows", rows.ptr()) != 0) PyErr_Clear();
        }
        PyErr_Restore(type, value, traceback);
        throw py::error_already_set();
    }
    if (failure) std::rethrow_exception(failure);
    return outcome;
}

}  // namespace

std::string regionText(py::handle region) {
    return listText(region, "region");
}

OptionValues sweepOptionValues(py::handle thresholds, py::handle thresholdsCr,
                               py::handle thresholdsY, py::handle thresholdsCb, py::handle counts,
                               py::handle jobs, py::handle codecs, py::handle lab,
                               py::handle labPoints, py::handle region) {
    // Each keyword as the twin's option of the same name, in the order its help lists them,
    // so the first bad one is refused with the message the twin gives for it.
    OptionValues values;
    const std::pair<std::string_view, py::handle> lists[] = {
        {"--thresholds", thresholds},
        {"--thresholds-cr", thresholdsCr},
        {"--thresholds-y", thresholdsY},
        {"--thresholds-cb", thresholdsCb},
    };
    for (const auto& [option, value] : lists) {
        if (value.is_none()) continue;
        values.emplace_back(option, listText(value, std::string(option.substr(2))));
    }
    if (!counts.is_none()) {
        for (const std::string& triple : countTexts(counts)) {
            values.emplace_back("--counts", triple);
        }
    }
    if (!jobs.is_none()) values.emplace_back("--jobs", bytesOf(py::str(jobs), "jobs"));
    if (!codecs.is_none()) values.emplace_back("--codecs", listText(codecs, "codecs"));
    // A configuration holds commas of its own, so a text is one configuration.
    if (isText(lab)) {
        values.emplace_back("--lab", bytesOf(lab, "lab"));
    } else if (!lab.is_none()) {
        if (!py::isinstance<py::iterable>(lab)) {
            throw py::type_error("lab must be a configuration text or a list of them, not " +
                                 std::string(py::str(lab.get_type().attr("__name__"))));
        }
        for (py::handle config : lab) values.emplace_back("--lab", bytesOf(config, "lab"));
    }
    if (!labPoints.is_none()) {
        values.emplace_back("--lab-points", listText(labPoints, "lab_points"));
    }
    if (!region.is_none()) values.emplace_back("--region", regionText(region));
    return values;
}

SweepOptions sweepOptionsOf(py::handle pictures, py::handle thresholds, py::handle thresholdsCr,
                            py::handle thresholdsY, py::handle thresholdsCb, py::handle counts,
                            py::handle jobs, py::handle codecs, py::handle lab,
                            py::handle labPoints, py::handle region) {
    return readSweepOptions(pictureNames(pictures),
                            sweepOptionValues(thresholds, thresholdsCr, thresholdsY, thresholdsCb,
                                              counts, jobs, codecs, lab, labPoints, region));
}

py::list sweep(py::handle pictures, py::handle thresholds, py::handle thresholdsCr,
               py::handle thresholdsY, py::handle thresholdsCb, py::handle counts, py::handle jobs,
               py::handle codecs, py::handle lab, py::handle labPoints, py::handle region,
               py::handle skippedWarning) {
    const SweepOptions options =
        sweepOptionsOf(pictures, thresholds, thresholdsCr, thresholdsY, thresholdsCb, counts, jobs,
                       codecs, lab, labPoints, region);
    const std::vector<SweepSetting> grid = sweepGrid(options);
    const unsigned threads = sweepThreads(options);
    const SweepOutcome outcome = runInterruptibly(options, grid, threads);
    const py::object warn = py::module_::import("warnings").attr("warn");
    for (const std::string& message : outcome.skipped) {
        warn(textOf("skipped: " + message), skippedWarning);
    }
    return rowDicts(outcome, sweepFigureSet(options));
}

}  // namespace wavebench::python
