/*
 * Checks how the texts of the settings fields become numbers. NumericValue reads the number at the
 * start of a text; ReadThreshold and ReadLevelCount round such a number to a 16-bit integer, and
 * ClampCounts rewrites level-count texts that lie outside 1..7. The level-count tests clamp first
 * and read afterwards, while the threshold tests read directly, since that range is held during
 * reading. The closing tests pin the default settings and the names, panes and order of the
 * fields.
 */
#include "codec/channel_settings.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace wavebench {
namespace {

const std::string kHugeDigits = "1" + std::string(400, '0');  // 10^400, beyond a double
// This is 10^-401, far below the smallest subnormal double, so it must read as 0.
const std::string kTinyFraction = "0." + std::string(400, '0') + "1";
const std::string kSubnormal = "0." + std::string(320, '0') + "1";  // 10^-321
constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct NumericCase {
    const char* name;
    std::string text;
    double value;
};

std::ostream& operator<<(std::ostream& out, const NumericCase& c) {
    return out << c.name;
}

class NumericValueTest : public ::testing::TestWithParam<NumericCase> {};

TEST_P(NumericValueTest, ReadsLeadingNumber) {
    // The comparison is exact, so a text such as 7.01 must give the same double as the literal in
    // the table, not merely a close one.
    EXPECT_EQ(NumericValue(GetParam().text), GetParam().value);
}

// Reading stops at the first character that cannot continue the number, so 1.2.3 gives 1.2 and
// 12-3 gives 12; a text with no digits where a number should start gives 0. Numbers too large for
// a double become infinity with their sign. 9007199254740993 is 2^53 + 1, halfway between two
// doubles, and goes to the even neighbour 2^53.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumericValueTest,
    ::testing::Values(
        NumericCase{"whole", "4", 4}, NumericCase{"fraction", "2.5", 2.5},
        NumericCase{"comma_ends_the_number", "2,5", 2}, NumericCase{"trailing_letters", "3abc", 3},
        NumericCase{"minus", "-3", -3}, NumericCase{"plus", "+7", 7},
        NumericCase{"leading_spaces", "  6", 6}, NumericCase{"leading_tab", "\t8", 8},
        NumericCase{"empty", "", 0}, NumericCase{"letters", "abc", 0},
        NumericCase{"lone_minus", "-", 0}, NumericCase{"lone_plus", "+", 0},
        NumericCase{"lone_point", ".", 0}, NumericCase{"point_first", ".5", 0.5},
        NumericCase{"point_last", "5.", 5}, NumericCase{"minus_point_first", "-.5", -0.5},
        NumericCase{"second_point_ends", "1.2.3", 1.2}, NumericCase{"seven_point_zero", "7.0", 7},
        NumericCase{"seven_point_zero_one", "7.01", 7.01},
        NumericCase{"sign_after_digits_ends", "12-3", 12},
        NumericCase{"huge", kHugeDigits, kInfinity},
        NumericCase{"huge_negative", "-" + kHugeDigits, -kInfinity},
        NumericCase{"tiny", kTinyFraction, 0}, NumericCase{"subnormal", kSubnormal, 1e-321},
        NumericCase{"tie_to_even", "9007199254740993", 9007199254740992.0}),
    [](const auto& info) { return std::string(info.param.name); });

// The full stop is the decimal point whatever the C locale says.
TEST(NumericValueTest, IgnoresTheLocale) {
    // The name is copied into a string because a later setlocale call may overwrite the buffer it
    // points to.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // A failed setlocale leaves the locale as it was, so skipping here needs no restore.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no German locale installed (tools/install-deps.sh makes one)";
    }
    const double value = NumericValue("2.5");
    const double comma = NumericValue("2,5");
    // Both texts are read before this restore, because only then is the comma the decimal point. A
    // locale-bound reader would have given 2 and 2.5 instead of 2.5 and 2.
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_EQ(value, 2.5);
    EXPECT_EQ(comma, 2);
}

// A level-count text, what ClampCounts leaves in the field and the count then read.
struct CountCase {
    const char* name;
    std::string typed;
    std::string after;
    std::int16_t count;
};

