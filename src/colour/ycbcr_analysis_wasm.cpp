// The analysis's row kernel for WebAssembly, on four pixels at a time whose green and
// blue words are the split's: the levels a split paints in whole numbers, which give the
// double sums' bits exactly (below), any other levels as ycbcr_analysis_simd.cpp does for
// Highway's targets, the three channel sums in double precision in the written order, two
// pixels to a vector of doubles.
#include "colour/lanes_wasm.h"
#include "colour/ycbcr_analysis_row.h"

namespace wavebench {

namespace {

// The rounded level held within +-32640 and made a grey word, as fittingGreyWord.
v128_t fittingGreyWords(v128_t rounded) {
    const v128_t level = wasm_i32x4_min(wasm_i32x4_max(rounded, wasm_i32x4_splat(-kGreyLevelLimit)),
                                        wasm_i32x4_splat(kGreyLevelLimit));
    return wasm_i32x4_mul(level, wasm_i32x4_splat(kGreyUnit));
}

v128_t times(double factor, v128_t level) {
    return wasm_f64x2_mul(wasm_f64x2_splat(factor), level);
}

struct Sums {
    v128_t cr, y, cb;
};

// The sums of two pixels.
Sums sums(v128_t r, v128_t g, v128_t b) {
    const v128_t half = wasm_f64x2_splat(128.0);
    return {
        wasm_f64x2_add(wasm_f64x2_sub(wasm_f64x2_sub(times(131.0 / 256, r), times(110.0 / 256, g)),
                                      times(21.0 / 256, b)),
                       half),
        wasm_f64x2_add(wasm_f64x2_add(times(150.0 / 256, g), times(77.0 / 256, r)),
                       times(29.0 / 256, b)),
        wasm_f64x2_add(wasm_f64x2_add(wasm_f64x2_sub(times(-44.0 / 256, r), times(87.0 / 256, g)),
                                      times(131.0 / 256, b)),
                       half),
    };
}

// Levels of a split are 16..234, and below 2^16 in size every product and sum of the
// double sums is exact (as ycbcr_analysis.h notes): each sum is exactly n / 256 for the
// whole number n = 256 x (sum), which 32-bit words hold exactly, four to a vector rather
// than two. The one rounding, to the nearest with ties to even, is then n's own below.
bool levelsBelow2To16(v128_t r, v128_t g, v128_t b) {
    const v128_t offset = wasm_i32x4_splat(1 << 16);
    const v128_t span = wasm_i32x4_splat(1 << 17);
    return wasm::allTrue(
        wasm_v128_and(wasm_v128_and(wasm_u32x4_lt(wasm_i32x4_add(r, offset), span),
                                    wasm_u32x4_lt(wasm_i32x4_add(g, offset), span)),
                      wasm_u32x4_lt(wasm_i32x4_add(b, offset), span)));
}

// a r + b g + c b with the coefficients over 256 as whole numbers; in the sums' order,
// though whole numbers make any order exact.
v128_t sumOf(std::int32_t kr, v128_t r, std::int32_t kg, v128_t g, std::int32_t kb, v128_t b) {
    return wasm_i32x4_add(wasm_i32x4_add(wasm_i32x4_mul(wasm_i32x4_splat(kr), r),
                                         wasm_i32x4_mul(wasm_i32x4_splat(kg), g)),
                          wasm_i32x4_mul(wasm_i32x4_splat(kb), b));
}

// n / 256 to the nearest whole number, ties to even, for n = 256 q + f (0 <= f < 256, the
// arithmetic shift floors): q + 1 when f + 127 + (q & 1) reaches 256, which is f > 128,
// or f = 128 for an odd q.
v128_t nearestOver256(v128_t n) {
    const v128_t odd = wasm_v128_and(wasm_i32x4_shr(n, 8), wasm_i32x4_splat(1));
    return wasm_i32x4_shr(wasm_i32x4_add(wasm_i32x4_add(n, wasm_i32x4_splat(127)), odd), 8);
}

}  // namespace

void analyseRow(const AnalysisRow& row, std::size_t count) {
    wasm::forEachVector(
        count,
        [&](std::size_t x) {
            const v128_t greenWord = wasm::load(row.green + x);
            const v128_t blueWord = wasm::load(row.blue + x);
            // Whole multiples of 256 and 65536 shift down exactly; anything else is rare and
            // takes the division one pixel at a time.
            if (wasm_v128_any_true(wasm_v128_or(wasm_v128_and(greenWord, wasm_i32x4_splat(255)),
                                                wasm_v128_and(blueWord, wasm_i32x4_splat(65535)))))
                [[unlikely]] {
                scalar::analysePixels(row, x, x + wasm::kLanes);
                return;
            }
            const v128_t red = wasm::load(row.red + x);
            const v128_t green = wasm_i32x4_shr(greenWord, 8);
            const v128_t blue = wasm_i32x4_shr(blueWord, 16);
            if (levelsBelow2To16(red, green, blue)) [[likely]] {
                wasm::store(
                    row.cr + x,
                    fittingGreyWords(nearestOver256(wasm_i32x4_add(
                        sumOf(131, red, -110, green, -21, blue), wasm_i32x4_splat(32768)))));
                wasm::store(row.y + x,
                            fittingGreyWords(nearestOver256(sumOf(77, red, 150, green, 29, blue))));
                wasm::store(row.cb + x,
                            fittingGreyWords(nearestOver256(wasm_i32x4_add(
                                sumOf(-44, red, -87, green, 131, blue), wasm_i32x4_splat(32768)))));
                return;
            }
            const Sums low = sums(wasm::lowWordsAsDoubles(red), wasm::lowWordsAsDoubles(green),
                                  wasm::lowWordsAsDoubles(blue));
            const Sums high = sums(wasm::highWordsAsDoubles(red), wasm::highWordsAsDoubles(green),
                                   wasm::highWordsAsDoubles(blue));
            // One test for all six sums; the rare vector with a sum beyond 32 bits rounds
            // lane by lane.
            const v128_t roundable = wasm_v128_and(
                wasm_v128_and(wasm_v128_and(wasm::roundable(low.cr), wasm::roundable(low.y)),
                              wasm_v128_and(wasm::roundable(low.cb), wasm::roundable(high.cr))),
                wasm_v128_and(wasm::roundable(high.y), wasm::roundable(high.cb)));
            if (wasm::allTrue(roundable)) [[likely]] {
                wasm::store(row.cr + x, fittingGreyWords(wasm::round32Inside(low.cr, high.cr)));
                wasm::store(row.y + x, fittingGreyWords(wasm::round32Inside(low.y, high.y)));
                wasm::store(row.cb + x, fittingGreyWords(wasm::round32Inside(low.cb, high.cb)));
            } else {
                wasm::store(row.cr + x, fittingGreyWords(wasm::round32Lanes(low.cr, high.cr)));
                wasm::store(row.y + x, fittingGreyWords(wasm::round32Lanes(low.y, high.y)));
                wasm::store(row.cb + x, fittingGreyWords(wasm::round32Lanes(low.cb, high.cb)));
            }
        },
        [&](std::size_t x) { scalar::analysePixels(row, x, count); });
}

}  // namespace wavebench
