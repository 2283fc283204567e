// The block steps' row kernels for WebAssembly, as block_steps_simd.cpp for Highway's
// targets: four blocks at a time, even and odd columns taken apart (or put together) by
// shuffles, the sums in double precision in the written order on the two halves, each
// value stored once in single precision, threshold and limits by compare-and-select.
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

v128_t thresholded(v128_t difference, v128_t threshold) {
    return wasm_v128_andnot(difference, wasm_f32x4_lt(wasm_f32x4_abs(difference), threshold));
}

// value < 16 ? 16 : value, then value > 234 ? 234 : value: what pmax and pmin are
// defined as (b < a ? b : a and a < b ? b : a), so NaN stays as it is.
v128_t heldInWorkingRange(v128_t value) {
    return wasm_f32x4_pmin(wasm_f32x4_pmax(value, wasm_f32x4_splat(16.0f)),
                           wasm_f32x4_splat(234.0f));
}

// average - value for both halves, stored once in single precision.
v128_t difference(v128_t averageLow, v128_t averageHigh, v128_t value) {
    return wasm::storedFloats(wasm_f64x2_sub(averageLow, lowFloatsAsDoubles(value)),
                              wasm_f64x2_sub(averageHigh, highFloatsAsDoubles(value)));
}

}  // namespace

void analyseBlockRow(const AnalysisBlockRow& row, float threshold, std::size_t blocks) {
    const v128_t limit = wasm_f32x4_splat(threshold);
    // Dividing by 4 and multiplying by 0.25 both give the exact quarter rounded once.
    const v128_t quarter = wasm_f64x2_splat(0.25);
    const auto sum = [&](v128_t tl, v128_t tr, v128_t bl, v128_t br) {
        return wasm_f64x2_mul(wasm_f64x2_add(wasm_f64x2_add(wasm_f64x2_add(tr, tl), bl), br),
                              quarter);
    };
    wasm::forEachVector(
        blocks,
        [&](std::size_t i) {
            const auto [topLeft, topRight] = columnsOf(row.top + 2 * i);
            const auto [bottomLeft, bottomRight] = columnsOf(row.bottom + 2 * i);
            const v128_t average = wasm::storedFloats(
                sum(lowFloatsAsDoubles(topLeft), lowFloatsAsDoubles(topRight),
                    lowFloatsAsDoubles(bottomLeft), lowFloatsAsDoubles(bottomRight)),
                sum(highFloatsAsDoubles(topLeft), highFloatsAsDoubles(topRight),
                    highFloatsAsDoubles(bottomLeft), highFloatsAsDoubles(bottomRight)));
            const v128_t averageLow = lowFloatsAsDoubles(average);
            const v128_t averageHigh = highFloatsAsDoubles(average);
            wasm::store(row.average + i, average);
            wasm::store(row.right + i,
                        thresholded(difference(averageLow, averageHigh, bottomLeft), limit));
            wasm::store(row.lower + i,
                        thresholded(difference(averageLow, averageHigh, topRight), limit));
            wasm::store(row.diagonal + i,
                        thresholded(difference(averageLow, averageHigh, bottomRight), limit));
        },
        [&](std::size_t i) { scalar::analyseBlocks(row, threshold, i, blocks); });
}

void synthesiseBlockRow(const SynthesisBlockRow& row, std::size_t blocks) {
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
            const v128_t averageLow = lowFloatsAsDoubles(average);
            const v128_t averageHigh = highFloatsAsDoubles(average);
            const v128_t topLeft =
                wasm::storedFloats(sum(lowFloatsAsDoubles(rightHand), averageLow,
                                       lowFloatsAsDoubles(lower), lowFloatsAsDoubles(diagonal)),
                                   sum(highFloatsAsDoubles(rightHand), averageHigh,
                                       highFloatsAsDoubles(lower), highFloatsAsDoubles(diagonal)));
            const v128_t topRight = difference(averageLow, averageHigh, lower);
            const v128_t bottomLeft = difference(averageLow, averageHigh, rightHand);
            const v128_t bottomRight = difference(averageLow, averageHigh, diagonal);
            storeColumns(row.top + 2 * i, heldInWorkingRange(topLeft),
                         heldInWorkingRange(topRight));
            storeColumns(row.bottom + 2 * i, heldInWorkingRange(bottomLeft),
                         heldInWorkingRange(bottomRight));
        },
        [&](std::size_t i) { scalar::synthesiseBlocks(row, i, blocks); });
}

}  // namespace wavebench
