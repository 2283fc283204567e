// The block steps' row kernels: even and odd columns taken apart (or put together) by
// interleaved loads and stores, the sums in double precision in the written order (in
// single precision where the caller vouches that they are exact), each value stored once
// in single precision, the differences in single precision (the same
// bits, see Difference), threshold and limits by compare-and-select.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "codec/block_steps_simd.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep

#include <type_traits>

#include "codec/block_rows.h"
#include "colour/row_kernel.h"
#include "hwy/highway.h"
// Per target, after highway.h.
#include "colour/lanes-inl.h"

HWY_BEFORE_NAMESPACE();
namespace wavebench::HWY_NAMESPACE {

#if HWY_TARGET == HWY_SCALAR
// One lane has no halves: the blocks go one at a time.
void AnalyseBlockRowLanes(const AnalysisBlockRow& row, float threshold, std::size_t blocks) {
    scalar::analyseBlocks(row, threshold, 0, blocks);
}
void SynthesiseBlockRowLanes(const SynthesisBlockRow& row, std::size_t blocks) {
    scalar::synthesiseBlocks(row, 0, blocks);
}
#else
// A whole vector of floats is worked on as its two halves of doubles.
using Floats = hn::ScalableTag<float>;
using HalfFloats = hn::Half<Floats>;
static_assert(std::is_same_v<HalfFloats, FloatLanes>);

HWY_INLINE DoubleVec Low(hn::Vec<Floats> v) {
    return hn::PromoteTo(DoubleLanes(), hn::LowerHalf(HalfFloats(), v));
}
HWY_INLINE DoubleVec High(hn::Vec<Floats> v) {
    return hn::PromoteTo(DoubleLanes(), hn::UpperHalf(HalfFloats(), v));
}
HWY_INLINE hn::Vec<Floats> Stored(DoubleVec high, DoubleVec low) {
    const HalfFloats dh;
    return hn::Combine(Floats(), hn::DemoteTo(dh, high), hn::DemoteTo(dh, low));
}
HWY_INLINE hn::Vec<Floats> Thresholded(hn::Vec<Floats> difference, hn::Vec<Floats> threshold) {
    return hn::IfThenZeroElse(hn::Abs(difference) < threshold, difference);
}

HWY_INLINE hn::Vec<Floats> HeldInWorkingRange(hn::Vec<Floats> value) {
    const Floats d;
    const auto low = hn::Set(d, 16.0f);
    const auto high = hn::Set(d, 234.0f);
    value = hn::IfThenElse(value < low, low, value);
    return hn::IfThenElse(value > high, high, value);
}

// average - value for floats, stored once in single precision. The scalar code subtracts
// in double precision and rounds the difference to single; for one subtraction of two
// floats that double rounding gives the correctly rounded single difference (53 >= 2 x 24
// + 2 bits), so the single-precision subtraction has the same bits, on every lane at once.
HWY_INLINE hn::Vec<Floats> Difference(hn::Vec<Floats> average, hn::Vec<Floats> value) {
    return hn::Sub(average, value);
}

void AnalyseBlockRowLanes(const AnalysisBlockRow& given, float threshold, std::size_t blocks) {
    const AnalysisBlockRow row = given;  // its pointers in registers (row_kernel.h)
    const Floats d;
    const auto limit = hn::Set(d, threshold);
    // Dividing by 4 and multiplying by 0.25 both give the exact quarter rounded once.
    const auto quarter = hn::Set(DoubleLanes(), 0.25);
    const auto singleQuarter = hn::Set(d, 0.25f);
    ForEachVector(
        d, blocks,
        [&](std::size_t i) HWY_ATTR {
            hn::Vec<Floats> topLeft, topRight, bottomLeft, bottomRight;
            hn::LoadInterleaved2(d, row.top + 2 * i, topLeft, topRight);
            hn::LoadInterleaved2(d, row.bottom + 2 * i, bottomLeft, bottomRight);
            const auto sum = [&](DoubleVec tl, DoubleVec tr, DoubleVec bl, DoubleVec br) HWY_ATTR {
                return hn::Mul(hn::Add(hn::Add(hn::Add(tr, tl), bl), br), quarter);
            };
            const auto average =
                row.whole
                    ? hn::Mul(hn::Add(hn::Add(hn::Add(topRight, topLeft), bottomLeft), bottomRight),
                              singleQuarter)
                    : Stored(
                          sum(High(topLeft), High(topRight), High(bottomLeft), High(bottomRight)),
                          sum(Low(topLeft), Low(topRight), Low(bottomLeft), Low(bottomRight)));
            hn::StoreU(average, d, row.average + i);
            hn::StoreU(Thresholded(Difference(average, bottomLeft), limit), d, row.right + i);
            hn::StoreU(Thresholded(Difference(average, topRight), limit), d, row.lower + i);
            hn::StoreU(Thresholded(Difference(average, bottomRight), limit), d, row.diagonal + i);
        },
        [&](std::size_t i) { scalar::analyseBlocks(row, threshold, i, blocks); });
}

void SynthesiseBlockRowLanes(const SynthesisBlockRow& given, std::size_t blocks) {
    const SynthesisBlockRow row = given;  // its pointers in registers (row_kernel.h)
    const Floats d;
    const auto low = hn::Set(d, 16.0f);
    const auto high = hn::Set(d, 234.0f);
    ForEachVector(
        d, blocks,
        [&](std::size_t i) HWY_ATTR {
            const auto average = hn::LoadU(d, row.average + i);
            const auto rightHand = hn::LoadU(d, row.right + i);
            const auto lower = hn::LoadU(d, row.lower + i);
            const auto diagonal = hn::LoadU(d, row.diagonal + i);
            const auto sum = [](DoubleVec r, DoubleVec a, DoubleVec l, DoubleVec g)
                                 HWY_ATTR { return hn::Add(hn::Add(hn::Add(r, a), l), g); };
            const auto topLeft =
                row.whole ? hn::Add(hn::Add(hn::Add(rightHand, average), lower), diagonal)
                          : Stored(sum(High(rightHand), High(average), High(lower), High(diagonal)),
                                   sum(Low(rightHand), Low(average), Low(lower), Low(diagonal)));
            const auto topRight = Difference(average, lower);
            const auto bottomLeft = Difference(average, rightHand);
            const auto bottomRight = Difference(average, diagonal);
            // Values on the fine grid are never NaN, which alone Min and Max might take
            // otherwise than the comparisons.
            const auto held = [&](hn::Vec<Floats> value) HWY_ATTR {
                return row.whole ? hn::Min(hn::Max(value, low), high) : HeldInWorkingRange(value);
            };
            hn::StoreInterleaved2(held(topLeft), held(topRight), d, row.top + 2 * i);
            hn::StoreInterleaved2(held(bottomLeft), held(bottomRight), d, row.bottom + 2 * i);
        },
        [&](std::size_t i) { scalar::synthesiseBlocks(row, i, blocks); });
}
#endif

}  // namespace wavebench::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
WAVEBENCH_ROW_KERNEL(AnalyseBlockRowLanes, analyseBlockRow,
                     (const AnalysisBlockRow& row, float threshold, std::size_t blocks),
                     (row, threshold, blocks))
WAVEBENCH_ROW_KERNEL(SynthesiseBlockRowLanes, synthesiseBlockRow,
                     (const SynthesisBlockRow& row, std::size_t blocks), (row, blocks))
#endif
