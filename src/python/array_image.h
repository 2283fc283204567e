#pragma once

#include <pybind11/pybind11.h>

#include <QImage>

namespace wavebench::python {

// The top-left corner, at most `side` x `side` pixels, of an H x W x 3 (RGB) or H x W x 4
// (RGBA, straight alpha) uint8 array as a QImage, so that the decoder's own rule turns it
// into what the source pane shows. Any strides are read as they are (slices, transposes,
// broadcasts), and only the corner is touched, so a huge view costs nothing. Throws
// TypeError for an object that is no array or not uint8, ValueError for another shape or
// an array without pixels.
QImage cornerImage(pybind11::handle array, int side);

}  // namespace wavebench::python
