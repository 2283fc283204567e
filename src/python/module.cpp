// The Python module `wavebench`: the workbench's exact pipeline as numpy arrays. Every
// command, figure and message comes from the core, the decoder and the twin's runners;
// this file only carries values across.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "codec/commands.h"
#include "colour/display.h"
#include "frontend/step_runner.h"
#include "frontend/steps.h"
#include "frontend/usage.h"
#include "pictures/image_bridge.h"
#include "pictures/picture_loader.h"
#include "python/array_image.h"
#include "python/figures.h"
#include "python/sweep.h"
#include "python/texts.h"

namespace py = pybind11;

namespace wavebench::python {

namespace {

std::string typeName(py::object object) {
    return std::string(py::str(object.get_type().attr("__name__")));
}

[[noreturn]] void unknownKey(py::object key) {
    PyErr_SetObject(PyExc_KeyError, key.ptr());
    throw py::error_already_set();
}

std::optional<std::string> keyText(py::object key) {
    if (!PyUnicode_Check(key.ptr())) return std::nullopt;
    return bytesOf(key, "a name");
}

// The views below share the workbench with the object they came from, so a view kept
// after that object is gone still reads a live workbench.
using SharedBench = std::shared_ptr<Workbench>;

struct FieldsView {
    SharedBench bench;

    static std::vector<std::string> names() {
        std::vector<std::string> names;
        for (const FieldRef& ref : kSettingsFields) names.emplace_back(fieldName(ref));
        return names;
    }
    static FieldRef find(py::object key) {
        if (const auto name = keyText(key)) {
            for (const FieldRef& ref : kSettingsFields) {
                if (fieldName(ref) == *name) return ref;
            }
        }
        unknownKey(key);
    }
    py::object get(py::object key) const { return textOf(fieldText(bench->settings, find(key))); }
    std::string itemsText() const {
        py::dict items;
        for (const FieldRef& ref : kSettingsFields) {
            items[textOf(fieldName(ref))] = textOf(fieldText(bench->settings, ref));
        }
        return std::string(py::repr(items));
    }
    void set(py::object key, py::object text) {
        const FieldRef ref = find(key);
        fieldText(bench->settings, ref) =
            bytesOf(text, "the text of " + std::string(fieldName(ref)));
    }
};

py::array_t<std::int32_t> paneWords(const Pane& pane) {
    py::array_t<std::int32_t> words({pane.height(), pane.width()});
    std::memcpy(words.mutable_data(), pane.words().data(),
                pane.words().size() * sizeof(std::int32_t));
    return words;
}

// What the pane shows, by the display rule the window and the twin's pictures use.
py::array_t<std::uint8_t> paneShown(const Pane& pane) {
    py::array_t<std::uint8_t> shown({pane.height(), pane.width(), 3});
    auto out = shown.mutable_unchecked<3>();
    for (int y = 0; y < pane.height(); ++y) {
        const auto words = pane.row(y);
        for (int x = 0; x < pane.width(); ++x) {
            const std::uint32_t rgb = displayRgb(words[x]);
            out(y, x, 0) = static_cast<std::uint8_t>(rgb >> 16);
            out(y, x, 1) = static_cast<std::uint8_t>(rgb >> 8);
            out(y, x, 2) = static_cast<std::uint8_t>(rgb);
        }
    }
    return shown;
}

template <bool kShown>
struct PanesView {
    SharedBench bench;

    static std::vector<std::string> names() {
        std::vector<std::string> names;
        for (PaneId id : kAllPanes) names.emplace_back(paneName(id));
        return names;
    }
    py::object get(py::object key) const {
        if (const auto name = keyText(key)) {
            for (PaneId id : kAllPanes) {
                if (paneName(id) != *name) continue;
                if constexpr (kShown) return paneShown(bench->panes[id]);
                return paneWords(bench->panes[id]);
            }
        }
        unknownKey(key);
    }
};

struct PlanesView {
    SharedBench bench;

