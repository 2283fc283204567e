#include <gtest/gtest.h>

#include "codec/lab/chroma_420.h"
#include "codec/lab/lab_colour.h"
#include "lab_pictures.h"
#include "test_support.h"

namespace wavebench::lab {
namespace {

Picture onePixel(int r, int g, int b) {
    return {1, 1, {static_cast<ColourWord>(r | (g << 8) | (b << 16))}};
}

struct ColourCase {
    const char* name;
    ColourTransform transform;
    int r, g, b;
    double y, cb, cr;  // Y less 128
};

class ForwardColour : public ::testing::TestWithParam<ColourCase> {};

// Worked by hand from the weights: full range from JFIF's (0.299, 0.587, 0.114; Cb and Cr
// scaled to +-0.5), the workbench's from its 1/256 weights after holding within 16..234.
TEST_P(ForwardColour, GivesTheChannelsWorkedByHand) {
    const ColourCase& c = GetParam();
    const ChannelPlanes planes = forwardColour(onePixel(c.r, c.g, c.b), c.transform);
    EXPECT_NEAR(planes.y.at(0, 0), c.y, 1e-9);
    EXPECT_NEAR(planes.cb.at(0, 0), c.cb, 1e-9);
    EXPECT_NEAR(planes.cr.at(0, 0), c.cr, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForwardColour,
    ::testing::Values(
        ColourCase{"full_white", ColourTransform::Full, 255, 255, 255, 127, 128, 128},
        ColourCase{"full_black", ColourTransform::Full, 0, 0, 0, -128, 128, 128},
        ColourCase{"full_red", ColourTransform::Full, 255, 0, 0, 76.245 - 128,
                   128 - 0.5 * 255 * 0.299 / 0.886, 255.5},
        ColourCase{"full_blue", ColourTransform::Full, 0, 0, 255, 29.07 - 128, 255.5,
                   128 - 0.5 * 255 * 0.114 / 0.701},
        // Black is held at 16 first: Y = 16, Cb = Cr = 128.
        ColourCase{"workbench_black_held_at_16", ColourTransform::Workbench, 0, 0, 0, 16 - 128, 128,
                   128},
        ColourCase{"workbench_white_held_at_234", ColourTransform::Workbench, 255, 255, 255,
                   234 - 128, 128, 128},
        // Red 100: Y = round(77 * 100 / 256 + (150 + 29) * 16 / 256) = round(41.27) = 41,
        // Cb = round(128 - 44 * 100 / 256 + (131 - 87) * 16 / 256) = round(113.56) = 114,
        // Cr = round(128 + 131 * 100 / 256 - 131 * 16 / 256) = round(170.98) = 171.
        ColourCase{"workbench_rounds_its_levels", ColourTransform::Workbench, 100, 0, 0, 41 - 128,
                   114, 171}),
    [](const auto& info) { return std::string(info.param.name); });

// The full-range transform in double precision loses less than half a level, so the
// rounded rebuild is the picture itself; the workbench's gives back what its own cycle
// does (every colour within 16..234).
TEST(InverseColour, FullRangeRebuildsEveryPictureExactly) {
    std::mt19937 random = testing::seededGenerator(11);
    std::uniform_int_distribution<int> level(0, 255);
    Picture picture{37, 5, {}};
    for (int i = 0; i < 37 * 5; ++i) {
        picture.pixels.push_back(level(random) | (level(random) << 8) | (level(random) << 16));
    }
    EXPECT_EQ(
        inverseColour(forwardColour(picture, ColourTransform::Full), ColourTransform::Full).pixels,
        picture.pixels)
        << testing::seedNote();
}

TEST(InverseColour, WorkbenchHoldsWithinItsWorkingRange) {
    const Picture rebuilt = inverseColour(
        forwardColour(onePixel(255, 0, 3), ColourTransform::Workbench), ColourTransform::Workbench);
    const ColourWord word = rebuilt.pixels[0];
    for (int shift : {0, 8, 16}) {
        const int level = static_cast<int>((word >> shift) & 0xFF);
        EXPECT_GE(level, 16);
        EXPECT_LE(level, 234);
    }
}

// One unit of a channel moves the colours by the inverse's column; the gain is its root
// mean square, found here by moving Cb and Cr by 20 on mid grey and measuring.
TEST(InverseColour, GainsAreTheColumnsRootMeanSquare) {
    const Picture grey = onePixel(128, 128, 128);
    for (ColourTransform transform : {ColourTransform::Full, ColourTransform::Workbench}) {
        const ChannelGains gains = inverseColourGains(transform);
        for (int channel : {1, 2}) {
            ChannelPlanes planes = forwardColour(grey, transform);
            (channel == 1 ? planes.cb : planes.cr).at(0, 0) += 20;
            const double moved =
                std::sqrt(testing::colourError(grey, inverseColour(planes, transform)));
            const double expected = 20 * (channel == 1 ? gains.cb : gains.cr);
            EXPECT_NEAR(moved, expected, 1.0) << "channel " << channel;
        }
        EXPECT_EQ(gains.y, 1.0);
    }
}

// Hand-worked: a 3 x 3 plane gives 2 x 2 means, the last column and row repeated.
TEST(Chroma420, SubsamplesToBlockMeansRepeatingTheOddEdge) {
    SamplePlane full(3, 3);
    full.values = {1, 2, 3,  //
                   4, 5, 6,  //
                   7, 8, 9};
    const SamplePlane half = subsample420(full);
    ASSERT_EQ(half.width, 2);
    ASSERT_EQ(half.height, 2);
    EXPECT_DOUBLE_EQ(half.at(0, 0), 3);    // (1 + 2 + 4 + 5) / 4
    EXPECT_DOUBLE_EQ(half.at(1, 0), 4.5);  // (3 + 3 + 6 + 6) / 4
    EXPECT_DOUBLE_EQ(half.at(0, 1), 7.5);  // (7 + 8 + 7 + 8) / 4
    EXPECT_DOUBLE_EQ(half.at(1, 1), 9);
}

// Hand-worked on one row: samples 0 and 8 to four pixels give 0, 2, 6, 8
// (3/4 * 0 + 1/4 * 0, 3/4 * 0 + 1/4 * 8, 3/4 * 8 + 1/4 * 0, 3/4 * 8 + 1/4 * 8).
TEST(Chroma420, UpsamplesAQuarterEitherSide) {
    SamplePlane half(2, 1);
    half.values = {0, 8};
    const SamplePlane full = upsample420(half, 4, 2);
    for (int y : {0, 1}) {
        EXPECT_DOUBLE_EQ(full.at(0, y), 0);
        EXPECT_DOUBLE_EQ(full.at(1, y), 2);
        EXPECT_DOUBLE_EQ(full.at(2, y), 6);
        EXPECT_DOUBLE_EQ(full.at(3, y), 8);
    }
    EXPECT_THROW(upsample420(half, 5, 2), std::invalid_argument);
}

// A plane that is smooth (a plane in x and y) comes back within the plane's own slope
// away from the edges, for odd and even sizes.
TEST(Chroma420, RoundTripKeepsALinearPlaneInside) {
    for (auto [w, h] : {std::pair{8, 6}, std::pair{9, 7}, std::pair{1, 5}}) {
        SamplePlane plane(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) plane.at(x, y) = 3.0 * x - 2.0 * y;
        }
        const SamplePlane back = upsample420(subsample420(plane), w, h);
        for (int y = 1; y + 2 < h; ++y) {
            for (int x = 1; x + 2 < w; ++x) EXPECT_NEAR(back.at(x, y), plane.at(x, y), 1e-12);
        }
    }
}

}  // namespace
}  // namespace wavebench::lab
