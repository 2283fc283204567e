// The threshold's counts and the values left, on whole vectors: a lane's test is the
// scalar comparison, and the values come out in the order of the row.
#undef HWY_TARGET_INCLUDE
// Counts the details a threshold zeroed and packs the nonzero values of a row, with Highway
// vectors. foreach_target.h includes the file named here once per SIMD target, so the path must
// stay that of this source, and each pass builds the kernels in a namespace of its own. In each
// kernel the vector step and the scalar tail share one running result, so the tail carries on
// where the last whole vector ended.
#define HWY_TARGET_INCLUDE "codec/detail_rows_simd.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep

#include "codec/detail_rows.h"
#include "colour/row_kernel.h"
#include "hwy/highway.h"
// Per target, after highway.h.
#include "colour/lanes-inl.h"

HWY_BEFORE_NAMESPACE();
namespace wavebench::HWY_NAMESPACE {

using Floats = hn::ScalableTag<float>;

DetailTally DetailTallyRowLanes(const float* before, const float* after, std::size_t count) {
    const Floats df;
    const auto zero = hn::Zero(df);
    DetailTally tally;
    ForEachVector(
        df, count,
        [&](std::size_t x) HWY_ATTR {
            const auto zeroed = hn::Eq(hn::LoadU(df, after + x), zero);
            const auto wasZero = hn::Eq(hn::LoadU(df, before + x), zero);
            tally.zeroed += static_cast<std::int64_t>(hn::CountTrue(df, zeroed));
            // AndNot inverts its first operand, so this counts lanes that are 0 now and were not
            // before. With before 3, 0, 2, 0 and after 3, 0, 0, 0, zeroed grows by 3 and dropped
            // by 1.
            tally.dropped +=
                static_cast<std::int64_t>(hn::CountTrue(df, hn::AndNot(wasZero, zeroed)));
        },
        [&](std::size_t x) { scalar::detailTally(before, after, x, count, tally); });
    return tally;
}

// Not equal as != tells it: NaN too, which Ne leaves out of floats.
template <class T>
HWY_INLINE std::size_t NonzeroRow(const T* values, T* out, std::size_t count) {
    const hn::ScalableTag<T> d;
    std::size_t taken = 0;
    ForEachVector(
        d, count,
        [&](std::size_t x) HWY_ATTR {
            const auto vector = hn::LoadU(d, values + x);
            const auto nonzero = hn::Not(hn::Eq(vector, hn::Zero(d)));
            // CompressStore may write a whole vector, even past the lanes it keeps. As taken never
            // exceeds x, that still ends within the count values out has room for, and the next
            // store overwrites the surplus.
            taken += hn::CompressStore(vector, nonzero, d, out + taken);
        },
        [&](std::size_t x) { taken = scalar::nonzeroValues(values, x, count, out, taken); });
    return taken;
}

std::size_t NonzeroValueRowLanes(const float* values, float* out, std::size_t count) {
    return NonzeroRow(values, out, count);
}

std::size_t NonzeroWordRowLanes(const std::int32_t* words, std::int32_t* out, std::size_t count) {
    return NonzeroRow(words, out, count);
}

}  // namespace wavebench::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
// Compiled in one pass only, so each public function is defined once.
WAVEBENCH_ROW_KERNEL_GIVING(DetailTally, DetailTallyRowLanes, detailTallyRow,
                            (const float* before, const float* after, std::size_t count),
                            (before, after, count))
WAVEBENCH_ROW_KERNEL_GIVING(std::size_t, NonzeroValueRowLanes, nonzeroValueRow,
                            (const float* values, float* out, std::size_t count),
                            (values, out, count))
WAVEBENCH_ROW_KERNEL_GIVING(std::size_t, NonzeroWordRowLanes, nonzeroWordRow,
                            (const std::int32_t* words, std::int32_t* out, std::size_t count),
                            (words, out, count))
#endif