    static std::vector<std::string> names() {
        std::vector<std::string> names;
        for (Channel channel : kChannels)
            names.push_back("Wave" + std::string(channelName(channel)));
        return names;
    }
    py::object get(py::object key) const {
        if (const auto name = keyText(key)) {
            for (Channel channel : kChannels) {
                if ("Wave" + std::string(channelName(channel)) != *name) continue;
                py::array_t<float> plane({Plane::kSide, Plane::kSide});
                std::memcpy(plane.mutable_data(), bench->wave(channel).data(),
                            sizeof(float) * Plane::kSide * Plane::kSide);
                return plane;
            }
        }
        unknownKey(key);
    }
};

template <class View>
py::list nameList() {
    py::list names;
    for (const std::string& name : View::names()) names.append(textOf(name));
    return names;
}

// A read-only mapping over a view's names; registered as a collections.abc.Mapping so
// dict(view) and the usual idioms work.
template <class View>
py::class_<View> defineMapping(py::module_& m, const char* name, const char* doc) {
    py::class_<View> mapping(m, name, doc);
    mapping.def("__getitem__", &View::get, py::arg("name"))
        .def("__len__", [](const View&) { return View::names().size(); })
        .def(
            "__contains__",
            [](const View&, py::object key) {
                const auto text = keyText(key);
                const auto names = View::names();
                return text && std::find(names.begin(), names.end(), *text) != names.end();
            },
            py::arg("name"))
        .def("__iter__", [](const View&) { return py::iter(nameList<View>()); })
        .def(
            "keys", [](const View&) { return nameList<View>(); }, "The names, in window order.")
        .def(
            "values",
            [](const View& view) {
                py::list values;
                for (const std::string& n : View::names()) values.append(view.get(py::str(n)));
                return values;
            },
            "Every entry, in window order.")
        .def(
            "items",
            [](const View& view) {
                py::list items;
                for (const std::string& n : View::names()) {
                    items.append(py::make_tuple(n, view.get(py::str(n))));
                }
                return items;
            },
            "(name, entry) pairs, in window order.")
        .def("__repr__", [name](const View& view) {
            // Texts are shown with their values; arrays are too large to, so by name.
            std::string text = std::string("<wavebench.") + name + " ";
            if constexpr (requires { view.itemsText(); }) return text + view.itemsText() + ">";
            for (const std::string& n : View::names()) {
                text += n + (n == View::names().back() ? ">" : ", ");
            }
            return text;
        });
    py::module_::import("collections.abc").attr("Mapping").attr("register")(mapping);
    return mapping;
}

// The workbench as Python holds it: the core's state, and the picture that a load step
// shows (the last one given to load, load_array or run).
class PythonWorkbench {
  public:
    PythonWorkbench() : bench_(std::make_shared<Workbench>()) {}

    void load(py::object path) { show(decode(path)); }
    void loadArray(py::object array) { show(fromArray(array)); }
    void command(Command command) { runCommand(*bench_, command); }

    py::list run(py::object stepsObject, py::object pictureObject) {
        // Everything is checked and decoded before the first step, so a refused list
        // changes nothing.
        std::vector<Step> steps;
        if (stepsObject.is_none()) {
            steps = defaultSteps();
        } else {
            for (const std::string& text : stepTexts(stepsObject)) steps.push_back(parseStep(text));
        }
        std::optional<Picture> picture = picture_;
        if (!pictureObject.is_none()) {
            picture = py::isinstance<py::array>(pictureObject) ? fromArray(pictureObject)
                                                               : decode(pictureObject);
        }
        const bool loads = std::any_of(steps.begin(), steps.end(), [](const Step& step) {
            return std::holds_alternative<LoadStep>(step);
        });
        if (loads && !picture) {
            throw py::value_error(
                "the steps load a picture, but none was given (pass picture=, or call load "
                "or load_array first)");
        }
        picture_ = std::move(picture);
        py::list report;
        for (const std::string& line : runSteps(*bench_, picture_ ? *picture_ : Picture{}, steps)) {
            report.append(textOf(line));
        }
        return report;
    }

