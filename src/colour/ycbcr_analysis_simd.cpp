// The analysis's row kernel: the three channel sums in double precision in the written
// order, on whole vectors of pixels whose green and blue words are the split's.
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

void AnalyseRowLanes(const AnalysisRow row, std::size_t count) {
    const DoubleLanes d;
    const WordLanes di;
    const auto half = hn::Set(d, 128.0);
    ForEachVector(
        d, count,
        [&](std::size_t x) HWY_ATTR {
            const auto greenWord = hn::LoadU(di, row.green + x);
            const auto blueWord = hn::LoadU(di, row.blue + x);
            // Whole multiples of 256 and 65536 shift down exactly; anything else is rare and
            // takes the division one pixel at a time.
            const auto split = hn::And(hn::And(greenWord, hn::Set(di, 255)) == hn::Zero(di),
                                       hn::And(blueWord, hn::Set(di, 65535)) == hn::Zero(di));
            if (HWY_UNLIKELY(!hn::AllTrue(di, split))) {
                scalar::analysePixels(row, x, x + hn::Lanes(d));
                return;
            }
            const auto r = hn::PromoteTo(d, hn::LoadU(di, row.red + x));
            const auto g = hn::PromoteTo(d, hn::ShiftRight<8>(greenWord));
            const auto b = hn::PromoteTo(d, hn::ShiftRight<16>(blueWord));
            const auto cr = hn::Add(hn::Sub(hn::Sub(Times(131.0 / 256, r), Times(110.0 / 256, g)),
                                            Times(21.0 / 256, b)),
                                    half);
            const auto y =
                hn::Add(hn::Add(Times(150.0 / 256, g), Times(77.0 / 256, r)), Times(29.0 / 256, b));
            const auto cb = hn::Add(hn::Add(hn::Sub(Times(-44.0 / 256, r), Times(87.0 / 256, g)),
                                            Times(131.0 / 256, b)),
                                    half);
            // One test for all three sums; the rare vector with a sum beyond 32 bits rounds
            // lane by lane.
            if (HWY_LIKELY(
                    hn::AllTrue(d, hn::And(hn::And(Roundable(cr), Roundable(y)), Roundable(cb))))) {
                hn::StoreU(FittingGreyWords(Round32Inside(cr)), di, row.cr + x);
                hn::StoreU(FittingGreyWords(Round32Inside(y)), di, row.y + x);
                hn::StoreU(FittingGreyWords(Round32Inside(cb)), di, row.cb + x);
            } else {
                hn::StoreU(FittingGreyWords(Round32Lanes(cr)), di, row.cr + x);
                hn::StoreU(FittingGreyWords(Round32Lanes(y)), di, row.y + x);
                hn::StoreU(FittingGreyWords(Round32Lanes(cb)), di, row.cb + x);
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
