#pragma once

#include <pybind11/pybind11.h>

#include <QImage>

namespace wavebench::python {

// The top-left corner, at most `side` x `side` pixels, of a picture array as a QImage, so
// that the decoder's own rule turns it into what the source pane shows. The array is
// H x W or H x W x 1 (grey: a level g is the colour g, g, g), H x W x 2 (grey and straight
// alpha), H x W x 3 (RGB) or H x W x 4 (RGBA, straight alpha), of uint8 levels or of
// floats (float16, float32, float64) with full intensity at `scale` (1 or 255): a float v
// becomes the level round(v * 255) for scale 1, round(v) for scale 255, in double
// precision with ties to even, and a value outside 0..scale, or NaN, is refused naming the
// conversion to use. Any strides are read as they are (slices, transposes, broadcasts),
// and only the corner is touched, so a huge view costs nothing. Throws TypeError for an
// object that is no array or of another dtype (naming the conversion), ValueError for
// another shape, an array without pixels or a float out of range.
QImage cornerImage(pybind11::handle array, int side, double scale);

}  // namespace wavebench::python
