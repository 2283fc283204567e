#include "codec/rebuild_quality.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "codec/commands.h"

namespace wavebench {
namespace {

// A whole cycle on a uniform picture: the split limits every level to 16..234 and a
// uniform grey then comes back exactly, so all that the plain PSNR sees is the limit.
struct UniformCase {
    const char* name;
    int level;
    int rebuilt;  // the level PictureF shows
};

class RebuildQualityTest : public ::testing::TestWithParam<UniformCase> {};

TEST_P(RebuildQualityTest, UniformGreyLosesOnlyTheLimit) {
    const UniformCase& c = GetParam();
    Workbench bench;
    showPicture(bench, {Pane::kSide, Pane::kSide,
                        std::vector<ColourWord>(Pane::kSide * Pane::kSide,
                                                colourWord(c.level, c.level, c.level))});
    for (Command command : {Command::Split, Command::YCbCr, Command::Transform, Command::Restore}) {
        runCommand(bench, command);
    }
    ASSERT_EQ(bench.panes[PaneId::PictureF].point(7, 7),
              colourWord(c.rebuilt, c.rebuilt, c.rebuilt));

    const RebuildQuality quality = rebuildQuality(bench);
    // Against the limited source nothing was lost.
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(quality.limitedPsnr.overall, inf);
    EXPECT_EQ(quality.limitedPsnr.red, inf);
    // Flat panes have no variance, so only the means' term of SSIM is left:
    // (2 x y + C1) / (x^2 + y^2 + C1), C1 = (0.01 x 255)^2 = 6.5025.
    const double x = c.level;
    const double y = c.rebuilt;
    const double expected = (2 * x * y + 6.5025) / (x * x + y * y + 6.5025);
    EXPECT_NEAR(quality.ssim.mean, expected, 1e-12);
    EXPECT_NEAR(quality.ssim.green, expected, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Levels, RebuildQualityTest,
                         ::testing::Values(UniformCase{"Grey", 100, 100},
                                           UniformCase{"White", 255, 234},
                                           UniformCase{"Black", 0, 16}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wavebench
