/*
 * Checks what lossFigures and rebuildQuality report about a Workbench: zero counts, energy,
 * entropy, PSNR and SSIM. A test shows a picture, runs commands on the same bench and then reads
 * the figures, so the state those commands leave behind is the input under test. Order matters:
 * Split, YCbCr, Transform and Restore must follow the loading before source and rebuilt picture
 * can be compared. Expected values come from hand-worked cases, a separate reference pipeline or
 * sums over pane pixels. A table of command sequences covers the states in which a comparison is
 * refused.
 */
#include "codec/loss_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "codec/commands.h"
#include "codec/rebuild_quality.h"
#include "naive_reference.h"
#include "test_support.h"

namespace wavebench {
namespace {

// Needs a picture shown first. Restore has to follow Transform, or the comparison figures report
// NoRestore.
void runCycle(Workbench& bench) {
    for (Command command : {Command::Split, Command::YCbCr, Command::Transform, Command::Restore}) {
        runCommand(bench, command);
    }
}

// One grey level everywhere: every detail coefficient is 0 before any threshold, so the
// threshold drops none of them, though all are 0 after the transform.
TEST(LossFiguresTest, UniformGreyAfterAFullCycle) {
    Workbench bench;
    // The texts are threshold, then level count, and the figures below are indexed Cr, Y, Cb. Cr's
    // count 4 leaves a corner of 128 >> 4 = 8, so 16384 - 64 = 16320 details; Y's count 5 leaves
    // 16384 - 16 = 16368.
    bench.settings[Channel::Cr] = {"5", "4"};
    bench.settings[Channel::Y] = {"0", "5"};
    bench.settings[Channel::Cb] = {"5", "7"};
    showPicture(bench, {128, 128, std::vector<ColourWord>(128 * 128, colourWord(90, 90, 90))});
    runCycle(bench);
    const LossFigures figures = lossFigures(bench);
    // Corners of 8 x 8, 4 x 4 and 1 x 1 averages.
    EXPECT_EQ(figures.threshold[0].zeroed, (DetailCount{16320, 16320}));
    EXPECT_EQ(figures.threshold[1].zeroed, (DetailCount{16368, 16368}));
    EXPECT_EQ(figures.threshold[2].zeroed, (DetailCount{16383, 16383}));
    // The overall count adds the channels: 16320 + 16368 + 16383 = 49071.
    EXPECT_EQ(figures.thresholdOverall.zeroed, (DetailCount{49071, 49071}));
    EXPECT_EQ(figures.thresholdOverall.dropped, (DetailCount{0, 49071}));
    // With no detail energy before the threshold the share is defined as 1, not 0 / 0.
    EXPECT_EQ(figures.thresholdOverall.energy.share(), 1.0);
    // Y's averages are one value apart from its zero details: two values, 16 and 16368.
    const double p = 16.0 / 16384.0;
    EXPECT_NEAR(figures.entropy[1], -(p * std::log2(p) + (1 - p) * std::log2(1 - p)), 1e-12);
    // A rebuild without error has an infinite PSNR. isinf also accepts minus infinity, hence the
    // check of the sign.
    EXPECT_TRUE(std::isinf(figures.psnr.overall) && figures.psnr.overall > 0);
}

// A picture of flat patches, noisy patches and edges, maybe smaller than the pane so the
// background surrounds it: zeros of every kind.
Picture randomPicture(std::mt19937& random) {
    // The gap table expects an SSIM for a finished cycle of such a picture, so the sides must not
    // shrink to the 10 columns that are too narrow for the SSIM window.
    std::uniform_int_distribution<int> side(12, 160);
    std::uniform_int_distribution<int> level(0, 255);
    std::uniform_int_distribution<int> noise(-12, 12);
    Picture picture;
    picture.width = side(random);
    picture.height = side(random);
    const ColourWord flat = colourWord(level(random), level(random), level(random));
    const int edge = picture.width / 2;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (y < picture.height / 3) {
                picture.pixels.push_back(flat);
            } else if (x < edge) {
                // With noise of at most 12 the bases used here stay within 48 and 212, so the
                // clamp acts only if a base nearer to 0 or 255 is added.
                const auto near = [&](int base) {
                    return std::clamp(base + noise(random), 0, 255);
                };
                picture.pixels.push_back(colourWord(near(120), near(60), near(200)));
            } else {
                // Diagonal stripes, three bright pixels and then four dark ones, give sharp edges
                // and large details.
                picture.pixels.push_back((x + y) % 7 < 3 ? colourWord(250, 250, 250)
                                                         : colourWord(10, 30, 20));
            }
        }
    }
    return picture;
}

