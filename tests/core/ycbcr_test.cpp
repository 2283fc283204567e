#include <gtest/gtest.h>

#include <ostream>

#include "colour/ycbcr_analysis.h"
#include "colour/ycbcr_synthesis.h"

namespace wavebench {
namespace {

// Analysis: component levels in, channel levels out. The expected levels are the exact
// values (131R - 110G - 21B) / 256 + 128, (150G + 77R + 29B) / 256 and
// (-44R - 87G + 131B) / 256 + 128, rounded with ties to even.
struct AnalysisCase {
    const char* name;
    std::int32_t r, g, b;
    std::int32_t cr, y, cb;
};

std::ostream& operator<<(std::ostream& out, const AnalysisCase& c) {
    return out << c.name;
}

class YCbCrAnalysisTest : public ::testing::TestWithParam<AnalysisCase> {};

// Goes through the panes as the split paints them, so the reading of R (whole word), G
// (word / 256) and B (word / 256 / 256) is part of what is checked.
TEST_P(YCbCrAnalysisTest, PaintsRoundedLevels) {
    const AnalysisCase& c = GetParam();
    Panes panes(1, 1);
    panes[PaneId::PictureR].pset(0, 0, c.r);
    panes[PaneId::PictureG].pset(0, 0, c.g * 256);
    panes[PaneId::PictureB].pset(0, 0, c.b * 65536);
    analyseYCbCr(panes);
    EXPECT_EQ(panes[PaneId::PictureCr].point(0, 0), c.cr * 65793);
    EXPECT_EQ(panes[PaneId::PictureY].point(0, 0), c.y * 65793);
    EXPECT_EQ(panes[PaneId::PictureCb].point(0, 0), c.cb * 65793);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, YCbCrAnalysisTest,
    ::testing::Values(AnalysisCase{"grey16", 16, 16, 16, 128, 16, 128},
                      AnalysisCase{"grey100", 100, 100, 100, 128, 100, 128},
                      AnalysisCase{"grey234", 234, 234, 234, 128, 234, 128},
                      // Cr 183.27, Y 124.41, Cb 85.23
                      AnalysisCase{"r200_g100_b50", 200, 100, 50, 183, 124, 85},
                      // Cr 239.55 lies above the working range and is painted as it comes.
                      AnalysisCase{"r234_g16_b16", 234, 16, 16, 240, 82, 91},
                      // Cr 90, Y 116, Cb 171.75
                      AnalysisCase{"r64_g128_b192", 64, 128, 192, 90, 116, 172},
                      // Ties: Cr 117.5 -> 118, Y 30.5 -> 30, Cb 193.5 -> 194.
                      AnalysisCase{"ties_r16_g16_b144", 16, 16, 144, 118, 30, 194},
                      // Y 29.5 -> 30; Cr 118.22, Cb 186.00 (185.996).
                      AnalysisCase{"tie_r16_g17_b130", 16, 17, 130, 118, 30, 186}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(YCbCrAnalysisTest, GreyHasNeutralChroma) {
    for (std::int32_t level = 0; level <= 255; ++level) {
        EXPECT_EQ(yLevel(level, level, level), level);
        EXPECT_EQ(crLevel(level, level, level), 128);
        EXPECT_EQ(cbLevel(level, level, level), 128);
    }
}

// Cleared component panes show the background 0x00F0F0F0, so R is the whole word
// 15790320, G = round(15790320 / 256) = 61681 and B = round(15790320 / 65536) = 241.
// Cr is then about 8053807, Y about 4785601 and Cb about -2734672; their grey words would
// not fit 32 bits, so the levels are held at +-32640 (32640 * 65793 = 2147483520).
TEST(YCbCrAnalysisTest, OverflowHeldAt32640) {
    Panes panes(2, 2);
    analyseYCbCr(panes);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            EXPECT_EQ(panes[PaneId::PictureCr].point(x, y), 2147483520);
            EXPECT_EQ(panes[PaneId::PictureY].point(x, y), 2147483520);
            EXPECT_EQ(panes[PaneId::PictureCb].point(x, y), -2147483520);
        }
    }
}

// The hold starts exactly past 32640: R 63535 (G = B = 0) gives Cr 32640.05 -> 32640, which
// fits; R 63537 gives Cr 32641.07 -> 32641, held; Cb of R 190657 is -32641.17, held.
TEST(YCbCrAnalysisTest, HoldStartsPast32640) {
    Panes panes(3, 1);
    panes[PaneId::PictureR].pset(0, 0, 63535);
    panes[PaneId::PictureR].pset(1, 0, 63537);
    panes[PaneId::PictureR].pset(2, 0, 190657);
    for (int x = 0; x < 3; ++x) {
        panes[PaneId::PictureG].pset(x, 0, 0);
        panes[PaneId::PictureB].pset(x, 0, 0);
    }
    analyseYCbCr(panes);
    EXPECT_EQ(panes[PaneId::PictureCr].point(0, 0), 32640 * 65793);
    EXPECT_EQ(panes[PaneId::PictureCr].point(1, 0), 32640 * 65793);
    EXPECT_EQ(panes[PaneId::PictureCb].point(2, 0), -32640 * 65793);
    // Y of R 63535 is 77/256 * 63535 = 19110.4 -> 19110, far inside and unchanged.
    EXPECT_EQ(panes[PaneId::PictureY].point(0, 0), 19110 * 65793);
}

// Synthesis: channel levels in, rebuilt colour levels out.
struct SynthesisCase {
    const char* name;
    std::int32_t y, cb, cr;
    std::int32_t r, g, b;
};

std::ostream& operator<<(std::ostream& out, const SynthesisCase& c) {
    return out << c.name;
}

class UnYCbCrTest : public ::testing::TestWithParam<SynthesisCase> {};

TEST_P(UnYCbCrTest, RebuildsPaneWords) {
    const SynthesisCase& c = GetParam();
    Panes panes(1, 1);
    panes[PaneId::PictureY].pset(0, 0, c.y * 65793);
    panes[PaneId::PictureCb].pset(0, 0, c.cb * 65793);
    panes[PaneId::PictureCr].pset(0, 0, c.cr * 65793);
    UnYCbCr(panes);
    EXPECT_EQ(panes[PaneId::PictureR].point(0, 0), c.r);
    EXPECT_EQ(panes[PaneId::PictureG].point(0, 0), c.g * 256);
    EXPECT_EQ(panes[PaneId::PictureB].point(0, 0), c.b * 65536);
    EXPECT_EQ(panes[PaneId::PictureF].point(0, 0), c.g * 256 + c.r + c.b * 65536);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnYCbCrTest,
    ::testing::Values(
        SynthesisCase{"grey16", 16, 128, 128, 16, 16, 16},
        SynthesisCase{"grey123", 123, 128, 128, 123, 123, 123},
        SynthesisCase{"grey234", 234, 128, 128, 234, 234, 234},
        // G 100.058, R 199.405, B 49.524: the round trip of R 200, G 100, B 50.
        SynthesisCase{"y124_cb85_cr183", 124, 85, 183, 199, 100, 50},
        // Red t = 145.326 > 0 gives 234; G 160.012; blue t = 0 is not > 0, so round(234).
        SynthesisCase{"y234_cb128_cr234", 234, 128, 234, 234, 160, 234},
        // v = 349.808 > 234; R 80.448; B 40.016.
        SynthesisCase{"y234_cb16_cr16", 234, 16, 16, 80, 234, 40},
        // R round(-137.552) = -138 raised to 16; G 94.176; B 16.
        SynthesisCase{"y16_cb128_cr16", 16, 128, 16, 16, 94, 16},
        // What a restore of zero planes paints: G = 16 + 78.176 + 37.632 = 131.808.
        SynthesisCase{"y16_cb16_cr16", 16, 16, 16, 16, 132, 16}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UnYCbCrTest, GreyComesBackExactly) {
    for (std::int32_t level = 16; level <= 234; ++level) {
        const RgbLevels c = rgbFromYCbCr(level, 128, 128);
        EXPECT_EQ(c.r, level);
        EXPECT_EQ(c.g, level);
        EXPECT_EQ(c.b, level);
    }
}

}  // namespace
}  // namespace wavebench
