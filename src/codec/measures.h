#pragma once

#include <cstdint>

#include "codec/plane.h"
#include "colour/pane.h"

namespace wavebench {

// Share (0..1) of the detail coefficients of a w x h coefficient plane, transformed with
// countw levels, that the threshold pogr set to 0. Every detail coefficient outside the
// averages corner was compared with the same threshold, and with pogr above 0 a kept one
// is never 0, so the zeros left there are exactly those the threshold dropped.
double zeroedShare(const Plane& wave, int w, int h, int countw, int pogr);

// Peak signal-to-noise ratio, in dB with peak 255, of a rebuilt colour pane against the
// source over the whole drawable area: per colour, and overall from the mean squared
// error over all three colours. Infinite where the two agree exactly.
struct Psnr {
    double red, green, blue, overall;
};
Psnr colourPsnr(const Pane& source, const Pane& rebuilt);

}  // namespace wavebench
