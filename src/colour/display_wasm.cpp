// The display rule's row kernel for WebAssembly, as display_simd.cpp for Highway's
// targets: both cases of a word worked out for every lane, the one that applies selected
// by its sign.
#include "colour/display_row.h"
#include "colour/lanes_wasm.h"

namespace wavebench {

void displayRow(const ColourWord* words, std::uint32_t* pixels, std::size_t count) {
    const v128_t byte = wasm_i32x4_splat(0xFF);
    const v128_t opaque = wasm_i32x4_splat(static_cast<std::int32_t>(0xFF000000u));
    wasm::forEachVector(
        count,
        [&](std::size_t x) {
            const v128_t word = wasm::load(words + x);
            // A negative word: blue of min(-word, 255); compared before negating, since
            // -(INT32_MIN) overflows (the lane's wrapped negation is never selected then).
            const v128_t blue = wasm_v128_bitselect(byte, wasm_i32x4_neg(word),
                                                    wasm_i32x4_lt(word, wasm_i32x4_splat(-255)));
            // Any other word: its low 24 bits, 0x00BBGGRR, as 0xRRGGBB.
            const v128_t swapped =
                wasm_v128_or(wasm_v128_or(wasm_i32x4_shl(wasm_v128_and(word, byte), 16),
                                          wasm_v128_and(word, wasm_i32x4_splat(0xFF00))),
                             wasm_v128_and(wasm_i32x4_shr(word, 16), byte));
            const v128_t rgb =
                wasm_v128_bitselect(blue, swapped, wasm_i32x4_lt(word, wasm_i32x4_splat(0)));
            wasm::store(pixels + x, wasm_v128_or(rgb, opaque));
        },
        [&](std::size_t x) { scalar::displayPixels(words, pixels, x, count); });
}

}  // namespace wavebench