// Reads the pane, not the Picture, so the reference pipeline also gets the background around a
// small picture.
reference::Raster rasterOf(const Pane& pane) {
    return {pane.words().begin(), pane.words().end()};
}

// The threshold figures against a count of our own: the plain reference pipeline run at
// threshold 0 and at the real thresholds, compared position by position.
TEST(LossFiguresTest, ThresholdFiguresMatchAnIndependentCount) {
    std::mt19937 random = testing::seededGenerator(19);
    std::uniform_int_distribution<int> threshold(0, 40);
    std::uniform_int_distribution<int> count(1, 7);
    for (int round = 0; round < 6; ++round) {
        Workbench bench;
        reference::Settings settings{};
        for (Channel channel : kChannels) {
            // The channel's enum value is the index into the reference settings and, further down,
            // into the planes and figures, so both sides must keep the same channel order.
            const auto c = static_cast<std::size_t>(channel);
            settings.thresholds[c] = threshold(random);
            settings.counts[c] = count(random);
            bench.settings[channel] = {std::to_string(settings.thresholds[c]),
                                       std::to_string(settings.counts[c])};
        }
        showPicture(bench, randomPicture(random));
        const reference::Raster source = rasterOf(bench.panes[PaneId::Picture1]);
        runCycle(bench);

        // The same level counts with threshold 0 give the coefficients before the threshold. A
        // detail that is 0 in the real run but not in this one was dropped by the threshold.
        reference::Settings unthresholded = settings;
        unthresholded.thresholds = {0, 0, 0};
        const auto before = reference::runPipeline(source, unthresholded).waves;
        const auto after = reference::runPipeline(source, settings).waves;
        const LossFigures figures = lossFigures(bench);
        std::int64_t droppedAll = 0;
        std::int64_t detailsAll = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            const int corner = reference::kSide >> settings.counts[c];
            std::int64_t dropped = 0;
            std::int64_t zeroed = 0;
            std::int64_t details = 0;
            double energyBefore = 0.0;
            double energyAfter = 0.0;
            for (int y = 0; y < reference::kSide; ++y) {
                for (int x = 0; x < reference::kSide; ++x) {
                    if (x < corner && y < corner) continue;
                    // Rows are kPlaneSide elements apart, not kSide: the plane is stored with its
                    // own stride, and the loops visit just the transformed region.
                    const std::size_t at = x + static_cast<std::size_t>(reference::kPlaneSide) * y;
                    ++details;
                    // Zeroed includes details that were 0 anyway; dropped leaves those out, so it
                    // cannot exceed zeroed.
                    zeroed += after[c][at] == 0.0f;
                    dropped += after[c][at] == 0.0f && before[c][at] != 0.0f;
                    energyBefore += double(before[c][at]) * before[c][at];
                    energyAfter += double(after[c][at]) * after[c][at];
                }
            }
            const ThresholdEffect& effect = figures.threshold[c];
            EXPECT_EQ(effect.dropped, (DetailCount{dropped, details})) << c << testing::seedNote();
            EXPECT_EQ(effect.zeroed, (DetailCount{zeroed, details})) << c << testing::seedNote();
            const double kept = energyBefore == 0.0 ? 1.0 : energyAfter / energyBefore;
            EXPECT_NEAR(effect.energy.share(), kept, 1e-12) << c << testing::seedNote();
            droppedAll += dropped;
            detailsAll += details;
        }
        // The overall share has to come from summed counts, not from a mean of the three shares,
        // because channels differ in size: on a side of 128, count 1 has 12288 details and count 7
        // has 16383.
        EXPECT_EQ(figures.thresholdOverall.dropped, (DetailCount{droppedAll, detailsAll}));
    }
}

