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
#endif
