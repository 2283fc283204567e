#include <gtest/gtest.h>

#include <cmath>

#include "codec/lab/lab_codec.h"
#include "colour/ycbcr_analysis.h"
#include "colour/ycbcr_synthesis.h"
#include "lab_pictures.h"
#include "test_support.h"

namespace wavebench::lab {
namespace {

// The workbench's colour cycle alone, pixel by pixel from the core's own functions: hold
// within 16..234, the rounded Y, Cb, Cr levels, and back.
Picture workbenchColourCycle(const Picture& picture) {
    Picture out = picture;
    for (ColourWord& word : out.pixels) {
        auto held = [&](int shift) {
            return std::clamp(static_cast<int>((word >> shift) & 0xFF), 16, 234);
        };
        const int r = held(0), g = held(8), b = held(16);
        const RgbLevels c = rgbFromYCbCr(yLevel(r, g, b), cbLevel(r, g, b), crLevel(r, g, b));
        word = static_cast<ColourWord>(c.r | (c.g << 8) | (c.b << 16));
    }
    return out;
}

// With whole-number levels, the integer 5/3 and the threshold's rounding lose nothing at
// threshold 0.5 (every index kept): the file rebuilds what the colour cycle alone gives.
TEST(LabCodec, WholeNumberPathIsLossless) {
    std::mt19937 random = testing::seededGenerator(61);
    for (auto [w, h] : {std::pair{128, 128}, std::pair{37, 21}, std::pair{1, 1}}) {
        const Picture picture = testing::photographLike(w, h, random);
        const LabConfig config = parseLabConfig("wavelet=53,colour=workbench,step=0.5");
        const LabDecoded decoded = decodeLab(encodeLab(picture, config).file);
        EXPECT_EQ(decoded.picture.pixels, workbenchColourCycle(picture).pixels)
            << w << " x " << h << "; " << testing::seedNote();
    }
}

// Every combination of options codes and decodes at every size, the decoded configuration
// is the encoder's, and step 1 loses less than step 16 (not asked of 2 x 3, where the
// 4:2:0 chroma's loss is all there is and the steps only stir it).
TEST(LabCodec, EveryCombinationRoundTrips) {
    std::mt19937 random = testing::seededGenerator(62);
    for (auto [w, h] : {std::pair{33, 17}, std::pair{2, 3}, std::pair{64, 64}}) {
        const Picture picture = testing::photographLike(w, h, random);
        for (const char* quant : {"threshold", "deadzone"}) {
            for (const char* weights : {"off", "on"}) {
                for (const char* wavelet : {"block", "53", "97"}) {
                    for (const char* colour : {"workbench", "workbench420", "full", "full420"}) {
                        const std::string base = std::string("quant=") + quant +
                                                 ",weights=" + weights + ",wavelet=" + wavelet +
                                                 ",colour=" + colour;
                        std::vector<double> errors;
                        for (double step : {16.0, 1.0}) {
                            LabConfig config = parseLabConfig(base);
                            config.step = step;
                            const LabEncoded encoded = encodeLab(picture, config);
                            const LabDecoded decoded = decodeLab(encoded.file);
                            ASSERT_EQ(decoded.config, encoded.config) << base;
                            ASSERT_EQ(decoded.picture.width, w);
                            errors.push_back(testing::colourError(picture, decoded.picture));
                        }
                        if (w > 2) {
                            EXPECT_LE(errors[1], errors[0]) << base << " at " << w << " x " << h;
                        }
                    }
                }
            }
        }
    }
}

// The finest dead-zone step on the full-range 9/7 comes within a level of the picture.
TEST(LabCodec, FineStepIsNearlyExact) {
    std::mt19937 random = testing::seededGenerator(63);
    const Picture picture = testing::photographLike(48, 40, random);
    const LabConfig config =
        parseLabConfig("quant=deadzone,weights=on,wavelet=97,colour=full,step=0.05");
    EXPECT_LT(testing::colourError(picture, decodeLab(encodeLab(picture, config).file).picture),
              0.1);
}

TEST(LabCodec, RefusesPicturesOutsideItsSizes) {
    EXPECT_THROW(encodeLab(Picture{}, LabConfig{}), std::invalid_argument);
    EXPECT_THROW(encodeLab(Picture{9000, 1, std::vector<ColourWord>(9000)}, LabConfig{}),
                 std::invalid_argument);
    EXPECT_THROW(encodeLab(Picture{2, 2, {}}, LabConfig{}), std::invalid_argument);
}

}  // namespace
}  // namespace wavebench::lab
