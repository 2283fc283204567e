// The codec lab from Python: a picture coded into a lab file and a lab file decoded, by the
// layer's functions the twin's encode --lab and decode call, so the bytes are the twin's.
#include "python/lab.h"

#include <pybind11/numpy.h>

#include "codec/lab/lab_file.h"
#include "colour/pane.h"
#include "frontend/real_files/lab_files.h"
#include "frontend/steps/usage.h"
#include "pictures/picture_loader.h"
#include "python/array_image.h"
#include "python/texts.h"

namespace py = pybind11;

namespace wavebench::python {

namespace {

// A picture file's name, or an array as load_array takes it; either way what the source
// pane would show.
Picture pictureOf(py::handle picture, double scale) {
    // Anything that is not a str, bytes or path object goes on to ArrayCorner, which does the
    // refusing. `scale` plays no part for a file.
    if (PyUnicode_Check(picture.ptr()) || PyBytes_Check(picture.ptr()) ||
        py::hasattr(picture, "__fspath__")) {
        // Converted to a C++ string while Python's lock is still held, since the decoding below
        // runs without it.
        const std::string name = pathOf(picture);
        py::gil_scoped_release unlocked;
        return loadPictureFile(name);
    }
    // Declared before the release so that it is destroyed after it: locals go in reverse order,
    // and dropping the corner's array reference needs the lock back.
    const ArrayCorner corner(picture, Pane::kSide, scale);
    py::gil_scoped_release unlocked;
    return corner.picture();
}

py::bytes labEncode(py::handle picture, py::handle config, py::handle scale) {
    const std::string text = bytesOf(config, "config");
    // Configuration and scale are checked before the picture is touched, so a bad one costs no
    // decoding.
    const lab::LabConfig parsed = labConfigOf(text);
    const bool number = PyLong_Check(scale.ptr()) || PyFloat_Check(scale.ptr());
    // Something that is not a number becomes 0, which the next test refuses with the same message
    // as a wrong number.
    const double full = number ? scale.cast<double>() : 0.0;
    if (full != 1.0 && full != 255.0) {
        throw py::value_error("lab_encode: scale must be 1 or 255, not " +
                              std::string(py::repr(scale)));
    }
    const Picture source = pictureOf(picture, full);
    // Lives outside the unlocked scope because the Python bytes can be built from it only once the
    // lock is held again.
    std::vector<std::uint8_t> file;
    {
        py::gil_scoped_release unlocked;
        file = codeLabCorner(source, parsed).encoded.file;
    }
    return py::bytes(reinterpret_cast<const char*>(file.data()), file.size());
}

py::tuple labDecode(py::handle data) {
    // The type is checked first because Python's bytes() accepts more than buffers: bytes(5) would
    // give five zero bytes.
    if (!PyBytes_Check(data.ptr()) && !PyByteArray_Check(data.ptr()) &&
        !PyMemoryView_Check(data.ptr())) {
        throw py::type_error("lab_decode takes the file's bytes, not " +
                             std::string(py::str(data.get_type().attr("__name__"))));
    }
    // Makes a private copy, so another thread changing a bytearray while the lock is released
    // cannot disturb the decoding.
    const std::string bytes =
        py::module_::import("builtins").attr("bytes")(data).cast<std::string>();
    lab::LabDecoded decoded;
    {
        py::gil_scoped_release unlocked;
        try {
            decoded = lab::decodeLab(
                std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        } catch (const lab::LabFileError& error) {
            // Rethrown as the type the module translates to ValueError. Unwinding leaves the
            // unlocked scope first, so the lock is held again by the time the Python error is
            // made.
            throw UsageError("the lab file is refused: " + std::string(error.what()));
        }
    }
    const Picture& picture = decoded.picture;
    py::array_t<std::uint8_t> rgb({picture.height, picture.width, 3});
    // The new array is contiguous in row, column, channel order, so one running pointer fills it.
    // Red is a word's lowest byte: 0x00102030 is written as 0x30, 0x20, 0x10.
    std::uint8_t* out = rgb.mutable_data();
    for (ColourWord word : picture.pixels) {
        *out++ = static_cast<std::uint8_t>(word & 0xFF);
        *out++ = static_cast<std::uint8_t>((word >> 8) & 0xFF);
        *out++ = static_cast<std::uint8_t>((word >> 16) & 0xFF);
    }
    return py::make_tuple(rgb, textOf(lab::formatLabConfig(decoded.config)));
}

}  // namespace

// Both functions take untyped handles, so the checks and the wording of refusals are their own
// rather than pybind11's overload error.
void defineLab(py::module_& m) {
    m.def("lab_encode", &labEncode, py::arg("picture"), py::arg("config"), py::kw_only(),
          py::arg("scale") = 1,
          "lab_encode(picture, config, *, scale=1)\n--\n\n"
          "The codec lab's file of a picture, as bytes: what wavebench-cli encode PICTURE\n"
          "--lab CONFIG writes. picture is a picture file's name or an array as\n"
          "Workbench.load_array takes it (scale as there); its top-left 128 x 128 pixels\n"
          "are coded, as the source pane shows them. config is the lab's configuration\n"
          "text, e.g. \"quant=deadzone,weights=on,wavelet=97,colour=full,rate=1bpp\"\n"
          "(docs/lab-file.md). A bad configuration raises ValueError, an unreadable\n"
          "picture file PictureLoadError.");
    m.def("lab_decode", &labDecode, py::arg("data"),
          "lab_decode(data)\n--\n\n"
          "A lab file's bytes decoded: (picture, config), the picture a uint8 array of\n"
          "shape (height, width, 3) in R, G, B, and the configuration the file holds, in\n"
          "full. A damaged file raises ValueError naming the fault, as wavebench-cli\n"
          "decode refuses it.");
}

}  // namespace wavebench::python
