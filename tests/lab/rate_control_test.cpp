#include <gtest/gtest.h>

#include <cmath>

#include "codec/lab/lab_codec.h"
#include "codec/lab/rate_control.h"
#include "lab_pictures.h"
#include "test_support.h"

namespace wavebench::lab {
namespace {

// A size that falls in whole bytes as the step grows: the search stops at the smallest
// step that fits, within its 0.1 %.
TEST(StepSearch, FindsTheSmallestFittingStep) {
    auto size = [](double step) { return static_cast<std::size_t>(std::ceil(10000 / step)); };
    for (std::size_t budget : {100u, 999u, 5000u}) {
        const StepSearch found = searchStep(budget, size);
        ASSERT_TRUE(found.fits);
        EXPECT_LE(size(found.step), budget);
        EXPECT_GT(size(found.step / 1.001), budget) << budget;
    }
}

TEST(StepSearch, SaysWhenNothingFits) {
    const StepSearch found = searchStep(10, [](double) { return std::size_t{11}; });
    EXPECT_FALSE(found.fits);
    EXPECT_EQ(found.step, kHighestStep);
    EXPECT_EQ(searchStep(10, [](double) { return std::size_t{3}; }).step, kLowestStep);
}

struct RateCase {
    const char* name;
    const char* config;
};

class RateTargets : public ::testing::TestWithParam<RateCase> {};

// On a photograph-like 128 x 128 the dead-zone file lands at most 3 % under its budget:
// the step is continuous enough that the next finer one costs only a few bytes more.
TEST_P(RateTargets, LandJustUnderTheBudget) {
    std::mt19937 random = testing::seededGenerator(71);
    const Picture picture = testing::photographLike(128, 128, random);
    for (double bpp : {0.5, 1.0, 2.0}) {
        LabConfig config = parseLabConfig(GetParam().config);
        config.rate = {RateTarget::Kind::BitsPerPixel, bpp};
        const LabEncoded encoded = encodeLab(picture, config);
        const double budget = bpp * 128 * 128 / 8;
        ASSERT_TRUE(encoded.fits);
        EXPECT_LE(encoded.file.size(), budget) << bpp;
        EXPECT_GE(encoded.file.size(), 0.97 * budget) << bpp << "; " << testing::seedNote();
        EXPECT_EQ(decodeLab(encoded.file).config, encoded.config);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Configs, RateTargets,
    ::testing::Values(RateCase{"best", "quant=deadzone,weights=on,wavelet=97,colour=full"},
                      RateCase{"chroma420", "quant=deadzone,weights=on,wavelet=97,colour=full420"},
                      RateCase{"unweighted", "quant=deadzone,wavelet=97,colour=full"}),
    [](const auto& info) { return std::string(info.param.name); });

// The threshold leaves every kept index rounded to a whole number, so its sizes jump and
// stop growing below threshold 1: the file fits, however far under.
TEST(RateTargets, ThresholdFitsItsBudget) {
    std::mt19937 random = testing::seededGenerator(73);
    const Picture picture = testing::photographLike(128, 128, random);
    for (double bpp : {0.5, 2.0}) {
        LabConfig config = parseLabConfig("wavelet=53");
        config.rate = {RateTarget::Kind::BitsPerPixel, bpp};
        EXPECT_LE(encodeLab(picture, config).file.size(), bpp * 128 * 128 / 8) << bpp;
    }
}

TEST(RateTargets, BytesAndTheImpossible) {
    std::mt19937 random = testing::seededGenerator(72);
    const Picture picture = testing::photographLike(64, 64, random);
    LabConfig config = parseLabConfig("quant=deadzone,weights=on,wavelet=97,colour=full,rate=600B");
    const LabEncoded encoded = encodeLab(picture, config);
    EXPECT_LE(encoded.file.size(), 600u);
    EXPECT_GE(encoded.file.size(), 580u);
    config.rate = {RateTarget::Kind::Bytes, 20};  // below the header and checksum
    EXPECT_FALSE(encodeLab(picture, config).fits);
}

}  // namespace
}  // namespace wavebench::lab
