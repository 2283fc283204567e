#include "codec/loss_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "codec/codec_limits.h"
#include "codec/commands.h"

namespace wavebench {
namespace {

// One grey level everywhere: every detail coefficient is 0, so any positive threshold
// "drops" all of them, and the cycle gives the picture back exactly.
TEST(LossFiguresTest, UniformGreyAfterAFullCycle) {
    Workbench bench;
    bench.settings[Channel::Cr] = {"5", "4"};
    bench.settings[Channel::Y] = {"0", "5"};
    bench.settings[Channel::Cb] = {"5", "7"};
    showPicture(bench, {128, 128, std::vector<ColourWord>(128 * 128, colourWord(90, 90, 90))});
    for (Command command : {Command::Split, Command::YCbCr, Command::Transform, Command::Restore}) {
        runCommand(bench, command);
    }
    const LossFigures figures = lossFigures(bench);
    // Corners of 8 x 8, 4 x 4 and 1 x 1 averages; threshold 0 drops nothing.
    EXPECT_EQ(figures.zeroed[0], (ZeroedDetails{16320, 16320}));
    EXPECT_EQ(figures.zeroed[1], (ZeroedDetails{0, 16368}));
    EXPECT_EQ(figures.zeroed[2], (ZeroedDetails{16383, 16383}));
    EXPECT_EQ(figures.zeroedOverall, (ZeroedDetails{32703, 49071}));
    // Y's averages are one value apart from its zero details: two values, 16 and 16368.
    const double p = 16.0 / 16384.0;
    EXPECT_NEAR(figures.entropy[1], -(p * std::log2(p) + (1 - p) * std::log2(1 - p)), 1e-12);
    EXPECT_TRUE(std::isinf(figures.psnr.overall) && figures.psnr.overall > 0);
}

TEST(LossFiguresTest, PanesLargerThanAPlaneAreRefused) {
    Workbench bench;
    bench.panes = Panes(kMaxRegionSide + 1, 8);
    EXPECT_THROW(lossFigures(bench), CodecLimitError);
}

}  // namespace
}  // namespace wavebench
