/*
 * Checks how the words of a sweep's command line become the ordered list of settings to run.
 * Arguments are parsed into a SweepRequest, sweepGrid() expands that into settings, and the tests
 * compare them in exact sequence, because the run order is part of what is promised. Refusals are
 * expected as a UsageError from the parsing itself, before sweepGrid() is called. The tests share
 * no state, only the small helpers that fill in valid arguments or make long lists.
 */
#include "frontend/sweep/sweep_options.h"

#include <gtest/gtest.h>

#include "cli/arguments.h"

namespace wavebench {
namespace {

using Triple = std::array<int, 3>;

// Order and repeats are kept, so comparing the result checks the run order and the number of
// settings, while counts and codec stay out of the comparison.
std::vector<Triple> thresholdsOf(const std::vector<SweepSetting>& grid) {
    std::vector<Triple> thresholds;
    for (const SweepSetting& setting : grid) thresholds.push_back(setting.thresholds);
    return thresholds;
}

// The input and --out come first, so a UsageError is down to the options under test. These follow
// them: a lone "--thresholds" ends the line without a value, and "--out=" is refused although a
// good --out came before it.
SweepRequest parsed(std::vector<std::string> options) {
    options.insert(options.begin(), {"pictures", "--out", "o"});
    return parseSweepArguments(options);
}

TEST(SweepOptionsTest, DefaultGrid) {
    const SweepRequest request = parseSweepArguments({"a.png", "folder", "--out", "o"});
    EXPECT_EQ(request.inputs, (std::vector<std::string>{"a.png", "folder"}));
    EXPECT_EQ(request.outDir, "o");
    // Zero stands for no --jobs given; it cannot be asked for, as "--jobs 0" is refused.
    EXPECT_EQ(request.jobs, 0u);
    const std::vector<SweepSetting> grid = sweepGrid(request);
    ASSERT_EQ(grid.size(), 9u);
    const int expected[] = {0, 1, 2, 4, 8, 16, 32, 64, 128};
    for (std::size_t i = 0; i < grid.size(); ++i) {
        EXPECT_EQ(grid[i].thresholds, (Triple{expected[i], expected[i], expected[i]}));
        EXPECT_EQ(grid[i].counts, (Triple{4, 5, 4}));
    }
}

TEST(SweepOptionsTest, OwnListsAreAxesOfAProduct) {
    struct Case {
        std::vector<std::string> options;
        std::vector<Triple> thresholds;  // Cr, Y, Cb of each setting, in run order
    };
    // Channels without a list of their own move together on the shared one, so "0,4,16" gives 3
    // settings, not 27. With --thresholds 1,2, Cb 5,6 and Cr 7, only Y is left to take the shared
    // values: 2 x 1 x 2 = 4 settings.
    const std::vector<Case> cases = {
        {{"--thresholds", "0,4,16"}, {{0, 0, 0}, {4, 4, 4}, {16, 16, 16}}},
        {{"--thresholds=-3,+2"}, {{-3, -3, -3}, {2, 2, 2}}},
        // Cr and Cb share the single value, Y has its own list.
        {{"--thresholds", "10", "--thresholds-y", "0,8"}, {{10, 0, 10}, {10, 8, 10}}},
        // Shared axis (Y) outermost, then Cr, then Cb fastest.
        {{"--thresholds", "1,2", "--thresholds-cb", "5,6", "--thresholds-cr", "7"},
         {{7, 1, 5}, {7, 1, 6}, {7, 2, 5}, {7, 2, 6}}},
        // Every channel with its own list: --thresholds plays no part.
        {{"--thresholds", "99", "--thresholds-cr", "1,2", "--thresholds-y", "3", "--thresholds-cb",
          "4,5"},
         {{1, 3, 4}, {1, 3, 5}, {2, 3, 4}, {2, 3, 5}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(thresholdsOf(sweepGrid(parsed(c.options))), c.thresholds)
            << ::testing::PrintToString(c.options);
    }
}

TEST(SweepOptionsTest, CountsTimesThresholds) {
    const std::vector<SweepSetting> grid = sweepGrid(
        parsed({"--thresholds", "0,8", "--counts", "1,2,3", "--counts=7,7,7", "--jobs", "3"}));
    // A second --counts adds a triple instead of replacing the first. The counts are the outermost
    // axis: both thresholds run with 1,2,3 before either runs with 7,7,7.
    const std::vector<SweepSetting> expected = {
        {{0, 0, 0}, {1, 2, 3}},
        {{8, 8, 8}, {1, 2, 3}},
        {{0, 0, 0}, {7, 7, 7}},
        {{8, 8, 8}, {7, 7, 7}},
    };
    EXPECT_EQ(grid, expected);
    EXPECT_EQ(parsed({"--jobs", "3"}).jobs, 3u);
}

TEST(SweepOptionsTest, BadValuesAreRefused) {
    // Several of these sit just past what other tests accept: counts of 0 and 8 where 1 and 7 are
    // taken, and 40000 where thresholds from -32768 to 32767 are. Empty fields, trailing blanks
    // and a capital in "Rate" are refused, not tidied up.
    const std::vector<std::vector<std::string>> bad = {
        {"--thresholds", "1,,2"}, {"--thresholds", "1.5"},   {"--thresholds", "x"},
        {"--thresholds", ""},     {"--thresholds", "40000"}, {"--thresholds", "1 "},
        {"--thresholds-y", "2,"}, {"--counts", "4,5"},       {"--counts", "4,5,4,4"},
        {"--counts", "0,5,4"},    {"--counts", "4,8,4"},     {"--jobs", "0"},
        {"--jobs", "-2"},         {"--jobs", "two"},         {"--diff"},
        {"--thresholds-q", "1"},  {"--thresholds"},          {"--out="},
        {"--plot", "Rate"},       {"--plot", "bits"},        {"--plot"},
    };
    for (const auto& options : bad) {
        EXPECT_THROW(parsed(options), UsageError) << ::testing::PrintToString(options);
    }
    // These go straight to the parser, since parsed() would supply the very input or folder that
    // has to be absent.
    EXPECT_THROW(parseSweepArguments({"--out", "o"}), UsageError);      // nothing to sweep
    EXPECT_THROW(parseSweepArguments({"a.png"}), UsageError);           // nowhere to write
    EXPECT_THROW(parseSweepArguments({"a.png", "--out"}), UsageError);  // folder missing
}

// "first,first+1,...,first+n-1"
std::string countingList(int n, int first = 0) {
    // The first number goes in without a comma, so the list has no empty field, which the parser
    // would refuse; an n below 1 still gives one number.
    std::string list = std::to_string(first);
    for (int i = 1; i < n; ++i) list += "," + std::to_string(first + i);
    return list;
}

// The grid is counted before it is made: one too large is refused at once, its size named.
TEST(SweepOptionsTest, GridBeyondTheLimitIsRefusedWithItsSize) {
    const std::string list = countingList(2001);
    // The message is compared as well as the type, hence a try block; FAIL() reports the case
    // where nothing is thrown.
    try {
        parsed({"--thresholds-cr", list, "--thresholds-y", list, "--thresholds-cb", list});
        FAIL() << "a grid of 2001^3 settings was taken";
    } catch (const UsageError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "the grid has 8012006001 settings, more than the 1000000 a sweep runs");
    }
    // The counts multiply in; at the limit itself the sweep is taken.
    const std::string hundred = countingList(100);
    EXPECT_NO_THROW(parsed({"--thresholds-cr", hundred, "--thresholds-y", hundred, "--thresholds",
                            hundred, "--thresholds-cb", "5"}));
    // Cb has no list here and takes the shared one: 100 x 100 x 100 = 1000000 settings, which the
    // second --counts doubles to 2000000.
    EXPECT_THROW(parsed({"--thresholds-cr", hundred, "--thresholds-y", hundred, "--thresholds",
                         hundred, "--counts", "1,1,1", "--counts", "2,2,2"}),
                 UsageError);
    // Past 64 bits (65536^3 thresholds x 65537 triples) the count does not wrap round to a
    // small number.
    const std::string every = countingList(65536, -32768);
    std::vector<std::string> options = {"--thresholds-cr", every, "--thresholds-y", every,
                                        "--thresholds-cb", every};
    // The bound is inclusive, so there are 65537 triples: 2^48 x 65537 = 2^64 + 2^48. They are all
    // alike, and repeated triples still count.
    for (int i = 0; i <= 65536; ++i) options.insert(options.end(), {"--counts", "1,1,1"});
    try {
        parsed(options);
        FAIL() << "a grid of 2^65 settings was taken";
    } catch (const UsageError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "the grid has 2^64 or more settings, more than the 1000000 a sweep runs");
    }
}

TEST(SweepOptionsTest, GridSizeIsTheGridsLength) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--thresholds", "0,8", "--counts", "1,2,3", "--counts=7,7,7"},
        {"--thresholds-y", "1,2,3", "--thresholds-cb", "4,5"},
        {"--thresholds-cr", "1", "--thresholds-y", "1,2", "--thresholds-cb", "4,5,6"},
        {"--codecs", "lab,jpeg", "--lab", "wavelet=53", "--lab", "step=3", "--lab-points",
         "1bpp,2bpp,3"},
    };
    for (const auto& options : cases) {
        const SweepRequest request = parsed(options);
        // The size is counted apart from the making of the grid, so a new axis or codec has to be
        // added to both. In the last case the lab gives 3 + 1 settings: wavelet=53 at each of
        // three points, and step=3 once.
        EXPECT_EQ(sweepGridSize(request), sweepGrid(request).size())
            << ::testing::PrintToString(options);
    }
}

