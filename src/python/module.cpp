// The Python module `wavebench`: the workbench's exact pipeline as numpy arrays. Every
// command, figure and message comes from the core, the decoder and the twin's runners;
// this file only carries values across.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "codec/commands.h"
#include "colour/display.h"
#include "frontend/steps/picture_region.h"
#include "frontend/steps/settings_texts.h"
#include "frontend/steps/step_runner.h"
#include "frontend/steps/steps.h"
#include "frontend/steps/usage.h"
#include "pictures/picture_loader.h"
#include "python/array_image.h"
#include "python/figures.h"
#include "python/lab.h"
#include "python/lock_handoff.h"
#include "python/pickled_state.h"
#include "python/sweep.h"
#include "python/texts.h"
#include "wavebench_version.h"

namespace py = pybind11;

namespace wavebench::python {

namespace {

// The bare class name, without its module, for use in TypeError messages.
std::string typeName(py::object object) {
    return std::string(py::str(object.get_type().attr("__name__")));
}

// The key itself becomes the KeyError's argument, as with a dict. error_already_set picks up the
// error that is pending in Python, so it has to be set before the throw.
[[noreturn]] void unknownKey(py::object key) {
    PyErr_SetObject(PyExc_KeyError, key.ptr());
    throw py::error_already_set();
}

// A key that is not a str gives nothing instead of an error, so a lookup with it ends in KeyError
// and an `in` test in False.
std::optional<std::string> keyText(py::object key) {
    if (!PyUnicode_Check(key.ptr())) return std::nullopt;
    return bytesOf(key, "a name");
}

// A workbench and the picture its load step shows, with the lock every call takes. A call
// waits for it only after giving up Python's lock and touches no Python object while
// holding it, so the two locks are never waited for the other way round: calls on one
// workbench from several threads run one at a time, calls on different workbenches side
// by side.
struct BenchState {
    // Guards both members below; withBench is where it is taken.
    std::mutex lock;
    Workbench bench;
    std::optional<Picture> picture;  // the last one given to load, load_array or run
};

// The views below share the workbench with the object they came from, so a view kept
// after that object is gone still reads a live workbench.
using SharedBench = std::shared_ptr<BenchState>;

// Runs `work` on the workbench with Python's lock released and the workbench's held;
// `work` returns plain C++ values, which the caller turns into Python objects afterwards.
// For work that outweighs handing Python's lock to another thread and taking it back.
template <class Work>
auto withBench(BenchState& state, Work&& work) {
    const PythonLockReleased unlocked;
    std::lock_guard held(state.lock);
    return work(state);
}

// The same for work shorter than that hand-off (a split, a field, a copy of a pane or a
// plane): Python's lock is kept, since between busy threads giving it up and taking it
// back costs more than the work. bench/python_threads.py, its splits-N ways, measures
// where the hand-off pays: from between 4 and 8 us of work. It never waits for the
// workbench while holding Python's lock: a workbench busy in another thread's call is
// waited for as withBench waits.
template <class Work>
auto withBenchBriefly(BenchState& state, Work&& work) {
    std::unique_lock held(state.lock, std::try_to_lock);
    if (!held.owns_lock()) return withBench(state, std::forward<Work>(work));
    return work(state);
}

struct FieldsView {
    SharedBench bench;

    static constexpr const char* kAttribute = "fields";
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
    py::object get(py::object key) const {
        const FieldRef ref = find(key);
        return textOf(withBenchBriefly(
            *bench, [&](BenchState& s) { return fieldText(s.bench.settings, ref); }));
    }
    std::string itemsText() const {
        const Settings settings =
            withBenchBriefly(*bench, [](BenchState& s) { return s.bench.settings; });
        py::dict items;
        for (const FieldRef& ref : kSettingsFields) {
            items[textOf(fieldName(ref))] = textOf(fieldText(settings, ref));
        }
        return std::string(py::repr(items));
    }
    void set(py::object key, py::object text) {
        const FieldRef ref = find(key);
        std::string bytes = bytesOf(text, "the text of " + std::string(fieldName(ref)));
        withBenchBriefly(
            *bench, [&](BenchState& s) { fieldText(s.bench.settings, ref) = std::move(bytes); });
    }
};

// What the pane shows, by the display rule the window and the twin's pictures use, as
// RGB levels.
void writeShown(const Pane& pane, std::uint8_t* out) {
    for (ColourWord word : pane.words()) {
        const std::uint32_t rgb = displayRgb(word);
        *out++ = static_cast<std::uint8_t>(rgb >> 16);
        *out++ = static_cast<std::uint8_t>(rgb >> 8);
        *out++ = static_cast<std::uint8_t>(rgb);
    }
}

template <bool kShown>
struct PanesView {
    SharedBench bench;

