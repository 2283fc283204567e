#pragma once

#include <pybind11/pybind11.h>

#include <optional>

#include "codec/loss_figures.h"
#include "codec/rebuild_quality.h"
#include "codec/transform_record.h"
#include "codec/workbench_state.h"

namespace wavebench::python {

// What the figures of a workbench are made from, computed apart from building the dict so
// that the costly part (the SSIM above all) runs with Python's lock released.
struct FigureState {
    LossFigures loss;
    RebuildQuality quality;
    std::optional<TransformRecord> transform;
};
FigureState figureState(const Workbench& bench);

// The figures of the workbench as it stands, keyed as sweep.csv's columns after the
// picture: the settings the last transform ran with (threshold_cr ... count_cb, None before
// the first), then every column of the figures table by its name, NaN where the state has
// nothing to compare. So a finished cycle's figures are a sweep row without its picture.
pybind11::dict lossFigures(const FigureState& state);

// For each key of lossFigures that is NaN or None now, why, in English.
pybind11::dict figureGaps(const FigureState& state);

// The figures table itself: name -> (unit, meaning).
pybind11::dict figureMeanings();

}  // namespace wavebench::python
