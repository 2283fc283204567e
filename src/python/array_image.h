#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include "colour/picture.h"

namespace wavebench::python {

// The top-left corner, at most `side` x `side` pixels, of a picture array, read into the
// picture the decoder would make of the same pixels, so that the source pane shows it as a
// decoded file. The array is H x W or H x W x 1 (grey: a level g is the colour g, g, g),
// H x W x 2 (grey and straight alpha), H x W x 3 (RGB) or H x W x 4 (RGBA, straight alpha),
// of uint8 levels or of floats (float16, float32, float64) with full intensity at `scale`
// (1 or 255): a float v becomes the level round(v * 255) for scale 1, round(v) for scale
// 255, in double precision with ties to even, and a value outside 0..scale, or NaN, is
// refused naming the conversion to use. Any strides are read as they are (slices,
// transposes, broadcasts), and only the corner is touched, so a huge view costs nothing.
//
// Made in two halves, so that the pixels are read without Python's lock: the constructor
// checks the array with the lock held, throwing TypeError for an object that is no array or
// of another dtype (naming the conversion), ValueError for another shape, an array without
// pixels or a float out of range; picture() then touches no Python object. The corner holds
// a reference to the array (or to its corner as doubles), so it is made and destroyed with
// Python's lock held, and picture() reads live memory in between.
class ArrayCorner {
  public:
    ArrayCorner(pybind11::handle array, int side, double scale);
    Picture picture() const;
    int pixelCount() const { return width_ * height_; }

  private:
    pybind11::array samples_;  // the array itself for uint8, its corner as float64 for floats
    const char* data_ = nullptr;
    pybind11::ssize_t rowStride_ = 0;
    pybind11::ssize_t columnStride_ = 0;
    pybind11::ssize_t channelStride_ = 0;  // 0 for a grey H x W array
    int width_ = 0;
    int height_ = 0;
    int channels_ = 0;
    bool levels_ = true;  // uint8 levels, else float64 samples
    double factor_ = 1;   // a float sample times this is its level
};

}  // namespace wavebench::python
