// The analysis's row kernel, on whole vectors of pixels whose green and blue words are the
// split's: the levels a split paints in whole numbers, which give the double sums' bits
// exactly (below), any other levels with the three channel sums in double precision in
// the written order.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "colour/ycbcr_analysis_simd.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep

#include "colour/row_kernel.h"
#include "colour/ycbcr_analysis_row.h"
#include "hwy/highway.h"
// Per target, after highway.h.
#include "colour/lanes-inl.h"

HWY_BEFORE_NAMESPACE();
namespace wavebench::HWY_NAMESPACE {

// The rounded level held within +-32640 and made a grey word, as fittingGreyWord.
HWY_INLINE WordVec FittingGreyWords(WordVec rounded) {
    const WordLanes d;
    const auto level =
        hn::Min(hn::Max(rounded, hn::Set(d, -kGreyLevelLimit)), hn::Set(d, kGreyLevelLimit));
    return hn::Mul(level, hn::Set(d, kGreyUnit));
}

HWY_INLINE DoubleVec Times(double factor, DoubleVec level) {
    return hn::Mul(hn::Set(DoubleLanes(), factor), level);
}

// Levels of a split are 16..234, and below 2^16 in size every product and sum of the
// double sums is exact (as ycbcr_analysis.h notes): each sum is exactly n / 256 for the
// whole number n = 256 x (sum), which 32-bit words hold exactly, twice as many to a vector
// as doubles. The one rounding, to the nearest with ties to even, is then n's own below.
template <class DW>
HWY_INLINE bool LevelsBelow2To16(DW di, hn::Vec<DW> r, hn::Vec<DW> g, hn::Vec<DW> b) {
    // Both bounds compared, since Abs leaves -2^31 negative.
    const auto high = hn::Set(di, 1 << 16);
    const auto low = hn::Set(di, -(1 << 16));
    const auto inside = [&](hn::Vec<DW> level)
                            HWY_ATTR { return hn::And(level > low, level < high); };
    return hn::AllTrue(di, hn::And(hn::And(inside(r), inside(g)), inside(b)));
}

// kr r + kg g + kb b, the coefficients over 256 as whole numbers; in the sums' order,
// though whole numbers make any order exact.
template <class DW>
HWY_INLINE hn::Vec<DW> SumOf(DW di, std::int32_t kr, hn::Vec<DW> r, std::int32_t kg, hn::Vec<DW> g,
                             std::int32_t kb, hn::Vec<DW> b) {
    return hn::Add(hn::Add(hn::Mul(hn::Set(di, kr), r), hn::Mul(hn::Set(di, kg), g)),
                   hn::Mul(hn::Set(di, kb), b));
}

// n / 256 to the nearest whole number, ties to even, for n = 256 q + f (0 <= f < 256, the
// arithmetic shift floors): q + 1 when f + 127 + (q & 1) reaches 256, which is f > 128,
// or f = 128 for an odd q.
template <class DW>
HWY_INLINE hn::Vec<DW> NearestOver256(DW di, hn::Vec<DW> n) {
    const auto odd = hn::And(hn::ShiftRight<8>(n), hn::Set(di, 1));
    return hn::ShiftRight<8>(hn::Add(hn::Add(n, hn::Set(di, 127)), odd));
}

template <class DW>
HWY_INLINE hn::Vec<DW> FittingGreyWordsOf(DW di, hn::Vec<DW> rounded) {
    const auto level =
        hn::Min(hn::Max(rounded, hn::Set(di, -kGreyLevelLimit)), hn::Set(di, kGreyLevelLimit));
    return hn::Mul(level, hn::Set(di, kGreyUnit));
}

// Lanes(DoubleLanes) pixels from x whose green and blue words are the split's: the sums in
// double precision in the written order.
HWY_INLINE void AnalyseInDoubles(const AnalysisRow& row, std::size_t x) {
    const DoubleLanes d;
    const WordLanes di;
    const auto half = hn::Set(d, 128.0);
    const auto r = hn::PromoteTo(d, hn::LoadU(di, row.red + x));
    const auto g = hn::PromoteTo(d, hn::ShiftRight<8>(hn::LoadU(di, row.green + x)));
    const auto b = hn::PromoteTo(d, hn::ShiftRight<16>(hn::LoadU(di, row.blue + x)));
    const auto cr = hn::Add(
        hn::Sub(hn::Sub(Times(131.0 / 256, r), Times(110.0 / 256, g)), Times(21.0 / 256, b)), half);
    const auto y =
        hn::Add(hn::Add(Times(150.0 / 256, g), Times(77.0 / 256, r)), Times(29.0 / 256, b));
    const auto cb = hn::Add(
        hn::Add(hn::Sub(Times(-44.0 / 256, r), Times(87.0 / 256, g)), Times(131.0 / 256, b)), half);
    // One test for all three sums; the rare vector with a sum beyond 32 bits rounds lane by
    // lane.
    if (HWY_LIKELY(hn::AllTrue(d, hn::And(hn::And(Roundable(cr), Roundable(y)), Roundable(cb))))) {
        hn::StoreU(FittingGreyWords(Round32Inside(cr)), di, row.cr + x);
        hn::StoreU(FittingGreyWords(Round32Inside(y)), di, row.y + x);
        hn::StoreU(FittingGreyWords(Round32Inside(cb)), di, row.cb + x);
    } else {
        hn::StoreU(FittingGreyWords(Round32Lanes(cr)), di, row.cr + x);
        hn::StoreU(FittingGreyWords(Round32Lanes(y)), di, row.y + x);
        hn::StoreU(FittingGreyWords(Round32Lanes(cb)), di, row.cb + x);
    }
}

void AnalyseRowLanes(const AnalysisRow row, std::size_t count) {
    // Whole vectors of words; the double path takes them in parts of its own width.
    const hn::ScalableTag<std::int32_t> di;
    const std::size_t lanes = hn::Lanes(di);
    ForEachVector(
        di, count,
        [&](std::size_t x) HWY_ATTR {
            const auto greenWord = hn::LoadU(di, row.green + x);
            const auto blueWord = hn::LoadU(di, row.blue + x);
            // Whole multiples of 256 and 65536 shift down exactly; anything else is rare and
            // takes the division one pixel at a time.
            const auto split = hn::And(hn::And(greenWord, hn::Set(di, 255)) == hn::Zero(di),
                                       hn::And(blueWord, hn::Set(di, 65535)) == hn::Zero(di));
            if (HWY_UNLIKELY(!hn::AllTrue(di, split))) {
                scalar::analysePixels(row, x, x + lanes);
                return;
            }
            const auto r = hn::LoadU(di, row.red + x);
            const auto g = hn::ShiftRight<8>(greenWord);
            const auto b = hn::ShiftRight<16>(blueWord);
            if (HWY_LIKELY(LevelsBelow2To16(di, r, g, b))) {
                const auto half = hn::Set(di, 32768);
                hn::StoreU(
                    FittingGreyWordsOf(
                        di, NearestOver256(di, hn::Add(SumOf(di, 131, r, -110, g, -21, b), half))),
                    di, row.cr + x);
                hn::StoreU(
                    FittingGreyWordsOf(di, NearestOver256(di, SumOf(di, 77, r, 150, g, 29, b))), di,
                    row.y + x);
                hn::StoreU(
                    FittingGreyWordsOf(
                        di, NearestOver256(di, hn::Add(SumOf(di, -44, r, -87, g, 131, b), half))),
                    di, row.cb + x);
                return;
            }
            for (std::size_t part = x; part < x + lanes; part += hn::Lanes(DoubleLanes())) {
                AnalyseInDoubles(row, part);
            }
        },
        [&](std::size_t x) { scalar::analysePixels(row, x, count); });
}

}  // namespace wavebench::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
WAVEBENCH_ROW_KERNEL(AnalyseRowLanes, analyseRow, (const AnalysisRow& row, std::size_t count),
                     (row, count))
#endif