// The lab's settings: each configuration at each point, in the order given; one that names
// its own rate or step once, as it is; and the lab's settings only where --codecs has it.
TEST(SweepOptionsTest, LabConfigurationsTimesPoints) {
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> settings;  // labSettingText of each lab setting, in order
    };
    // Without --lab this configuration is used, and without --lab-points the seven rates listed
    // below. A point with a unit, such as 2048B, becomes a rate; a bare number, such as 0.5,
    // becomes a step.
    const std::string best(kDefaultLabConfig);
    const Case cases[] = {
        {{"--codecs", "lab"},
         {best + ",rate=0.25bpp", best + ",rate=0.5bpp", best + ",rate=0.75bpp",
          best + ",rate=1bpp", best + ",rate=1.5bpp", best + ",rate=2bpp", best + ",rate=3bpp"}},
        {{"--codecs", "lab", "--lab", "wavelet=53", "--lab-points", "2048B,0.5", "--lab",
          "rate=1bpp,wavelet=97", "--lab", "step=3"},
         {"wavelet=53,rate=2048B", "wavelet=53,step=0.5", "rate=1bpp,wavelet=97", "step=3"}},
        {{"--codecs", "jpeg,wavebench"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.options));
        std::vector<std::string> settings;
        for (const SweepSetting& setting : sweepGrid(parsed(c.options))) {
            // Other codecs' settings are in the same grid; passing over them lets the case without
            // lab expect an empty list.
            if (setting.codec != SweepCodec::Lab) continue;
            // Holds although none of the cases gives --files.
            EXPECT_TRUE(setting.realFile);
            settings.push_back(labSettingText(setting));
        }
        EXPECT_EQ(settings, c.settings);
    }
    // A configuration given twice is refused, unlike a repeated --counts triple.
    const std::vector<std::vector<std::string>> bad = {
        {"--lab", "wavelet=54"},
        {"--lab", "levels=9"},
        {"--lab", "a,b"},
        {"--lab", "step=1", "--lab", "step=1"},
        {"--lab-points", "1bpp,"},
        {"--lab-points", "-1"},
        {"--lab-points", "0bpp"},
        {"--lab-points", "1kB"},
        {"--lab", "rate=1B,rate=2B"},
        {"--lab"},
    };
    for (std::vector<std::string> options : bad) {
        // Lab has to be among the codecs here, or each case would be refused for its absence and
        // the bad value would go untested.
        options.insert(options.begin(), {"--codecs", "lab"});
        EXPECT_THROW(parsed(options), UsageError) << ::testing::PrintToString(options);
    }
    // Without lab among the codecs, --lab and --lab-points would do nothing.
    EXPECT_THROW(parsed({"--codecs", "jpeg", "--lab", "wavelet=53"}), UsageError);
    // The point itself is valid, so this also shows that lab is not among the default codecs.
    EXPECT_THROW(parsed({"--lab-points", "1bpp"}), UsageError);
}

TEST(SweepOptionsTest, PlotRateUnlessZeroedAsked) {
    EXPECT_EQ(parsed({}).plot, SweepPlot::Rate);
    EXPECT_EQ(parsed({"--plot", "zeroed"}).plot, SweepPlot::Zeroed);
    EXPECT_EQ(parsed({"--plot=zeroed", "--plot", "rate"}).plot, SweepPlot::Rate);  // the last
}

TEST(SweepOptionsTest, DoubleDashEndsTheOptions) {
    // Before the "--", a --jobs without a value would be refused; after it, the word is an input
    // like any other.
    const SweepRequest request = parseSweepArguments({"--out", "o", "--", "--jobs"});
    EXPECT_EQ(request.inputs, (std::vector<std::string>{"--jobs"}));
    // Help is granted without an input or --out, both of which a sweep requires.
    EXPECT_EQ(parseSweepArguments({"--help"}).mode, Mode::Help);
}

}  // namespace
}  // namespace wavebench