    FieldsView fields() const { return {bench_}; }
    PanesView<false> panes() const { return {bench_}; }
    PanesView<true> shown() const { return {bench_}; }
    PlanesView planes() const { return {bench_}; }
    py::dict figures() const { return lossFigures(*bench_); }
    py::dict figureGaps() const { return python::figureGaps(*bench_); }

  private:
    static Picture decode(py::object path) { return loadPictureFile(pathOf(path)); }
    static Picture fromArray(py::object array) {
        return pictureFromImage(cornerImage(array, Pane::kSide));
    }
    static std::vector<std::string> stepTexts(py::object steps) {
        // A text is split at blanks like a command line without quotes; a list gives one
        // step per item, so a field's text may hold blanks.
        const py::object items = PyUnicode_Check(steps.ptr()) || PyBytes_Check(steps.ptr())
                                     ? steps.attr("split")()
                                     : py::reinterpret_borrow<py::object>(steps);
        if (!py::isinstance<py::iterable>(items)) {
            throw py::type_error("steps must be a text or a list of texts, not " + typeName(steps));
        }
        std::vector<std::string> texts;
        for (py::handle item : items) texts.push_back(bytesOf(item, "a step"));
        return texts;
    }
    void show(Picture picture) {
        showPicture(*bench_, picture);
        picture_ = std::move(picture);
    }

    SharedBench bench_;
    std::optional<Picture> picture_;
};

const char* reasonName(PictureLoadReason reason) {
    switch (reason) {
        case PictureLoadReason::Missing:
            return "missing";
        case PictureLoadReason::Folder:
            return "folder";
        case PictureLoadReason::NotReadable:
            return "not_readable";
        case PictureLoadReason::NotAPicture:
            return "not_a_picture";
        case PictureLoadReason::Damaged:
            return "damaged";
        case PictureLoadReason::TooLarge:
            return "too_large";
    }
    return "unknown";
}

}  // namespace

}  // namespace wavebench::python

using namespace wavebench;
using namespace wavebench::python;

