// Row kernels between pane words and plane values for WebAssembly, as sample_rows_simd.cpp
// for Highway's targets: grey words to samples, coefficients to words, rebuilt samples to
// levels and grey words, four at a time.
#include "codec/sample_rows.h"
#include "colour/lanes_wasm.h"

namespace wavebench {

// Four grey words give their levels exactly, which as floats are the samples; any other
// four are divided in double precision. Says whether every word was a grey word of a level
// 0..255 (scalar::isLowGreyWord), as the transform's single-precision sums need.
bool greySampleRow(const ColourWord* words, float* samples, std::size_t count) {
    bool lowLevels = true;
    const auto four = [&](std::size_t x) {
        const v128_t word = wasm::load(words + x);
        v128_t levels;
        if (wasm::lowGreyLevelsOfWords(word, levels)) [[likely]] {
            wasm::store(samples + x, wasm_f32x4_convert_i32x4(levels));
            return;
        }
        lowLevels = false;
        if (wasm::greyLevelsOfGreyWords(word, levels)) {
            wasm::store(samples + x, wasm_f32x4_convert_i32x4(levels));
        } else {
            scalar::greySamples(words, samples, x, x + wasm::kLanes);
        }
    };
    const v128_t byte = wasm_i32x4_splat(0xFF);
    wasm::forEachPairOfVectors(
        count,
        // Eight words under one test, as nearly all rows are.
        [&](std::size_t x) {
            const v128_t first = wasm::load(words + x);
            const v128_t second = wasm::load(words + x + wasm::kLanes);
            if (wasm::allTrue(wasm_v128_and(wasm::lowGreyWordLanes(first),
                                            wasm::lowGreyWordLanes(second)))) [[likely]] {
                wasm::store(samples + x, wasm_f32x4_convert_i32x4(wasm_v128_and(first, byte)));
                wasm::store(samples + x + wasm::kLanes,
                            wasm_f32x4_convert_i32x4(wasm_v128_and(second, byte)));
            } else {
                four(x);
                four(x + wasm::kLanes);
            }
        },
        four,
        [&](std::size_t x) {
            for (std::size_t tail = x; tail < count; ++tail) {
                lowLevels = lowLevels && scalar::isLowGreyWord(words[tail]);
            }
            scalar::greySamples(words, samples, x, count);
        });
    return lowLevels;
}

// scalar::onFineGrid on four values at once: below 2^8 in size, and unchanged by adding
// and taking away 768, which rounds away whatever lies below 2^-14.
bool fineGridRow(const float* values, std::size_t count) {
    const v128_t size = wasm_f32x4_splat(256.0f);
    const v128_t shift = wasm_f32x4_splat(768.0f);
    v128_t fine = wasm_i32x4_splat(-1);
    wasm::forEachVector(
        count,
        [&](std::size_t x) {
            const v128_t value = wasm::load(values + x);
            fine = wasm_v128_and(
                fine,
                wasm_v128_and(
                    wasm_f32x4_lt(wasm_f32x4_abs(value), size),
                    wasm_f32x4_eq(wasm_f32x4_sub(wasm_f32x4_add(value, shift), shift), value)));
        },
        [&](std::size_t x) {
            for (std::size_t tail = x; tail < count; ++tail) {
                if (!scalar::onFineGrid(values[tail])) fine = wasm_i32x4_splat(0);
            }
        });
    return wasm::allTrue(fine);
}

// round32 of a row of floats, each vector handed to store(x, rounded): eight at a time
// under one test where all are small, as nearly all coefficients and samples are, then
// round32OfFloats four at a time, then tail(x) for what is left.
template <class Store, class Tail>
void roundedFloats(const float* values, std::size_t count, Store store, Tail tail) {
    wasm::forEachPairOfVectors(
        count,
        [&](std::size_t x) {
            const v128_t first = wasm::load(values + x);
            const v128_t second = wasm::load(values + x + wasm::kLanes);
            if (wasm::smallFloats(first, second)) [[likely]] {
                store(x, wasm::nearestOfSmallFloats(first));
                store(x + wasm::kLanes, wasm::nearestOfSmallFloats(second));
            } else {
                store(x, wasm::round32OfFloats(first));
                store(x + wasm::kLanes, wasm::round32OfFloats(second));
            }
        },
        [&](std::size_t x) { store(x, wasm::round32OfFloats(wasm::load(values + x))); }, tail);
}

void coefficientWordRow(const float* values, ColourWord* words, std::size_t count) {
    roundedFloats(
        values, count, [&](std::size_t x, v128_t rounded) { wasm::store(words + x, rounded); },
        [&](std::size_t x) { scalar::coefficientWords(values, words, x, count); });
}

void restoredLevelRow(const float* samples, std::int32_t* levels, ColourWord* words,
                      std::size_t count) {
    const v128_t low = wasm_i32x4_splat(kWorkingLow);
    const v128_t unit = wasm_i32x4_splat(kGreyUnit);
    roundedFloats(
        samples, count,
        [&](std::size_t x, v128_t rounded) {
            const v128_t level = wasm_i32x4_max(rounded, low);
            wasm::store(levels + x, level);
            wasm::store(words + x, wasm_i32x4_mul(level, unit));
        },
        [&](std::size_t x) { scalar::restoredLevels(samples, levels, words, x, count); });
}

}  // namespace wavebench
