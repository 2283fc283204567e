#pragma once

#include <cstddef>
#include <functional>

namespace wavebench::lab {

// The smallest step whose coded size is not above `budget`, found by bisection on the
// logarithm of the step between kLowestStep and kHighestStep, the size taken to fall as
// the step grows (near enough for a quantiser: a coarser step never adds an index). The
// search stops when the two ends are within 0.1 % of each other; the step returned always
// fits, unless even the highest does not (fits false, the highest returned).
inline constexpr double kLowestStep = 1.0 / 64;
inline constexpr double kHighestStep = 65536;

struct StepSearch {
    double step = 0;
    bool fits = false;
};

StepSearch searchStep(std::size_t budget, const std::function<std::size_t(double)>& sizeAtStep);

}  // namespace wavebench::lab
