// SSIM's window sums for WebAssembly, as ssim_rows_simd.cpp for Highway's targets: two
// doubles at a time, for each tap a multiply, then an add, as the plain loops in
// ssim_rows.h do them.
#include <wasm_simd128.h>

#include "codec/ssim_rows.h"

namespace wavebench {

void windowColumnSumRow(const SsimWindowRows& rows, const SsimTaps& weights, double* sums,
                        std::size_t count) {
    std::size_t c = 0;
    for (; c + 2 <= count; c += 2) {
        v128_t sum = wasm_f64x2_splat(0.0);
        for (int k = 0; k < kSsimTaps; ++k) {
            const v128_t product =
                wasm_f64x2_mul(wasm_f64x2_splat(weights[k]), wasm_v128_load(rows[k] + c));
            sum = wasm_f64x2_add(sum, product);
        }
        wasm_v128_store(sums + c, sum);
    }
    scalar::windowColumnSums(rows, weights, sums, c, count);
}

void windowRowSumRow(const double* values, const SsimTaps& weights, double* sums,
                     std::size_t count) {
    std::size_t c = 0;
    for (; c + 2 <= count; c += 2) {
        v128_t sum = wasm_f64x2_splat(0.0);
        for (int k = 0; k < kSsimTaps; ++k) {
            const v128_t product =
                wasm_f64x2_mul(wasm_f64x2_splat(weights[k]), wasm_v128_load(values + c + k));
            sum = wasm_f64x2_add(sum, product);
        }
        wasm_v128_store(sums + c, sum);
    }
    scalar::windowRowSums(values, weights, sums, c, count);
}

// The block's rows one at a time, which is what the two-lane kernel above gains from.
void windowColumnSumBlock(const SsimBlockRows& rows, const SsimTaps& weights,
                          const SsimBlockSums& sums, std::size_t count) {
    for (int m = 0; m < kSsimRowsAtOnce; ++m) {
        SsimWindowRows window{};
        for (int k = 0; k < kSsimTaps; ++k) window[k] = rows[m + k];
        windowColumnSumRow(window, weights, sums[m], count);
    }
}

}  // namespace wavebench
