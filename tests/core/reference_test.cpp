// The core against the plain reference of the pipeline, bit for bit at every stage.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include "codec/commands.h"
#include "naive_reference.h"
#include "test_support.h"

namespace wavebench {
namespace {

using reference::kSide;
using reference::Raster;

::testing::AssertionResult sameWords(const Pane& pane, const Raster& expected) {
    // The walk goes row by row and stops at the first difference, so a failure names the topmost,
    // leftmost wrong point with both words.
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const ColourWord want = expected[y * kSide + x];
            if (pane.point(x, y) != want) {
                return ::testing::AssertionFailure() << "at " << x << "," << y << ": "
                                                     << pane.point(x, y) << " instead of " << want;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult sameBits(const Plane& plane, const reference::Grid& expected) {
    for (int y = 0; y < Plane::kSide; ++y) {
        for (int x = 0; x < Plane::kSide; ++x) {
            // The floats are compared by their bytes, not with ==, which would take -0.0 for 0.0
            // and call a NaN unequal to itself. A result that is merely close also fails.
            const float got = plane.at(x, y);
            const float want = expected[x + Plane::kSide * y];
            if (std::memcmp(&got, &want, sizeof got) != 0) {
                return ::testing::AssertionFailure()
                       << "at " << x << "," << y << ": " << got << " instead of " << want;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// One picture and how its settings are chosen. The salt gives each case its own draws from the
// run's one seed.
struct ReferenceCase {
    const char* name;
    std::uint32_t salt;
    // A source word from a generator and the pixel position.
    std::function<ColourWord(std::mt19937&, int, int)> pixel;
    // False keeps the fixed settings of the test body; true draws all six from the same generator,
    // after the pixels.
    bool randomSettings;
};

// GoogleTest prints the parameter of a failing case through this; without it the struct would show
// up as raw bytes.
std::ostream& operator<<(std::ostream& out, const ReferenceCase& c) {
    return out << c.name;
}

class ReferenceTest : public ::testing::TestWithParam<ReferenceCase> {};

// The reference computes all stages at once and keeps each result, while the workbench is driven
// one command at a time. Restore writes into panes that Split and YCbCr filled, so each stage has
// to be compared before the next command runs.
TEST_P(ReferenceTest, AgreesAtEveryStage) {
    const ReferenceCase& c = GetParam();
    SCOPED_TRACE(testing::seedNote());
    std::mt19937 random = testing::seededGenerator(c.salt);

    Raster source(kSide * kSide);
    for (int y = 0; y < kSide; ++y) {
        // Pixels are drawn in row order and before the settings. Changing this order changes what
        // a given seed replays.
        for (int x = 0; x < kSide; ++x) source[y * kSide + x] = c.pixel(random, x, y);
    }
    // Thresholds first, then counts; index k of both follows kChannels.
    reference::Settings settings{{10, 5, 10}, {4, 5, 4}};
    if (c.randomSettings) {
        // Both ends are included, so zero and negative thresholds occur too.
        std::uniform_int_distribution<int> threshold(-2, 24);
        std::uniform_int_distribution<int> count(1, 7);
        for (int k = 0; k < 3; ++k) {
            settings.thresholds[k] = threshold(random);
            settings.counts[k] = count(random);
        }
    }
    const reference::Result want = reference::runPipeline(source, settings);

    Workbench bench;
    for (int k = 0; k < 3; ++k) {
        // The workbench holds its settings as text, so the numbers are written out here and must
        // be in place before Transform runs.
        bench.settings[kChannels[k]] = {std::to_string(settings.thresholds[k]),
                                        std::to_string(settings.counts[k])};
    }
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x)
            bench.panes[PaneId::Picture1].pset(x, y, source[y * kSide + x]);
    }

    runCommand(bench, Command::Split);
    // These are ASSERTs because the later stages are computed from these panes: after a wrong
    // split, further differences would only repeat the first one.
    ASSERT_TRUE(sameWords(bench.panes[PaneId::PictureR], want.red));
    ASSERT_TRUE(sameWords(bench.panes[PaneId::PictureG], want.green));
    ASSERT_TRUE(sameWords(bench.panes[PaneId::PictureB], want.blue));

    runCommand(bench, Command::YCbCr);
    ASSERT_TRUE(sameWords(bench.panes[PaneId::PictureCr], want.cr));
    ASSERT_TRUE(sameWords(bench.panes[PaneId::PictureY], want.y));
    ASSERT_TRUE(sameWords(bench.panes[PaneId::PictureCb], want.cb));

    runCommand(bench, Command::Transform);
    for (int k = 0; k < 3; ++k) {
        // Names the channel and its settings, which for random cases appear nowhere else in a
        // failure.
        SCOPED_TRACE(std::string(channelName(kChannels[k])) + " with threshold " +
                     std::to_string(settings.thresholds[k]) + ", count " +
                     std::to_string(settings.counts[k]));
        // EXPECT lets the loop go on, so one run shows which of the three channels differ, in the
        // plane, in the pane or in both.
        EXPECT_TRUE(sameBits(bench.wave(kChannels[k]), want.waves[k]));
        EXPECT_TRUE(
            sameWords(bench.panes[coefficientPane(kChannels[k])], want.coefficientPanes[k]));
    }

    runCommand(bench, Command::Restore);
    // The same Cr, Y and Cb panes as after YCbCr, now holding the restored levels.
    EXPECT_TRUE(sameWords(bench.panes[PaneId::PictureCr], want.restoredCr));
    EXPECT_TRUE(sameWords(bench.panes[PaneId::PictureY], want.restoredY));
    EXPECT_TRUE(sameWords(bench.panes[PaneId::PictureCb], want.restoredCb));
    EXPECT_TRUE(sameWords(bench.panes[PaneId::PictureR], want.rebuiltRed));
    EXPECT_TRUE(sameWords(bench.panes[PaneId::PictureG], want.rebuiltGreen));
    EXPECT_TRUE(sameWords(bench.panes[PaneId::PictureB], want.rebuiltBlue));
    EXPECT_TRUE(sameWords(bench.panes[PaneId::PictureF], want.composite));
}

// Uniform over all 24-bit words, so the high byte stays zero; the position is not used.
ColourWord noise(std::mt19937& random, int, int) {
    return std::uniform_int_distribution<ColourWord>(0, 0xFFFFFF)(random);
}

// Smooth colour ramps with a little noise, so that thresholds drop some differences and
// keep others, and the averages carry fractions down the levels.
ColourWord ramps(std::mt19937& random, int x, int y) {
    // Nothing is clamped here, so the slopes and offsets must keep each level within 0..255, or a
    // colour would carry into the next one. At the origin red is 24..36, green 194..206 and blue
    // 34..46.
    std::uniform_int_distribution<int> jitter(-6, 6);
    const int r = 30 + x + jitter(random);
    const int g = 200 - y + jitter(random);
    const int b = 40 + (x + y) / 2 + jitter(random);
    return r + g * 256 + b * 65536;
}

// Mostly the extremes 0 and 255 per colour, to exercise every limit of the pipeline.
ColourWord extremes(std::mt19937& random, int, int) {
    // The four levels are equally likely; 16 and 234 are the ends of the split's limits, where a
    // level passes unchanged.
    std::uniform_int_distribution<int> pick(0, 3);
    const int levels[4] = {0, 255, 16, 234};
    return levels[pick(random)] + levels[pick(random)] * 256 + levels[pick(random)] * 65536;
}

// The two ramps cases with random settings differ only in their salt, which gives them other
// jitter, thresholds and counts.
INSTANTIATE_TEST_SUITE_P(Pictures, ReferenceTest,
                         ::testing::Values(ReferenceCase{"noise_defaults", 1, noise, false},
                                           ReferenceCase{"noise_random_settings", 2, noise, true},
                                           ReferenceCase{"ramps_defaults", 3, ramps, false},
                                           ReferenceCase{"ramps_random_settings", 4, ramps, true},
                                           ReferenceCase{"ramps_more_settings", 5, ramps, true},
                                           ReferenceCase{"extremes_random_settings", 6, extremes,
                                                         true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wavebench