    static constexpr const char* kAttribute = kShown ? "shown" : "panes";
    static std::vector<std::string> names() {
        std::vector<std::string> names;
        for (PaneId id : kAllPanes) names.emplace_back(paneName(id));
        return names;
    }
    py::object get(py::object key) const {
        if (const auto name = keyText(key)) {
            for (PaneId id : kAllPanes) {
                if (paneName(id) != *name) continue;
                // The array is made first, with Python's lock, and filled straight from the
                // pane: the display rule (11 us) with the lock given up, a copy with it.
                if constexpr (kShown) {
                    py::array_t<std::uint8_t> shown({Pane::kSide, Pane::kSide, 3});
                    std::uint8_t* out = shown.mutable_data();
                    withBench(*bench, [&](BenchState& s) { writeShown(s.bench.panes[id], out); });
                    return shown;
                }
                py::array_t<std::int32_t> words({Pane::kSide, Pane::kSide});
                std::int32_t* out = words.mutable_data();
                withBenchBriefly(*bench, [&](BenchState& s) {
                    const std::vector<ColourWord>& from = s.bench.panes[id].words();
                    std::memcpy(out, from.data(), from.size() * sizeof(ColourWord));
                });
                return words;
            }
        }
        unknownKey(key);
    }
};

struct PlanesView {
    SharedBench bench;

    static constexpr const char* kAttribute = "planes";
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
                float* out = plane.mutable_data();
                withBenchBriefly(*bench, [&](BenchState& s) {
                    std::memcpy(out, s.bench.wave(channel).data(),
                                sizeof(float) * Plane::kSide * Plane::kSide);
                });
                return plane;
            }
        }
        unknownKey(key);
    }
};

// An object that Class.__new__ made without __init__ has no C++ part: its memory holds
// nothing yet. Every method that reads the C++ part asks here first, so such an object
// raises TypeError instead of reading that memory.
template <class T>
T& constructed(py::handle self) {
    // Borrowed, not stolen: the caller keeps its own reference, and this one is dropped at the end
    // of the function.
    const py::object object = py::reinterpret_borrow<py::object>(self);
    // The type comes first: only an object of a class that pybind11 made, or of a subclass, has
    // the memory layout that the cast below relies on.
    if (!py::isinstance<T>(self)) {
        throw py::type_error("a method of wavebench." +
                             std::string(py::str(py::type::of<T>().attr("__name__"))) +
                             " called on " + typeName(object));
    }
    auto* instance = reinterpret_cast<py::detail::instance*>(self.ptr());
    // pybind11 sets this flag when __init__ has built the holder of the C++ object, so it can be
    // asked without reading the object itself.
    if (!instance->get_value_and_holder().holder_constructed()) {
        throw py::type_error("this " + typeName(object) +
                             " was never set up (made by __new__ without __init__); use "
                             "wavebench.Workbench() and its views");
    }
    return self.cast<T&>();
}

// A member function as a method that checks its object first.
template <class T, class R, class... Args>
auto method(R (T::*function)(Args...)) {
    // `self` is taken as a bare handle so that pybind11 does not convert it to T before
    // `constructed` has looked at it. The member's own parameter types are kept, so pybind11 still
    // converts and checks the other arguments.
    return [function](py::handle self, Args... args) -> R {
        return (constructed<T>(self).*function)(std::move(args)...);
    };
}
template <class T, class R, class... Args>
auto method(R (T::*function)(Args...) const) {
    // A pointer to a const member function is a different type and would not match the overload
    // above.
    return [function](py::handle self, Args... args) -> R {
        return (constructed<T>(self).*function)(std::move(args)...);
    };
}

template <class View>
py::list nameList() {
    // A new list at every call, so a caller who changes it changes nothing in the view.
    py::list names;
    for (const std::string& name : View::names()) names.append(textOf(name));
    return names;
}

