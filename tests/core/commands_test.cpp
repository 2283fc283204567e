#include "codec/commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <random>
#include <string>

#include "plane_bits.h"
#include "test_support.h"

namespace wavebench {
namespace {

constexpr ColourWord kBackground = 0x00F0F0F0;

void paintSource(Workbench& bench, const std::function<ColourWord(int, int)>& word) {
    Pane& source = bench.panes[PaneId::Picture1];
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) source.pset(x, y, word(x, y));
    }
}

void run(Workbench& bench, std::initializer_list<Command> commands) {
    for (Command command : commands) runCommand(bench, command);
}

// Every pixel of a pane equal to expected(x, y); reports the first one that is not.
::testing::AssertionResult paneIs(const Pane& pane,
                                  const std::function<ColourWord(int, int)>& expected) {
    for (int y = 0; y < pane.height(); ++y) {
        for (int x = 0; x < pane.width(); ++x) {
            if (pane.point(x, y) != expected(x, y)) {
                return ::testing::AssertionFailure()
                       << "at " << x << "," << y << ": " << pane.point(x, y) << " instead of "
                       << expected(x, y);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult paneIs(const Pane& pane, ColourWord word) {
    return paneIs(pane, [word](int, int) { return word; });
}

// A uniform grey picture gives Y = L and Cr = Cb = 128 everywhere, so every detail
// coefficient is 0 and each coefficient pane is black except a square of red of
// intensity L (the word L) in its top-left corner, 128 / 2^n on a side.
struct GreyTransformCase {
    const char* name;
    const char* countCr;
    const char* countY;
    const char* countCb;
    const char* shownCr;  // the field texts after the command
    const char* shownY;
    const char* shownCb;
    int sideCr, sideY, sideCb;
};

std::ostream& operator<<(std::ostream& out, const GreyTransformCase& c) {
    return out << c.name;
}

class GreyTransformTest : public ::testing::TestWithParam<GreyTransformCase> {};

TEST_P(GreyTransformTest, RedSquareOnBlack) {
    const GreyTransformCase& c = GetParam();
    constexpr int kLevel = 90;
    Workbench bench;
    bench.settings[Channel::Cr].levelCount = c.countCr;
    bench.settings[Channel::Y].levelCount = c.countY;
    bench.settings[Channel::Cb].levelCount = c.countCb;
    paintSource(bench, [](int, int) { return kLevel * 65793; });
    run(bench, {Command::Split, Command::YCbCr, Command::Transform});

    EXPECT_EQ(bench.settings[Channel::Cr].levelCount, c.shownCr);
    EXPECT_EQ(bench.settings[Channel::Y].levelCount, c.shownY);
    EXPECT_EQ(bench.settings[Channel::Cb].levelCount, c.shownCb);
    const auto redSquare = [](int side, ColourWord level) {
        return [=](int x, int y) { return (x < side && y < side) ? level : 0; };
    };
    EXPECT_TRUE(paneIs(bench.panes[PaneId::PictureWCr], redSquare(c.sideCr, 128)));
    EXPECT_TRUE(paneIs(bench.panes[PaneId::PictureWY], redSquare(c.sideY, kLevel)));
    EXPECT_TRUE(paneIs(bench.panes[PaneId::PictureWCb], redSquare(c.sideCb, 128)));

    // The planes beyond the 128 x 128 panes are never written.
    for (Channel channel : kChannels) {
        for (int k = 0; k < Plane::kSide; ++k) {
            for (int edge = 128; edge < Plane::kSide; ++edge) {
                ASSERT_EQ(bench.wave(channel).at(edge, k), 0.0f) << edge << "," << k;
                ASSERT_EQ(bench.wave(channel).at(k, edge), 0.0f) << k << "," << edge;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Counts, GreyTransformTest,
    ::testing::Values(
        GreyTransformCase{"defaults", "4", "5", "4", "4", "5", "4", 8, 4, 8},
        GreyTransformCase{"y_eight_runs_seven", "4", "8", "4", "4", "7", "4", 8, 1, 8},
        GreyTransformCase{"cb_zero_runs_one", "4", "5", "0", "4", "5", "1", 8, 4, 64},
        GreyTransformCase{"seven_point_zero_stays", "7.0", "5", "4", "7.0", "5", "4", 1, 4, 8},
        GreyTransformCase{"one_and_a_half_runs_two", "1.5", "2.5", "abc", "1.5", "2.5", "1", 32, 32,
                          64}),
    [](const auto& info) { return std::string(info.param.name); });

// The count fields are corrected before the first channel is touched: panes too large for a
// plane stop the command inside the Cr channel, and by then CountCb already reads "1".
TEST(CommandOrderTest, CountsCorrectedFirst) {
    for (Command command : {Command::Transform, Command::Restore}) {
        Workbench bench;
        bench.panes = Panes(160, 160);
        bench.settings[Channel::Cb].levelCount = "0";
        bench.settings[Channel::Y].levelCount = "9";
        EXPECT_ANY_THROW(runCommand(bench, command)) << commandName(command);
        EXPECT_EQ(bench.settings[Channel::Cb].levelCount, "1") << commandName(command);
        EXPECT_EQ(bench.settings[Channel::Y].levelCount, "7") << commandName(command);
    }
}

// Zero planes rebuild to level 16 everywhere; UnYCbCr of Y = Cb = Cr = 16 gives R 16,
// G 131.808 -> 132, B 16.
TEST(RestoreCommandTest, UntransformedPaints16) {
    Workbench bench;
    runCommand(bench, Command::Restore);
    for (PaneId id : {PaneId::PictureCr, PaneId::PictureY, PaneId::PictureCb}) {
        EXPECT_TRUE(paneIs(bench.panes[id], 0x101010)) << paneName(id);
    }
    EXPECT_TRUE(paneIs(bench.panes[PaneId::PictureR], 16));
    EXPECT_TRUE(paneIs(bench.panes[PaneId::PictureG], 132 * 256));
    EXPECT_TRUE(paneIs(bench.panes[PaneId::PictureB], 16 * 65536));
    EXPECT_TRUE(paneIs(bench.panes[PaneId::PictureF], 132 * 256 + 16 + 16 * 65536));
}

// Grey pictures whose level is constant over every 32 x 32 tile keep every difference of
// up to five levels at 0, so the default settings rebuild them exactly (levels are first
// held within 16..234 by the split).
struct GreyCycleCase {
    const char* name;
    std::function<int(int, int)> level;
};

std::ostream& operator<<(std::ostream& out, const GreyCycleCase& c) {
    return out << c.name;
}

class GreyCycleTest : public ::testing::TestWithParam<GreyCycleCase> {};

TEST_P(GreyCycleTest, DefaultsRebuildGrey) {
    const GreyCycleCase& c = GetParam();
    const auto held = [&](int x, int y) { return std::clamp(c.level(x, y), 16, 234); };
    Workbench bench;
    paintSource(bench, [&](int x, int y) { return c.level(x, y) * 65793; });
    run(bench, {Command::Split, Command::YCbCr, Command::Transform, Command::Restore});
    EXPECT_TRUE(
        paneIs(bench.panes[PaneId::PictureF], [&](int x, int y) { return held(x, y) * 65793; }));
    EXPECT_TRUE(paneIs(bench.panes[PaneId::PictureR], held));
    EXPECT_TRUE(
        paneIs(bench.panes[PaneId::PictureY], [&](int x, int y) { return held(x, y) * 65793; }));
    EXPECT_TRUE(paneIs(bench.panes[PaneId::PictureCr], 128 * 65793));
    EXPECT_TRUE(paneIs(bench.panes[PaneId::PictureCb], 128 * 65793));
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, GreyCycleTest,
    ::testing::Values(
        GreyCycleCase{"uniform16", [](int, int) { return 16; }},
        GreyCycleCase{"uniform234", [](int, int) { return 234; }},
        GreyCycleCase{"uniform255_held", [](int, int) { return 255; }},
        GreyCycleCase{"uniform0_held", [](int, int) { return 0; }},
        GreyCycleCase{"tiles32", [](int x, int y) { return 16 + 13 * ((x / 32) * 4 + y / 32); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A colour picture whose channel levels all lie within 16..234 (components 60..200 give
// Cr and Cb within 56..200), transformed with every threshold at 0.
class ColourCycleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::mt19937 random = testing::seededGenerator(2024);
        std::uniform_int_distribution<int> level(60, 200);
        paintSource(bench_, [&](int, int) {
            return colourWord(level(random), level(random), level(random));
        });
        for (Channel channel : kChannels) bench_.settings[channel].threshold = "0";
        run(bench_, {Command::Split, Command::YCbCr});
        analysed_ = bench_.panes;
        runCommand(bench_, Command::Transform);
    }

    Workbench bench_;
    Panes analysed_;
};

// A sweep resets its workbench rather than making a new one: after a whole cycle, with
// the channels the restore painted over kept aside, it must hold what a new one holds.
TEST_F(ColourCycleTest, ResetGivesANewWorkbench) {
    bench_.settings[Channel::Y].levelCount = "2";
    runCommand(bench_, Command::Restore);
    ASSERT_FALSE(bench_.cycle.inputInPanes);
    resetWorkbench(bench_);
    const Workbench fresh;
    EXPECT_EQ(bench_.panes, fresh.panes);
    for (Channel channel : kChannels) {
        EXPECT_EQ(bench_.settings[channel].threshold, fresh.settings[channel].threshold);
        EXPECT_EQ(bench_.settings[channel].levelCount, fresh.settings[channel].levelCount);
        EXPECT_TRUE(test::sameBits(bench_.wave(channel), fresh.wave(channel)));
    }
    const CycleState& cycle = bench_.cycle;
    EXPECT_EQ(cycle.picture, fresh.cycle.picture);
    EXPECT_EQ(cycle.pictureSerial, fresh.cycle.pictureSerial);
    EXPECT_EQ(cycle.loads, fresh.cycle.loads);
    EXPECT_EQ(cycle.rgbSerial, fresh.cycle.rgbSerial);
    EXPECT_EQ(cycle.channelSerial, fresh.cycle.channelSerial);
    EXPECT_EQ(cycle.channels, fresh.cycle.channels);
    EXPECT_FALSE(cycle.lastTransform.has_value());
    EXPECT_EQ(cycle.restoredSinceTransform, fresh.cycle.restoredSinceTransform);
    EXPECT_EQ(cycle.inputInPanes, fresh.cycle.inputInPanes);
    EXPECT_EQ(cycle.keptInput, fresh.cycle.keptInput);
}

TEST_F(ColourCycleTest, RestoreIsExact) {
    SCOPED_TRACE(testing::seedNote());
    runCommand(bench_, Command::Restore);
    for (PaneId id : {PaneId::PictureCr, PaneId::PictureY, PaneId::PictureCb}) {
        EXPECT_EQ(bench_.panes[id], analysed_[id]) << paneName(id);
    }
}

TEST_F(ColourCycleTest, RepeatGivesSameBits) {
    SCOPED_TRACE(testing::seedNote());
    const Workbench afterTransform = bench_;
    runCommand(bench_, Command::Transform);
    for (Channel channel : kChannels) {
        EXPECT_TRUE(test::sameBits(bench_.wave(channel), afterTransform.wave(channel)));
    }
    EXPECT_TRUE(bench_.panes == afterTransform.panes);

    runCommand(bench_, Command::Restore);
    const Panes first = bench_.panes;
    runCommand(bench_, Command::Restore);
    EXPECT_TRUE(bench_.panes == first);
}

// The clear empties every pane but not the planes, and the restore rebuilds from those.
TEST_F(ColourCycleTest, RestoreAfterClear) {
    SCOPED_TRACE(testing::seedNote());
    Workbench direct = bench_;
    runCommand(direct, Command::Restore);

    runCommand(bench_, Command::Clear);
    for (PaneId id : kAllPanes) EXPECT_TRUE(paneIs(bench_.panes[id], kBackground)) << paneName(id);
    for (Channel channel : kChannels) {
        EXPECT_TRUE(test::sameBits(bench_.wave(channel), direct.wave(channel)));
    }
    runCommand(bench_, Command::Restore);
    for (PaneId id : {PaneId::PictureCr, PaneId::PictureY, PaneId::PictureCb, PaneId::PictureR,
                      PaneId::PictureG, PaneId::PictureB, PaneId::PictureF}) {
        EXPECT_EQ(bench_.panes[id], direct.panes[id]) << paneName(id);
    }
}

// R 200, G 100, B 50 everywhere gives Cr 183, Y 124, Cb 85 and, with five levels, a Y plane
// of 124 in its 4 x 4 corner and 0 elsewhere. Restored with CountY changed to 4, the 8 x 8
// corner is taken for level-4 averages: 124 for the top-left 64 x 64 pixels, 0 (painted
// as 16) for the rest. Cr and Cb are rebuilt as usual. UnYCbCr of Y 16, Cb 85, Cr 183:
// G round(-7.942) -> 16, R round(91.405) = 91, B round(-58.476) -> 16.
TEST(RestoreCommandTest, ChangedCountHitsOneChannel) {
    Workbench bench;
    paintSource(bench, [](int, int) { return colourWord(200, 100, 50); });
    run(bench, {Command::Split, Command::YCbCr, Command::Transform});
    bench.settings[Channel::Y].levelCount = "4";
    runCommand(bench, Command::Restore);

    const auto topLeft = [](int x, int y) { return x < 64 && y < 64; };
    EXPECT_TRUE(paneIs(bench.panes[PaneId::PictureCr], 183 * 65793));
    EXPECT_TRUE(paneIs(bench.panes[PaneId::PictureCb], 85 * 65793));
    EXPECT_TRUE(paneIs(bench.panes[PaneId::PictureY],
                       [&](int x, int y) { return (topLeft(x, y) ? 124 : 16) * 65793; }));
    EXPECT_TRUE(paneIs(bench.panes[PaneId::PictureF], [&](int x, int y) {
        return topLeft(x, y) ? colourWord(199, 100, 50) : colourWord(91, 16, 16);
    }));
}

// A front end repaints only the panes panesChangedBy names, so no other pane may change:
// every pane starts with words no command paints, from random colours.
class ChangedPanesTest : public ::testing::TestWithParam<Command> {};

TEST_P(ChangedPanesTest, NoOtherPaneChanges) {
    SCOPED_TRACE(testing::seedNote());
    std::mt19937 random = testing::seededGenerator(41);
    std::uniform_int_distribution<ColourWord> colour(0, 0xFFFFFF);
    Workbench bench;
    for (PaneId id : kAllPanes) {
        Pane& pane = bench.panes[id];
        for (int y = 0; y < pane.height(); ++y) {
            for (ColourWord& word : pane.row(y)) word = colour(random) | 0x01000000;
        }
    }
    const Panes before = bench.panes;
    runCommand(bench, GetParam());
    const auto changes = panesChangedBy(GetParam());
    for (PaneId id : kAllPanes) {
        if (std::find(changes.begin(), changes.end(), id) == changes.end()) {
            EXPECT_EQ(bench.panes[id], before[id]) << paneName(id) << " changed";
        } else {
            EXPECT_NE(bench.panes[id], before[id]) << paneName(id) << " is listed but kept";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, ChangedPanesTest,
                         ::testing::Values(Command::Split, Command::YCbCr, Command::Transform,
                                           Command::Restore, Command::Clear),
                         [](const ::testing::TestParamInfo<Command>& info) {
                             return std::string(commandName(info.param));
                         });

}  // namespace
}  // namespace wavebench