std::ostream& operator<<(std::ostream& out, const CountCase& c) {
    return out << c.name;
}

class ClampCountsTest : public ::testing::TestWithParam<CountCase> {};

// The text goes into each count field in turn; the other two keep their defaults.
TEST_P(ClampCountsTest, CorrectsOutOfRange) {
    const CountCase& c = GetParam();
    for (Channel channel : kChannels) {
        SCOPED_TRACE(std::string(channelName(channel)));
        Settings settings;
        settings[channel].levelCount = c.typed;
        // A second default Settings with just this one field changed serves as the model, so a
        // clamp that spills into another channel or into a threshold shows up as a difference.
        Settings expected;
        expected[channel].levelCount = c.after;
        ClampCounts(settings);
        for (Channel other : kChannels) {
            EXPECT_EQ(settings[other].levelCount, expected[other].levelCount);
            EXPECT_EQ(settings[other].threshold, expected[other].threshold);
        }
        // The count is read from the clamped settings, so it lies within 1..7 even for texts such
        // as the empty one.
        EXPECT_EQ(ReadLevelCount(settings, channel), c.count);
    }
}

// The limits apply to the number before rounding: 7.01 is above 7 and is rewritten, and 0.99 is
// below 1 and becomes 1. A text within the limits is kept character for character, so 7.0 and 3abc
// stay. Reading then rounds halves to the even neighbour: 6.5 gives 6, 1.5 gives 2 and 2.5 gives
// 2.
INSTANTIATE_TEST_SUITE_P(
    Table, ClampCountsTest,
    ::testing::Values(
        CountCase{"nine", "9", "7", 7}, CountCase{"eight", "8", "7", 7},
        CountCase{"seven_point_two", "7.2", "7", 7}, CountCase{"seven", "7", "7", 7},
        CountCase{"seven_point_zero", "7.0", "7.0", 7},
        CountCase{"seven_point_zero_one", "7.01", "7", 7},
        CountCase{"six_and_a_half", "6.5", "6.5", 6}, CountCase{"one_and_a_half", "1.5", "1.5", 2},
        CountCase{"two_and_a_half", "2.5", "2.5", 2},
        CountCase{"trailing_letters", "3abc", "3abc", 3},
        CountCase{"leading_spaces", "  6", "  6", 6}, CountCase{"point_last", "5.", "5.", 5},
        CountCase{"point_first", ".5", "1", 1}, CountCase{"just_below_one", "0.99", "1", 1},
        CountCase{"zero", "0", "1", 1}, CountCase{"negative", "-3", "1", 1},
        CountCase{"empty", "", "1", 1}, CountCase{"letters", "abc", "1", 1},
        CountCase{"lone_minus", "-", "1", 1}, CountCase{"huge", kHugeDigits, "7", 7},
        CountCase{"huge_negative", "-" + kHugeDigits, "1", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClampCountsTest, CorrectsAllThreeFieldsAtOnce) {
    Settings settings;
    settings[Channel::Cr].levelCount = "0";
    settings[Channel::Y].levelCount = "12";
    settings[Channel::Cb].levelCount = "";
    ClampCounts(settings);
    EXPECT_EQ(settings[Channel::Cr].levelCount, "1");
    EXPECT_EQ(settings[Channel::Y].levelCount, "7");
    EXPECT_EQ(settings[Channel::Cb].levelCount, "1");
}

struct ThresholdCase {
    const char* name;
    std::string text;
    std::int16_t threshold;
};

std::ostream& operator<<(std::ostream& out, const ThresholdCase& c) {
    return out << c.name;
}

class ReadThresholdTest : public ::testing::TestWithParam<ThresholdCase> {};

// There is no ClampCounts call here: ReadThreshold must hold the range by itself.
TEST_P(ReadThresholdTest, RoundsAndHolds) {
    const ThresholdCase& c = GetParam();
    for (Channel channel : kChannels) {
        Settings settings;
        settings[channel].threshold = c.text;
        EXPECT_EQ(ReadThreshold(settings, channel), c.threshold) << channelName(channel);
    }
}

// Halves go to the even neighbour, so 12.5 gives 12 and 3.5 gives 4. Rounding comes before the
// range check: 32767.5 rounds to 32768 and is held at 32767, while -32768.5 rounds to -32768,
// which is already in range. The infinities from the huge texts end at the matching limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadThresholdTest,
    ::testing::Values(
        ThresholdCase{"ten", "10", 10}, ThresholdCase{"twelve_and_a_half", "12.5", 12},
        ThresholdCase{"three_and_a_half", "3.5", 4},
        ThresholdCase{"minus_two_and_a_half", "-2.5", -2}, ThresholdCase{"minus_four", "-4", -4},
        ThresholdCase{"letters", "abc", 0}, ThresholdCase{"comma", "2,5", 2},
        ThresholdCase{"empty", "", 0}, ThresholdCase{"leading_spaces", "  6", 6},
        ThresholdCase{"lone_minus", "-", 0}, ThresholdCase{"largest", "32767", 32767},
        ThresholdCase{"smallest", "-32768", -32768},
        // Rounded values outside -32768..32767 are held at the nearest end.
        ThresholdCase{"rounds_past_largest", "32767.5", 32767},
        ThresholdCase{"above_range", "40000", 32767},
        ThresholdCase{"tie_at_smallest", "-32768.5", -32768},
        ThresholdCase{"below_range", "-40000", -32768}, ThresholdCase{"huge", kHugeDigits, 32767},
        ThresholdCase{"huge_negative", "-" + kHugeDigits, -32768}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsTest, DefaultsAreWindowTexts) {
    Settings settings;
    EXPECT_EQ(ReadThreshold(settings, Channel::Cr), 10);
    EXPECT_EQ(ReadThreshold(settings, Channel::Y), 5);
    EXPECT_EQ(ReadThreshold(settings, Channel::Cb), 10);
    // The default counts are already within 1..7, so clamping must leave their texts as they were.
    const Settings before = settings;
    ClampCounts(settings);
    for (Channel channel : kChannels) {
        EXPECT_EQ(settings[channel].levelCount, before[channel].levelCount);
    }
    EXPECT_EQ(ReadLevelCount(settings, Channel::Cr), 4);
    EXPECT_EQ(ReadLevelCount(settings, Channel::Y), 5);
    EXPECT_EQ(ReadLevelCount(settings, Channel::Cb), 4);
}

TEST(ChannelTableTest, NamesFieldsAndPanesOfEachChannel) {
    struct Row {
        Channel channel;
        std::string_view name, threshold, levelCount;
        PaneId component, coefficients;
    };
    for (const Row& row : {
             Row{Channel::Cr, "Cr", "PogrCr", "CountCr", PaneId::PictureCr, PaneId::PictureWCr},
             Row{Channel::Y, "Y", "PogrY", "CountY", PaneId::PictureY, PaneId::PictureWY},
             Row{Channel::Cb, "Cb", "PogrCb", "CountCb", PaneId::PictureCb, PaneId::PictureWCb},
         }) {
        EXPECT_EQ(channelName(row.channel), row.name);
        EXPECT_EQ(fieldName({row.channel, SettingsField::Threshold}), row.threshold);
        EXPECT_EQ(fieldName({row.channel, SettingsField::LevelCount}), row.levelCount);
        EXPECT_EQ(componentPane(row.channel), row.component) << row.name;
        EXPECT_EQ(coefficientPane(row.channel), row.coefficients) << row.name;
    }
    std::vector<std::string_view> windowOrder;
    // Comparing whole vectors pins the number of fields as well as their order: threshold before
    // level count within a channel, and the channels as Cr, Y, Cb.
    for (FieldRef ref : kSettingsFields) windowOrder.push_back(fieldName(ref));
    EXPECT_EQ(windowOrder, (std::vector<std::string_view>{"PogrCr", "CountCr", "PogrY", "CountY",
                                                          "PogrCb", "CountCb"}));
}

}  // namespace
}  // namespace wavebench
