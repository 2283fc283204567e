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
using FloatVec = hn::Vec<FloatLanes>;

// round32 on every lane. When the whole vector lies strictly inside the 32-bit range the
// units shift rounds ties to even and the truncating conversion takes the whole number
// as it is; otherwise (values at or beyond the ends, NaN) every lane goes through round32.
HWY_INLINE WordVec Round32(DoubleVec value) {
    const DoubleLanes d;
    const WordLanes di;
    const auto inside = hn::And(value > hn::Set(d, -2147483648.0), value < hn::Set(d, 2147483647.0));
    if (HWY_LIKELY(hn::AllTrue(d, inside))) {
        const auto shift = hn::Set(d, 6755399441055744.0);
        return hn::DemoteTo(di, hn::Sub(hn::Add(value, shift), shift));
    }
    HWY_ALIGN double lanes[HWY_MAX_BYTES / sizeof(double)];
    HWY_ALIGN std::int32_t rounded[HWY_MAX_BYTES / sizeof(double)];
    hn::Store(value, d, lanes);
    for (std::size_t i = 0; i < hn::Lanes(d); ++i) rounded[i] = round32(lanes[i]);
    return hn::Load(di, rounded);
}

// word / 65793.0 on every lane. A vector of grey words (whole multiples of 65793) gives
// its levels by a multiply, a rounding and a check that the level times 65793 is the word
// again, all exact; that whole number is then the quotient the division gives. Any other
// vector is divided.
HWY_INLINE DoubleVec GreyQuotient(WordVec words) {
    const DoubleLanes d;
    const auto word = hn::PromoteTo(d, words);
    const auto unit = hn::Set(d, static_cast<double>(kGreyUnit));
    const auto shift = hn::Set(d, 6755399441055744.0);
    const auto guess =
        hn::Sub(hn::Add(hn::Mul(word, hn::Set(d, 1.0 / kGreyUnit)), shift), shift);
    if (HWY_LIKELY(hn::AllTrue(d, hn::Mul(guess, unit) == word))) return guess;
    return hn::Div(word, unit);
}

}  // namespace wavebench::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif  // WAVEBENCH_COLOUR_LANES_INL_H_
