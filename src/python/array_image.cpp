#include "python/array_image.h"

#include <pybind11/numpy.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "colour/rounding.h"

namespace py = pybind11;

namespace wavebench::python {

namespace {

std::string shapeText(const py::array& array) {
    std::string shape;
    for (py::ssize_t d = 0; d < array.ndim(); ++d) {
        shape += (d == 0 ? "" : ", ") + std::to_string(array.shape(d));
    }
    return "(" + shape + (array.ndim() == 1 ? ",)" : ")");
}

std::string numberText(double value) {
    return std::string(py::repr(py::float_(value)));
}

// An array's samples by its own strides, whatever they are (slices, transposes,
// broadcasts): a pointer and three steps in bytes, read without a check per sample.
template <class Sample>
struct Samples {
    const char* data;
    py::ssize_t row;
    py::ssize_t column;
    py::ssize_t channel;

    explicit Samples(const py::array& array)
        : data(static_cast<const char*>(array.data())),
          row(array.strides(0)),
          column(array.strides(1)),
          channel(array.strides(2)) {}
    Sample operator()(int y, int x, int c) const {
        Sample sample;
        std::memcpy(&sample, data + y * row + x * column + c * channel, sizeof sample);
        return sample;
    }
};

// The levels of the corner's samples, row by row, `channels` to a pixel, as straight
// (not premultiplied) ARGB: the form the decoder's rule reads, so nothing converts it.
template <class Level>
void fill(QImage& image, int channels, Level&& level) {
    const int height = image.height();
    const int width = image.width();
    for (int y = 0; y < height; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (channels <= 2) {
                const int grey = level(y, x, 0);
                row[x] = qRgba(grey, grey, grey, channels == 2 ? level(y, x, 1) : 255);
            } else {
                row[x] = qRgba(level(y, x, 0), level(y, x, 1), level(y, x, 2),
                               channels == 4 ? level(y, x, 3) : 255);
            }
        }
    }
}

}  // namespace

QImage cornerImage(py::handle object, int side, double scale) {
    py::array array = py::array::ensure(object);
    if (!array) {
        throw py::type_error("load_array needs a numpy array, not " +
                             std::string(py::str(object.get_type().attr("__name__"))));
    }
    const char kind = array.dtype().kind();
    const bool levels = kind == 'u' && array.dtype().itemsize() == 1;
    if (!levels && kind != 'f') {
        throw py::type_error(
            "load_array needs a uint8 or float array, not " + std::string(py::str(array.dtype())) +
            "; convert levels 0..255 with array.astype(numpy.uint8), or levels 0..65535 with "
            "(array / 257).round().astype(numpy.uint8)");
    }
    const bool grey = array.ndim() == 2;
    if (!(grey || (array.ndim() == 3 && array.shape(2) >= 1 && array.shape(2) <= 4))) {
        throw py::value_error(
            "load_array needs an H x W (grey), H x W x 1, H x W x 2 (grey, alpha), H x W x 3 "
            "(RGB) or H x W x 4 (RGBA) array, not shape " +
            shapeText(array));
    }
    if (array.shape(0) == 0 || array.shape(1) == 0) {
        throw py::value_error("load_array: the array holds no pixels");
    }
    // A grey array gets a channel axis of its own, as a view.
    if (grey) array = array[py::make_tuple(py::ellipsis(), py::none())];
    const int channels = static_cast<int>(array.shape(2));
    const int height = static_cast<int>(std::min<py::ssize_t>(array.shape(0), side));
    const int width = static_cast<int>(std::min<py::ssize_t>(array.shape(1), side));
    QImage image(width, height, QImage::Format_ARGB32);

    if (levels) {
        fill(image, channels, Samples<std::uint8_t>(array));
        return image;
    }
    // Floats: only the corner is converted to double, where every float16 and float32
    // value is exact.
    const py::slice rows(0, height, 1);
    const py::slice columns(0, width, 1);
    const py::array_t<double> corner =
        py::array_t<double>::ensure(array[py::make_tuple(rows, columns)]);
    const Samples<double> samples(corner);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                const double value = samples(y, x, c);
                if (value >= 0 && value <= scale) continue;
                const std::string where = "[" + std::to_string(y) + ", " + std::to_string(x) +
                                          (grey ? "]" : ", " + std::to_string(c) + "]");
                const std::string hint =
                    scale == 1 ? (std::isnan(value) || value < 0
                                      ? "; a float array holds levels 0..1"
                                      : "; a float array holds levels 0..1, for levels 0..255 "
                                        "pass scale=255")
                               : "; with scale=255 a float array holds levels 0..255";
                throw py::value_error("load_array: the value " + numberText(value) + " at " +
                                      where + " lies outside 0.." +
                                      (scale == 1 ? std::string("1") : std::string("255")) + hint);
            }
        }
    }
    const double factor = scale == 1 ? 255.0 : 1.0;
    fill(image, channels, [&](int y, int x, int c) {
        return static_cast<std::uint8_t>(roundHalfEven<int>(samples(y, x, c) * factor));
    });
    return image;
}

}  // namespace wavebench::python
