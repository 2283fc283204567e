#pragma once

// Lane operations shared by the row kernels of the WebAssembly build, on its 128-bit
// vectors: four words or floats, two doubles. Highway 1.0.3 has no double lanes for
// WebAssembly, so these kernels are written with the intrinsics of wasm_simd128.h; every
// operation gives the bits of its scalar counterpart in rounding.h and grey_level.h, as
// lanes-inl.h does for Highway's targets.
#include <wasm_simd128.h>

#include <cstddef>
#include <cstdint>

#include "colour/colour_word.h"
#include "colour/rounding.h"

namespace wavebench::wasm {

inline constexpr std::size_t kLanes = 4;

// Calls vector(x) for x = 0, 4, 8, ... while four elements fit in the first count of a
// row, then tail(x) with the first element left over, which the scalar code takes.
template <class Vector, class Tail>
inline void forEachVector(std::size_t count, Vector vector, Tail tail) {
    std::size_t x = 0;
    for (; x + kLanes <= count; x += kLanes) vector(x);
    tail(x);
}

// The value as loaded from memory, so that neither compiler sees a constant in it: the
// browser's makes a vector constant anew, in three instructions, at every use in a loop
// (where a value loaded once stays in a register or is read back from the stack in one),
// so a loop's constants made before it go through here.
inline v128_t madeOnce(v128_t value) {
    volatile v128_t kept = value;
    return kept;
}

// As forEachVector, eight elements at a time first: pair(x) for x = 0, 8, 16, ... while
// eight fit, then vector(x) while four do, then tail(x) with the first element left over.
// A pair tests both vectors at once where forEachVector's loop tests one.
template <class Pair, class Vector, class Tail>
inline void forEachPairOfVectors(std::size_t count, Pair pair, Vector vector, Tail tail) {
    std::size_t x = 0;
    for (; x + 2 * kLanes <= count; x += 2 * kLanes) pair(x);
    for (; x + kLanes <= count; x += kLanes) vector(x);
    tail(x);
}

// The value as it is, but unknown to the C++ compiler, which so cannot rewrite what is
// done with it: a mask's and-not it would turn into a select, which the browser makes of
// three instructions where the and-not is one.
inline v128_t opaque(v128_t value) {
    __asm__("" : "+r"(value));
    return value;
}

// WebAssembly's loads and stores take any address.
inline v128_t load(const void* from) {
    return wasm_v128_load(from);
}
inline void store(void* to, v128_t value) {
    wasm_v128_store(to, value);
}

// The lower and upper two of four words or floats as doubles, exactly.
inline v128_t lowWordsAsDoubles(v128_t words) {
    return wasm_f64x2_convert_low_i32x4(words);
}
inline v128_t highWordsAsDoubles(v128_t words) {
    return wasm_f64x2_convert_low_i32x4(wasm_i32x4_shuffle(words, words, 2, 3, 2, 3));
}
inline v128_t lowFloatsAsDoubles(v128_t floats) {
    return wasm_f64x2_promote_low_f32x4(floats);
}
inline v128_t highFloatsAsDoubles(v128_t floats) {
    return wasm_f64x2_promote_low_f32x4(wasm_i32x4_shuffle(floats, floats, 2, 3, 2, 3));
}

// Two pairs of doubles stored in single precision, each rounded once to the nearest
// (static_cast<float>), the low pair first.
inline v128_t storedFloats(v128_t low, v128_t high) {
    return wasm_i32x4_shuffle(wasm_f32x4_demote_f64x2_zero(low), wasm_f32x4_demote_f64x2_zero(high),
                              0, 1, 4, 5);
}

// Lanes that round32Inside rounds as round32 does: strictly inside the 32-bit range and
// not NaN (a little narrower than round32's, as lanes-inl.h's Roundable). A kernel tests
// all its sums at once and takes round32Lanes for the rare vector that fails.
inline v128_t roundable(v128_t pair) {
    return wasm_f64x2_lt(wasm_f64x2_abs(pair), wasm_f64x2_splat(2147483647.0));
}
// For masks, whose lanes are all ones or all zeros, the lanes' sign bits say it in one
// instruction where all_true takes several.
inline bool allTrue(v128_t mask) {
    return wasm_i32x4_bitmask(mask) == 0xF;
}

// round32 of two pairs of roundable doubles: nearest goes to the nearest whole number,
// ties to even, as the units shift does, and the truncating conversion takes it as it is.
inline v128_t round32Inside(v128_t low, v128_t high) {
    return wasm_i32x4_shuffle(wasm_i32x4_trunc_sat_f64x2_zero(wasm_f64x2_nearest(low)),
                              wasm_i32x4_trunc_sat_f64x2_zero(wasm_f64x2_nearest(high)), 0, 1, 4,
                              5);
}

// round32 of two pairs of any doubles, the scalar way for each one.
inline v128_t round32Lanes(v128_t low, v128_t high) {
    alignas(16) double values[kLanes];
    alignas(16) std::int32_t rounded[kLanes];
    store(values, low);
    store(values + 2, high);
    for (std::size_t i = 0; i < kLanes; ++i) rounded[i] = round32(values[i]);
    return load(rounded);
}

// The nearest whole numbers, ties to even, of four floats below 2^22 in size: the units
// shift of single precision (1.5 * 2^23, an even number) rounds each, and the sum, in
// 2^23..2^24 where a float's bits count its units, less the shift's bits is the number.
inline v128_t nearestOfSmallFloats(v128_t value, v128_t shift) {
    return wasm_i32x4_sub(wasm_f32x4_add(value, shift), shift);
}
inline v128_t unitsShift() {
    return wasm_f32x4_splat(12582912.0f);
}
inline v128_t nearestOfSmallFloats(v128_t value) {
    return nearestOfSmallFloats(value, unitsShift());
}

// Whether every lane of two vectors of floats is below 2^22 in size, as round32OfFloats's
// shortcut needs: the bits of a float's size order as the sizes do (NaN's above all), so
// the larger bits of each pair of lanes are compared, one test for eight values.
inline bool smallFloats(v128_t first, v128_t second) {
    const v128_t size = wasm_i32x4_splat(0x7FFFFFFF);
    const v128_t larger = wasm_i32x4_max(wasm_v128_and(first, size), wasm_v128_and(second, size));
    return allTrue(wasm_i32x4_lt(larger, wasm_i32x4_splat(0x4A800000)));  // 2^22's bits
}

// round32 of four single-precision values. Below 2^22 in size the units shift rounds a
// float to the same nearest-even whole number as the double's does; larger values and NaN
// go the double way, lane by lane.
inline v128_t round32OfFloats(v128_t value) {
    if (allTrue(wasm_f32x4_lt(wasm_f32x4_abs(value), wasm_f32x4_splat(4194304.0f)))) [[likely]] {
        return nearestOfSmallFloats(value);
    }
    alignas(16) float values[kLanes];
    alignas(16) std::int32_t rounded[kLanes];
    store(values, value);
    for (std::size_t i = 0; i < kLanes; ++i) rounded[i] = round32(values[i]);
    return load(rounded);
}

// Lanes whose word is the grey word of a level 0..255, tested by a shift: a word of bytes
// b3 b2 b1 b0 shifted down a byte, 0 b3 b2 b1, is its two low bytes, 0 0 b1 b0, only if
// b3 is 0 and b2 = b1 = b0.
inline v128_t lowGreyWordLanes(v128_t words) {
    return wasm_i32x4_eq(wasm_u32x4_shr(words, 8), wasm_v128_and(words, wasm_i32x4_splat(0xFFFF)));
}

// Four words' grey levels if every word is the grey word of a level 0..255 (the channel
// panes of a picture); false otherwise.
inline bool lowGreyLevelsOfWords(v128_t words, v128_t& levels) {
    levels = wasm_v128_and(words, wasm_i32x4_splat(0xFF));
    return allTrue(lowGreyWordLanes(words));
}

// Four words' grey levels, as greyLevelOf gives them, if every word is a grey word; false
// otherwise. The channel panes of a picture hold levels 0..255, tested by shifts alone;
// any other level is guessed in single precision, held within +-32640 and taken only if
// it times 65793 is the word again (the guess itself needs no exactness).
inline bool greyLevelsOfGreyWords(v128_t words, v128_t& levels) {
    if (lowGreyLevelsOfWords(words, levels)) [[likely]]
        return true;
    const v128_t guess = wasm_i32x4_trunc_sat_f32x4(wasm_f32x4_nearest(
        wasm_f32x4_mul(wasm_f32x4_convert_i32x4(words), wasm_f32x4_splat(1.0f / kGreyUnit))));
    levels = wasm_i32x4_min(wasm_i32x4_max(guess, wasm_i32x4_splat(-kGreyLevelLimit)),
                            wasm_i32x4_splat(kGreyLevelLimit));
    return allTrue(wasm_i32x4_eq(wasm_i32x4_mul(levels, wasm_i32x4_splat(kGreyUnit)), words));
}

}  // namespace wavebench::wasm
