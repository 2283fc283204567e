#pragma once

#include <cstdint>
#include <span>

namespace wavebench::lab {

// How coefficients become whole numbers.
//   Threshold  the workbench's: a detail below the threshold in size becomes 0, every
//              other coefficient (the averages always) is rounded to the nearest whole
//              number, ties to even; it is rebuilt as that number.
//   DeadZone   uniform with a dead zone: index q = sign(c) floor(|c| / step), so the zero
//              interval (-step, step) is twice as wide as the others; rebuilt as
//              sign(q) (|q| + offset) step, and 0 for q = 0. offset 0.5 is each interval's
//              middle; below it leans towards 0, where the coefficients of a photograph
//              gather (a Laplacian's centroid lies near 0.4 step in for usual slopes).
enum class Quantiser { Threshold, DeadZone };

inline constexpr double kDefaultReconstructionOffset = 0.375;

// What one band is quantised with: the threshold (Threshold) or step (DeadZone), and
// whether the band holds the averages, which the threshold never touches.
struct BandQuantiser {
    Quantiser kind = Quantiser::Threshold;
    double step = 1;
    double offset = kDefaultReconstructionOffset;
    bool averages = false;
};

// Indices are held within +-2^28 whatever the coefficient or step.
std::int32_t quantise(double coefficient, const BandQuantiser& band);
double dequantise(std::int32_t index, const BandQuantiser& band);

// The same over a whole band: out[i] = quantise(in[i]) (dequantise), the sizes equal.
void quantiseBand(std::span<const double> in, std::span<std::int32_t> out,
                  const BandQuantiser& band);
void dequantiseBand(std::span<const std::int32_t> in, std::span<double> out,
                    const BandQuantiser& band);

}  // namespace wavebench::lab
