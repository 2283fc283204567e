#pragma once

#include <cmath>
#include <cstddef>

namespace wavebench {

// One block row of the forward step: the two sample rows it reads (2n values each) and
// the four coefficient rows it writes (n values each).
struct AnalysisBlockRow {
    const float* top;
    const float* bottom;
    float* average;
    float* right;
    float* lower;
    float* diagonal;
    // Set by a caller that knows every value read to be a whole multiple of 2^-12 below
    // 2^10 in size (as every level of a pyramid on whole levels 0..255 is): then every sum
    // of the average is a multiple of 2^-12 below 2^12, which single precision holds
    // exactly, as double precision does, so the kernels may sum in single precision for
    // the same bits. The results never depend on it.
    bool whole = false;
};

// One block row of the inverse step: the four coefficient rows it reads and the two rows
// it rebuilds.
struct SynthesisBlockRow {
    const float* average;
    const float* right;
    const float* lower;
    const float* diagonal;
    float* top;
    float* bottom;
    // Set by a caller that knows every value read to be a whole multiple of 2^-14 below
    // 2^8 in size (scalar::onFineGrid): then the top-left sum is a multiple of 2^-14 below 2^10,
    // exact in single precision as in double, and the kernels may sum in single precision
    // for the same bits. The results never depend on it.
    bool whole = false;
};

namespace scalar {

// Each value is formed in double precision and stored rounded once to single precision.
inline float stored(double value) {
    return static_cast<float>(value);
}

inline float thresholded(float difference, float threshold) {
    return std::fabs(difference) < threshold ? 0.0f : difference;
}

inline float heldInWorkingRange(float value) {
    if (value < 16.0f) value = 16.0f;
    if (value > 234.0f) value = 234.0f;
    return value;
}

// Blocks from..to-1 of a row, one at a time: the reference the kernels are tested
// against, and the kernels' tails.
inline void analyseBlocks(const AnalysisBlockRow& row, float threshold, std::size_t from,
                          std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        const float topLeft = row.top[2 * i];
        const float topRight = row.top[2 * i + 1];
        const float bottomLeft = row.bottom[2 * i];
        const float bottomRight = row.bottom[2 * i + 1];

        const float average =
            stored((static_cast<double>(topRight) + topLeft + bottomLeft + bottomRight) / 4);
        row.average[i] = average;
        row.right[i] = thresholded(stored(static_cast<double>(average) - bottomLeft), threshold);
        row.lower[i] = thresholded(stored(static_cast<double>(average) - topRight), threshold);
        row.diagonal[i] =
            thresholded(stored(static_cast<double>(average) - bottomRight), threshold);
    }
}

inline void synthesiseBlocks(const SynthesisBlockRow& row, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        const float average = row.average[i];
        const float rightHand = row.right[i];
        const float lower = row.lower[i];
        const float diagonal = row.diagonal[i];

        // The four coefficients sum to the top-left value; each other value is the
        // average less the difference that was kept for it.
        const float topLeft = stored(static_cast<double>(rightHand) + average + lower + diagonal);
        const float topRight = stored(static_cast<double>(average) - lower);
        const float bottomLeft = stored(static_cast<double>(average) - rightHand);
        const float bottomRight = stored(static_cast<double>(average) - diagonal);

        row.top[2 * i] = heldInWorkingRange(topLeft);
        row.top[2 * i + 1] = heldInWorkingRange(topRight);
        row.bottom[2 * i] = heldInWorkingRange(bottomLeft);
        row.bottom[2 * i + 1] = heldInWorkingRange(bottomRight);
    }
}

}  // namespace scalar

// The first blocks blocks of a row on the best SIMD target the processor has. The rows
// written must not overlap the rows read.
void analyseBlockRow(const AnalysisBlockRow& row, float threshold, std::size_t blocks);
void synthesiseBlockRow(const SynthesisBlockRow& row, std::size_t blocks);

}  // namespace wavebench
