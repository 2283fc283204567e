#pragma once

#include "codec/plane.h"

namespace wavebench {

// Zeroth-order entropy, in bits per coefficient, of the w x h region of a coefficient
// plane after rounding every value to a whole number (ties to even): -sum p log2 p over
// the frequencies p of the distinct rounded values. Averages and details are counted
// alike. It is what an ideal coder that knows only these frequencies (no context, no
// table cost) would spend per coefficient, so it is a lower bound of such a file's size,
// not the size of any real file. 0 for an empty region.
double coefficientEntropy(const Plane& wave, int w, int h);

}  // namespace wavebench
