#pragma once

#include <string>
#include <vector>

#include "frontend/sweep/sweep_options.h"
#include "frontend/sweep/sweep_table.h"

namespace wavebench {

// sweep.json's "summary" of a sweep with real files, as JSON: each codec's rate-distortion
// curve (the file's bits per colour pixel against the PSNR of what it decodes to) per
// picture and their mean (rd_curves.h), and its Bjøntegaard figures against the reference
// codec (bjontegaard.h), per picture, of the mean curves, and the mean of the pictures'.
// Each configuration of the lab is a codec of its own, named by "lab"; the lab as the
// reference is its first configuration.
// A number that cannot be had (a PSNR of an exact rebuild, a BD figure of too few points)
// is null, the exact rebuild's point marked "exact": true.
std::string sweepSummaryJson(const std::vector<PlotRow>& rows, SweepCodec reference);

}  // namespace wavebench
