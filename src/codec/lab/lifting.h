#pragma once

#include <vector>

namespace wavebench::lab {

// One-dimensional lifting wavelets, in place on a line of samples. Forward leaves the low
// (smooth) coefficients at the even places and the high (detail) ones at the odd places;
// the inverse takes them back from there. A line of one sample is left as it is.
//
// Both extend the line symmetrically about its end samples (whole-sample symmetry, as
// JPEG 2000 does), which each lifting step does by reading its mirrored neighbour:
//
//     ... x2 x1 | x0 x1 x2 ... x(n-2) x(n-1) | x(n-2) x(n-3) ...
//
// so an odd line length needs no special case: the last odd place reads its left
// neighbour twice.

// LeGall 5/3 (JPEG 2000's reversible wavelet, ITU-T T.800 Annex F):
//   d(k) = x(2k+1) - floor((x(2k) + x(2k+2)) / 2)
//   s(k) = x(2k)   + floor((d(k-1) + d(k) + 2) / 4)
// On whole numbers below 2^52 every step is exact, so the inverse rebuilds the line
// bit for bit. `rounded` false drops the floors (and the + 2): the linear 5/3 whose basis
// functions the level weights are computed from.
void forward53(std::vector<double>& line, bool rounded = true);
void inverse53(std::vector<double>& line, bool rounded = true);

// Cohen-Daubechies-Feauveau 9/7 (JPEG 2000's irreversible wavelet) in the four lifting
// steps and the scaling of Daubechies and Sweldens, "Factoring wavelet transforms into
// lifting steps" (J. Fourier Anal. Appl. 4, 1998), with the constants of ITU-T T.800
// Table F.4. The scaling gives the low band a gain of 1 at zero frequency and the high
// band a gain of 2 at the highest.
inline constexpr double kCdf97Alpha = -1.586134342059924;
inline constexpr double kCdf97Beta = -0.052980118572961;
inline constexpr double kCdf97Gamma = 0.882911075530934;
inline constexpr double kCdf97Delta = 0.443506852043971;
inline constexpr double kCdf97K = 1.230174104914001;
void forward97(std::vector<double>& line);
void inverse97(std::vector<double>& line);

// The same wavelets on a line of n >= 2 samples held split: its even places in `low`
// (ceil(n/2) of them) and its odd places in `high` (floor(n/2)), so each lifting step
// reads and writes consecutive samples. The same results to the bit as on the whole line.
void forward53Split(double* low, double* high, int n, bool rounded = true);
void inverse53Split(double* low, double* high, int n, bool rounded = true);
void forward97Split(double* low, double* high, int n);
void inverse97Split(double* low, double* high, int n);

// The same wavelets down every column of a plane of n >= 2 rows, `width` samples each,
// held split likewise: its even rows one after another in `low`, its odd rows in `high`.
// Each step runs on whole rows at once, so the loops along a row vectorise.
void forward53Columns(double* low, double* high, int width, int n, bool rounded = true);
void inverse53Columns(double* low, double* high, int width, int n, bool rounded = true);
void forward97Columns(double* low, double* high, int width, int n);
void inverse97Columns(double* low, double* high, int width, int n);

}  // namespace wavebench::lab
