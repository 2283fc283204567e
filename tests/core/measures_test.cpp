#include "codec/measures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wavebench {
namespace {

TEST(ZeroedDetailsTest, CountsOutsideAverages) {
    // A 4 x 4 region after one level: averages in the 2 x 2 corner, 12 detail positions.
    Plane wave;
    wave.set(0, 0, 0.0f);  // an average of 0 is not a detail
    wave.set(1, 1, 7.0f);
    wave.set(3, 0, -6.0f);
    wave.set(2, 3, 5.0f);
    EXPECT_EQ(zeroedDetails(wave, 4, 4, 1, 5), (ZeroedDetails{10, 12}));
    EXPECT_DOUBLE_EQ(zeroedDetails(wave, 4, 4, 1, 5).share(), 10.0 / 12.0);
    // Two levels: only the 1 x 1 corner is an average, 15 details, 2 of them kept.
    EXPECT_EQ(zeroedDetails(wave, 4, 4, 2, 5), (ZeroedDetails{12, 15}));
}

TEST(ZeroedDetailsTest, NeedsPositiveThreshold) {
    Plane wave;
    // 128 x 128 after four levels: 8 x 8 averages, 16320 details.
    EXPECT_EQ(zeroedDetails(wave, 128, 128, 4, 0), (ZeroedDetails{0, 16320}));
    EXPECT_EQ(zeroedDetails(wave, 128, 128, 4, -3), (ZeroedDetails{0, 16320}));
    EXPECT_EQ(zeroedDetails(wave, 128, 128, 4, 1), (ZeroedDetails{16320, 16320}));
    EXPECT_EQ(zeroedDetails(wave, 128, 128, 4, 0).share(), 0.0);
    EXPECT_EQ(zeroedDetails(wave, 128, 128, 4, 1).share(), 1.0);
}

TEST(ZeroedDetailsTest, NoDetailsWithoutALevel) {
    Plane wave;
    EXPECT_EQ(zeroedDetails(wave, 128, 128, 0, 5), (ZeroedDetails{0, 0}));
    EXPECT_EQ(zeroedDetails(wave, 128, 128, 0, 5).share(), 0.0);
}

TEST(PsnrTest, OneLevelOffInOnePixel) {
    Pane source;
    Pane rebuilt;
    source.pset(5, 9, colourWord(100, 50, 25));
    rebuilt.pset(5, 9, colourWord(101, 50, 25));
    const Psnr psnr = colourPsnr(source, rebuilt);
    // MSE of red 1/16384: 10 log10(255^2 * 16384) = 90.2750 dB; over all three colours the
    // MSE is a third of that, 4.7712 dB higher.
    EXPECT_NEAR(psnr.red, 90.2750, 1e-4);
    EXPECT_NEAR(psnr.overall, 95.0462, 1e-4);
    EXPECT_TRUE(std::isinf(psnr.green));
    EXPECT_TRUE(std::isinf(psnr.blue));
}

TEST(PsnrTest, OppositeExtremesGiveZeroDecibels) {
    Pane black;
    Pane white;
    for (int y = 0; y < black.height(); ++y) {
        for (int x = 0; x < black.width(); ++x) {
            black.pset(x, y, 0);
            white.pset(x, y, 0x00FFFFFF);
        }
    }
    const Psnr psnr = colourPsnr(black, white);
    EXPECT_DOUBLE_EQ(psnr.red, 0.0);
    EXPECT_DOUBLE_EQ(psnr.overall, 0.0);
}

}  // namespace
}  // namespace wavebench
