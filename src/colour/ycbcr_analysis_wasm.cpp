// The analysis's row kernel for WebAssembly, on pixels whose green and blue words are the
// split's: the levels a split paints in whole numbers, which give the double sums' bits
// exactly (below), eight pixels to a vector of 16-bit lanes, other levels below 2^16 four
// to a vector of words, any others as ycbcr_analysis_simd.cpp does for Highway's targets,
// the three channel sums in double precision in the written order, two pixels to a vector
// of doubles.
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

// Eight levels of the working range from two vectors of words, as 16-bit lanes.
v128_t narrowed(v128_t low, v128_t high) {
    return wasm_i16x8_narrow_i32x4(low, high);
}

// One sum's coefficients and offset in 16-bit lanes.
struct Sum16 {
    v128_t kr, kg, kb, offset;
};
Sum16 sum16(std::int16_t kr, std::int16_t kg, std::int16_t kb, std::uint16_t offset) {
    return {wasm::madeOnce(wasm_i16x8_splat(kr)), wasm::madeOnce(wasm_i16x8_splat(kg)),
            wasm::madeOnce(wasm_i16x8_splat(kb)),
            wasm::madeOnce(wasm_i16x8_splat(static_cast<std::int16_t>(offset)))};
}

// The constants of the eight-pixel path, made once for a row (wasm::madeOnce).
struct EightConstants {
    v128_t byte = wasm::madeOnce(wasm_i32x4_splat(255));
    v128_t twoBytes = wasm::madeOnce(wasm_i32x4_splat(65535));
    v128_t low = wasm::madeOnce(wasm_i16x8_splat(kWorkingLow));
    v128_t top = wasm::madeOnce(wasm_i16x8_splat(kWorkingHigh));
    v128_t belowHalf = wasm::madeOnce(wasm_i16x8_splat(127));
    v128_t one = wasm::madeOnce(wasm_i16x8_splat(1));
    v128_t unit = wasm::madeOnce(wasm_i32x4_splat(kGreyUnit));
    Sum16 cr = sum16(131, -110, -21, 32768);
    Sum16 y = sum16(77, 150, 29, 0);
    Sum16 cb = sum16(-44, -87, 131, 32768);
};

// kr r + kg g + kb b + offset in 16-bit lanes, which wrap: for levels 16..234 each sum
// below lies in 0..65535 (Cr and Cb 4210..61326, Y 4096..59904), so the wrapped lane,
// read unsigned, is the whole number itself.
v128_t sumOf16(const Sum16& k, v128_t r, v128_t g, v128_t b) {
    return wasm_i16x8_add(
        wasm_i16x8_add(wasm_i16x8_add(wasm_i16x8_mul(k.kr, r), wasm_i16x8_mul(k.kg, g)),
                       wasm_i16x8_mul(k.kb, b)),
        k.offset);
}

// nearestOver256 on unsigned 16-bit lanes (n + 128 stays below 2^16 for the sums above).
v128_t nearestOver256Of16(v128_t n, const EightConstants& k) {
    const v128_t odd = wasm_v128_and(wasm_u16x8_shr(n, 8), k.one);
    return wasm_u16x8_shr(wasm_i16x8_add(wasm_i16x8_add(n, k.belowHalf), odd), 8);
}

// The grey words of eight levels 0..255 in 16-bit lanes, the first four and the last four,
// each widened to a word and times 65793 (a byte shuffle would make its two masks anew in
// the browser's code for every eight pixels).
void storeGreyWords(ColourWord* to, v128_t levels, const EightConstants& k) {
    wasm::store(to, wasm_i32x4_mul(wasm_u32x4_extend_low_u16x8(levels), k.unit));
    wasm::store(to + 4, wasm_i32x4_mul(wasm_u32x4_extend_high_u16x8(levels), k.unit));
}

