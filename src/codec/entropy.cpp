#include "codec/entropy.h"

#include <cmath>
#include <map>

#include "colour/rounding.h"

namespace wavebench {

double coefficientEntropy(const Plane& wave, int w, int h) {
    // Every coefficient lies in -255..255, but a map keeps this honest for any plane.
    std::map<std::int32_t, long> counts;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) ++counts[round32(wave.at(x, y))];
    }
    const double n = static_cast<double>(w) * h;
    if (n <= 0) return 0.0;
    // Summed in the order of the values, so the result is the same bits on every run.
    double bits = 0.0;
    for (const auto& [value, count] : counts) {
        const double p = static_cast<double>(count) / n;
        bits -= p * std::log2(p);
    }
    return bits;
}

}  // namespace wavebench
