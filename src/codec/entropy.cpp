#include "codec/entropy.h"

#include <array>
#include <cmath>
#include <map>

#include "colour/rounding.h"

namespace wavebench {

namespace {

// Every coefficient of a cycle lies in -255..255 and is counted in a flat table; a plane
// with others (the core takes any plane) counts those in a map beside it.
constexpr std::int32_t kTableReach = 255;

}  // namespace

double coefficientEntropy(const Plane& wave, int w, int h) {
    std::array<long, 2 * kTableReach + 1> table{};
    std::map<std::int32_t, long> outside;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::int32_t value = round32(wave.at(x, y));
            if (value >= -kTableReach && value <= kTableReach) {
                ++table[static_cast<std::size_t>(value + kTableReach)];
            } else {
                ++outside[value];
            }
        }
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
