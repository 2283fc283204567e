#pragma once

#include <pybind11/pybind11.h>

#include "codec/workbench_state.h"

namespace wavebench::python {

// The loss figures of the workbench as it stands, from the core functions the twin's
// reports and sweep call (lossFigures, rebuildQuality), keyed by the sweep table's column
// names: zeroed_*, entropy_*, psnr_*, psnr_limited_* and ssim. The one place the module
// gathers figures.
pybind11::dict lossFigures(const Workbench& bench);

}  // namespace wavebench::python
