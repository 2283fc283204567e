#pragma once

#include <cstdint>

#include "codec/plane.h"
#include "colour/pane.h"

namespace wavebench {

// How many of a plane's detail coefficients (all but the averages corner) have some
// property, out of how many there are.
struct DetailCount {
    std::int64_t count = 0;
    std::int64_t details = 0;

    // count / details, 0 without details.
    double share() const;
    DetailCount& operator+=(const DetailCount& other);
    bool operator==(const DetailCount&) const = default;
};

// Peak signal-to-noise ratio, in dB with peak 255, of a rebuilt colour pane against the
// source over the whole drawable area: per colour, and overall from the mean squared
// error over all three colours. Infinite where the two agree exactly.
struct Psnr {
    double red, green, blue, overall;
};
Psnr colourPsnr(const Pane& source, const Pane& rebuilt);
// The same with each of the source's colour levels first held within low..high.
Psnr colourPsnrWithin(const Pane& source, const Pane& rebuilt, int low, int high);

// The top-left w x h of a pane (cut at its size), for figures over a picture's own pixels.
Pane paneCorner(const Pane& pane, int w, int h);

}  // namespace wavebench
