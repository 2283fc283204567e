#pragma once

#include <cstdint>

#include "codec/plane.h"
#include "colour/pane.h"

namespace wavebench {

// The detail coefficients of a w x h coefficient plane transformed with countw levels (all
// but the averages corner), and how many of them the threshold pogr set to 0. Every detail
// was compared with the same threshold, and with pogr above 0 a kept one is never 0, so
// the zeros there are exactly those the threshold dropped; pogr 0 or below drops none.
// A count below 1 transformed nothing: no details.
struct ZeroedDetails {
    std::int64_t zeros = 0;
    std::int64_t details = 0;

    // zeros / details, 0 without details.
    double share() const;
    ZeroedDetails& operator+=(const ZeroedDetails& other);
    bool operator==(const ZeroedDetails&) const = default;
};
ZeroedDetails zeroedDetails(const Plane& wave, int w, int h, int countw, int pogr);

// Peak signal-to-noise ratio, in dB with peak 255, of a rebuilt colour pane against the
// source over the whole drawable area: per colour, and overall from the mean squared
// error over all three colours. Infinite where the two agree exactly.
struct Psnr {
    double red, green, blue, overall;
};
Psnr colourPsnr(const Pane& source, const Pane& rebuilt);

}  // namespace wavebench
