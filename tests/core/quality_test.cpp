/*
 * Checks two measures of how close a rebuilt pane is to its source. SSIM is compared with a slow
 * reference on random panes and with figures worked out by hand on flat ones. PSNR against the
 * limited source is checked on flat panes, where the level difference is the same everywhere, and
 * against the plain PSNR where the limit changes nothing. Random panes come from seeded
 * generators, each test with its own number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "codec/limited_psnr.h"
#include "codec/ssim.h"
#include "test_support.h"

namespace wavebench {
namespace {

// The dB figure of a channel without error, where the MSE is 0.
constexpr double kInf = std::numeric_limits<double>::infinity();

Pane filledPane(ColourWord word, int width = Pane::kSide, int height = Pane::kSide) {
    Pane pane(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) pane.pset(x, y, word);
    }
    return pane;
}

// --- SSIM: a naive reference -------------------------------------------------------------

// The textbook form, written apart from the fast code: a 2-D window of weights g(i) g(j)
// at every pixel 5 or more away from every edge (whose window needs no border filling),
// and the mean of the map over them.
double naiveColourSsim(const Pane& source, const Pane& rebuilt, int colour) {
    std::array<double, 11> g{};
    double total = 0.0;
    // Each weight is stored and added to total in one go, then divided by it. With the 11 weights
    // adding up to 1, so do the 121 products below, and a flat pane of level a gets a mean of a.
    for (int k = -5; k <= 5; ++k) total += g[k + 5] = std::exp(-(k * k) / (2 * 1.5 * 1.5));
    for (double& weight : g) weight /= total;
    const int w = source.width();
    const int h = source.height();
    // colour is 0 for red in the low byte, 1 for green and 2 for blue.
    const auto level = [colour](const Pane& pane, int x, int y) {
        return static_cast<double>((pane.point(x, y) >> (8 * colour)) & 0xFF);
    };
    // The usual constants (0.01 * 255)^2 and (0.03 * 255)^2; they keep the quotient defined where
    // both panes are black and flat.
    const double c1 = 2.55 * 2.55;
    const double c2 = 7.65 * 7.65;
    double sum = 0.0;
    int count = 0;
    // Both sides must be at least 11, or count stays 0 and the mean is undefined. An 11 by 11 pane
    // has the one window at (5, 5); 128 by 128 has 118 * 118 = 13924.
    for (int y = 5; y < h - 5; ++y) {
        for (int x = 5; x < w - 5; ++x) {
            double mx = 0;
            double my = 0;
            double mxx = 0;
            double myy = 0;
            double mxy = 0;
            for (int j = -5; j <= 5; ++j) {
                for (int i = -5; i <= 5; ++i) {
                    const double weight = g[j + 5] * g[i + 5];
                    const double a = level(source, x + i, y + j);
                    const double b = level(rebuilt, x + i, y + j);
                    mx += weight * a;
                    my += weight * b;
                    mxx += weight * a * a;
                    myy += weight * b * b;
                    mxy += weight * a * b;
                }
            }
            const double vx = mxx - mx * mx;
            const double vy = myy - my * my;
            const double vxy = mxy - mx * my;
            sum +=
                (2 * mx * my + c1) * (2 * vxy + c2) / ((mx * mx + my * my + c1) * (vx + vy + c2));
            ++count;
        }
    }
    return sum / count;
}

TEST(SsimTest, EqualPanesGiveExactlyOne) {
    std::mt19937 random = testing::seededGenerator(141);
    std::uniform_int_distribution<int> word(0, 0xFFFFFF);
    Pane pane;
    for (int y = 0; y < pane.height(); ++y) {
        for (int x = 0; x < pane.width(); ++x) pane.pset(x, y, word(random));
    }
    // With equal panes the numerator and the denominator of each window come to the same value, so
    // 1 is expected with no tolerance.
    const Ssim ssim = colourSsim(pane, pane);
    EXPECT_EQ(ssim.red, 1.0) << testing::seedNote();
    EXPECT_EQ(ssim.green, 1.0);
    EXPECT_EQ(ssim.blue, 1.0);
    EXPECT_EQ(ssim.mean, 1.0);
}

// Flat panes have no contrast or structure to compare: only the means' term is left,
// (2 a b + C1) / (a^2 + b^2 + C1) with C1 = 2.55^2 = 6.5025.
TEST(SsimTest, FlatPanesCompareOnlyTheirMeans) {
    const Ssim ssim =
        colourSsim(filledPane(colourWord(100, 16, 0)), filledPane(colourWord(110, 234, 255)));
    // Red has 2 * 100 * 110 = 22000 above 100^2 + 110^2 = 22100, with C1 added to both. Blue
    // compares 0 with 255, so C1 alone is left above.
    EXPECT_NEAR(ssim.red, 22006.5025 / 22106.5025, 1e-12);   // 0.99548
    EXPECT_NEAR(ssim.green, 7494.5025 / 55018.5025, 1e-12);  // 0.13622
    EXPECT_NEAR(ssim.blue, 6.5025 / 65031.5025, 1e-12);      // 0.0001
    EXPECT_NEAR(ssim.mean, (ssim.red + ssim.green + ssim.blue) / 3, 1e-15);
}

struct SizeCase {
    // Becomes the ending of the test's name, so it may hold letters, digits and underscores only.
    std::string name;
    int width, height;
};

class SsimAgainstNaive : public ::testing::TestWithParam<SizeCase> {};

// Random sources and noisy rebuilds; one colour also inverted, so that its figure is
// negative and the covariance term's sign is checked too.
TEST_P(SsimAgainstNaive, AgreesPerColour) {
    const auto [name, w, h] = GetParam();
    std::mt19937 random = testing::seededGenerator(142 + w * 1000 + h);
    std::uniform_int_distribution<int> level(0, 255);
    std::uniform_int_distribution<int> noise(-20, 20);
    Pane source(w, h);
    Pane rebuilt(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Smooth red and green, so that the noise is small against the contrast.
            const int r = (x * 255) / w;
            const int g = (y * 255) / h;
            const int b = level(random);
            source.pset(x, y, colourWord(r, g, b));
            // Noise can push a level below 0 or above 255, where it would no longer fit its byte
            // of the word.
            const auto held = [](int v) { return std::clamp(v, 0, 255); };
            rebuilt.pset(x, y,
                         colourWord(held(r + noise(random)), held(g + noise(random)), 255 - b));
        }
    }
    const Ssim ssim = colourSsim(source, rebuilt);
    EXPECT_NEAR(ssim.red, naiveColourSsim(source, rebuilt, 0), 1e-12) << testing::seedNote();
    EXPECT_NEAR(ssim.green, naiveColourSsim(source, rebuilt, 1), 1e-12) << testing::seedNote();
    EXPECT_NEAR(ssim.blue, naiveColourSsim(source, rebuilt, 2), 1e-12) << testing::seedNote();
    // 255 - b moves against b by the same amount, so the covariance is minus the variance.
    EXPECT_LT(ssim.blue, 0.0);
    EXPECT_GT(ssim.red, ssim.blue);
}

// Windows per size are 118 by 118, a single one, 30 by 3 and 2 by 21, so swapped width and height
// would show.
INSTANTIATE_TEST_SUITE_P(Sizes, SsimAgainstNaive,
                         ::testing::Values(SizeCase{"pane", 128, 128},
                                           SizeCase{"one_window", 11, 11},
                                           SizeCase{"wide_and_low", 40, 13},
                                           SizeCase{"narrow_and_tall", 12, 31}),
                         [](const auto& info) { return info.param.name; });

// The window is 11 wide and high: 10 on either side alone is refused, 11 is enough.
TEST(SsimTest, RefusesDifferentSizesAndPanesSmallerThanTheWindow) {
    EXPECT_THROW(colourSsim(Pane(128, 128), Pane(128, 127)), SsimError);
    EXPECT_THROW(colourSsim(Pane(10, 40), Pane(10, 40)), SsimError);
    EXPECT_THROW(colourSsim(Pane(40, 10), Pane(40, 10)), SsimError);
    EXPECT_THROW(colourSsim(Pane(0, 0), Pane(0, 0)), SsimError);
    EXPECT_NO_THROW(colourSsim(Pane(11, 11), Pane(11, 11)));
}

// --- PSNR against the limited source -----------------------------------------------------

struct LimitedCase {
    std::string name;
    ColourWord source, rebuilt;
    double red, green, blue, overall;  // dB: 20 log10(255 / d) for a level difference d
};

class LimitedPsnr : public ::testing::TestWithParam<LimitedCase> {};

TEST_P(LimitedPsnr, OnFlatPanes) {
    const LimitedCase& row = GetParam();
    const Psnr psnr = limitedSourcePsnr(filledPane(row.source), filledPane(row.rebuilt));
    const auto expectDb = [](double actual, double expected, const char* what) {
        // Infinity less infinity is not a number, so an infinite figure is compared for equality,
        // not within a tolerance.
        if (std::isinf(expected)) {
            EXPECT_EQ(actual, expected) << what;
        } else {
            EXPECT_NEAR(actual, expected, 1e-4) << what;
        }
    };
    expectDb(psnr.red, row.red, "red");
    expectDb(psnr.green, row.green, "green");
    expectDb(psnr.blue, row.blue, "blue");
    expectDb(psnr.overall, row.overall, "overall");
}

// Overall takes the mean of the three MSEs, not of the dB figures: 26 / 3 gives 10 log10(255^2 /
// 8.667) = 38.7523. The last case has the differences 1, 0 and 5 with every level inside the
// limits, so its overall is the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, LimitedPsnr,
    ::testing::Values(
        // 255 and 0 come back as 234 and 16: the plain PSNR sees a loss, this one none.
        LimitedCase{"limit_alone", colourWord(255, 0, 128), colourWord(234, 16, 128), kInf, kInf,
                    kInf, kInf},
        // Red 255 is measured from 234 (d = 5), green 10 from 16 (d = 1); overall the MSE
        // is (25 + 1 + 0) / 3.
        LimitedCase{"beyond_the_limit", colourWord(255, 10, 100), colourWord(229, 17, 100), 34.1514,
                    48.1308, kInf, 38.7523},
        LimitedCase{"inside_the_range", colourWord(100, 100, 100), colourWord(101, 100, 95),
                    48.1308, kInf, 34.1514, 38.7523}),
    [](const auto& info) { return info.param.name; });

TEST(LimitedPsnrTest, SameAsPlainPsnrForASourceInsideTheRange) {
    std::mt19937 random = testing::seededGenerator(143);
    std::uniform_int_distribution<int> level(kWorkingLow, kWorkingHigh);
    Pane source;
    Pane rebuilt;
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            source.pset(x, y, colourWord(level(random), level(random), level(random)));
            rebuilt.pset(x, y, colourWord(level(random), level(random), level(random)));
        }
    }
    const Psnr plain = colourPsnr(source, rebuilt);
    // The limit leaves a source within kWorkingLow..kWorkingHigh as it is, so both functions see
    // the same levels and must agree to the last bit.
    const Psnr limited = limitedSourcePsnr(source, rebuilt);
    EXPECT_EQ(limited.red, plain.red) << testing::seedNote();
    EXPECT_EQ(limited.green, plain.green);
    EXPECT_EQ(limited.blue, plain.blue);
    EXPECT_EQ(limited.overall, plain.overall);
}

}  // namespace
}  // namespace wavebench