class PythonWorkbench;
// Declared ahead because the views' __reduce__ needs to make a Workbench object before the class
// PythonWorkbench is complete.
py::object workbenchObject(SharedBench bench);

// A read-only mapping over a view's names; registered as a collections.abc.Mapping so
// dict(view) and the usual idioms work. A view pickles as its workbench's attribute, so it
// arrives with a copy of the whole workbench.
template <class View>
py::class_<View> defineMapping(py::module_& m, const char* name, const char* doc) {
    py::class_<View> mapping(m, name, doc);
    mapping
        .def("__getitem__", method(&View::get), py::arg("name"),
             "__getitem__(self, name, /)\n--\n\nThe entry of that name; KeyError for another.")
        .def(
            "__len__", [](const View&) { return View::names().size(); },
            "__len__(self, /)\n--\n\nThe number of entries.")
        .def(
            "__contains__",
            [](const View&, py::object key) {
                // Nothing for a key that is not a str, so `5 in view` is False and raises no
                // error.
                const auto text = keyText(key);
                const auto names = View::names();
                return text && std::find(names.begin(), names.end(), *text) != names.end();
            },
            py::arg("name"), "__contains__(self, name, /)\n--\n\nWhether there is such a name.")
        .def(
            "__iter__", [](const View&) { return py::iter(nameList<View>()); },
            "__iter__(self, /)\n--\n\nThe names, in window order.")
        .def(
            "keys", [](const View&) { return nameList<View>(); },
            "keys(self, /)\n--\n\nThe names, in window order.")
        .def(
            "values",
            [](py::handle self) {
                const View& view = constructed<View>(self);
                py::list values;
                // Goes through get, so an entry here is made exactly as view[name] makes it, with
                // a lock of the workbench for each name.
                for (const std::string& n : View::names()) values.append(view.get(py::str(n)));
                return values;
            },
            "values(self, /)\n--\n\nEvery entry, in window order.")
        .def(
            "items",
            [](py::handle self) {
                const View& view = constructed<View>(self);
                py::list items;
                for (const std::string& n : View::names()) {
                    // The C++ name becomes a Python str inside the tuple; the value comes from the
                    // same get as in values().
                    items.append(py::make_tuple(n, view.get(py::str(n))));
                }
                return items;
            },
            "items(self, /)\n--\n\n(name, entry) pairs, in window order.")
        .def(
            "__reduce__",
            [](py::handle self) {
                const View& view = constructed<View>(self);
                // Unpickling calls getattr(workbench, attribute). The workbench named here is a
                // new Python object around the same shared state, and it is then pickled by its
                // own __reduce__.
                return py::make_tuple(
                    py::module_::import("builtins").attr("getattr"),
                    py::make_tuple(workbenchObject(view.bench), View::kAttribute));
            },
            "__reduce__(self, /)\n--\n\nPickles the view with a copy of its workbench.")
        .def(
            "__repr__",
            [name](py::handle self) {
                const View& view = constructed<View>(self);
                // Texts are shown with their values; arrays are too large to, so by name.
                std::string text = std::string("<wavebench.") + name + " ";
                // Chosen while compiling: FieldsView is the one view with itemsText. For the
                // others the loop below joins the names, and the last one closes the bracket
                // instead of adding a comma.
                if constexpr (requires { view.itemsText(); }) return text + view.itemsText() + ">";
                for (const std::string& n : View::names()) {
                    text += n + (n == View::names().back() ? ">" : ", ");
                }
                return text;
            },
            "__repr__(self, /)\n--\n\n");
    // The class lives in the compiled module _wavebench but shows itself under the public
    // package's name.
    mapping.attr("__module__") = "wavebench";
    // Registering makes isinstance(view, Mapping) true but lends no methods, which is why keys,
    // values, items and __contains__ are written out above.
    py::module_::import("collections.abc").attr("Mapping").attr("register")(mapping);
    return mapping;
}

// Whether a button's work outweighs handing Python's lock to another thread and taking it
// back: a split, 2 us, does not; the transform and restore (12 and 13 us) and clearing
// the panes (13 us) do, and so does the colour conversion (7 us): in a cycle's step calls
// from 8 threads, giving the lock up there too took them from 2.3 to 3 x one thread.
constexpr bool outweighsHandOff(Command command) {
    return command != Command::Split;
}

