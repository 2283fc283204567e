#include "codec/measures.h"
#include "codec/threshold_effect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace wavebench {
namespace {

TEST(ThresholdEffectTest, CountsDetailsOutsideTheAverages) {
    // A 4 x 4 region after one level: averages in the 2 x 2 corner, 12 detail positions.
    // Before the threshold four details were not 0; it kept two and dropped two.
    Plane before;
    before.set(0, 0, 0.0f);   // an average of 0 is not a detail
    before.set(1, 1, 9.0f);   // an average
    before.set(3, 0, -6.0f);  // kept
    before.set(2, 3, 5.0f);   // kept
    before.set(2, 0, 2.0f);   // dropped
    before.set(0, 2, -3.0f);  // dropped
    Plane after = before;
    after.set(2, 0, 0.0f);
    after.set(0, 2, 0.0f);
    const ThresholdEffect effect = thresholdEffect(before, after, 4, 4, 1);
    EXPECT_EQ(effect.zeroed, (DetailCount{10, 12}));
    EXPECT_EQ(effect.dropped, (DetailCount{2, 12}));
    EXPECT_DOUBLE_EQ(effect.dropped.share(), 2.0 / 12.0);
    EXPECT_EQ(effect.energy.before, 36.0 + 25.0 + 4.0 + 9.0);
    EXPECT_EQ(effect.energy.kept, 36.0 + 25.0);
    // Two levels: only the 1 x 1 corner is an average, so 9 at (1, 1) counts as a detail.
    const ThresholdEffect two = thresholdEffect(before, after, 4, 4, 2);
    EXPECT_EQ(two.zeroed, (DetailCount{12, 15}));
    EXPECT_EQ(two.energy.kept, 81.0 + 36.0 + 25.0);
}

TEST(ThresholdEffectTest, ZerosBeforeTheThresholdAreNotDropped) {
    const Plane zeros;
    // 128 x 128 after four levels: 8 x 8 averages, 16320 details, all 0 already.
    const ThresholdEffect effect = thresholdEffect(zeros, zeros, 128, 128, 4);
    EXPECT_EQ(effect.zeroed, (DetailCount{16320, 16320}));
    EXPECT_EQ(effect.dropped, (DetailCount{0, 16320}));
    EXPECT_EQ(effect.dropped.share(), 0.0);
    // No detail energy to lose: all of it kept.
    EXPECT_EQ(effect.energy.share(), 1.0);
}

TEST(ThresholdEffectTest, NoDetailsWithoutALevel) {
    const Plane zeros;
    const ThresholdEffect effect = thresholdEffect(zeros, zeros, 128, 128, 0);
    EXPECT_EQ(effect.zeroed, (DetailCount{0, 0}));
    EXPECT_EQ(effect.zeroed.share(), 0.0);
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

// Opposite extremes everywhere: the largest sums there are, also on rows long enough to
// pass 32 bits (70000 * 65025 > 2^32), which are summed in runs.
TEST(PsnrTest, OppositeExtremesGiveZeroDecibels) {
    for (const auto& [width, height] : {std::pair{128, 128}, std::pair{70000, 2}}) {
        Pane black(width, height);
        Pane white(width, height);
        for (int y = 0; y < black.height(); ++y) {
            for (int x = 0; x < black.width(); ++x) {
                black.pset(x, y, 0);
                white.pset(x, y, 0x00FFFFFF);
            }
        }
        const Psnr psnr = colourPsnr(black, white);
        EXPECT_DOUBLE_EQ(psnr.red, 0.0) << width;
        EXPECT_DOUBLE_EQ(psnr.blue, 0.0) << width;
        EXPECT_DOUBLE_EQ(psnr.overall, 0.0) << width;
    }
}

}  // namespace
}  // namespace wavebench
