#pragma once

#include <pybind11/pybind11.h>

namespace wavebench::python {

// lab_encode(picture, config, *, scale=1) and lab_decode(data): the codec lab's file.
void defineLab(pybind11::module_& m);

}  // namespace wavebench::python
