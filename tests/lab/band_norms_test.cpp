#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "codec/lab/band_norms.h"

namespace wavebench::lab {
namespace {

// The band of a pyramid by level and orientation.
std::size_t bandIndex(int levels, int level, Orientation orientation) {
    if (orientation == Orientation::Average) return 0;
    return 1 + 3 * static_cast<std::size_t>(levels - level) +
           (orientation == Orientation::Right   ? 0
            : orientation == Orientation::Lower ? 1
                                                : 2);
}

// Hand-worked for the block: a unit average at level L rebuilds 4^L pixels of 1 (norm
// 2^L); a unit difference at level l moves a top-left and one other average of level
// l - 1 by 1 each, so 2 * 4^(l-1) pixels (norm sqrt(2) 2^(l-1)).
TEST(BandNorms, BlockWorkedByHand) {
    const int levels = 4;
    const std::vector<double> norms = bandNorms(64, 64, Wavelet::Block, levels);
    EXPECT_NEAR(norms[0], 16, 1e-12);
    for (int level = 1; level <= levels; ++level) {
        for (Orientation o : {Orientation::Right, Orientation::Lower, Orientation::Diagonal}) {
            EXPECT_NEAR(norms[bandIndex(levels, level, o)], std::sqrt(2.0) * std::exp2(level - 1),
                        1e-12);
        }
    }
}

// The 5/3's synthesis filters are 1/2 1 1/2 (low) and -1/8 -1/4 3/4 -1/4 -1/8 (high):
// squared norms 3/2 and 46/64, and a level-1 band's norm is the product of its two.
TEST(BandNorms, LeGall53LevelOneFromItsSynthesisFilters) {
    const std::vector<double> norms = bandNorms(32, 32, Wavelet::Reversible53, 1);
    const double low = std::sqrt(1.5), high = std::sqrt(46.0 / 64);
    EXPECT_NEAR(norms[0], low * low, 1e-12);
    EXPECT_NEAR(norms[1], high * low, 1e-12);
    EXPECT_NEAR(norms[2], low * high, 1e-12);
    EXPECT_NEAR(norms[3], high * high, 1e-12);
}

// The 9/7's synthesis filters as T.800 Table F.4 gives them; a level's equivalent filter
// is the cascade g_l(z) = g(z^(2^(l-1))) * low_(l-1)(z), built here by convolution, and a
// band's norm is the product of the norms across and down.
std::vector<double> symmetricTaps(std::initializer_list<double> fromCentre) {
    std::vector<double> half(fromCentre);
    std::vector<double> taps(half.rbegin(), half.rend() - 1);
    taps.insert(taps.end(), half.begin(), half.end());
    return taps;
}

std::vector<double> upsampled(const std::vector<double>& taps, int factor) {
    std::vector<double> out((taps.size() - 1) * factor + 1, 0.0);
    for (std::size_t i = 0; i < taps.size(); ++i) out[i * factor] = taps[i];
    return out;
}

std::vector<double> convolution(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> out(a.size() + b.size() - 1, 0.0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = 0; j < b.size(); ++j) out[i + j] += a[i] * b[j];
    }
    return out;
}

double norm(const std::vector<double>& taps) {
    double sum = 0;
    for (double t : taps) sum += t * t;
    return std::sqrt(sum);
}

TEST(BandNorms, Cdf97FromTheCascadeOfItsSynthesisFilters) {
    const std::vector<double> g0 =
        symmetricTaps({1.115087052457, 0.591271763114, -0.057543526229, -0.091271763114});
    const std::vector<double> g1 = symmetricTaps(
        {0.602949018236, -0.266864118443, -0.078223266529, 0.016864118443, 0.026748757411});
    const int levels = 4;
    // 256 across: the level-4 basis functions (about 100 samples) lie far from the edges.
    const std::vector<double> norms = bandNorms(256, 256, Wavelet::Irreversible97, levels);
    std::vector<double> low = {1.0};
    for (int level = 1; level <= levels; ++level) {
        const int spread = 1 << (level - 1);
        const std::vector<double> high = convolution(upsampled(g1, spread), low);
        low = convolution(upsampled(g0, spread), low);
        const double l = norm(low), h = norm(high);
        EXPECT_NEAR(norms[bandIndex(levels, level, Orientation::Right)], h * l, 1e-9 * h * l);
        EXPECT_NEAR(norms[bandIndex(levels, level, Orientation::Diagonal)], h * h, 1e-9 * h * h);
        if (level == levels) {
            EXPECT_NEAR(norms[0], l * l, 1e-9 * l * l);
        }
    }
    // The known level-1 figures: low squared norm 1.9659, so the averages' norm 1.9659.
    EXPECT_NEAR(bandNorms(64, 64, Wavelet::Irreversible97, 1)[0], 1.96591, 1e-4);
}

// The 4:2:0 upsampling's filter along a line is 1/4 3/4 3/4 1/4 (squared norm 20/16),
// so a single sample upsampled, untransformed, has norm 20/16.
TEST(BandNorms, UpsamplingMultipliesByItsFilter) {
    const UpsampledSize full{16, 16};
    EXPECT_NEAR(bandNorms(8, 8, Wavelet::Irreversible97, 0, &full)[0], 20.0 / 16, 1e-12);
}

}  // namespace
}  // namespace wavebench::lab
