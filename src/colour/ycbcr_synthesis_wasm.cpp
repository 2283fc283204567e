// The colour rebuild's row kernels for WebAssembly. Levels within the working range, all
// that a restore hands over, take single precision, four pixels to a vector (the same bits,
// see inWorkingRange); any others as ycbcr_synthesis_simd.cpp does for Highway's targets:
// the three sums in double precision in the written order, two pixels to a vector of
// doubles, the upper limits by compare-and-select before rounding, the lower one after.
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

// The double path, for any levels: the lower limit raised after rounding.
void rebuildInDoubles(v128_t yLevel, v128_t cb, v128_t cr, v128_t& r, v128_t& g, v128_t& b) {
    const v128_t top = wasm_i32x4_splat(kWorkingHigh);
    const v128_t low = wasm_i32x4_splat(kWorkingLow);
    const v128_t headroom = wasm_i32x4_sub(top, yLevel);
    const Unrounded first =
        unrounded(wasm::lowWordsAsDoubles(yLevel), wasm::lowWordsAsDoubles(cr),
                  wasm::lowWordsAsDoubles(cb), wasm::lowWordsAsDoubles(headroom));
    const Unrounded second =
        unrounded(wasm::highWordsAsDoubles(yLevel), wasm::highWordsAsDoubles(cr),
                  wasm::highWordsAsDoubles(cb), wasm::highWordsAsDoubles(headroom));
    // One test for all three levels.
    const v128_t roundable = wasm_v128_and(
        wasm_v128_and(wasm_v128_and(wasm::roundable(first.r), wasm::roundable(first.g)),
                      wasm_v128_and(wasm::roundable(first.b), wasm::roundable(second.r))),
        wasm_v128_and(wasm::roundable(second.g), wasm::roundable(second.b)));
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
    g = wasm_i32x4_max(g, low);
    b = wasm_i32x4_max(b, low);
}

// The single-precision path's constants, made once for a row.
struct SingleConstants {
    v128_t low = wasm::madeOnce(wasm_i32x4_splat(kWorkingLow));
    v128_t top = wasm::madeOnce(wasm_i32x4_splat(kWorkingHigh));
    v128_t crToGreen = wasm::madeOnce(wasm_f32x4_splat(0.698f));
    v128_t cbToGreen = wasm::madeOnce(wasm_f32x4_splat(0.336f));
    v128_t crToRed = wasm::madeOnce(wasm_f32x4_splat(1.371f));
    v128_t cbToBlue = wasm::madeOnce(wasm_f32x4_splat(1.732f));
    v128_t belowHalf = wasm::madeOnce(wasm_f32x4_splat(0.4995f));
    v128_t aboveHalf = wasm::madeOnce(wasm_f32x4_splat(0.5005f));
    v128_t unitsShift = wasm::madeOnce(wasm::unitsShift());
};

// Every level of four pixels within 16..234: the least of each pixel's three levels at
// least 16 and the greatest at most 234.
bool inWorkingRange(v128_t y, v128_t cb, v128_t cr, const SingleConstants& k) {
    const v128_t least = wasm_i32x4_min(wasm_i32x4_min(y, cb), cr);
    const v128_t greatest = wasm_i32x4_max(wasm_i32x4_max(y, cb), cr);
    return wasm_i32x4_bitmask(
               wasm_v128_or(wasm_i32x4_lt(least, k.low), wasm_i32x4_gt(greatest, k.top))) == 0;
}

// Whether a lane of four green sums in single precision lies within 0.0005 of a half:
// its fraction between the two bounds. The lanes' sign bits say it in one instruction.
bool nearHalf(v128_t v, const SingleConstants& k) {
    const v128_t fraction = wasm_f32x4_sub(v, wasm_f32x4_floor(v));
    return wasm_i32x4_bitmask(wasm_v128_and(wasm_f32x4_gt(fraction, k.belowHalf),
                                            wasm_f32x4_lt(fraction, k.aboveHalf))) != 0;
}

// The levels of four pixels in the working range, in single precision. There each sum is
// n / 1000 for a whole number n (1000 y + 1371 (cr - 128), and so on), so the exact sum
// is a half only if n ends in 500, and otherwise at least 0.001 away from one; both the
// double sums and the float sums here (below 400 in size, so within 1e-4 of the exact
// one, the coefficients' own error included) then round to the exact sum's nearest whole
// number. Red's and blue's n never end in 500 there (1371 c and 1732 c would need c a
// multiple of 500 and of 125); green's can, so a green sum near a half sends the four
// pixels back to the double path (false). The upper limit becomes a minimum after
// rounding: a sum above 234 rounds to 234 or more, one at most 234 to at most 234.
// kernels_wasm_test checks every triple of levels 0..255.
bool rebuildInSingles(v128_t yLevel, v128_t cb, v128_t cr, const SingleConstants& k, v128_t& r,
                      v128_t& g, v128_t& b) {
    const v128_t y = wasm_f32x4_convert_i32x4(yLevel);
    const v128_t cbf = wasm_f32x4_convert_i32x4(cb);
    const v128_t crf = wasm_f32x4_convert_i32x4(cr);
    const v128_t v = wasm_f32x4_sub(wasm_f32x4_sub(y, wasm_f32x4_mul(k.crToGreen, crf)),
                                    wasm_f32x4_mul(k.cbToGreen, cbf));
    if (nearHalf(v, k)) [[unlikely]]
        return false;
    const auto held = [&](v128_t sum) {
        return wasm_i32x4_max(wasm_i32x4_min(wasm::nearestOfSmallFloats(sum, k.unitsShift), k.top),
                              k.low);
    };
    r = held(wasm_f32x4_add(wasm_f32x4_mul(k.crToRed, crf), y));
    g = held(v);
    b = held(wasm_f32x4_add(wasm_f32x4_mul(k.cbToBlue, cbf), y));
    return true;
}

}  // namespace

void rebuildRow(const RebuildRow& given, std::size_t count) {
    // Its pointers in registers: wasm::store may alias anything, so fields read through
    // the reference would be read again after every store.
    const RebuildRow row = given;
    const v128_t middle = wasm::madeOnce(wasm_i32x4_splat(128));
    const SingleConstants constants;
    wasm::forEachVector(
        count,
        [&](std::size_t x) {
            const v128_t yLevel = wasm::load(row.y + x);
            const v128_t crLevel = wasm::load(row.cr + x);
            const v128_t cbLevel = wasm::load(row.cb + x);
            const v128_t cr = wasm_i32x4_sub(crLevel, middle);
            const v128_t cb = wasm_i32x4_sub(cbLevel, middle);
            v128_t r, g, b;
            if (!inWorkingRange(yLevel, cbLevel, crLevel, constants) ||
                !rebuildInSingles(yLevel, cb, cr, constants, r, g, b)) [[unlikely]] {
                rebuildInDoubles(yLevel, cb, cr, r, g, b);
            }
            const v128_t green = wasm_i32x4_shl(g, 8);
            const v128_t blue = wasm_i32x4_shl(b, 16);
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
