// The colour rebuild's row kernels: the three sums in double precision in the written
// order, the upper limits by compare-and-select before rounding, the lower one after.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "colour/ycbcr_synthesis_simd.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep

#include "colour/row_kernel.h"
#include "colour/ycbcr_synthesis_row.h"
#include "hwy/highway.h"
// Per target, after highway.h.
#include "colour/lanes-inl.h"

HWY_BEFORE_NAMESPACE();
namespace wavebench::HWY_NAMESPACE {

// limited > limit ? 234 : rounded, before rounding32. Rounding 234.0 gives 234, so the
// selection can come first, on the doubles.
HWY_INLINE DoubleVec Held(DoubleVec limited, DoubleVec limit, DoubleVec rounded) {
    return hn::IfThenElse(limited > limit, hn::Set(DoubleLanes(), kWorkingHigh), rounded);
}

// The three levels rounded and raised to the lower limit; one test for all three.
struct RebuiltLevels {
    WordVec r, g, b;
};
HWY_INLINE RebuiltLevels Rounded(DoubleVec r, DoubleVec g, DoubleVec b) {
    const DoubleLanes d;
    const auto low = hn::Set(WordLanes(), kWorkingLow);
    if (HWY_LIKELY(hn::AllTrue(d, hn::And(hn::And(Roundable(r), Roundable(g)), Roundable(b))))) {
        return {hn::Max(Round32Inside(r), low), hn::Max(Round32Inside(g), low),
                hn::Max(Round32Inside(b), low)};
    }
    return {hn::Max(Round32Lanes(r), low), hn::Max(Round32Lanes(g), low),
            hn::Max(Round32Lanes(b), low)};
}

void RebuildRowLanes(const RebuildRow row, std::size_t count) {
    const DoubleLanes d;
    const WordLanes di;
    const auto middle = hn::Set(di, 128);
    const auto top = hn::Set(di, kWorkingHigh);
    ForEachVector(
        d, count,
        [&](std::size_t x) HWY_ATTR {
            const auto yLevel = hn::LoadU(di, row.y + x);
            const auto y = hn::PromoteTo(d, yLevel);
            const auto cr = hn::PromoteTo(d, hn::Sub(hn::LoadU(di, row.cr + x), middle));
            const auto cb = hn::PromoteTo(d, hn::Sub(hn::LoadU(di, row.cb + x), middle));
            const auto headroom = hn::PromoteTo(d, hn::Sub(top, yLevel));

            const auto v =
                hn::Sub(hn::Sub(y, hn::Mul(hn::Set(d, 0.698), cr)), hn::Mul(hn::Set(d, 0.336), cb));
            const auto tr = hn::Mul(hn::Set(d, 1.371), cr);
            const auto tb = hn::Mul(hn::Set(d, 1.732), cb);
            const RebuiltLevels level =
                Rounded(Held(tr, headroom, hn::Add(tr, y)), Held(v, hn::Set(d, kWorkingHigh), v),
                        Held(tb, headroom, hn::Add(tb, y)));

            const auto r = level.r;
            const auto green = hn::ShiftLeft<8>(level.g);
            const auto blue = hn::ShiftLeft<16>(level.b);
            hn::StoreU(r, di, row.red + x);
            hn::StoreU(green, di, row.green + x);
            hn::StoreU(blue, di, row.blue + x);
            hn::StoreU(hn::Add(hn::Add(green, r), blue), di, row.composite + x);
        },
        [&](std::size_t x) { scalar::rebuildPixels(row, x, count); });
}

void GreyLevelRowLanes(const ColourWord* words, std::int32_t* levels, std::size_t count) {
    const hn::ScalableTag<std::int32_t> di;
    ForEachVector(
        di, count,
        [&](std::size_t x) HWY_ATTR {
            hn::Vec<decltype(di)> level;
            if (HWY_LIKELY(GreyLevelsOfGreyWords(di, hn::LoadU(di, words + x), level))) {
                hn::StoreU(level, di, levels + x);
            } else {
                scalar::greyLevels(words, levels, x, x + hn::Lanes(di));
            }
        },
        [&](std::size_t x) { scalar::greyLevels(words, levels, x, count); });
}

}  // namespace wavebench::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
WAVEBENCH_ROW_KERNEL(RebuildRowLanes, rebuildRow, (const RebuildRow& row, std::size_t count),
                     (row, count))
WAVEBENCH_ROW_KERNEL(GreyLevelRowLanes, greyLevelRow,
                     (const ColourWord* words, std::int32_t* levels, std::size_t count),
                     (words, levels, count))
#endif