// The figures describe the transform as it ran: field texts typed since change nothing.
TEST(LossFiguresTest, FieldTextsTypedAfterTheTransformChangeNoFigure) {
    std::mt19937 random = testing::seededGenerator(20);
    Workbench bench;
    showPicture(bench, randomPicture(random));
    runCycle(bench);
    const LossFigures figures = lossFigures(bench);
    // If the figures read the fields now, Y would have a 64 x 64 corner and 12288 details, and
    // Cr's texts would give no number at all.
    bench.settings[Channel::Y] = {"0", "1"};
    bench.settings[Channel::Cr] = {"abc", ""};
    const LossFigures typed = lossFigures(bench);
    for (std::size_t c = 0; c < 3; ++c) {
        EXPECT_EQ(typed.threshold[c].dropped, figures.threshold[c].dropped);
        EXPECT_EQ(typed.threshold[c].zeroed, figures.threshold[c].zeroed);
        EXPECT_EQ(typed.threshold[c].energy.share(), figures.threshold[c].energy.share());
        EXPECT_EQ(typed.entropy[c], figures.entropy[c]);
    }
    // NaN is unequal to itself, so this also fails if the figures were missing both times.
    EXPECT_EQ(typed.psnr.overall, figures.psnr.overall);
}

// The pane's background around a small picture is not part of what is compared.
TEST(LossFiguresTest, SmallPictureIsComparedOverItsOwnPixels) {
    std::mt19937 random = testing::seededGenerator(21);
    std::uniform_int_distribution<int> level(0, 255);
    Picture picture{16, 24, {}};
    for (int i = 0; i < 16 * 24; ++i) {
        picture.pixels.push_back(colourWord(level(random), level(random), level(random)));
    }
    Workbench bench;
    showPicture(bench, picture);
    runCycle(bench);

    const Pane& source = bench.panes[PaneId::Picture1];
    const Pane& rebuilt = bench.panes[PaneId::PictureF];
    double squared = 0.0;
    // Panes of exactly the picture's size hold no background, so measuring them gives the expected
    // values below. The copy relies on the picture lying at the pane's top-left corner.
    Pane ownSource(16, 24);
    Pane ownRebuilt(16, 24);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 16; ++x) {
            ownSource.pset(x, y, source.point(x, y));
            ownRebuilt.pset(x, y, rebuilt.point(x, y));
            // The three colours sit in the low three bytes of the word. Their order does not
            // matter here, as the squares go into one sum.
            for (int colour = 0; colour < 3; ++colour) {
                const int d = ((source.point(x, y) >> (8 * colour)) & 0xFF) -
                              ((rebuilt.point(x, y) >> (8 * colour)) & 0xFF);
                squared += d * d;
            }
        }
    }
    // The mean is over 3 * 16 * 24 = 1152 colour samples, not over pixels.
    const double own = 10.0 * std::log10(255.0 * 255.0 / (squared / (3.0 * 16 * 24)));

    const LossFigures figures = lossFigures(bench);
    EXPECT_EQ(figures.compared.width, 16);
    EXPECT_EQ(figures.compared.height, 24);
    EXPECT_NEAR(figures.psnr.overall, own, 1e-9);
    const RebuildQuality quality = rebuildQuality(bench);
    EXPECT_EQ(quality.ssim.mean, colourSsim(ownSource, ownRebuilt).mean);
    EXPECT_EQ(quality.limitedPsnr.overall, limitedSourcePsnr(ownSource, ownRebuilt).overall);
}

// The height of 40 is no obstacle; one side that is too short is enough. The cycle itself is
// complete, so gap stays None and the PSNR, which needs no window, is still given.
TEST(LossFiguresTest, PictureNarrowerThanTheSsimWindowHasNoSsim) {
    Workbench bench;
    showPicture(bench, {10, 40, std::vector<ColourWord>(400, colourWord(1, 2, 3))});
    runCycle(bench);
    const RebuildQuality quality = rebuildQuality(bench);
    EXPECT_EQ(quality.gap, FiguresGap::None);
    EXPECT_EQ(quality.ssimGap, FiguresGap::PictureTooSmall);
    EXPECT_TRUE(std::isnan(quality.ssim.mean));
    EXPECT_FALSE(std::isnan(quality.limitedPsnr.overall));
}

// A state without a finished cycle of the picture shown compares nothing.
struct GapRow {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    std::vector<const char*> steps;  // "load", "load2" (another picture) or a command name
    // Expected gap for figures that compare source and rebuilt picture, such as PSNR and SSIM.
    FiguresGap rebuild;
    // Expected gap for figures taken from the transform alone, such as entropy.
    FiguresGap transform;
};

