// Lane operations shared by the row kernels, compiled once per SIMD target (the include
// guard toggles with each target that foreach_target.h compiles). Every operation gives
// the bits of its scalar counterpart in rounding.h and grey_level.h.
#if defined(WAVEBENCH_COLOUR_LANES_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef WAVEBENCH_COLOUR_LANES_INL_H_
#undef WAVEBENCH_COLOUR_LANES_INL_H_
#else
#define WAVEBENCH_COLOUR_LANES_INL_H_
#endif

#include <cstddef>
#include <cstdint>

#include "colour/colour_word.h"
#include "colour/rounding.h"
#include "hwy/highway.h"

HWY_BEFORE_NAMESPACE();
namespace wavebench::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// The kernels work at the width of a vector of doubles; words and floats ride in vectors
// of the same lane count.
using DoubleLanes = hn::ScalableTag<double>;
using WordLanes = hn::Rebind<std::int32_t, DoubleLanes>;
using FloatLanes = hn::Rebind<float, DoubleLanes>;
using DoubleVec = hn::Vec<DoubleLanes>;
using WordVec = hn::Vec<WordLanes>;

// Calls vector(x) for x = 0, n, 2n, ... while a whole vector of d's n lanes fits in the
// first count elements of a row, then tail(x) with the first element left over, which
// the scalar code takes.
template <class D, class Vector, class Tail>
HWY_INLINE void ForEachVector(D d, std::size_t count, Vector vector, Tail tail) {
    const std::size_t lanes = hn::Lanes(d);
    std::size_t x = 0;
    for (; x + lanes <= count; x += lanes) vector(x);
    tail(x);
}

// Lanes that Round32Inside rounds as round32 does: strictly inside the 32-bit range and
// not NaN. The test is a little narrower than round32's (it leaves out the values from
// -2^31 + 1 down to -2^31), which only sends those the scalar way as well. A kernel
// tests all its sums at once and takes Round32Lanes for the rare vector that fails.
HWY_INLINE hn::Mask<DoubleLanes> Roundable(DoubleVec value) {
    return hn::Abs(value) < hn::Set(DoubleLanes(), 2147483647.0);
}

// round32 on lanes already known to be Roundable: Round goes to the nearest whole number,
// ties to even, as the units shift does, and the truncating conversion takes it as it is.
HWY_INLINE WordVec Round32Inside(DoubleVec value) {
    return hn::DemoteTo(WordLanes(), hn::Round(value));
}

// round32 on every lane of doubles or floats, the scalar way for each one.
template <class D>
HWY_INLINE hn::Vec<hn::Rebind<std::int32_t, D>> Round32EachLane(D d, hn::Vec<D> value) {
    using T = hn::TFromD<D>;
    HWY_ALIGN T lanes[HWY_MAX_BYTES / sizeof(T)];
    HWY_ALIGN std::int32_t rounded[HWY_MAX_BYTES / sizeof(T)];
    hn::Store(value, d, lanes);
    for (std::size_t i = 0; i < hn::Lanes(d); ++i) rounded[i] = round32(lanes[i]);
    return hn::Load(hn::Rebind<std::int32_t, D>(), rounded);
}
HWY_INLINE WordVec Round32Lanes(DoubleVec value) {
    return Round32EachLane(DoubleLanes(), value);
}

// round32 of single-precision values on a whole vector of floats. Below 2^22 in size the
// units shift of single precision (1.5 * 2^23, an even number) rounds a float to the
// same nearest-even whole number as the double's does; the shifted sum then lies in
// 2^23..2^24, where a float's bits are 2^23's and the whole number above 2^23, so its
// bits less the shift's are that number. Larger values and NaN go the double way, lane by
// lane.
template <class DF>
HWY_INLINE hn::Vec<hn::RebindToSigned<DF>> Round32OfFloats(DF df, hn::Vec<DF> value) {
    const hn::RebindToSigned<DF> di;
    if (HWY_LIKELY(hn::AllTrue(df, hn::Abs(value) < hn::Set(df, 4194304.0f)))) {
        const auto shift = hn::Set(df, 12582912.0f);
        return hn::Sub(hn::BitCast(di, hn::Add(value, shift)), hn::BitCast(di, shift));
    }
    return Round32EachLane(df, value);
}

// Whether every word of a vector is the grey word of a level 0..255, the levels of a
// picture's channel panes: the low byte repeated in the next two and nothing above, which
// shifts alone test.
template <class DW>
HWY_INLINE bool LowGreyWords(DW di, hn::Vec<DW> words) {
    const auto low = hn::And(words, hn::Set(di, 0xFF));
    return hn::AllTrue(di,
                       hn::Or(hn::Or(low, hn::ShiftLeft<8>(low)), hn::ShiftLeft<16>(low)) == words);
}

// Grey levels of a whole vector of words, as greyLevelOf gives them, if every word is a
// grey word; false otherwise. A level is guessed in single precision, held within
// +-32640 and taken as the word's level only if it times 65793 is the word again, the
// test greyLevelOf makes by its remainder; the guess itself needs no exactness.
template <class DW>
HWY_INLINE bool GreyLevelsOfGreyWords(DW di, hn::Vec<DW> words, hn::Vec<DW>& levels) {
    if (HWY_LIKELY(LowGreyWords(di, words))) {
        levels = hn::And(words, hn::Set(di, 0xFF));
        return true;
    }
    const hn::RebindToFloat<DW> df;
    const auto guess = hn::ConvertTo(
        di, hn::Round(hn::Mul(hn::ConvertTo(df, words), hn::Set(df, 1.0f / kGreyUnit))));
    levels = hn::Min(hn::Max(guess, hn::Set(di, -kGreyLevelLimit)), hn::Set(di, kGreyLevelLimit));
    return hn::AllTrue(di, hn::Mul(levels, hn::Set(di, kGreyUnit)) == words);
}

}  // namespace wavebench::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif  // WAVEBENCH_COLOUR_LANES_INL_H_
