// The colour rebuild's row kernels: levels 0..255 in single precision (the same bits, see
// RebuildRowLanes), any others with the three sums in double precision in the written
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

// The four colour rows of Lanes(di) pixels from x from their limited levels.
template <class DI>
HWY_INLINE void StoreColours(DI di, const RebuildRow& row, std::size_t x, hn::Vec<DI> r,
                             hn::Vec<DI> g, hn::Vec<DI> b) {
    const auto green = hn::ShiftLeft<8>(g);
    const auto blue = hn::ShiftLeft<16>(b);
    hn::StoreU(r, di, row.red + x);
    hn::StoreU(green, di, row.green + x);
    hn::StoreU(blue, di, row.blue + x);
    hn::StoreU(hn::Add(hn::Add(green, r), blue), di, row.composite + x);
}

// Lanes(DoubleLanes) pixels from x of any levels: the sums in double precision.
HWY_INLINE void RebuildInDoubles(const RebuildRow& row, std::size_t x) {
    const DoubleLanes d;
    const WordLanes di;
    const auto middle = hn::Set(di, 128);
    const auto top = hn::Set(di, kWorkingHigh);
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
    StoreColours(di, row, x, level.r, level.g, level.b);
}

// Levels 0..255 in whole numbers. Each sum is y + n / 1000 for the whole number
// n = 1371 (cr - 128), -698 (cr - 128) - 336 (cb - 128) or 1732 (cb - 128), and the
// doubles' value lies within 10^-12 of it, while n / 1000 is a thousandth away from any
// half unless it is one: so, but for such a tie, the doubles round to y plus n / 1000's
// nearest whole number. Single precision's products come within 10^-4 of n / 1000, which
// finds that number too: added to 1.5 x 2^23 + y (exact), the sum lands where single
// precision holds whole numbers only, so it is rounded to the nearest, and its bits less
// those of 1.5 x 2^23 are that number. Only a tie leaves the product within 0.4995 of a
// half away from the number (|number - product| > 0.4995), and such a vector takes the
// doubles. The limits follow as they would on the double sum, since rounding keeps the
// order: a sum above 234 rounds to 234 or more, one at most 234 to at most 234. Red has
// no tie here: 1371 c = 500 (mod 1000) needs c = 500 (mod 1000), beyond +-128.
void RebuildRowLanes(const RebuildRow& given, std::size_t count) {
    const RebuildRow row = given;  // its pointers in registers (row_kernel.h)
    const hn::ScalableTag<std::int32_t> di;
    const hn::RebindToFloat<decltype(di)> df;
    const std::size_t lanes = hn::Lanes(di);
    const auto shift = hn::Set(df, 12582912.0f);
    const auto shiftBits = hn::BitCast(di, shift);
    const auto middle = hn::Set(df, 128.0f);
    const auto low = hn::Set(di, kWorkingLow);
    const auto high = hn::Set(di, kWorkingHigh);
    const auto nearTie = hn::Set(df, 0.4995f);
    // The whole number of a shifted sum, held within the working range.
    const auto level = [&](hn::Vec<decltype(df)> shifted) HWY_ATTR {
        return hn::Min(hn::Max(hn::Sub(hn::BitCast(di, shifted), shiftBits), low), high);
    };
    ForEachVector(
        di, count,
        [&](std::size_t x) HWY_ATTR {
            const auto yLevel = hn::LoadU(di, row.y + x);
            const auto cbLevel = hn::LoadU(di, row.cb + x);
            const auto crLevel = hn::LoadU(di, row.cr + x);
            const auto outside = hn::Or(hn::Or(yLevel, cbLevel), crLevel);
            if (HWY_LIKELY(hn::AllTrue(di, hn::And(outside, hn::Set(di, ~255)) == hn::Zero(di)))) {
                const auto y = hn::Add(hn::ConvertTo(df, yLevel), shift);
                const auto cr = hn::Sub(hn::ConvertTo(df, crLevel), middle);
                const auto cb = hn::Sub(hn::ConvertTo(df, cbLevel), middle);
                const auto tr = hn::Mul(cr, hn::Set(df, 1.371f));
                const auto tg =
                    hn::Add(hn::Mul(cr, hn::Set(df, 0.698f)), hn::Mul(cb, hn::Set(df, 0.336f)));
                const auto tb = hn::Mul(cb, hn::Set(df, 1.732f));
                const auto r = hn::Add(y, tr);
                const auto g = hn::Sub(y, tg);
                const auto b = hn::Add(y, tb);
                const auto ties = hn::Or(hn::Abs(hn::Sub(hn::Sub(y, g), tg)) > nearTie,
                                         hn::Abs(hn::Sub(hn::Sub(b, y), tb)) > nearTie);
                if (HWY_LIKELY(hn::AllFalse(df, ties))) {
                    StoreColours(di, row, x, level(r), level(g), level(b));
                    return;
                }
            }
            for (std::size_t part = x; part < x + lanes; part += hn::Lanes(DoubleLanes())) {
                RebuildInDoubles(row, part);
            }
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
