#include "codec/lab/quantiser.h"

#include <algorithm>
#include <cmath>

#include "colour/rounding.h"

namespace wavebench::lab {

namespace {
constexpr double kIndexLimit = 1 << 28;

std::int32_t heldIndex(double value) {
    return static_cast<std::int32_t>(std::clamp(value, -kIndexLimit, kIndexLimit));
}
}  // namespace

std::int32_t quantise(double coefficient, const BandQuantiser& band) {
    if (std::isnan(coefficient)) return 0;
    if (band.kind == Quantiser::Threshold) {
        if (!band.averages && std::fabs(coefficient) < band.step) return 0;
        return heldIndex(std::nearbyint(coefficient));
    }
    const double magnitude = std::floor(std::fabs(coefficient) / band.step);
    return heldIndex(coefficient < 0 ? -magnitude : magnitude);
}

double dequantise(std::int32_t index, const BandQuantiser& band) {
    if (band.kind == Quantiser::Threshold || index == 0) return index;
    const double magnitude = (std::abs(index) + band.offset) * band.step;
    return index < 0 ? -magnitude : magnitude;
}

}  // namespace wavebench::lab
