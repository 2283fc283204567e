/*
 * Maps wavelet coefficients to bounded whole indices and back, by threshold or by dead zone. The
 * single-value and whole-band functions go through the same two helpers, so they give equal
 * results. Both directions need the same BandQuantiser.
 */
#include "codec/lab/quantiser.h"

#include <algorithm>
#include <cmath>

#include "colour/rounding.h"

namespace wavebench::lab {

namespace {
// A power of two that both a double and an int32 hold exactly; it also keeps std::abs and negation
// of an index from overflowing.
constexpr double kIndexLimit = 1 << 28;

// Clamps before the cast, since converting a double outside the int32 range is undefined.
std::int32_t heldIndex(double value) {
    return static_cast<std::int32_t>(std::clamp(value, -kIndexLimit, kIndexLimit));
}

// In the file so the band loops inline it.
inline std::int32_t quantiseOne(double coefficient, const BandQuantiser& band) {
    // NaN would pass through the clamps below, and its conversion to an integer is undefined.
    if (std::isnan(coefficient)) return 0;
    if (band.kind == Quantiser::Threshold) {
        // A detail equal to the threshold is kept.
        if (!band.averages && std::fabs(coefficient) < band.step) return 0;
        return heldIndex(std::nearbyint(coefficient));
    }
    // floor(|c| / step) held at 2^28: for a quotient in [0, 2^28] the conversion's
    // truncation is the floor, with no library call.
    const double quotient = std::min(std::fabs(coefficient) / band.step, kIndexLimit);
    const auto magnitude = static_cast<std::int32_t>(quotient);
    return coefficient < 0 ? -magnitude : magnitude;
}

inline double dequantiseOne(std::int32_t index, const BandQuantiser& band) {
    if (band.kind == Quantiser::Threshold || index == 0) return index;
    // With step 2 and offset 0.375, a coefficient of -5 has index -2 and is rebuilt as -(2.375 *
    // 2) = -4.75.
    const double magnitude = (std::abs(index) + band.offset) * band.step;
    return index < 0 ? -magnitude : magnitude;
}

}  // namespace

std::int32_t quantise(double coefficient, const BandQuantiser& band) {
    return quantiseOne(coefficient, band);
}

double dequantise(std::int32_t index, const BandQuantiser& band) {
    return dequantiseOne(index, band);
}

void quantiseBand(std::span<const double> in, std::span<std::int32_t> out,
                  const BandQuantiser& band) {
    for (std::size_t i = 0; i < in.size(); ++i) out[i] = quantiseOne(in[i], band);
}

void dequantiseBand(std::span<const std::int32_t> in, std::span<double> out,
                    const BandQuantiser& band) {
    for (std::size_t i = 0; i < in.size(); ++i) out[i] = dequantiseOne(in[i], band);
}

}  // namespace wavebench::lab