// The workbench as Python holds it: the core's state, and the picture that a load step
// shows. A call whose work outweighs the hand-off of Python's lock runs with it released
// (withBench), a shorter one keeps it (withBenchBriefly).
class PythonWorkbench {
  public:
    PythonWorkbench() : state_(std::make_shared<BenchState>()) {}
    // Shares the given state and copies nothing: both objects then act on one workbench, under one
    // lock.
    explicit PythonWorkbench(SharedBench state) : state_(std::move(state)) {}

    void load(py::object path, py::object region) {
        const std::string name = pathOf(path);
        const std::optional<PictureRegion> cut = regionAsked(region);
        Picture picture;
        {
            py::gil_scoped_release unlocked;
            picture = loadPictureTopLeft(name, decodedSide(cut));
            if (cut) picture = regionOf(picture, *cut);
        }
        show(std::move(picture));
    }
    // region= as the twin's --region, checked before anything is decoded.
    static std::optional<PictureRegion> regionAsked(py::handle region) {
        if (region.is_none()) return std::nullopt;
        return parseRegion(regionText(region), "region");
    }
    void loadArray(py::object array, double scale) {
        const ArrayCorner corner(array, Pane::kSide, scale);
        const auto shown = [&](BenchState& s) { show(s, corner.picture()); };
        // A pane's worth of pixels takes 9 us to read; from half of it on, the reading
        // outweighs the hand-off.
        if (corner.pixelCount() >= Pane::kSide * Pane::kSide / 2) {
            withBench(*state_, shown);
        } else {
            withBenchBriefly(*state_, shown);
        }
    }
    void command(Command command) {
        const auto press = [command](BenchState& s) { runCommand(s.bench, command); };
        if (outweighsHandOff(command)) {
            withBench(*state_, press);
        } else {
            withBenchBriefly(*state_, press);
        }
    }

    py::object run(py::object stepsObject, py::object pictureObject, bool report,
                   py::object region) {
        // Everything is checked and decoded before the first step, so a refused list
        // changes nothing.
        // As the twin takes them: no steps, or settings alone, run the whole cycle.
        std::vector<Step> given;
        if (!stepsObject.is_none()) {
            for (const std::string& text : stepTexts(stepsObject)) given.push_back(parseStep(text));
        }
        const std::vector<Step> steps = stepsToRun(std::move(given));
        const std::optional<PictureRegion> cut = regionAsked(region);
        if (cut && (pictureObject.is_none() || py::isinstance<py::array>(pictureObject))) {
            throw py::value_error("region= is for a picture file given as picture=");
        }
        // An array is checked now, with Python's lock, and its corner read into the picture
        // with the steps, in the one stretch without it.
        std::optional<Picture> picture;
        std::optional<ArrayCorner> corner;
        if (!pictureObject.is_none()) {
            if (py::isinstance<py::array>(pictureObject)) {
                corner.emplace(pictureObject, Pane::kSide, 1);
            } else {
                const std::string name = pathOf(pictureObject);
                py::gil_scoped_release unlocked;
                picture = loadPictureTopLeft(name, decodedSide(cut));
                if (cut) picture = regionOf(*picture, *cut);
            }
        }
        const bool loads = std::any_of(steps.begin(), steps.end(), [](const Step& step) {
            return std::holds_alternative<LoadStep>(step);
        });
        struct Ran {
            bool noPicture = false;
            std::vector<std::string> lines;
        };
        const Ran ran = withBench(*state_, [&](BenchState& s) {
            Ran ran;
            if (corner) picture = corner->picture();
            if (loads && !picture && !s.picture) {
                ran.noPicture = true;
                return ran;
            }
            if (picture) s.picture = std::move(picture);
            // Both sides lvalues, so the picture is not copied for the steps.
            static const Picture kNone;
            const Picture& shown = s.picture ? *s.picture : kNone;
            if (report) {
                ran.lines = runSteps(s.bench, shown, steps);
            } else {
                runStepsWithoutReport(s.bench, shown, steps);
            }
            return ran;
        });
        if (ran.noPicture) {
            throw py::value_error(
                "the steps load a picture, but none was given (pass picture=, or call load "
                "or load_array first)");
        }
        if (!report) return py::none();
        py::list lines;
        for (const std::string& line : ran.lines) lines.append(textOf(line));
        return lines;
    }

