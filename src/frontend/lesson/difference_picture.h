#pragma once

#include <array>

#include "colour/pane.h"

namespace wavebench {

// |rebuilt - source| per colour, multiplied by one factor for all three colours (so their
// errors stay comparable). The factor is chosen from the data:
// 255 / largest difference, rounded down, so the largest difference shows near full
// intensity, but within 1..kMaxAmplification, so that rounding noise of a level or two
// is visible without looking like a real error.
struct DifferencePicture {
    static constexpr int kMaxAmplification = 64;

    Pane pane;                   // colour words 0x00BBGGRR of the amplified differences
    std::array<int, 3> largest;  // the largest difference of red, green and blue
    int factor;
};

DifferencePicture differencePicture(const Pane& source, const Pane& rebuilt);

}  // namespace wavebench
