// The block steps' row kernels for WebAssembly, as block_steps_simd.cpp for Highway's
// targets: four blocks at a time, even and odd columns taken apart (or put together) by
// shuffles, the sums in double precision in the written order on the two halves (in single
// precision, all four at once, where the caller vouches that they are exact), each
// value stored once in single precision, the differences in single precision (the same
// bits, see difference), threshold and limits by compare-and-select.
#include "codec/block_rows.h"
#include "colour/lanes_wasm.h"

namespace wavebench {

namespace {

using wasm::highFloatsAsDoubles;
using wasm::lowFloatsAsDoubles;

// The even and odd values of eight in a row.
struct Columns {
    v128_t even, odd;
};
Columns columnsOf(const float* values) {
    const v128_t first = wasm::load(values);
    const v128_t second = wasm::load(values + 4);
    return {wasm_i32x4_shuffle(first, second, 0, 2, 4, 6),
            wasm_i32x4_shuffle(first, second, 1, 3, 5, 7)};
}
void storeColumns(float* values, v128_t even, v128_t odd) {
    wasm::store(values, wasm_i32x4_shuffle(even, odd, 0, 4, 1, 5));
    wasm::store(values + 4, wasm_i32x4_shuffle(even, odd, 2, 6, 3, 7));
}

// The difference, or 0 where its size is below the threshold. The size is taken with the
// mask of all bits but the sign, made once for a row: the browser's f32x4.abs makes it
// anew each time, in two instructions.
v128_t thresholded(v128_t difference, v128_t threshold, v128_t sizeBits) {
    const v128_t small = wasm_f32x4_lt(wasm_v128_and(difference, sizeBits), threshold);
    return wasm_v128_andnot(difference, wasm::opaque(small));
}

// value < 16 ? 16 : value, then value > 234 ? 234 : value: what pmax and pmin are
// defined as (b < a ? b : a and a < b ? b : a), so NaN stays as it is.
v128_t heldInWorkingRange(v128_t value) {
    return wasm_f32x4_pmin(wasm_f32x4_pmax(value, wasm_f32x4_splat(16.0f)),
                           wasm_f32x4_splat(234.0f));
}

// average - value for floats, stored once in single precision. The scalar code subtracts
// in double precision and rounds the difference to single; for one subtraction of two
// floats that double rounding gives the correctly rounded single difference (53 >= 2 x 24
// + 2 bits), so the single-precision subtraction has the same bits, four at once.
v128_t difference(v128_t average, v128_t value) {
    return wasm_f32x4_sub(average, value);
}

}  // namespace

void analyseBlockRow(const AnalysisBlockRow& given, float threshold, std::size_t blocks) {
    // Its pointers in registers: wasm::store may alias anything, so fields read through
    // the reference would be read again after every store.
    const AnalysisBlockRow row = given;
    const v128_t limit = wasm_f32x4_splat(threshold);
    // Dividing by 4 and multiplying by 0.25 both give the exact quarter rounded once.
    const v128_t quarter = wasm_f64x2_splat(0.25);
    const v128_t singleQuarter = wasm_f32x4_splat(0.25f);
    const v128_t sizeBits = wasm::madeOnce(wasm_i32x4_splat(0x7FFFFFFF));
    const auto sum = [&](v128_t tl, v128_t tr, v128_t bl, v128_t br) {
        return wasm_f64x2_mul(wasm_f64x2_add(wasm_f64x2_add(wasm_f64x2_add(tr, tl), bl), br),
                              quarter);
    };
    wasm::forEachVector(
        blocks,
        [&](std::size_t i) {
            const auto [topLeft, topRight] = columnsOf(row.top + 2 * i);
            const auto [bottomLeft, bottomRight] = columnsOf(row.bottom + 2 * i);
            const v128_t average =
                row.whole
                    ? wasm_f32x4_mul(
                          wasm_f32x4_add(
                              wasm_f32x4_add(wasm_f32x4_add(topRight, topLeft), bottomLeft),
                              bottomRight),
                          singleQuarter)
                    : wasm::storedFloats(
                          sum(lowFloatsAsDoubles(topLeft), lowFloatsAsDoubles(topRight),
                              lowFloatsAsDoubles(bottomLeft), lowFloatsAsDoubles(bottomRight)),
                          sum(highFloatsAsDoubles(topLeft), highFloatsAsDoubles(topRight),
                              highFloatsAsDoubles(bottomLeft), highFloatsAsDoubles(bottomRight)));
            wasm::store(row.average + i, average);
            wasm::store(row.right + i,
                        thresholded(difference(average, bottomLeft), limit, sizeBits));
            wasm::store(row.lower + i, thresholded(difference(average, topRight), limit, sizeBits));
            wasm::store(row.diagonal + i,
                        thresholded(difference(average, bottomRight), limit, sizeBits));
        },
        [&](std::size_t i) { scalar::analyseBlocks(row, threshold, i, blocks); });
}

void synthesiseBlockRow(const SynthesisBlockRow& given, std::size_t blocks) {
    // Its pointers in registers: wasm::store may alias anything, so fields read through
    // the reference would be read again after every store.
    const SynthesisBlockRow row = given;
    const auto sum = [](v128_t r, v128_t a, v128_t l, v128_t g) {
        return wasm_f64x2_add(wasm_f64x2_add(wasm_f64x2_add(r, a), l), g);
    };
    wasm::forEachVector(
        blocks,
        [&](std::size_t i) {
            const v128_t average = wasm::load(row.average + i);
            const v128_t rightHand = wasm::load(row.right + i);
            const v128_t lower = wasm::load(row.lower + i);
            const v128_t diagonal = wasm::load(row.diagonal + i);
            const v128_t topLeft =
                row.whole ? wasm_f32x4_add(
                                wasm_f32x4_add(wasm_f32x4_add(rightHand, average), lower), diagonal)
                          : wasm::storedFloats(
                                sum(lowFloatsAsDoubles(rightHand), lowFloatsAsDoubles(average),
                                    lowFloatsAsDoubles(lower), lowFloatsAsDoubles(diagonal)),
                                sum(highFloatsAsDoubles(rightHand), highFloatsAsDoubles(average),
                                    highFloatsAsDoubles(lower), highFloatsAsDoubles(diagonal)));
            const v128_t topRight = difference(average, lower);
            const v128_t bottomLeft = difference(average, rightHand);
            const v128_t bottomRight = difference(average, diagonal);
            storeColumns(row.top + 2 * i, heldInWorkingRange(topLeft),
                         heldInWorkingRange(topRight));
            storeColumns(row.bottom + 2 * i, heldInWorkingRange(bottomLeft),
                         heldInWorkingRange(bottomRight));
        },
        [&](std::size_t i) { scalar::synthesiseBlocks(row, i, blocks); });
}

}  // namespace wavebench