// Eight pixels from x whose levels are the split's and within the working range, in 16-bit
// lanes, eight to a vector where 32-bit words take four; false, with nothing written, for
// any others.
bool analyseEightInWorkingRange(const AnalysisRow& row, std::size_t x, const EightConstants& k) {
    const v128_t greenLow = wasm::load(row.green + x);
    const v128_t greenHigh = wasm::load(row.green + x + 4);
    const v128_t blueLow = wasm::load(row.blue + x);
    const v128_t blueHigh = wasm::load(row.blue + x + 4);
    if (wasm_v128_any_true(wasm_v128_or(
            wasm_v128_or(wasm_v128_and(greenLow, k.byte), wasm_v128_and(greenHigh, k.byte)),
            wasm_v128_or(wasm_v128_and(blueLow, k.twoBytes),
                         wasm_v128_and(blueHigh, k.twoBytes))))) {
        return false;
    }
    // Narrowing saturates, so a level beyond 16 bits fails the range test as well.
    const v128_t r = narrowed(wasm::load(row.red + x), wasm::load(row.red + x + 4));
    const v128_t g = narrowed(wasm_i32x4_shr(greenLow, 8), wasm_i32x4_shr(greenHigh, 8));
    const v128_t b = narrowed(wasm_i32x4_shr(blueLow, 16), wasm_i32x4_shr(blueHigh, 16));
    // Within 16..234: the least of each pixel's levels at least 16, the greatest at most
    // 234. A 16-bit mask lane sets both its bytes, so the bytes' sign bits say it.
    const v128_t least = wasm_i16x8_min(wasm_i16x8_min(r, g), b);
    const v128_t greatest = wasm_i16x8_max(wasm_i16x8_max(r, g), b);
    if (wasm_i8x16_bitmask(
            wasm_v128_or(wasm_i16x8_lt(least, k.low), wasm_i16x8_gt(greatest, k.top))) != 0)
        return false;
    storeGreyWords(row.cr + x, nearestOver256Of16(sumOf16(k.cr, r, g, b), k), k);
    storeGreyWords(row.y + x, nearestOver256Of16(sumOf16(k.y, r, g, b), k), k);
    storeGreyWords(row.cb + x, nearestOver256Of16(sumOf16(k.cb, r, g, b), k), k);
    return true;
}

}  // namespace

void analyseRow(const AnalysisRow& given, std::size_t count) {
    // Its pointers in registers: wasm::store may alias anything, so fields read through
    // the reference would be read again after every store. The rare paths take the row as
    // given, so that the copy need not be made in memory.
    const AnalysisRow row = given;
    const auto four = [&](std::size_t x) {
        const v128_t greenWord = wasm::load(row.green + x);
        const v128_t blueWord = wasm::load(row.blue + x);
        // Whole multiples of 256 and 65536 shift down exactly; anything else is rare and
        // takes the division one pixel at a time.
        if (wasm_v128_any_true(wasm_v128_or(wasm_v128_and(greenWord, wasm_i32x4_splat(255)),
                                            wasm_v128_and(blueWord, wasm_i32x4_splat(65535)))))
            [[unlikely]] {
            scalar::analysePixels(given, x, x + wasm::kLanes);
            return;
        }
        const v128_t red = wasm::load(row.red + x);
        const v128_t green = wasm_i32x4_shr(greenWord, 8);
        const v128_t blue = wasm_i32x4_shr(blueWord, 16);
        if (levelsBelow2To16(red, green, blue)) [[likely]] {
            wasm::store(row.cr + x,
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
    };
    // Eight pixels at a time where the levels allow, four otherwise, then one at a time.
    const EightConstants constants;
    std::size_t x = 0;
    for (; x + 2 * wasm::kLanes <= count; x += 2 * wasm::kLanes) {
        if (!analyseEightInWorkingRange(row, x, constants)) [[unlikely]] {
            four(x);
            four(x + wasm::kLanes);
        }
    }
    wasm::forEachVector(
        count - x, [&](std::size_t rest) { four(x + rest); },
        [&](std::size_t rest) { scalar::analysePixels(given, x + rest, count); });
}

}  // namespace wavebench
