// PSNR's sums on whole vectors of pixels: each colour's squared differences gather in its
// own 32-bit lanes, added up at the end of the run; whole numbers, so the sums are the
// plain loop's.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "codec/psnr_rows_simd.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep

#include "codec/psnr_rows.h"
#include "colour/row_kernel.h"
#include "hwy/highway.h"
// Per target, after highway.h.
#include "colour/lanes-inl.h"

HWY_BEFORE_NAMESPACE();
namespace wavebench::HWY_NAMESPACE {

using Pixels = hn::ScalableTag<std::int32_t>;

ColourSquares SquaredDifferenceRowLanes(const ColourWord* source, const ColourWord* rebuilt,
                                        std::size_t count, int low, int high) {
    const Pixels d;
    const auto byte = hn::Set(d, 0xFF);
    const auto lowest = hn::Set(d, low);
    const auto highest = hn::Set(d, high);
    auto red = hn::Zero(d);
    auto green = hn::Zero(d);
    auto blue = hn::Zero(d);
    ColourSquares sums{};
    const auto squared = [&](auto ours, auto theirs) HWY_ATTR {
        const auto difference = hn::Sub(hn::Min(hn::Max(ours, lowest), highest), theirs);
        return hn::Mul(difference, difference);
    };
    ForEachVector(
        d, count,
        [&](std::size_t x) HWY_ATTR {
            const auto ours = hn::LoadU(d, source + x);
            const auto theirs = hn::LoadU(d, rebuilt + x);
            red = hn::Add(red, squared(hn::And(ours, byte), hn::And(theirs, byte)));
            green = hn::Add(green, squared(hn::And(hn::ShiftRight<8>(ours), byte),
                                           hn::And(hn::ShiftRight<8>(theirs), byte)));
            blue = hn::Add(blue, squared(hn::And(hn::ShiftRight<16>(ours), byte),
                                         hn::And(hn::ShiftRight<16>(theirs), byte)));
        },
        [&](std::size_t x) {
            scalar::squaredDifferences(source, rebuilt, x, count, low, high, sums);
        });
    // However the lanes share them, the squares of a run add up to at most 65025 * 2^15,
    // below 2^31.
    const hn::RebindToUnsigned<Pixels> du;
    const auto total = [&](auto lanes) HWY_ATTR {
        return static_cast<std::uint64_t>(hn::GetLane(hn::SumOfLanes(du, hn::BitCast(du, lanes))));
    };
    sums[0] += total(red);
    sums[1] += total(green);
    sums[2] += total(blue);
    return sums;
}

}  // namespace wavebench::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
WAVEBENCH_ROW_KERNEL_GIVING(ColourSquares, SquaredDifferenceRowLanes, squaredDifferenceRow,
                            (const ColourWord* source, const ColourWord* rebuilt, std::size_t count,
                             int low, int high),
                            (source, rebuilt, count, low, high))
#endif
