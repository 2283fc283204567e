#pragma once

#include <pybind11/pybind11.h>

#include "codec/workbench_state.h"

namespace wavebench::python {

// The loss figures of the workbench as it stands, each from the core function the twin's
// reports and sweep call, keyed by the sweep table's column names: psnr_r, psnr_g, psnr_b,
// psnr_overall (PictureF against Picture1), zeroed_cr, zeroed_y, zeroed_cb (by the fields'
// present level counts and thresholds) and entropy_cr, entropy_y, entropy_cb. The one
// place the module gathers figures.
pybind11::dict lossFigures(const Workbench& bench);

}  // namespace wavebench::python