// The transform gap closes with the first transform and stays closed after a new load or a clear.
// The rebuild gap is stricter: the picture shown must be the one that was split, transformed and
// then restored. In channels_of_the_first_picture the transform runs after load2 but on channels
// of the first picture, so it does not count. In restore_after_clear even loading the same picture
// again does not renew the link. Where several things are lacking, an absent picture is reported
// before an absent transform, and that before an absent restore.
const std::vector<GapRow> kGapRows = {
    {"nothing", {}, FiguresGap::NoPicture, FiguresGap::NoTransform},
    {"load_alone", {"load"}, FiguresGap::NoTransform, FiguresGap::NoTransform},
    {"transform_without_restore",
     {"load", "split", "ycbcr", "transform"},
     FiguresGap::NoRestore,
     FiguresGap::None},
    {"second_transform",
     {"load", "split", "ycbcr", "transform", "restore", "transform"},
     FiguresGap::NoRestore,
     FiguresGap::None},
    {"finished",
     {"load", "split", "ycbcr", "transform", "restore"},
     FiguresGap::None,
     FiguresGap::None},
    {"another_load",
     {"load", "split", "ycbcr", "transform", "restore", "load2"},
     FiguresGap::NoTransform,
     FiguresGap::None},
    {"channels_of_the_first_picture",
     {"load", "split", "ycbcr", "load2", "transform", "restore"},
     FiguresGap::NoTransform,
     FiguresGap::None},
    {"cleared",
     {"load", "split", "ycbcr", "transform", "restore", "clear"},
     FiguresGap::NoPicture,
     FiguresGap::None},
    {"restore_after_clear",
     {"load", "split", "ycbcr", "transform", "clear", "load", "restore"},
     FiguresGap::NoTransform,
     FiguresGap::None},
};

class FiguresGapTest : public ::testing::TestWithParam<GapRow> {};

TEST_P(FiguresGapTest, SaysWhyNothingIsCompared) {
    Workbench bench;
    // A fixed seed is enough, as the expectations depend on the sequence of steps and not on the
    // pixels.
    std::mt19937 random(7);
    const Picture first = randomPicture(random);
    const Picture second = randomPicture(random);
    // Building a std::string makes the comparisons below compare text; two const char* would
    // compare addresses.
    for (const std::string step : GetParam().steps) {
        if (step == "load") {
            showPicture(bench, first);
        } else if (step == "load2") {
            showPicture(bench, second);
        } else {
            // Other steps must be names that commandByName knows, since its result is dereferenced
            // at once.
            runCommand(bench, *commandByName(step));
        }
    }
    const LossFigures figures = lossFigures(bench);
    EXPECT_EQ(figures.rebuildGap, GetParam().rebuild);
    EXPECT_EQ(figures.transformGap, GetParam().transform);
    // A figure is NaN exactly when its gap is set, so a refused comparison cannot pass for a
    // measured value.
    EXPECT_EQ(std::isnan(figures.psnr.overall), GetParam().rebuild != FiguresGap::None);
    EXPECT_EQ(std::isnan(rebuildQuality(bench).ssim.mean), GetParam().rebuild != FiguresGap::None);
    EXPECT_EQ(std::isnan(figures.entropyOverall), GetParam().transform != FiguresGap::None);
}

INSTANTIATE_TEST_SUITE_P(States, FiguresGapTest, ::testing::ValuesIn(kGapRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The transform's input survives the restore that paints over it, so a second look at the
// figures after any later command still has the values before the threshold.
TEST(LossFiguresTest, InputPutAsideByLaterCommandsKeepsTheFigures) {
    std::mt19937 random = testing::seededGenerator(22);
    Workbench bench;
    showPicture(bench, randomPicture(random));
    for (Command command : {Command::Split, Command::YCbCr, Command::Transform}) {
        runCommand(bench, command);
    }
    // Taken before Restore has run, as the reference for the later readings.
    const ThresholdEffect right = lossFigures(bench).thresholdOverall;
    // Transform is left out on purpose of this list, since a new one would bring new figures. The
    // second Restore runs after Clear, when the panes no longer show the picture.
    for (Command command : {Command::Restore, Command::YCbCr, Command::Clear, Command::Restore}) {
        runCommand(bench, command);
        const ThresholdEffect later = lossFigures(bench).thresholdOverall;
        EXPECT_EQ(later.dropped, right.dropped) << commandName(command);
        EXPECT_EQ(later.energy.share(), right.energy.share()) << commandName(command);
    }
}

}  // namespace
}  // namespace wavebench
