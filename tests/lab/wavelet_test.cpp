#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "codec/lab/lifting.h"
#include "codec/lab/wavelet_pyramid.h"
#include "lab_pictures.h"
#include "test_support.h"

namespace wavebench::lab {
namespace {

// The CDF 9/7 analysis filters as ITU-T T.800 Table F.4 prints them (12 decimals), taps
// 0, +-1, +-2, ...: the low-pass centred on the even samples, the high-pass on the odd.
constexpr double kLowTaps[] = {0.602949018236, 0.266864118443, -0.078223266529, -0.016864118443,
                               0.026748757411};
constexpr double kHighTaps[] = {1.115087052457, -0.591271763114, -0.057543526229, 0.091271763114};

// The line extended about its end samples, read at any place.
double extended(const std::vector<double>& line, long i) {
    const long n = static_cast<long>(line.size());
    while (i < 0 || i >= n) i = i < 0 ? -i : 2 * (n - 1) - i;
    return line[static_cast<std::size_t>(i)];
}

// The 9/7 analysis by direct convolution with the filters over the extended line, low
// coefficients at the even places and high at the odd, as the lifting leaves them.
std::vector<double> convolved97(const std::vector<double>& line) {
    std::vector<double> out(line.size());
    for (long i = 0; i < static_cast<long>(line.size()); ++i) {
        const bool low = i % 2 == 0;
        const double* taps = low ? kLowTaps : kHighTaps;
        const int count = low ? 5 : 4;
        double sum = taps[0] * extended(line, i);
        for (int k = 1; k < count; ++k) {
            sum += taps[k] * (extended(line, i - k) + extended(line, i + k));
        }
        out[static_cast<std::size_t>(i)] = sum;
    }
    return out;
}

// Samples within +-1, so the table's 12 decimals (5e-13 a tap) stay below 1e-11.
TEST(Lifting97, EqualsConvolutionWithTheAnalysisFilters) {
    std::mt19937 random = testing::seededGenerator(21);
    std::uniform_real_distribution<double> sample(-1, 1);
    for (std::size_t n = 2; n <= 40; ++n) {
        std::vector<double> line(n);
        for (double& v : line) v = sample(random);
        std::vector<double> lifted = line;
        forward97(lifted);
        const std::vector<double> expected = convolved97(line);
        for (std::size_t i = 0; i < n; ++i) {
            ASSERT_NEAR(lifted[i], expected[i], 1e-10)
                << "length " << n << " place " << i << "; " << testing::seedNote();
        }
    }
}

TEST(Lifting97, InverseRebuildsTheLine) {
    std::mt19937 random = testing::seededGenerator(22);
    std::uniform_real_distribution<double> sample(-300, 300);
    for (std::size_t n : {1u, 2u, 3u, 4u, 5u, 17u, 128u, 129u}) {
        std::vector<double> line(n);
        for (double& v : line) v = sample(random);
        std::vector<double> back = line;
        forward97(back);
        inverse97(back);
        for (std::size_t i = 0; i < n; ++i) ASSERT_NEAR(back[i], line[i], 1e-9) << n;
    }
}

// Hand-worked 5/3 on 10, 20, 40, 10, 0 (the last sample mirrored to the right of the
// last odd place and the first to the left of the first even one):
//   d0 = 20 - floor((10 + 40) / 2) = -5        d1 = 10 - floor((40 + 0) / 2) = -10
//   s0 = 10 + floor((-5 + -5 + 2) / 4) = 8     s1 = 40 + floor((-5 - 10 + 2) / 4) = 36
//   s2 = 0 + floor((-10 - 10 + 2) / 4) = -5
TEST(Lifting53, WorkedLine) {
    std::vector<double> line = {10, 20, 40, 10, 0};
    forward53(line);
    EXPECT_EQ(line, (std::vector<double>{8, -5, 36, -10, -5}));
}

// The split and column forms, which the pyramid runs, against the whole-line functions:
// bit for bit, on every length from 2 (where both ends mirror onto one neighbour) to 11,
// odd and even, forward and inverse, each wavelet (the 5/3 with and without its floors).
enum class LineWavelet { Rounded53, Linear53, Cdf97 };

void forwardLine(std::vector<double>& line, LineWavelet wavelet) {
    if (wavelet == LineWavelet::Cdf97) return forward97(line);
    forward53(line, wavelet == LineWavelet::Rounded53);
}
void inverseLine(std::vector<double>& line, LineWavelet wavelet) {
    if (wavelet == LineWavelet::Cdf97) return inverse97(line);
    inverse53(line, wavelet == LineWavelet::Rounded53);
}
void forwardSplit(double* low, double* high, int n, LineWavelet wavelet) {
    if (wavelet == LineWavelet::Cdf97) return forward97Split(low, high, n);
    forward53Split(low, high, n, wavelet == LineWavelet::Rounded53);
}
void inverseSplit(double* low, double* high, int n, LineWavelet wavelet) {
    if (wavelet == LineWavelet::Cdf97) return inverse97Split(low, high, n);
    inverse53Split(low, high, n, wavelet == LineWavelet::Rounded53);
}
void forwardColumns(double* low, double* high, int width, int n, LineWavelet wavelet) {
    if (wavelet == LineWavelet::Cdf97) return forward97Columns(low, high, width, n);
    forward53Columns(low, high, width, n, wavelet == LineWavelet::Rounded53);
}
void inverseColumns(double* low, double* high, int width, int n, LineWavelet wavelet) {
    if (wavelet == LineWavelet::Cdf97) return inverse97Columns(low, high, width, n);
    inverse53Columns(low, high, width, n, wavelet == LineWavelet::Rounded53);
}

// Even places first, then odd: how the split forms hold a line.
std::vector<double> evenThenOdd(const std::vector<double>& line) {
    std::vector<double> split;
    for (std::size_t start : {0u, 1u}) {
        for (std::size_t i = start; i < line.size(); i += 2) split.push_back(line[i]);
    }
    return split;
}

TEST(LiftingForms, SplitAndColumnsEqualTheLineFunctions) {
    std::mt19937 random = testing::seededGenerator(23);
    for (LineWavelet wavelet :
         {LineWavelet::Rounded53, LineWavelet::Linear53, LineWavelet::Cdf97}) {
        for (int n = 2; n <= 11; ++n) {
            SCOPED_TRACE(::testing::Message() << "wavelet " << static_cast<int>(wavelet) << ", n "
                                              << n << testing::seedNote());
            const int lows = (n + 1) / 2, width = 3;
            // Three columns of n samples, whole numbers so the 5/3's floors are exercised.
            const SamplePlane plane = testing::randomWholePlane(width, n, random);
            std::vector<std::vector<double>> columns(width), transformed(width);
            for (int x = 0; x < width; ++x) {
                for (int y = 0; y < n; ++y) columns[x].push_back(plane.at(x, y));
                transformed[x] = columns[x];
                forwardLine(transformed[x], wavelet);
            }
            // A line split.
            std::vector<double> split = evenThenOdd(columns[0]);
            forwardSplit(split.data(), split.data() + lows, n, wavelet);
            EXPECT_EQ(split, evenThenOdd(transformed[0]));
            inverseSplit(split.data(), split.data() + lows, n, wavelet);
            std::vector<double> back = transformed[0];
            inverseLine(back, wavelet);
            EXPECT_EQ(split, evenThenOdd(back));
            // The columns: even rows, then odd rows, `width` samples each.
            std::vector<double> rows;
            for (int start : {0, 1}) {
                for (int y = start; y < n; y += 2) {
                    for (int x = 0; x < width; ++x) rows.push_back(plane.at(x, y));
                }
            }
            double* high = rows.data() + static_cast<std::size_t>(lows) * width;
            forwardColumns(rows.data(), high, width, n, wavelet);
            for (int x = 0; x < width; ++x) {
                const std::vector<double> want = evenThenOdd(transformed[x]);
                for (int y = 0; y < n; ++y) {
                    EXPECT_EQ(rows[static_cast<std::size_t>(y) * width + x], want[y])
                        << x << ' ' << y;
                }
            }
            inverseColumns(rows.data(), high, width, n, wavelet);
            for (int x = 0; x < width; ++x) {
                std::vector<double> want = transformed[x];
                inverseLine(want, wavelet);
                want = evenThenOdd(want);
                for (int y = 0; y < n; ++y) {
                    EXPECT_EQ(rows[static_cast<std::size_t>(y) * width + x], want[y])
                        << x << ' ' << y;
                }
            }
        }
    }
}

struct Size {
    int w, h;
};

class Pyramids : public ::testing::TestWithParam<Size> {};

// Whole-number samples come back bit for bit from the 5/3 at every level count.
TEST_P(Pyramids, Reversible53RoundTripIsExact) {
    const auto [w, h] = GetParam();
    std::mt19937 random = testing::seededGenerator(23);
    const SamplePlane plane = testing::randomWholePlane(w, h, random);
    for (int levels = 0; levels <= maxLevels(w, h); ++levels) {
        const Pyramid pyramid = forwardWavelet(plane, Wavelet::Reversible53, levels);
        for (const Band& band : pyramid.bands) {
            for (double v : band.values.values) ASSERT_EQ(v, std::floor(v));
        }
        EXPECT_EQ(inverseWavelet(pyramid, Wavelet::Reversible53).values, plane.values)
            << levels << " levels; " << testing::seedNote();
    }
}

TEST_P(Pyramids, IrreversibleAndBlockRoundTripsWithin1e9) {
    const auto [w, h] = GetParam();
    std::mt19937 random = testing::seededGenerator(24);
    const SamplePlane plane = testing::randomPlane(w, h, random, -128, 128);
    for (Wavelet wavelet : {Wavelet::Irreversible97, Wavelet::Block}) {
        for (int levels = 0; levels <= maxLevels(w, h); ++levels) {
            const SamplePlane back =
                inverseWavelet(forwardWavelet(plane, wavelet, levels), wavelet);
            ASSERT_EQ(back.width, w);
            ASSERT_EQ(back.height, h);
            for (std::size_t i = 0; i < back.values.size(); ++i) {
                ASSERT_NEAR(back.values[i], plane.values[i], 1e-9) << levels << " levels";
            }
        }
    }
}

// The band sizes: low ceil(n/2), high floor(n/2) (the block: ceil both), and every band
// present, coarse to fine.
TEST_P(Pyramids, BandsTileTheLevels) {
    const auto [w, h] = GetParam();
    const int levels = maxLevels(w, h);
    for (Wavelet wavelet : {Wavelet::Irreversible97, Wavelet::Block}) {
        const Pyramid p = emptyPyramid(w, h, wavelet, levels);
        ASSERT_EQ(p.bands.size(), static_cast<std::size_t>(3 * levels + 1));
        int ew = w, eh = h;
        for (int level = 1; level <= levels; ++level) {
            const Band& right = p.bands[p.bands.size() - 3 * level];
            const Band& diagonal = p.bands[p.bands.size() - 3 * level + 2];
            EXPECT_EQ(right.level, level);
            EXPECT_EQ(right.orientation, Orientation::Right);
            const int high = wavelet == Wavelet::Block ? (ew + 1) / 2 : ew / 2;
            EXPECT_EQ(right.values.width, high);
            EXPECT_EQ(right.values.height, (eh + 1) / 2);
            EXPECT_EQ(diagonal.values.height, wavelet == Wavelet::Block ? (eh + 1) / 2 : eh / 2);
            ew = (ew + 1) / 2;
            eh = (eh + 1) / 2;
        }
        EXPECT_EQ(p.bands[0].values.width, ew);
        EXPECT_EQ(p.bands[0].values.height, eh);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, Pyramids,
                         ::testing::Values(Size{1, 1}, Size{1, 7}, Size{7, 1}, Size{2, 2},
                                           Size{3, 5}, Size{17, 13}, Size{128, 128},
                                           Size{127, 129}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" +
                                    std::to_string(info.param.h);
                         });

// One level of the 9/7 in two dimensions is the line transform along every row and then
// down every column, the even places gathered into the low half.
TEST(Pyramid97, OneLevelIsRowsThenColumns) {
    std::mt19937 random = testing::seededGenerator(25);
    const int w = 9, h = 7;
    const SamplePlane plane = testing::randomPlane(w, h, random, -1, 1);
    SamplePlane rows(w, h);
    for (int y = 0; y < h; ++y) {
        std::vector<double> line(plane.values.begin() + y * w, plane.values.begin() + (y + 1) * w);
        line = convolved97(line);
        for (int x = 0; x < w; ++x) rows.at(x % 2 == 0 ? x / 2 : 5 + x / 2, y) = line[x];
    }
    const Pyramid p = forwardWavelet(plane, Wavelet::Irreversible97, 1);
    for (int x = 0; x < w; ++x) {
        std::vector<double> line(h);
        for (int y = 0; y < h; ++y) line[y] = rows.at(x, y);
        line = convolved97(line);
        for (int y = 0; y < h; ++y) {
            const bool lowAcross = x < 5, lowDown = y % 2 == 0;
            const Band& band = p.bands[lowAcross ? (lowDown ? 0 : 2) : (lowDown ? 1 : 3)];
            EXPECT_NEAR(band.values.at(lowAcross ? x : x - 5, y / 2), line[y], 1e-10);
        }
    }
}

// Hand-worked block: 1 2 / 3 4 has average 2.5 and differences to the bottom-left (3),
// top-right (2) and bottom-right (4) of -0.5, 0.5 and -1.5.
TEST(PyramidBlock, WorkedBlock) {
    SamplePlane plane(2, 2);
    plane.values = {1, 2, 3, 4};
    const Pyramid p = forwardWavelet(plane, Wavelet::Block, 1);
    EXPECT_DOUBLE_EQ(p.bands[0].values.at(0, 0), 2.5);
    EXPECT_DOUBLE_EQ(p.bands[1].values.at(0, 0), -0.5);
    EXPECT_DOUBLE_EQ(p.bands[2].values.at(0, 0), 0.5);
    EXPECT_DOUBLE_EQ(p.bands[3].values.at(0, 0), -1.5);
}

TEST(Pyramid, LevelsBeyondTheSizeAreRefused) {
    EXPECT_EQ(maxLevels(128, 128), 7);
    EXPECT_EQ(maxLevels(3, 128), 2);
    EXPECT_EQ(maxLevels(1, 128), 0);
    EXPECT_THROW(forwardWavelet(SamplePlane(3, 3), Wavelet::Irreversible97, 3),
                 std::invalid_argument);
}

}  // namespace
}  // namespace wavebench::lab
