// Row kernels between pane words and plane values for WebAssembly, as sample_rows_simd.cpp
// for Highway's targets: grey words to samples, coefficients to words, rebuilt samples to
// levels and grey words, four at a time.
#include "codec/sample_rows.h"
#include "colour/lanes_wasm.h"

namespace wavebench {

// Four grey words give their levels exactly, which as floats are the samples; any other
// four are divided in double precision.
bool greySampleRow(const ColourWord* words, float* samples, std::size_t count) {
    wasm::forEachVector(
        count,
        [&](std::size_t x) {
            v128_t levels;
            if (wasm::greyLevelsOfGreyWords(wasm::load(words + x), levels)) [[likely]] {
                wasm::store(samples + x, wasm_f32x4_convert_i32x4(levels));
            } else {
                scalar::greySamples(words, samples, x, x + wasm::kLanes);
            }
        },
        [&](std::size_t x) { scalar::greySamples(words, samples, x, count); });
    return false;
}

bool fineGridRow(const float* /*values*/, std::size_t /*count*/) {
    return false;
}

void coefficientWordRow(const float* values, ColourWord* words, std::size_t count) {
    wasm::forEachVector(
        count,
        [&](std::size_t x) {
            wasm::store(words + x, wasm::round32OfFloats(wasm::load(values + x)));
        },
        [&](std::size_t x) { scalar::coefficientWords(values, words, x, count); });
}

void restoredLevelRow(const float* samples, std::int32_t* levels, ColourWord* words,
                      std::size_t count) {
    const v128_t low = wasm_i32x4_splat(kWorkingLow);
    const v128_t unit = wasm_i32x4_splat(kGreyUnit);
    wasm::forEachVector(
        count,
        [&](std::size_t x) {
            const v128_t level =
                wasm_i32x4_max(wasm::round32OfFloats(wasm::load(samples + x)), low);
            wasm::store(levels + x, level);
            wasm::store(words + x, wasm_i32x4_mul(level, unit));
        },
        [&](std::size_t x) { scalar::restoredLevels(samples, levels, words, x, count); });
}

}  // namespace wavebench