    // A new view at each access, sharing state_. That is why wb.fields["PogrY"] = "2,5" reaches
    // the workbench although the view itself is gone right afterwards.
    FieldsView fields() const { return {state_}; }
    PanesView<false> panes() const { return {state_}; }
    PanesView<true> shown() const { return {state_}; }
    PlanesView planes() const { return {state_}; }
    py::dict figures() const { return lossFigures(currentFigures()); }
    // Qualified because the member function of the same name hides the namespace's function inside
    // the class.
    py::dict figureGaps() const { return python::figureGaps(currentFigures()); }

    py::bytes state() const {
        // The state is written to a C++ string under the workbench's lock, so it shows one moment;
        // the bytes object is made from it afterwards.
        return py::bytes(
            withBench(*state_, [](BenchState& s) { return pickledState(s.bench, s.picture); }));
    }
    static PythonWorkbench fromState(const py::bytes& bytes) {
        PythonWorkbench restored;
        // Copied out of the Python object first, as restoreState runs without Python's lock.
        const std::string data(bytes);
        // No other thread can know `restored` yet; withBench serves here to release Python's lock.
        // If restoreState throws, the half-filled workbench is dropped and the caller never gets
        // it.
        withBench(*restored.state_, [&](BenchState& s) { restoreState(data, s.bench, s.picture); });
        return restored;
    }

  private:
    FigureState currentFigures() const {
        return withBench(*state_, [](BenchState& s) { return figureState(s.bench); });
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
        withBench(*state_, [&](BenchState& s) { show(s, std::move(picture)); });
    }
    static void show(BenchState& s, Picture picture) {
        showPicture(s.bench, picture);
        s.picture = std::move(picture);
    }

    // Shared with each view made from this object, so the state lives as long as the last of them.
    SharedBench state_;
};

// Makes a second Python object for the same state, not a copy of the workbench.
py::object workbenchObject(SharedBench bench) {
    return py::cast(PythonWorkbench(std::move(bench)));
}

// These words are what Python code reads in the `reason` attribute of PictureLoadError, and the
// exception's docstring lists them, so a change here changes the module's interface.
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
    // Reached only for a value outside the cases above; with no default in the switch, a compiler
    // can warn when a new reason is not handled.
    return "unknown";
}

}  // namespace

}  // namespace wavebench::python

namespace wavebench::python {
namespace {

// load_array's scale: the float that stands for full intensity.
double scaleOf(py::object scale) {
    // A number is required as it is, so the text "1" is refused rather than converted.
    if (PyLong_Check(scale.ptr()) || PyFloat_Check(scale.ptr())) {
        const double value = scale.cast<double>();
        // Only the two exact values pass, 1.0 and 255.0 among them. cornerImage depends on it: it
        // tests for 1 and treats anything else as 255.
        if (value == 1 || value == 255) return value;
    }
    throw py::value_error("load_array: scale must be 1 or 255, not " +
                          std::string(py::repr(scale)));
}

void describeModule(py::module_& m) {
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
    m.attr("LEVEL_COUNTS") =
        py::module_::import("builtins").attr("range")(kFewestLevels, kMostLevels + 1);
    const std::array<int, 3> defaultCounts = defaultLevelCounts();
    m.attr("DEFAULT_COUNTS") = py::make_tuple(defaultCounts[0], defaultCounts[1], defaultCounts[2]);
    m.attr("__version__") = kWavebenchVersion;
}

// The module's exceptions, and the C++ errors raised as them. Returns the warning a sweep
// gives for a picture it cannot read.
PyObject* defineErrors(py::module_& m) {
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
        } catch (const StateError& error) {
            PyErr_SetObject(PyExc_ValueError, textOf(error.what()).ptr());
        }
    });
    return skippedWarning;
}

// The views of a workbench's fields, panes and planes.
void defineViews(py::module_& m) {
    defineMapping<FieldsView>(
        m, "Fields",
        ("The six settings fields " + settingsFieldNames() +
         " as texts,\n"
         "exactly as typed (\"2,5\" reads as 2, \"\" as 0). A codec command corrects a level\n"
         "count out of " +
         levelCountRange() +
         " in its field, which reads back corrected. Assigning takes a str\n"
         "(or bytes); an unknown name raises KeyError.")
            .c_str())
        .def("__setitem__", method(&FieldsView::set), py::arg("name"), py::arg("text"),
             "__setitem__(self, name, text, /)\n--\n\nSets a field's text.");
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
}

