#pragma once

#include <array>
#include <cstddef>

namespace wavebench {

// The two sums of SSIM's Gaussian window, a row at a time: down the columns, then along
// a row. Each sum starts from 0 and grows by weight * value in the order of the window's
// taps, held in a register rather than in memory between taps, so the kernels give the
// bits of the plain loops below on every target.
inline constexpr int kSsimTaps = 11;
using SsimTaps = std::array<double, kSsimTaps>;

// The kSsimTaps pane rows a map row's window covers, top to bottom.
using SsimWindowRows = std::array<const double*, kSsimTaps>;

// Several map rows' column sums at once: each pane row is then read once for all the sums
// its weights go to, rather than once for each. kSsimRowsAtOnce map rows cover the
// kSsimTaps + kSsimRowsAtOnce - 1 pane rows from the first one's top.
inline constexpr int kSsimRowsAtOnce = 4;
using SsimBlockRows = std::array<const double*, kSsimTaps + kSsimRowsAtOnce - 1>;
using SsimBlockSums = std::array<double*, kSsimRowsAtOnce>;

namespace scalar {

// Columns from..to-1 one at a time: the reference the kernels are tested against, and
// their tails.
inline void windowColumnSums(const SsimWindowRows& rows, const SsimTaps& weights, double* sums,
                             std::size_t from, std::size_t to) {
    for (std::size_t c = from; c < to; ++c) {
        double sum = 0.0;
        for (int k = 0; k < kSsimTaps; ++k) sum += weights[k] * rows[k][c];
        sums[c] = sum;
    }
}

// sums[c] over values[c] .. values[c + kSsimTaps - 1].
inline void windowRowSums(const double* values, const SsimTaps& weights, double* sums,
                          std::size_t from, std::size_t to) {
    for (std::size_t c = from; c < to; ++c) {
        double sum = 0.0;
        for (int k = 0; k < kSsimTaps; ++k) sum += weights[k] * values[c + k];
        sums[c] = sum;
    }
}

// The same sums for the map rows of a block, one row after another.
inline void windowColumnSumBlock(const SsimBlockRows& rows, const SsimTaps& weights,
                                 const SsimBlockSums& sums, std::size_t from, std::size_t to) {
    for (int m = 0; m < kSsimRowsAtOnce; ++m) {
        SsimWindowRows window{};
        for (int k = 0; k < kSsimTaps; ++k) window[k] = rows[m + k];
        windowColumnSums(window, weights, sums[m], from, to);
    }
}

}  // namespace scalar

// The first count sums on the best SIMD target the processor has.
void windowColumnSumRow(const SsimWindowRows& rows, const SsimTaps& weights, double* sums,
                        std::size_t count);
void windowRowSumRow(const double* values, const SsimTaps& weights, double* sums,
                     std::size_t count);
// Each sum as windowColumnSumRow makes it, the same adds in the same order.
void windowColumnSumBlock(const SsimBlockRows& rows, const SsimTaps& weights,
                          const SsimBlockSums& sums, std::size_t count);

}  // namespace wavebench
