// The colour rebuild's row kernels for WebAssembly, as ycbcr_synthesis_simd.cpp for
// Highway's targets: the three sums in double precision in the written order, two pixels
// to a vector of doubles, the upper limits by compare-and-select before rounding, the
// lower one after.
#include "colour/lanes_wasm.h"
#include "colour/ycbcr_synthesis_row.h"

namespace wavebench {

namespace {

// limited > limit ? 234 : rounded, before round32. Rounding 234.0 gives 234, so the
// selection can come first, on the doubles.
v128_t held(v128_t limited, v128_t limit, v128_t rounded) {
    return wasm_v128_bitselect(wasm_f64x2_splat(kWorkingHigh), rounded,
                               wasm_f64x2_gt(limited, limit));
}

struct Unrounded {
    v128_t r, g, b;
};

// Two pixels' levels before rounding, from their Y, their Cr and Cb less 128 and the
// room 234 - Y above Y, all as doubles.
Unrounded unrounded(v128_t y, v128_t cr, v128_t cb, v128_t headroom) {
    const v128_t top = wasm_f64x2_splat(kWorkingHigh);
    const v128_t v = wasm_f64x2_sub(wasm_f64x2_sub(y, wasm_f64x2_mul(wasm_f64x2_splat(0.698), cr)),
                                    wasm_f64x2_mul(wasm_f64x2_splat(0.336), cb));
    const v128_t tr = wasm_f64x2_mul(wasm_f64x2_splat(1.371), cr);
    const v128_t tb = wasm_f64x2_mul(wasm_f64x2_splat(1.732), cb);
    return {held(tr, headroom, wasm_f64x2_add(tr, y)), held(v, top, v),
            held(tb, headroom, wasm_f64x2_add(tb, y))};
}

}  // namespace

void rebuildRow(const RebuildRow& row, std::size_t count) {
    const v128_t middle = wasm_i32x4_splat(128);
    const v128_t top = wasm_i32x4_splat(kWorkingHigh);
    const v128_t low = wasm_i32x4_splat(kWorkingLow);
    wasm::forEachVector(
        count,
        [&](std::size_t x) {
            const v128_t yLevel = wasm::load(row.y + x);
            const v128_t cr = wasm_i32x4_sub(wasm::load(row.cr + x), middle);
            const v128_t cb = wasm_i32x4_sub(wasm::load(row.cb + x), middle);
            const v128_t headroom = wasm_i32x4_sub(top, yLevel);
            const Unrounded first =
                unrounded(wasm::lowWordsAsDoubles(yLevel), wasm::lowWordsAsDoubles(cr),
                          wasm::lowWordsAsDoubles(cb), wasm::lowWordsAsDoubles(headroom));
            const Unrounded second =
                unrounded(wasm::highWordsAsDoubles(yLevel), wasm::highWordsAsDoubles(cr),
                          wasm::highWordsAsDoubles(cb), wasm::highWordsAsDoubles(headroom));
            // The three levels rounded and raised to the lower limit; one test for all.
            const v128_t roundable = wasm_v128_and(
                wasm_v128_and(wasm_v128_and(wasm::roundable(first.r), wasm::roundable(first.g)),
                              wasm_v128_and(wasm::roundable(first.b), wasm::roundable(second.r))),
                wasm_v128_and(wasm::roundable(second.g), wasm::roundable(second.b)));
            v128_t r, g, b;
            if (wasm::allTrue(roundable)) [[likely]] {
                r = wasm::round32Inside(first.r, second.r);
                g = wasm::round32Inside(first.g, second.g);
                b = wasm::round32Inside(first.b, second.b);
            } else {
                r = wasm::round32Lanes(first.r, second.r);
                g = wasm::round32Lanes(first.g, second.g);
                b = wasm::round32Lanes(first.b, second.b);
            }
            r = wasm_i32x4_max(r, low);
            const v128_t green = wasm_i32x4_shl(wasm_i32x4_max(g, low), 8);
            const v128_t blue = wasm_i32x4_shl(wasm_i32x4_max(b, low), 16);
            wasm::store(row.red + x, r);
            wasm::store(row.green + x, green);
            wasm::store(row.blue + x, blue);
            wasm::store(row.composite + x, wasm_i32x4_add(wasm_i32x4_add(green, r), blue));
        },
        [&](std::size_t x) { scalar::rebuildPixels(row, x, count); });
}

void greyLevelRow(const ColourWord* words, std::int32_t* levels, std::size_t count) {
    wasm::forEachVector(
        count,
        [&](std::size_t x) {
            v128_t level;
            if (wasm::greyLevelsOfGreyWords(wasm::load(words + x), level)) [[likely]] {
                wasm::store(levels + x, level);
            } else {
                scalar::greyLevels(words, levels, x, x + wasm::kLanes);
            }
        },
        [&](std::size_t x) { scalar::greyLevels(words, levels, x, count); });
}

}  // namespace wavebench