py::class_<PythonWorkbench> defineWorkbenchClass(py::module_& m) {
    py::class_<PythonWorkbench> workbench(
        m, "Workbench",
        ("One workbench: panes, settings fields and coefficient planes, starting as the\n"
         "window starts (empty panes, thresholds " +
         defaultTexts(SettingsField::Threshold, ", ") + " and level counts " +
         defaultTexts(SettingsField::LevelCount, ", ") +
         " for Cr,\n"
         "Y, Cb).\n\n"
         "A call whose work outweighs handing Python's lock to another thread (load,\n"
         "load_array of half a pane or more, run, the buttons but split, the shown view,\n"
         "figures, figure_gaps, pickling) runs with the lock released, so workbenches in\n"
         "threads of their own run side by side; a shorter one (split, a field, the panes\n"
         "and planes views) keeps it, since giving it up would cost busy threads more than\n"
         "the work. One workbench may be shared by threads: its calls take its own lock\n"
         "and run one at a time, each whole (a run() is never\n"
         "seen half done). It pickles, and copy.deepcopy() copies it, with everything the\n"
         "core holds: panes, fields, planes, the record of the last transform and the\n"
         "picture a load step shows, so a restored workbench carries on bit for bit.")
            .c_str());
    workbench.attr("__module__") = "wavebench";
    workbench.def(py::init<>(), "__init__(self, /)\n--\n\nA workbench as the window starts.")
        .def("__repr__",
             [](const PythonWorkbench&) { return std::string("<wavebench.Workbench>"); });
    return workbench;
}

// What a workbench is given to work on, and the steps it runs.
void defineWork(py::class_<PythonWorkbench>& workbench) {
    workbench
        .def("load", method(&PythonWorkbench::load), py::arg("path"), py::kw_only(),
             py::arg("region") = py::none(),
             "load(self, /, path, *, region=None)\n--\n\n"
             "Decodes a picture file with the window's decoder and shows its top-left\n"
             "128 x 128 pixels in Picture1, or with region= (\"centre\", (x, y) or \"X,Y\", as\n"
             "sweep() takes it) the 128 x 128 there (transparency over the pane background, the\n"
             "background beyond a smaller picture). `path` is a str, bytes or os.PathLike,\n"
             "taken as os.fsencode takes it, so a name that is not UTF-8 opens too. Raises\n"
             "PictureLoadError, changing nothing, for a file that cannot be shown.")
        .def(
            "load_array",
            [](py::handle self, py::object array, py::object scale) {
                constructed<PythonWorkbench>(self).loadArray(array, scaleOf(scale));
            },
            py::arg("array"), py::kw_only(), py::arg("scale") = 1,
            "load_array(self, /, array, *, scale=1)\n--\n\n"
            "Shows a picture array in Picture1 as the decoder shows a picture: its top-left\n"
            "128 x 128 pixels, alpha over the background, the background beyond.\n\n"
            "shape   H x W or H x W x 1: grey, a level g shown as the colour (g, g, g);\n"
            "        H x W x 2: grey and alpha; H x W x 3: RGB; H x W x 4: RGBA (straight\n"
            "        alpha), indexed [y, x, channel]\n"
            "dtype   uint8: the levels as they are; float16, float32 or float64 (as\n"
            "        scikit-image's img_as_float gives them): full intensity at `scale`,\n"
            "        1 (the default) or 255. A float v becomes the level round(v * 255)\n"
            "        for scale 1, round(v) for scale 255, in double precision with ties\n"
            "        to even (0.5 / 255 -> 0, 1.5 / 255 -> 2); a value outside 0..scale, or\n"
            "        NaN, raises ValueError naming the conversion to use\n\n"
            "Only the corner is read, so a huge array or view costs nothing. Another dtype\n"
            "raises TypeError naming the conversion (array.astype(numpy.uint8) for levels\n"
            "0..255), another shape ValueError; a refused array changes nothing.")
        .def("run", method(&PythonWorkbench::run), py::arg("steps") = py::none(),
             py::arg("picture") = py::none(), py::kw_only(), py::arg("report") = true,
             py::arg("region") = py::none(),
             "run(self, /, steps=None, picture=None, *, report=True, region=None)\n--\n\n"
             "region= (with a picture file) takes the part of it load(region=) takes.\n"
             "Runs steps as wavebench-cli takes them: load, split, ycbcr, transform,\n"
             "restore, clear or FIELD=TEXT, in a text split at blanks or a list (one step\n"
             "per item, so a text may hold blanks). Without steps, or with FIELD=TEXT\n"
             "steps alone, the whole cycle follows: load split ycbcr transform restore.\n"
             "`load` shows `picture` (a file name, or an array as\n"
             "load_array takes it with scale 1) if given, else the last picture shown.\n"
             "Every step is checked first: an unknown one raises ValueError with\n"
             "wavebench-cli's message and nothing runs. Returns wavebench-cli's report,\n"
             "one line per step; with report=False it returns None and computes none of\n"
             "the report's figures (PSNR, SSIM, the threshold's shares), which cost many\n"
             "times the cycle: the quick way to run cycles whose figures() are read only\n"
             "sometimes, or not at all.");
}

