#pragma once

#include <vector>

#include "codec/lab/wavelet_pyramid.h"

namespace wavebench::lab {

// The synthesis basis norm of every band of a w x h plane, in the pyramid's order: the
// square root of the sum of squares of what one unit at the band's middle place rebuilds,
// everything else 0, through the inverse transform (the 5/3 without its floors, so it is
// linear) and, when upsampledTo holds a size, the 4:2:0 upsampling to it. An error of e
// in that coefficient is an error of e times the norm in the rebuilt samples, so a band
// quantised with step / norm errs alike at every level. Computed once per size and kept.
struct UpsampledSize {
    int width = 0;
    int height = 0;
};
std::vector<double> bandNorms(int width, int height, Wavelet wavelet, int levels,
                              const UpsampledSize* upsampledTo = nullptr);

}  // namespace wavebench::lab
