// The display rule's row kernel: both cases of a word worked out for every lane, the one
// that applies selected by its sign.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "colour/display_simd.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep

#include "colour/display_row.h"
#include "colour/row_kernel.h"
#include "hwy/highway.h"
// Per target, after highway.h.
#include "colour/lanes-inl.h"

HWY_BEFORE_NAMESPACE();
namespace wavebench::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

void DisplayRowLanes(const ColourWord* words, std::uint32_t* pixels, std::size_t count) {
    const hn::ScalableTag<std::int32_t> d;
    const auto byte = hn::Set(d, 0xFF);
    const auto opaque = hn::Set(d, static_cast<std::int32_t>(0xFF000000u));
    ForEachVector(
        d, count,
        [&](std::size_t x) HWY_ATTR {
            const auto word = hn::LoadU(d, words + x);
            // A negative word: blue of min(-word, 255); compared before negating, since
            // -(INT32_MIN) overflows (the lane's wrapped negation is never selected then).
            const auto blue = hn::IfThenElse(word < hn::Set(d, -255), byte, hn::Neg(word));
            // Any other word: its low 24 bits, 0x00BBGGRR, as 0xRRGGBB.
            const auto swapped = hn::Or(
                hn::Or(hn::ShiftLeft<16>(hn::And(word, byte)), hn::And(word, hn::Set(d, 0xFF00))),
                hn::And(hn::ShiftRight<16>(word), byte));
            const auto rgb = hn::IfThenElse(word < hn::Zero(d), blue, swapped);
            hn::StoreU(hn::Or(rgb, opaque), d, reinterpret_cast<std::int32_t*>(pixels) + x);
        },
        [&](std::size_t x) { scalar::displayPixels(words, pixels, x, count); });
}

}  // namespace wavebench::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
WAVEBENCH_ROW_KERNEL(DisplayRowLanes, displayRow,
                     (const ColourWord* words, std::uint32_t* pixels, std::size_t count),
                     (words, pixels, count))
#endif
