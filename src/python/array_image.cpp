/*
 * Turns the corner of a numpy array into a Picture in two stages. The constructor does the work
 * that needs Python: it checks type, shape and float range, then keeps a raw pointer and byte
 * strides beside the array that owns the memory. picture() later reads through those alone, by way
 * of Samples and fillWords, which blends each pixel over the background into one colour word.
 */
#include "python/array_image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "colour/alpha_over.h"
#include "colour/rounding.h"

namespace py = pybind11;

namespace wavebench::python {

namespace {

// Written as Python writes a tuple, so one dimension keeps its trailing comma: (5,) but (4, 5, 3),
// and () for none.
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

// Samples by their own strides in bytes, whatever they are (slices, transposes, broadcasts),
// read without a check per sample.
template <class Sample>
struct Samples {
    // The strides are signed because a reversed slice steps backwards; a broadcast axis has stride
    // 0.
    const char* data;
    py::ssize_t row;
    py::ssize_t column;
    py::ssize_t channel;

    Sample operator()(int y, int x, int c) const {
        Sample sample;
        // Copied bytewise because an array's samples need not be aligned. The strides are wider
        // than int, so the offset is computed in their type.
        std::memcpy(&sample, data + y * row + x * column + c * channel, sizeof sample);
        return sample;
    }
};

// The words of the corner's pixels, row by row, `kChannels` levels to a pixel, by the rule
// the decoder's pictures follow: an opaque colour as it is, a transparent one over the
// pane's background.
template <int kChannels, class Level>
void fillWords(ColourWord* out, int width, int height, const Level& level) {
    for (int y = 0; y < height; ++y, out += width) {
        for (int x = 0; x < width; ++x) {
            // Chosen at compile time, so `level` is never asked for a channel the array lacks; a
            // missing alpha counts as 255, opaque.
            if constexpr (kChannels <= 2) {
                const int grey = level(y, x, 0);
                out[x] =
                    overBackgroundWord(grey, grey, grey, kChannels == 2 ? level(y, x, 1) : 255);
            } else {
                out[x] = overBackgroundWord(level(y, x, 0), level(y, x, 1), level(y, x, 2),
                                            kChannels == 4 ? level(y, x, 3) : 255);
            }
        }
    }
}

template <class Level>
void fillWords(ColourWord* out, int width, int height, int channels, const Level& level) {
    // Turns the run-time count into a template argument once per picture instead of once per
    // pixel. The constructor admits 1 to 4 channels, so the default is 4.
    switch (channels) {
        case 1:
            return fillWords<1>(out, width, height, level);
        case 2:
            return fillWords<2>(out, width, height, level);
        case 3:
            return fillWords<3>(out, width, height, level);
        default:
            return fillWords<4>(out, width, height, level);
    }
}

}  // namespace

ArrayCorner::ArrayCorner(py::handle object, int side, double scale) {
    // ensure also converts what numpy can make an array of, such as nested lists. On failure it
    // clears Python's error and gives an empty handle, so the error below is the one raised.
    py::array array = py::array::ensure(object);
    if (!array) {
        throw py::type_error("load_array needs a numpy array, not " +
                             std::string(py::str(object.get_type().attr("__name__"))));
    }
    const char kind = array.dtype().kind();
    // Kind 'u' covers every unsigned width, so the item size is what tells uint8 from uint16.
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
    channels_ = grey ? 1 : static_cast<int>(array.shape(2));
    // The minimum is taken before narrowing to int, so a dimension too large for an int becomes
    // `side` rather than wrapping.
    height_ = static_cast<int>(std::min<py::ssize_t>(array.shape(0), side));
    width_ = static_cast<int>(std::min<py::ssize_t>(array.shape(1), side));
    // Floats: only the corner is converted to double, where every float16 and float32
    // value is exact.
    samples_ = levels
                   ? std::move(array)
                   : py::array_t<double>::ensure(
                         array[py::make_tuple(py::slice(0, height_, 1), py::slice(0, width_, 1))]);
    // Taken from samples_, not from the argument: a float32 corner converted to doubles has new
    // memory and new strides. The pointer is valid only as long as samples_ holds its reference.
    data_ = static_cast<const char*>(samples_.data());
    rowStride_ = samples_.strides(0);
    columnStride_ = samples_.strides(1);
    // A two-dimensional array has no third stride to ask for; its channel index is always 0.
    channelStride_ = grey ? 0 : samples_.strides(2);
    levels_ = levels;
    if (levels) return;

    factor_ = scale == 1 ? 255.0 : 1.0;
    const Samples<double> values{data_, rowStride_, columnStride_, channelStride_};
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            for (int c = 0; c < channels_; ++c) {
                const double value = values(y, x, c);
                // Phrased as what is accepted, so that NaN, which fails both comparisons, falls
                // through to the refusal.
                if (value >= 0 && value <= scale) continue;
                const std::string where = "[" + std::to_string(y) + ", " + std::to_string(x) +
                                          (grey ? "]" : ", " + std::to_string(c) + "]");
                // Passing scale=255 is suggested only for a value above 1, such as 200; it would
                // not help a negative value or NaN.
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
}

Picture ArrayCorner::picture() const {
    Picture picture;
    picture.width = width_;
    picture.height = height_;
    picture.pixels.resize(static_cast<std::size_t>(width_) * height_);
    ColourWord* out = picture.pixels.data();
    if (levels_) {
        const Samples<std::uint8_t> levels{data_, rowStride_, columnStride_, channelStride_};
        fillWords(out, width_, height_, channels_, levels);
    } else {
        const Samples<double> values{data_, rowStride_, columnStride_, channelStride_};
        fillWords(out, width_, height_, channels_, [&](int y, int x, int c) {
            // An accepted sample times the factor lies in 0..255, so the cast keeps it: at scale
            // 1, 0.5 becomes 127.5 and rounds to the even 128.
            return static_cast<std::uint8_t>(roundHalfEven<int>(values(y, x, c) * factor_));
        });
    }
    return picture;
}

}  // namespace wavebench::python