PYBIND11_MODULE(wavebench, m) {
    m.doc() = R"(The wavebench pipeline, bit for bit as the window and wavebench-cli run it.

A Workbench holds the eleven 128 x 128 panes, the six settings fields and the three
152 x 152 coefficient planes. Its commands are the window's buttons; its arrays are
copies that the caller may change freely.

    import wavebench
    wb = wavebench.Workbench()
    wb.load("samples/gradient.png")      # Picture1 shows the picture
    wb.fields["PogrY"] = "2,5"           # a field's text, exactly as typed
    wb.run("split ycbcr transform restore")
    wb.panes["PictureF"]                 # int32 colour words 0x00BBGGRR, [y, x]
    wb.shown["PictureWY"]                # uint8 (128, 128, 3) as the window shows it
    wb.planes["WaveY"]                   # float32 (152, 152) coefficients
    wb.figures()["psnr_overall"]         # dB, as wavebench-cli reports it
    rows = wavebench.sweep("samples", thresholds=[0, 8, 32])

Errors are Python exceptions carrying wavebench-cli's messages: PictureLoadError (an
OSError) for a picture that cannot be shown, KeyError for an unknown field or pane,
ValueError for a step or sweep option the twin refuses, TypeError for a value of the
wrong type. A refused call changes nothing.)";
    m.attr("FIGURES") = figureMeanings();

    // Qt sets up its image plugins on the thread that first decodes and ties them to it; a
    // sweep's worker thread, or a Python thread, that ends afterwards leaves them to be
    // freed twice when the interpreter exits. So they are set up here, on the importing
    // thread, before any other can decode.
    readablePictureFormats();

    static PyObject* pictureError =
        PyErr_NewExceptionWithDoc("wavebench.PictureLoadError",
                                  "A picture file that cannot be shown. The message names the "
                                  "file and the reason, as wavebench-cli words them;\n"
                                  "`path` is the file as given and `reason` one of missing, "
                                  "folder, not_readable, not_a_picture, damaged, too_large.",
                                  PyExc_OSError, nullptr);
    m.add_object("PictureLoadError", py::handle(pictureError).inc_ref());
    static PyObject* skippedWarning = PyErr_NewExceptionWithDoc(
        "wavebench.SkippedPictureWarning",
        "A picture of a sweep that could not be read; it has no rows.", PyExc_UserWarning, nullptr);
    m.add_object("SkippedPictureWarning", py::handle(skippedWarning).inc_ref());

    py::register_exception_translator([](std::exception_ptr thrown) {
        try {
            if (thrown) std::rethrow_exception(thrown);
        } catch (const PictureLoadError& error) {
            py::object instance = py::handle(pictureError)(textOf(error.what()));
            instance.attr("path") = textOf(error.path());
            instance.attr("reason") = reasonName(error.reason());
            PyErr_SetObject(pictureError, instance.ptr());
        } catch (const UsageError& error) {
            PyErr_SetObject(PyExc_ValueError, textOf(error.what()).ptr());
        }
    });

    defineMapping<FieldsView>(
        m, "Fields",
        "The six settings fields PogrCr, CountCr, PogrY, CountY, PogrCb, CountCb as texts,\n"
        "exactly as typed (\"2,5\" reads as 2, \"\" as 0). A codec command corrects a level\n"
        "count out of 1..7 in its field, which reads back corrected. Assigning takes a str\n"
        "(or bytes); an unknown name raises KeyError.")
        .def("__setitem__", &FieldsView::set, py::arg("name"), py::arg("text"));
    defineMapping<PanesView<false>>(
        m, "Panes",
        "The eleven panes Picture1, PictureR, PictureG, PictureB, PictureCr, PictureY,\n"
        "PictureCb, PictureWCr, PictureWY, PictureWCb, PictureF, each a fresh int32 array\n"
        "(128, 128) of colour words 0x00BBGGRR indexed [y, x]; a coefficient pane holds\n"
        "raw, possibly negative, coefficients.");
    defineMapping<PanesView<true>>(
        m, "ShownPanes",
        "The eleven panes as the window shows them: fresh uint8 arrays (128, 128, 3), RGB,\n"
        "indexed [y, x]; a negative word shows blue of intensity min(-word, 255).");
    defineMapping<PlanesView>(
        m, "Planes",
        "The coefficient planes WaveCr, WaveY, WaveCb, each a fresh float32 array (152, 152)\n"
        "indexed [y, x], as the last transform left them (all 0 before).");

    py::class_<PythonWorkbench> workbench(
        m, "Workbench",
        "One workbench: panes, settings fields and coefficient planes, "
        "starting\nas the window starts (empty panes, thresholds 10, 5, "
        "10 and level\ncounts 4, 5, 4 for Cr, Y, Cb).");
    workbench.def(py::init<>())
        .def("load", &PythonWorkbench::load, py::arg("path"),
             "Decodes a picture file with the window's decoder and shows its top-left\n"
             "128 x 128 pixels in Picture1 (transparency over the pane background, the\n"
             "background beyond a smaller picture). `path` is a str, bytes or os.PathLike,\n"
             "taken as os.fsencode takes it, so a name that is not UTF-8 opens too. Raises\n"
             "PictureLoadError, changing nothing, for a file that cannot be shown.")
        .def("load_array", &PythonWorkbench::loadArray, py::arg("array"),
             "Shows an H x W x 3 (RGB) or H x W x 4 (RGBA) uint8 array in Picture1 as the\n"
             "decoder shows a picture: its top-left 128 x 128 pixels, alpha over the\n"
             "background, the background beyond. Raises TypeError or ValueError for another\n"
             "dtype or shape.")
        .def("run", &PythonWorkbench::run, py::arg("steps") = py::none(),
             py::arg("picture") = py::none(),
             "Runs steps as wavebench-cli takes them: load, split, ycbcr, transform,\n"
             "restore, clear or FIELD=TEXT, in a text split at blanks or a list (one step\n"
             "per item, so a text may hold blanks). Without steps: load split ycbcr\n"
             "transform restore. `load` shows `picture` (a file name or an array) if given,\n"
             "else the last picture shown. Every step is checked first: an unknown one\n"
             "raises ValueError with wavebench-cli's message and nothing runs. Returns\n"
             "wavebench-cli's report, one line per step.")
        .def_property_readonly("fields", &PythonWorkbench::fields,
                               "The settings fields (Fields), read and written in place.")
        .def_property_readonly("panes", &PythonWorkbench::panes,
                               "The panes as colour words (Panes).")
        .def_property_readonly("shown", &PythonWorkbench::shown, "The panes as shown (ShownPanes).")
        .def_property_readonly("planes", &PythonWorkbench::planes,
                               "The coefficient planes (Planes).")
        .def("figures", &PythonWorkbench::figures,
             "The figures as the workbench stands, keyed as sweep.csv's columns (every\n"
             "name and meaning: wavebench.FIGURES). The threshold figures describe the\n"
             "last transform as it ran, never the fields' present texts; PSNR and SSIM\n"
             "compare the picture's own pixels after a finished cycle (load, split,\n"
             "ycbcr, transform, restore). A figure the state cannot give is NaN, and\n"
             "figure_gaps() says why.")
        .def("figure_gaps", &PythonWorkbench::figureGaps,
             "For each figure that is NaN now, the reason, as {name: text}.")
        .def("__repr__",
             [](const PythonWorkbench&) { return std::string("<wavebench.Workbench>"); });

    // The buttons, by the command table's own step names.
    struct Button {
        Command command;
        const char* doc;
    };
    for (const Button& button : {
             Button{Command::Split, "Splits Picture1 into PictureR, PictureG, PictureB."},
             Button{Command::YCbCr,
                    "Converts PictureR, PictureG, PictureB into PictureCr, PictureY, PictureCb."},
             Button{Command::Transform,
                    "Wavelet-transforms Cr, Y, Cb by the settings fields into the planes and\n"
                    "paints the coefficients into PictureWCr, PictureWY, PictureWCb."},
             Button{Command::Restore,
                    "Rebuilds Cr, Y, Cb from the planes, then R, G, B and PictureF."},
             Button{Command::Clear, "Empties every pane; the planes and the settings fields stay."},
         }) {
        workbench.def(
            std::string(commandName(button.command)).c_str(),
            [command = button.command](PythonWorkbench& w) { w.command(command); }, button.doc);
    }

    m.def(
        "sweep",
        [](py::object pictures, py::object thresholds, py::object thresholdsCr,
           py::object thresholdsY, py::object thresholdsCb, py::object counts, py::object jobs) {
            return sweep(pictures, thresholds, thresholdsCr, thresholdsY, thresholdsCb, counts,
                         jobs, skippedWarning);
        },
        py::arg("pictures"), py::kw_only(), py::arg("thresholds") = py::none(),
        py::arg("thresholds_cr") = py::none(), py::arg("thresholds_y") = py::none(),
        py::arg("thresholds_cb") = py::none(), py::arg("counts") = py::none(),
        py::arg("jobs") = py::none(),
        R"(Runs the whole cycle on a fresh workbench for every picture and setting, as
`wavebench-cli sweep` does, and returns the rows of its sweep.csv as dicts keyed by the
column names (picture, threshold_cr ... psnr_overall), in the same order;
pandas.DataFrame(rows) makes the table.

pictures       a file or folder name, or a list of them; a folder stands for its files
               sorted by name (not recursive, no hidden files)
thresholds     the thresholds of the channels without a list of their own, e.g.
               [0, 4, 16] or "0,4,16" (default 0,1,2,4,8,16,32,64,128)
thresholds_cr, thresholds_y, thresholds_cb
               a channel's own list; the grid is every combination
counts         one (CR, Y, CB) triple of level counts 1..7 or a list of them (default
               (4, 5, 4))
jobs           threads (default one per core); the rows do not depend on it

The cycles run with Python's lock released. A bad option raises ValueError with
wavebench-cli's message before any work; an unreadable picture gives a
SkippedPictureWarning and no rows. Ctrl-C stops the sweep within a cycle's time with
KeyboardInterrupt; its `rows` holds the rows finished so far, whole pictures from the
first on, as a sweep of those pictures alone gives them.)");
}
