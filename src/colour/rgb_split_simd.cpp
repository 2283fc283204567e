// The split's row kernel: the remainders and quotients by 256 and 65536 as shifts, exact
// for negative words too, and the working-range clamp on whole vectors of words.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "colour/rgb_split_simd.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep

#include "colour/rgb_split_row.h"
#include "colour/row_kernel.h"
#include "hwy/highway.h"
// Per target, after highway.h.
#include "colour/lanes-inl.h"

HWY_BEFORE_NAMESPACE();
namespace wavebench::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// word % 2^bits with C++'s truncation: the arithmetic shift floors, so a negative word
// is first raised by 2^bits - 1 to round its quotient towards zero.
template <int kBits, class V>
HWY_INLINE V TruncatedRemainder(V word, V sign) {
    const hn::DFromV<V> d;
    const auto raised = hn::Add(word, hn::And(sign, hn::Set(d, (1 << kBits) - 1)));
    return hn::Sub(word, hn::ShiftLeft<kBits>(hn::ShiftRight<kBits>(raised)));
}

void SplitRowLanes(const SplitRow& given, std::size_t count) {
    const SplitRow row = given;  // its pointers in registers (row_kernel.h)
    const hn::ScalableTag<std::int32_t> d;
    const auto low = hn::Set(d, kWorkingLow);
    const auto high = hn::Set(d, kWorkingHigh);
    ForEachVector(
        d, count,
        [&](std::size_t x) HWY_ATTR {
            const auto word = hn::LoadU(d, row.source + x);
            const auto sign = hn::BroadcastSignBit(word);
            const auto mod256 = TruncatedRemainder<8>(word, sign);
            const auto mod65536 = TruncatedRemainder<16>(word, sign);
            // Both differences are whole multiples of the divisor, so the shift divides exactly.
            const auto green = hn::ShiftRight<8>(hn::Sub(mod65536, mod256));
            const auto blue = hn::ShiftRight<16>(hn::Sub(word, mod65536));
            hn::StoreU(hn::Min(hn::Max(mod256, low), high), d, row.red + x);
            hn::StoreU(hn::ShiftLeft<8>(hn::Min(hn::Max(green, low), high)), d, row.green + x);
            hn::StoreU(hn::ShiftLeft<16>(hn::Min(hn::Max(blue, low), high)), d, row.blue + x);
        },
        [&](std::size_t x) { scalar::splitPixels(row, x, count); });
}

}  // namespace wavebench::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
WAVEBENCH_ROW_KERNEL(SplitRowLanes, splitRow, (const SplitRow& row, std::size_t count),
                     (row, count))
#endif