// What a workbench shows: its fields, panes and planes, and the figures.
void defineReadings(py::class_<PythonWorkbench>& workbench) {
    workbench
        .def_property_readonly("fields", method(&PythonWorkbench::fields),
                               "The settings fields (Fields), read and written in place.")
        .def_property_readonly("panes", method(&PythonWorkbench::panes),
                               "The panes as colour words (Panes).")
        .def_property_readonly("shown", method(&PythonWorkbench::shown),
                               "The panes as shown (ShownPanes).")
        .def_property_readonly("planes", method(&PythonWorkbench::planes),
                               "The coefficient planes (Planes).")
        .def("figures", method(&PythonWorkbench::figures),
             ("figures(self, /)\n--\n\n"
              "The figures as the workbench stands, keyed as sweep.csv's columns after the\n"
              "picture, so a finished cycle's figures are the sweep's row without its\n"
              "picture: first the settings the last transform ran with (threshold_cr,\n"
              "threshold_y, threshold_cb, count_cr, count_y, count_cb, the counts after\n"
              "their correction into " +
              levelCountRange() +
              "; None before the first transform), whatever the\n"
              "fields say since; then every figure of the table (names and meanings:\n"
              "wavebench.FIGURES). The threshold figures describe the last transform as it\n"
              "ran; PSNR and SSIM compare the picture's own pixels after a finished cycle\n"
              "(load, split, ycbcr, transform, restore). A figure the state cannot give is\n"
              "NaN (a setting None), and figure_gaps() says why.")
                 .c_str())
        .def("figure_gaps", method(&PythonWorkbench::figureGaps),
             "figure_gaps(self, /)\n--\n\n"
             "For each figure that is NaN (or setting that is None) now, the reason, as\n"
             "{name: text}.");
}

void definePickling(py::class_<PythonWorkbench>& workbench) {
    // Pickled as a call of the package's own restore function, by name, which every
    // protocol (0 to 5) and copy.copy take alike; pybind11's own pickling would leave
    // protocols 0 and 1 to make a workbench without its C++ part.
    workbench
        .def(
            "__reduce__",
            [](py::handle self) {
                return py::make_tuple(py::module_::import("wavebench").attr("_restore_workbench"),
                                      py::make_tuple(constructed<PythonWorkbench>(self).state()));
            },
            "__reduce__(self, /)\n--\n\n"
            "Pickles the workbench as wavebench._restore_workbench(STATE), STATE its bytes.")
        .def_static(
            "_from_state",
            [](py::object state) {
                if (!PyBytes_Check(state.ptr())) {
                    throw py::type_error("a workbench state is bytes, not " + typeName(state));
                }
                return PythonWorkbench::fromState(state.cast<py::bytes>());
            },
            py::arg("state"),
            "_from_state(state)\n--\n\nThe workbench of a state __reduce__ gave.");
}

// The buttons, by the command table's own step names.
void defineButtons(py::class_<PythonWorkbench>& workbench) {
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
        const std::string name(commandName(button.command));
        workbench.def(
            name.c_str(),
            [command = button.command](py::handle self) {
                constructed<PythonWorkbench>(self).command(command);
            },
            (name + "(self, /)\n--\n\n" + button.doc).c_str());
    }
}

