/*
 * Checks the text form of a lab configuration, a comma-separated list of key=value options, in
 * both directions. parseLabConfig reads the text into a LabConfig and formatLabConfig writes one
 * back, and the results are compared by equality, so formatting must lose nothing. Bad text has to
 * raise LabConfigError with a message saying what is wrong, which a parameterised suite checks one
 * case at a time.
 */
#include <gtest/gtest.h>

#include "codec/lab/lab_config.h"

namespace wavebench::lab {
namespace {

TEST(LabConfig, EmptyTextIsTheWorkbenchCycle) {
    const LabConfig c = parseLabConfig("");
    // An option left out keeps the struct's own default, so changing a default there changes what
    // short texts mean.
    EXPECT_EQ(c, LabConfig{});
    EXPECT_EQ(formatLabConfig(c),
              "quant=threshold,weights=off,wavelet=block,colour=workbench,coder=context,"
              "levels=5,step=1,chroma=1,offset=0.375,rate=none");
}

TEST(LabConfig, ReadsEveryOption) {
    const LabConfig c = parseLabConfig(
        "quant=deadzone,weights=on,wavelet=97,colour=full420,coder=context,rate=1.5bpp,levels=6,"
        "step=2.25,chroma=1.5,offset=0.5");
    EXPECT_EQ(c.quantiser, Quantiser::DeadZone);
    EXPECT_TRUE(c.weights);
    EXPECT_EQ(c.wavelet, Wavelet::Irreversible97);
    EXPECT_EQ(c.colour, ColourTransform::Full);
    // The one colour key fills two fields: full420 is the Full transform plus this flag.
    EXPECT_TRUE(c.chroma420);
    EXPECT_EQ(c.rate, (RateTarget{RateTarget::Kind::BitsPerPixel, 1.5}));
    EXPECT_EQ(c.levels, 6);
    EXPECT_EQ(c.step, 2.25);
    EXPECT_EQ(c.chroma, 1.5);
    EXPECT_EQ(c.offset, 0.5);
    // The byte form needs a parse of its own, as a key given twice is refused.
    EXPECT_EQ(parseLabConfig("rate=2048B").rate, (RateTarget{RateTarget::Kind::Bytes, 2048}));
}

TEST(LabConfig, FormatReadsBack) {
    // 3.3333333333333335 needs 17 significant digits to come back as the same double, so a
    // formatter that rounds to fewer fails here.
    for (const char* text : {"wavelet=53,colour=workbench420,step=0.1",
                             "quant=deadzone,weights=on,step=3.3333333333333335,rate=700B",
                             "colour=full,levels=0,chroma=0.7,rate=0.25bpp"}) {
        const LabConfig c = parseLabConfig(text);
        EXPECT_EQ(parseLabConfig(formatLabConfig(c)), c) << text;
    }
}

struct BadText {
    const char* name;
    const char* text;
    const char* reason;  // a part of the message
};

class LabConfigErrors : public ::testing::TestWithParam<BadText> {};

TEST_P(LabConfigErrors, NameWhatIsWrong) {
    try {
        parseLabConfig(GetParam().text);
        FAIL() << "accepted " << GetParam().text;
    } catch (const LabConfigError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().reason), std::string::npos) << e.what();
    }
}

// The offset range is half open, so 1 itself is out, while levels may reach 7. A trailing comma
// leaves an empty last item, which is refused rather than ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, LabConfigErrors,
    ::testing::Values(BadText{"unknown_key", "quality=5", "'quality' is not an option"},
                      BadText{"unknown_value", "wavelet=haar", "wavelet: 'haar' is not one of"},
                      BadText{"no_equals", "deadzone", "'deadzone' is not key=value"},
                      BadText{"twice", "step=1,step=2", "'step' is given twice"},
                      BadText{"not_a_number", "step=fast", "step: 'fast' is not a number"},
                      BadText{"step_zero", "step=0", "step: 0 is not in"},
                      BadText{"infinite", "chroma=inf", "is not a number"},
                      BadText{"offset_one", "offset=1", "offset: 1 is not in [0, 1)"},
                      BadText{"levels_fraction", "levels=2.5", "levels: '2.5'"},
                      BadText{"levels_too_many", "levels=9", "levels: 9 is not in 0..7"},
                      BadText{"rate_unit", "rate=3kb", "rate: '3kb'"},
                      BadText{"rate_negative", "rate=-1bpp", "rate: -1 is not above 0"},
                      BadText{"empty_item", "step=2,", "'' is not key=value"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wavebench::lab
