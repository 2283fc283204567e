/*
 * Finds a step for a byte budget by trying both ends of the range, then bisecting its logarithm.
 */
#include "codec/lab/rate_control.h"

#include <cmath>

namespace wavebench::lab {

StepSearch searchStep(std::size_t budget, const std::function<std::size_t(double)>& sizeAtStep) {
    if (sizeAtStep(kHighestStep) > budget) return {kHighestStep, false};
    if (sizeAtStep(kLowestStep) <= budget) return {kLowestStep, true};
    // Invariant: size(2^tooSmall) > budget >= size(2^fitting).
    double tooSmall = std::log2(kLowestStep);
    double fitting = std::log2(kHighestStep);
    // The range spans 22 powers of two, so 14 halvings suffice, the first trying step 32.
    while (fitting - tooSmall > std::log2(1.001)) {
        const double middle = (tooSmall + fitting) / 2;
        if (sizeAtStep(std::exp2(middle)) <= budget) {
            fitting = middle;
        } else {
            tooSmall = middle;
        }
    }
    // The fitting end has itself been tried.
    return {std::exp2(fitting), true};
}

}  // namespace wavebench::lab
