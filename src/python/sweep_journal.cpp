// sweep(out=DIR): Python runs the pictures (on its threads or a cluster's workers) and the
// twin's own folder sweep keeps DIR/sweep.journal, so the twin's --resume and merge read
// it and sweep(out=DIR, resume=True) goes on from a journal the twin or Python left.

#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <vector>

#include "frontend/steps/usage.h"
#include "frontend/sweep/folder_sweep.h"
#include "pictures/file_digest.h"
#include "python/sweep.h"
#include "python/texts.h"

namespace py = pybind11;

namespace wavebench::python {

namespace {

// Keeps the journal of a folder sweep whose pictures Python runs itself. The constructor turns the
// Python arguments into folder sweep options and opens the journal, so an object that exists has
// an open sweep behind it. After that finished() hands back what the journal already holds and
// append() records one more picture, both by the picture's position in the sweep's own list. The
// entries append() takes are the tuples journalEntry in sweep_tasks.cpp makes, so the two must
// change together.
class PythonSweepJournal {
  public:
    PythonSweepJournal(py::handle out, py::handle pictures, py::handle thresholds,
                       py::handle thresholdsCr, py::handle thresholdsY, py::handle thresholdsCb,
                       py::handle counts, py::handle jobs, py::handle codecs, py::handle lab,
                       py::handle labPoints, py::handle region, bool resume) {
        FolderSweepOptions options;
        // The cast assigns the SweepOptions part alone. It comes first, so nothing set below is
        // overwritten by it.
        static_cast<SweepOptions&>(options) =
            sweepOptionsOf(pictures, thresholds, thresholdsCr, thresholdsY, thresholdsCb, counts,
                           jobs, codecs, lab, labPoints, region);
        // What names the sweep in its journal, as the twin's arguments name it.
        for (const auto& value :
             sweepOptionValues(thresholds, thresholdsCr, thresholdsY, thresholdsCb, counts, jobs,
                               codecs, lab, labPoints, region)) {
            // The number of threads is no part of the sweep's name: jobs=2 and jobs=8 give the
            // same list here.
            if (value.first != "--jobs") options.given.push_back(value);
        }
        options.outDir = pathOf(out);
        options.resume = resume;
        // Needs the finished options; finished() later reads the journal's CSV rows by this same
        // set.
        set_ = sweepFigureSet(options);
        // No plot: Python leaves the journal alone, and the twin's --resume writes the rest.
        sweep_.emplace(options, std::vector<std::string>{"wavebench.sweep"},
                       SweepOutputTools{{}, fileSha256});
        const SweepStage opened = sweep_->open();
        const py::object stderrStream = py::module_::import("sys").attr("stderr");
        for (std::size_t i = 0; i < opened.notices.size(); ++i) {
            const SweepNotice& notice = opened.notices[i];
            const bool last = i + 1 == opened.notices.size();
            // When the sweep can't go on, the last notice is kept back for the exception below. Of
            // three notices, two go to stderr and the third becomes the error's text.
            if (opened.status != SweepStatus::Going && last) break;
            stderrStream.attr("write")(textOf("sweep: " + notice.text + "\n"));
        }
        // A refusal becomes ValueError and any other stop RuntimeError. Both take the last notice,
        // so open() must leave at least one whenever the status is not Going.
        if (opened.status == SweepStatus::Refused) {
            // In this function's words.
            std::string text = opened.notices.back().text;
            const std::string twin = "run without --resume";
            // A refusal without this phrase goes out unchanged.
            if (const std::size_t at = text.find(twin); at != std::string::npos) {
                text.replace(at, twin.size(), "run without resume=True");
            }
            throw py::value_error(text);
        }
        if (opened.status != SweepStatus::Going) {
            throw std::runtime_error(opened.notices.back().text);
        }
    }

    // {index: (rows, skipped message or None)} of the pictures the journal holds whole.
    py::dict finished() const {
        py::dict pictures;
        for (const auto& [index, picture] : sweep_->finished()) {
            std::vector<std::string> csv;
            for (const FinishedRow& row : picture.rows) csv.push_back(row.csv);
            // The skipped flag decides between text and None, not the message, so a skipped
            // picture with an empty message still gives a str.
            pictures[py::int_(index)] = py::make_tuple(
                rowDictsOfCsv(sweep_->pictures()[index], csv, set_),
                picture.skipped ? py::object(textOf(picture.message)) : py::object(py::none()));
        }
        return pictures;
    }

    // A finished picture: sweep_picture(index=)'s message (None when read) and its third
    // item.
    void append(py::handle skipped, py::tuple entry) {
        const std::size_t index = entry[0].cast<std::size_t>();
        // Checked before anything is recorded: with three pictures, index 3 raises IndexError and
        // the journal stays as it was.
        if (index >= sweep_->pictures().size()) throw py::index_error("no such picture");
        FinishedPicture picture;
        // For a skipped picture the entry's digest and rows are not read; the message alone is
        // kept.
        if (!skipped.is_none()) {
            picture.skipped = true;
            picture.message = bytesOf(skipped, "the message");
        } else {
            picture.sha256 = entry[1].cast<std::string>();
            for (py::handle item : entry[2]) {
                const py::tuple row = py::reinterpret_borrow<py::tuple>(item);
                // The six items are taken by position, in the order journalEntry packs them: the
                // CSV line as bytes, then five figures. Swapping two figures there would go
                // unnoticed here, as all five are doubles.
                picture.rows.push_back({row[0].cast<std::string>(), row[1].cast<double>(),
                                        row[2].cast<double>(), row[3].cast<double>(),
                                        row[4].cast<double>(), row[5].cast<double>()});
            }
        }
        sweep_->record(index, std::move(picture));
    }

  private:
    FigureSet set_ = FigureSet::Cycle;
    // Optional because the sweep can be built only once the constructor has its options. The
    // methods dereference it unchecked, since a constructor that throws leaves no object to call
    // them on.
    std::optional<FolderSweep> sweep_;
};

}  // namespace

// Everything after pictures is keyword only. The None defaults reach sweepOptionsOf as they are,
// so what an absent option means is decided there.
void defineSweepJournal(py::module_& m) {
    py::class_<PythonSweepJournal>(m, "_SweepJournal")
        .def(py::init<py::handle, py::handle, py::handle, py::handle, py::handle, py::handle,
                      py::handle, py::handle, py::handle, py::handle, py::handle, py::handle,
                      bool>(),
             py::arg("out"), py::arg("pictures"), py::kw_only(), py::arg("thresholds") = py::none(),
             py::arg("thresholds_cr") = py::none(), py::arg("thresholds_y") = py::none(),
             py::arg("thresholds_cb") = py::none(), py::arg("counts") = py::none(),
             py::arg("jobs") = py::none(), py::arg("codecs") = py::none(),
             py::arg("lab") = py::none(), py::arg("lab_points") = py::none(),
             py::arg("region") = py::none(), py::arg("resume") = false)
        .def("finished", &PythonSweepJournal::finished)
        .def("append", &PythonSweepJournal::append, py::arg("skipped"), py::arg("entry"));
}

}  // namespace wavebench::python
