/*
 * Turns a numpy array into a small RGBA image. cornerImage checks the dtype, then the shape, then
 * the size, and cuts the extent down to the corner before any sample is read. Bytes go straight
 * through fill; floats are first converted and tested one by one against the scale, and reach the
 * same fill, scaled and rounded, once all of them have passed. It works on Python objects
 * throughout, so the caller must hold Python's lock.
 */
#include "python/array_image.h"

#include <pybind11/numpy.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "colour/rounding.h"

namespace py = pybind11;

namespace wavebench::python {

namespace {

// Written as Python prints a tuple: one axis of 5 gives (5,) with its comma, and an array without
// axes gives ().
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

// The levels of the corner's samples, row by row, `channels` to a pixel.
template <class Level>
void fill(QImage& image, int channels, Level&& level) {
    for (int y = 0; y < image.height(); ++y) {
        std::uint8_t* row = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            std::uint8_t* pixel = row + 4 * x;
            // One or two channels are grey, the second being alpha; three or four are colour, the
            // fourth being alpha. Where there is no alpha channel the pixel is opaque, 255.
            if (channels <= 2) {
                pixel[0] = pixel[1] = pixel[2] = level(y, x, 0);
                pixel[3] = channels == 2 ? level(y, x, 1) : 255;
            } else {
                for (int c = 0; c < 3; ++c) pixel[c] = level(y, x, c);
                pixel[3] = channels == 4 ? level(y, x, 3) : 255;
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
    // Kind 'u' covers unsigned integers of every width, so the item size narrows it to uint8; a
    // uint16 array is refused with the conversion in the message.
    const bool levels = kind == 'u' && array.dtype().itemsize() == 1;
    if (!levels && kind != 'f') {
        throw py::type_error(
            "load_array needs a uint8 or float array, not " + std::string(py::str(array.dtype())) +
            "; convert levels 0..255 with array.astype(numpy.uint8), or levels 0..65535 with "
            "(array / 257).round().astype(numpy.uint8)");
    }
    // The two-axis case is settled first because shape(2) throws on an array that has no third
    // axis.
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
    // The minimum is taken in numpy's wide size type before the cast, so 3,000,000,000 rows become
    // `side` rather than overflow an int.
    const int height = static_cast<int>(std::min<py::ssize_t>(array.shape(0), side));
    const int width = static_cast<int>(std::min<py::ssize_t>(array.shape(1), side));
    QImage image(width, height, QImage::Format_RGBA8888);

    if (levels) {
        // unchecked tests the number of axes but neither the dtype nor the indices: the uint8 test
        // and the clipped width and height above are what make these reads valid.
        const auto samples = array.unchecked<std::uint8_t, 3>();
        fill(image, channels, [&](int y, int x, int c) { return samples(y, x, c); });
        return image;
    }
    // Floats: only the corner is converted to double, where every float16 and float32
    // value is exact.
    const py::slice rows(0, height, 1);
    const py::slice columns(0, width, 1);
    const py::array_t<double> corner =
        py::array_t<double>::ensure(array[py::make_tuple(rows, columns)]);
    const auto samples = corner.unchecked<3>();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                const double value = samples(y, x, c);
                // NaN fails both comparisons, so it falls through to the refusal like a value out
                // of range.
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
    // The check above bounds every product to 0..255, so the cast cannot wrap. At scale 1, 0.5
    // becomes 127.5 and rounds to the even 128.
    fill(image, channels, [&](int y, int x, int c) {
        return static_cast<std::uint8_t>(roundHalfEven<int>(samples(y, x, c) * factor));
    });
    return image;
}

}  // namespace wavebench::python
