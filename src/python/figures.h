#pragma once

#include <pybind11/pybind11.h>

#include "codec/workbench_state.h"

namespace wavebench::python {

// The figures of the workbench as it stands, every column of the figures table keyed by
// its name (sweep.csv's columns), NaN where the state has nothing to compare.
pybind11::dict lossFigures(const Workbench& bench);

// For each figure that is NaN now, why, in English.
pybind11::dict figureGaps(const Workbench& bench);

// The figures table itself: name -> (unit, meaning).
pybind11::dict figureMeanings();

}  // namespace wavebench::python
