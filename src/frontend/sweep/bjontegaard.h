#pragma once

#include <vector>

namespace wavebench {

// One point of a rate-distortion curve: bits per colour pixel and PSNR in dB.
struct RdPoint {
    double rate = 0.0;
    double psnr = 0.0;
};

// Bjøntegaard's summary of how far one curve lies from a reference (VCEG-M33): each
// curve's points fitted by a cubic by least squares, PSNR against log10 of the rate for
// BD-PSNR and log10 of the rate against PSNR for BD-rate, each fit integrated over the
// interval where the two curves overlap and the difference of the integrals divided by
// its length.
//   bdPsnr  the mean PSNR gain of the curve over the reference at equal rate, in dB
//   bdRate  the mean change of rate at equal PSNR, in percent (-20: a fifth fewer bits)
// Each curve keeps only its front: points at a positive rate with a finite PSNR (an exact
// rebuild is left out), each with a PSNR above every point at a lower or equal rate. NaN
// when either front has fewer than four points or the two do not overlap.
struct Bjontegaard {
    double bdRate;
    double bdPsnr;
};
Bjontegaard bjontegaard(const std::vector<RdPoint>& reference, const std::vector<RdPoint>& curve);

}  // namespace wavebench
