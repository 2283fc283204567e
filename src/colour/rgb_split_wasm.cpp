// The split's row kernel for WebAssembly, as rgb_split_simd.cpp for Highway's targets:
// the remainders and quotients by 256 and 65536 as masks and shifts (for negative words
// rounded towards zero as C++ does), and the working-range clamp on four words at a time.
#include "colour/lanes_wasm.h"
#include "colour/rgb_split_row.h"

namespace wavebench {

namespace {

// word % 2^bits with C++'s truncation: the arithmetic shift floors, so a negative word
// is first raised by 2^bits - 1 to round its quotient towards zero.
template <int kBits>
v128_t truncatedRemainder(v128_t word, v128_t sign) {
    const v128_t raised =
        wasm_i32x4_add(word, wasm_v128_and(sign, wasm_i32x4_splat((1 << kBits) - 1)));
    return wasm_i32x4_sub(word, wasm_i32x4_shl(wasm_i32x4_shr(raised, kBits), kBits));
}

}  // namespace

void splitRow(const SplitRow& given, std::size_t count) {
    // Its pointers in registers: wasm::store may alias anything, so fields read through
    // the reference would be read again after every store.
    const SplitRow row = given;
    const v128_t low = wasm_i32x4_splat(kWorkingLow);
    const v128_t high = wasm_i32x4_splat(kWorkingHigh);
    const auto clamped = [&](v128_t level) {
        return wasm_i32x4_min(wasm_i32x4_max(level, low), high);
    };
    wasm::forEachVector(
        count,
        [&](std::size_t x) {
            const v128_t word = wasm::load(row.source + x);
            // No word negative, as a picture's: the remainders are the low bytes.
            if (wasm_i32x4_bitmask(word) == 0) [[likely]] {
                const v128_t byte = wasm_i32x4_splat(0xFF);
                wasm::store(row.red + x, clamped(wasm_v128_and(word, byte)));
                wasm::store(
                    row.green + x,
                    wasm_i32x4_shl(clamped(wasm_v128_and(wasm_u32x4_shr(word, 8), byte)), 8));
                wasm::store(row.blue + x, wasm_i32x4_shl(clamped(wasm_u32x4_shr(word, 16)), 16));
                return;
            }
            const v128_t sign = wasm_i32x4_shr(word, 31);
            const v128_t mod256 = truncatedRemainder<8>(word, sign);
            const v128_t mod65536 = truncatedRemainder<16>(word, sign);
            // Both differences are whole multiples of the divisor, so the shift divides exactly.
            const v128_t green = wasm_i32x4_shr(wasm_i32x4_sub(mod65536, mod256), 8);
            const v128_t blue = wasm_i32x4_shr(wasm_i32x4_sub(word, mod65536), 16);
            wasm::store(row.red + x, clamped(mod256));
            wasm::store(row.green + x, wasm_i32x4_shl(clamped(green), 8));
            wasm::store(row.blue + x, wasm_i32x4_shl(clamped(blue), 16));
        },
        [&](std::size_t x) { scalar::splitPixels(row, x, count); });
}

}  // namespace wavebench