void defineSweeps(py::module_& m, PyObject* skippedWarning) {
    defineSweepJournal(m);
    defineSweepBatches(m);
    m.def(
        "sweep",
        [skippedWarning](py::object pictures, py::object thresholds, py::object thresholdsCr,
                         py::object thresholdsY, py::object thresholdsCb, py::object counts,
                         py::object jobs, py::object codecs, py::object lab, py::object labPoints,
                         py::object region) {
            return sweep(pictures, thresholds, thresholdsCr, thresholdsY, thresholdsCb, counts,
                         jobs, codecs, lab, labPoints, region, skippedWarning);
        },
        py::arg("pictures"), py::kw_only(), py::arg("thresholds") = py::none(),
        py::arg("thresholds_cr") = py::none(), py::arg("thresholds_y") = py::none(),
        py::arg("thresholds_cb") = py::none(), py::arg("counts") = py::none(),
        py::arg("jobs") = py::none(), py::arg("codecs") = py::none(), py::arg("lab") = py::none(),
        py::arg("lab_points") = py::none(), py::arg("region") = py::none(),
        "sweep(pictures, *, thresholds=None, thresholds_cr=None, thresholds_y=None, "
        "thresholds_cb=None, counts=None, jobs=None, codecs=None, lab=None, "
        "lab_points=None, region=None)\n--\n\n"
        "The sweep on this machine; wavebench.sweep() takes the same keywords and client=.\n"
        "Ctrl-C stops it within a cycle's time with KeyboardInterrupt; its `rows` holds the\n"
        "rows finished so far, whole pictures from the first on.");
    m.def("sweep_plan", &sweepPlan, py::arg("pictures"), py::kw_only(),
          py::arg("thresholds") = py::none(), py::arg("thresholds_cr") = py::none(),
          py::arg("thresholds_y") = py::none(), py::arg("thresholds_cb") = py::none(),
          py::arg("counts") = py::none(), py::arg("jobs") = py::none(),
          py::arg("codecs") = py::none(), py::arg("lab") = py::none(),
          py::arg("lab_points") = py::none(), py::arg("region") = py::none(),
          "sweep_plan(pictures, *, thresholds=None, thresholds_cr=None, thresholds_y=None, "
          "thresholds_cb=None, counts=None, jobs=None, codecs=None, lab=None, "
          "lab_points=None, region=None)\n--\n\n"
          "A sweep's parts, for running them elsewhere: (files, grid), the picture files\n"
          "sweep() would run in its order (folders stand for their files) and its grid,\n"
          "each setting a ((threshold_cr, threshold_y, threshold_cb), (count_cr, count_y,\n"
          "count_cb), codec, codec_setting, real_file) tuple (the lab's codec_setting its\n"
          "(configuration, point) pair). The keywords are sweep()'s and are "
          "checked the same way\n"
          "(ValueError with wavebench-cli's message); `jobs` and `region` are only\n"
          "checked (give sweep_picture the same region=).");
    m.def("sweep_picture", &sweepPicture, py::arg("picture"), py::arg("grid"), py::kw_only(),
          py::arg("jobs") = py::none(), py::arg("index") = py::none(), py::arg("name") = py::none(),
          py::arg("region") = py::none(),
          "sweep_picture(picture, grid, *, jobs=None, index=None, name=None, "
          "region=None)\n--\n\n"
          "The compiled part of wavebench.sweep_picture(), which describes it");
}

}  // namespace
}  // namespace wavebench::python

using namespace wavebench;
using namespace wavebench::python;

PYBIND11_MODULE(_wavebench, m) {
    // Every docstring starts with its signature in the form Python's own functions use,
    // so inspect.signature() and help() show the real parameters; the types are in the
    // package's stubs (__init__.pyi).
    py::options options;
    options.disable_function_signatures();

    describeModule(m);
    // Qt sets up its image plugins on the thread that first decodes and ties them to it; a
    // sweep's worker thread, or a Python thread, that ends afterwards leaves them to be
    // freed twice when the interpreter exits. So they are set up here, on the importing
    // thread, before any other can decode.
    readablePictureFormats();
    PyObject* skippedWarning = defineErrors(m);
    defineViews(m);
    py::class_<PythonWorkbench> workbench = defineWorkbenchClass(m);
    defineWork(workbench);
    defineReadings(workbench);
    definePickling(workbench);
    defineButtons(workbench);
    defineSweeps(m, skippedWarning);
    defineLab(m);
}
