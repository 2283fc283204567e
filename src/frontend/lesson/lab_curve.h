#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "codec/lab/lab_config.h"
#include "codec/workbench_state.h"
#include "colour/pane.h"
#include "frontend/figures/file_figures.h"

namespace wavebench {

// The codec lab (src/codec/lab) beside the workbench's own cycle, for the lesson: what a real
// wavelet codec makes of the same pixels. The window sets its rebuild beside ours and the
// JPEG's (labBesideCycle); the page draws its rate-distortion curve beside our cycle's.

// The lab's configuration the front ends show: every step the lab offers switched on.
inline constexpr std::string_view kLabShownOptions =
    "quant=deadzone,weights=on,wavelet=97,colour=full420";

// Picture1's compared corner coded by the lab in `options` at `rate` (its rate control),
// decoded and compared with Picture1 as our file is. `config` is the file's: the step found,
// no target; fits is false when even the coarsest step is above the target. Throws
// std::invalid_argument before a picture is loaded.
struct LabCornerCoded {
    lab::LabConfig config;
    bool fits = false;
    FileFigures figures;
    Pane decoded;  // the lab's picture where Picture1 holds the corner
};
LabCornerCoded codeCornerWithLab(const Workbench& bench, std::string_view options,
                                 lab::RateTarget rate);

// One point of a rate-distortion curve: bits per colour pixel over the compared corner and
// the PSNR over R, G, B of its rebuild against Picture1.
struct RatePoint {
    double bitsPerPixel = 0;
    double psnr = 0;
};

// The lab's curve: its files at these bits per pixel (the whole file counted), in
// kLabShownOptions. Empty before a picture is loaded.
inline constexpr std::array<double, 6> kLabCurveRates = {0.25, 0.5, 1, 1.5, 2, 3};
std::vector<RatePoint> labCurve(const Workbench& bench);

// Our cycle's curve: the entropy estimate (LossFigures::bitsPerColourPixel) and the PSNR of
// PictureF after a whole cycle at each of these thresholds in every channel, the level
// counts as the workbench has them, on a copy: the workbench is left as it was. Empty
// before a picture is loaded or when the level counts cannot be read.
inline constexpr std::array<int, 6> kCycleCurveThresholds = {0, 2, 5, 10, 20, 40};
std::vector<RatePoint> cycleCurve(const Workbench& bench);

}  // namespace wavebench
