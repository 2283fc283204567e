#include "python/array_image.h"

#include <pybind11/numpy.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace py = pybind11;

namespace wavebench::python {

QImage cornerImage(py::handle object, int side) {
    const py::array array = py::array::ensure(object);
    if (!array) {
        throw py::type_error("load_array needs a numpy array, not " +
                             std::string(py::str(object.get_type().attr("__name__"))));
    }
    if (array.dtype().kind() != 'u' || array.dtype().itemsize() != 1) {
        throw py::type_error("load_array needs a uint8 array, not " +
                             std::string(py::str(array.dtype())));
    }
    if (array.ndim() != 3 || (array.shape(2) != 3 && array.shape(2) != 4)) {
        std::string shape;
        for (py::ssize_t d = 0; d < array.ndim(); ++d) {
            shape += (d == 0 ? "" : ", ") + std::to_string(array.shape(d));
        }
        throw py::value_error("load_array needs an H x W x 3 or H x W x 4 array, not shape (" +
                              shape + (array.ndim() == 1 ? ",)" : ")"));
    }
    if (array.shape(0) == 0 || array.shape(1) == 0) {
        throw py::value_error("load_array: the array holds no pixels");
    }

    const int height = static_cast<int>(std::min<py::ssize_t>(array.shape(0), side));
    const int width = static_cast<int>(std::min<py::ssize_t>(array.shape(1), side));
    const bool alpha = array.shape(2) == 4;
    const auto pixels = array.unchecked<std::uint8_t, 3>();
    QImage image(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) row[4 * x + c] = pixels(y, x, c);
            row[4 * x + 3] = alpha ? pixels(y, x, 3) : 255;
        }
    }
    return image;
}

}  // namespace wavebench::python
