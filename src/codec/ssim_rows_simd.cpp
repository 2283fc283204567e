// SSIM's window sums on whole vectors of doubles: for each tap a multiply, then an add,
// lane by lane, as the plain loops in ssim_rows.h do them.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "codec/ssim_rows_simd.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep

#include "codec/ssim_rows.h"
#include "colour/row_kernel.h"
#include "hwy/highway.h"
// Per target, after highway.h.
#include "colour/lanes-inl.h"

HWY_BEFORE_NAMESPACE();
namespace wavebench::HWY_NAMESPACE {

void WindowColumnSumRowLanes(const SsimWindowRows& given, const SsimTaps& weights, double* sums,
                             std::size_t count) {
    const SsimWindowRows rows = given;  // its pointers in registers (row_kernel.h)
    const DoubleLanes d;
    ForEachVector(
        d, count,
        [&](std::size_t c) HWY_ATTR {
            auto sum = hn::Zero(d);
            for (int k = 0; k < kSsimTaps; ++k) {
                sum = hn::Add(sum, hn::Mul(hn::Set(d, weights[k]), hn::LoadU(d, rows[k] + c)));
            }
            hn::StoreU(sum, d, sums + c);
        },
        [&](std::size_t c) { scalar::windowColumnSums(rows, weights, sums, c, count); });
}

void WindowRowSumRowLanes(const double* values, const SsimTaps& weights, double* sums,
                          std::size_t count) {
    const DoubleLanes d;
    ForEachVector(
        d, count,
        [&](std::size_t c) HWY_ATTR {
            auto sum = hn::Zero(d);
            for (int k = 0; k < kSsimTaps; ++k) {
                sum = hn::Add(sum, hn::Mul(hn::Set(d, weights[k]), hn::LoadU(d, values + c + k)));
            }
            hn::StoreU(sum, d, sums + c);
        },
        [&](std::size_t c) { scalar::windowRowSums(values, weights, sums, c, count); });
}

// A column's vector of each pane row is loaded once and goes, weighted, to every sum of
// the block whose window covers that row: sum m takes pane rows m .. m + 10 with taps
// 0 .. 10 in that order, as the one-row kernel adds them. The weights stay in registers.
void WindowColumnSumBlockLanes(const SsimBlockRows& given, const SsimTaps& givenWeights,
                               const SsimBlockSums& givenSums, std::size_t count) {
    const SsimBlockRows rows = given;
    const SsimBlockSums sums = givenSums;
    const DoubleLanes d;
    DoubleVec weights[kSsimTaps];
    for (int k = 0; k < kSsimTaps; ++k) weights[k] = hn::Set(d, givenWeights[k]);
    ForEachVector(
        d, count,
        [&](std::size_t c) HWY_ATTR {
            DoubleVec sum[kSsimRowsAtOnce];
            for (int m = 0; m < kSsimRowsAtOnce; ++m) sum[m] = hn::Zero(d);
#pragma GCC unroll 16
            for (int i = 0; i < kSsimTaps + kSsimRowsAtOnce - 1; ++i) {
                const auto values = hn::LoadU(d, rows[i] + c);
#pragma GCC unroll 8
                for (int m = 0; m < kSsimRowsAtOnce; ++m) {
                    const int k = i - m;
                    if (k >= 0 && k < kSsimTaps) {
                        sum[m] = hn::Add(sum[m], hn::Mul(weights[k], values));
                    }
                }
            }
            for (int m = 0; m < kSsimRowsAtOnce; ++m) hn::StoreU(sum[m], d, sums[m] + c);
        },
        [&](std::size_t c) { scalar::windowColumnSumBlock(rows, givenWeights, sums, c, count); });
}

}  // namespace wavebench::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
WAVEBENCH_ROW_KERNEL(WindowColumnSumRowLanes, windowColumnSumRow,
                     (const SsimWindowRows& rows, const SsimTaps& weights, double* sums,
                      std::size_t count),
                     (rows, weights, sums, count))
WAVEBENCH_ROW_KERNEL(WindowRowSumRowLanes, windowRowSumRow,
                     (const double* values, const SsimTaps& weights, double* sums,
                      std::size_t count),
                     (values, weights, sums, count))
WAVEBENCH_ROW_KERNEL(WindowColumnSumBlockLanes, windowColumnSumBlock,
                     (const SsimBlockRows& rows, const SsimTaps& weights, const SsimBlockSums& sums,
                      std::size_t count),
                     (rows, weights, sums, count))
#endif
