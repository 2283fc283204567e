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

#if HWY_TARGET == HWY_SCALAR
// One lane has no halves to pair: the three products apart.
template <class DW>
struct WeightedSums {
    DW di;
    hn::Vec<DW> r, g, b;
    WeightedSums(DW d, hn::Vec<DW> red, hn::Vec<DW> gLevel, hn::Vec<DW> /*blueWord*/,
                 hn::Vec<DW> bLevel)
        : di(d), r(red), g(gLevel), b(bLevel) {}
    bool fit() const { return LevelsBelow2To16(di, r, g, b); }
    hn::Vec<DW> of(std::int32_t base, std::int32_t kr, std::int32_t kg, std::int32_t kb) const {
        return hn::Add(SumOf(di, kr, r, kg, g, kb, b), hn::Set(di, base));
    }
};
#else
// The same sums from 16-bit halves multiplied and added in pairs: the red word (a level
// below 2^15) beside the blue word's level in its upper half gives kr r + kb b in one
// step, the green level (within +-2^15, its sign filling the upper half) with 0 beside
// kg gives kg g. Every product and sum is the same whole number.
template <class DW>
struct WeightedSums {
    DW di;
    hn::Repartition<std::int16_t, DW> dh;
    hn::Vec<DW> r, g;
    hn::Vec<decltype(dh)> redBlue, green;
    WeightedSums(DW d, hn::Vec<DW> red, hn::Vec<DW> gLevel, hn::Vec<DW> blueWord,
                 hn::Vec<DW> /*bLevel*/)
        : di(d),
          r(red),
          g(gLevel),
          redBlue(hn::BitCast(dh, hn::Or(red, blueWord))),
          green(hn::BitCast(dh, gLevel)) {}
    bool fit() const {
        const auto beyond16 = hn::Set(di, static_cast<std::int32_t>(0xFFFF0000u));
        return hn::AllTrue(
            di, hn::Or(hn::And(r, hn::Set(di, static_cast<std::int32_t>(0xFFFF8000u))),
                       hn::And(hn::Add(g, hn::Set(di, 0x8000)), beyond16)) == hn::Zero(di));
    }
    hn::Vec<decltype(dh)> pair(std::int32_t low, std::int32_t high) const {
        return hn::BitCast(
            dh, hn::Set(di, static_cast<std::int32_t>((static_cast<std::uint32_t>(high) << 16) |
                                                      static_cast<std::uint16_t>(low))));
    }
    hn::Vec<DW> of(std::int32_t base, std::int32_t kr, std::int32_t kg, std::int32_t kb) const {
        auto odd = hn::Zero(di);
        auto sum = hn::ReorderWidenMulAccumulate(di, redBlue, pair(kr, kb), hn::Set(di, base), odd);
        sum = hn::ReorderWidenMulAccumulate(di, green, pair(kg, 0), sum, odd);
        return hn::RearrangeToOddPlusEven(sum, odd);
    }
};
#endif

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

// A vector of pixels the whole-number path cannot take: words that are not the split's
// one pixel at a time, levels of 2^16 or more in the doubles. Kept out of line, so that the
// common path stays small enough to be inlined into its loop.
HWY_NOINLINE void AnalyseRare(const AnalysisRow& row, std::size_t x, bool split) {
    const std::size_t lanes = hn::Lanes(hn::ScalableTag<std::int32_t>());
    if (!split) {
        scalar::analysePixels(row, x, x + lanes);
        return;
    }
    for (std::size_t part = x; part < x + lanes; part += hn::Lanes(DoubleLanes())) {
        AnalyseInDoubles(row, part);
    }
}

void AnalyseRowLanes(const AnalysisRow& given, std::size_t count) {
    // Its pointers in registers (row_kernel.h); the rare paths take the row as given, so
    // that the copy need not be made in memory.
    const AnalysisRow row = given;
    // Whole vectors of words; the double path takes them in parts of its own width.
    const hn::ScalableTag<std::int32_t> di;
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
                AnalyseRare(given, x, false);
                return;
            }
            const WeightedSums<decltype(di)> sums(di, hn::LoadU(di, row.red + x),
                                                  hn::ShiftRight<8>(greenWord), blueWord,
                                                  hn::ShiftRight<16>(blueWord));
            if (HWY_LIKELY(sums.fit())) {
                const auto word = [&](hn::Vec<decltype(di)> n) HWY_ATTR {
                    return FittingGreyWordsOf(di, NearestOver256(di, n));
                };
                hn::StoreU(word(sums.of(32768, 131, -110, -21)), di, row.cr + x);
                hn::StoreU(word(sums.of(0, 77, 150, 29)), di, row.y + x);
                hn::StoreU(word(sums.of(32768, -44, -87, 131)), di, row.cb + x);
                return;
            }
            AnalyseRare(given, x, true);
        },
        [&](std::size_t x) { scalar::analysePixels(given, x, count); });
}

}  // namespace wavebench::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
WAVEBENCH_ROW_KERNEL(AnalyseRowLanes, analyseRow, (const AnalysisRow& row, std::size_t count),
                     (row, count))
#endif
