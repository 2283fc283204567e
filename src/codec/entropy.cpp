#include "codec/entropy.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "codec/detail_rows.h"
#include "codec/sample_rows.h"

namespace wavebench {

namespace {

// Every coefficient of a cycle lies in -255..255 and is counted in a flat table; a plane
// with others (the core takes any plane) counts those in a map beside it.
constexpr std::int32_t kTableReach = 255;

}  // namespace

double coefficientEntropy(const Plane& wave, int w, int h) {
    if (w > 0 && h > 0) wave.at(w - 1, h - 1);  // a region past the plane is refused as at() does
    // Most coefficients of a thresholded plane are 0: they are counted by the SIMD kernel
    // that leaves them out, and only the others one by one, in four tables taken in turn
    // and added up at the end, so that a run of one value does not wait for its own count.
    constexpr std::size_t kTables = 4;
    constexpr std::size_t kValues = 2 * kTableReach + 1;
    std::array<std::array<long, kValues>, kTables> tables{};
    std::map<std::int32_t, long> outside;
    const auto width = static_cast<std::size_t>(std::max(w, 0));
    std::vector<ColourWord> rounded(width);
    std::vector<ColourWord> nonzero(width);
    long zeros = 0;
    for (int y = 0; y < h; ++y) {
        coefficientWordRow(wave.row(y), rounded.data(), width);
        const std::size_t count = nonzeroWordRow(rounded.data(), nonzero.data(), width);
        zeros += static_cast<long>(width - count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::int32_t value = nonzero[i];
            const std::uint32_t slot = static_cast<std::uint32_t>(value) + kTableReach;
            if (slot < kValues) {
                ++tables[i % kTables][slot];
            } else {
                ++outside[value];
            }
        }
    }
    std::array<long, kValues> table{};
    table[kTableReach] = zeros;
    for (const auto& part : tables) {
        for (std::size_t v = 0; v < kValues; ++v) table[v] += part[v];
    }
    const double n = static_cast<double>(w) * h;
    if (n <= 0) return 0.0;
    // Summed in the order of the values, so the result is the same bits on every run.
    double bits = 0.0;
    const auto add = [&bits, n](long count) {
        const double p = static_cast<double>(count) / n;
        bits -= p * std::log2(p);
    };
    auto beyond = outside.begin();
    for (; beyond != outside.end() && beyond->first < -kTableReach; ++beyond) add(beyond->second);
    for (const long count : table) {
        if (count != 0) add(count);
    }
    for (; beyond != outside.end(); ++beyond) add(beyond->second);
    return bits;
}

}  // namespace wavebench
