#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "codec/channels.h"
#include "codec/codec_limits.h"

namespace wavebench {

// The texts of one channel's two settings fields, exactly as typed. They are read only
// when a codec command runs.
struct ChannelSettings {
    std::string threshold;
    std::string levelCount;
};

// The texts the window's fields start with (kChannelTable), by channel.
std::array<ChannelSettings, 3> defaultChannelSettings();

// The level counts a field's text is corrected into (ClampCounts), and so the only ones a
// transform, a coefficient file or a sweep records: every help text, message and man page
// states the range from these.
inline constexpr int kFewestLevels = 1;
inline constexpr int kMostLevels = 7;
static_assert(kFewestLevels >= 1 && kMostLevels <= kMaxLevelCount,
              "the fields' level counts are counts the codec can run");

// The range as help texts and messages write it: "1..7".
std::string levelCountRange();

// The level counts the fields start with, as numbers, in the order Cr, Y, Cb: a sweep's
// default triple.
constexpr std::array<int, 3> defaultLevelCounts() {
    std::array<int, 3> counts{};
    for (Channel channel : kChannels) {
        int count = 0;
        for (const char digit : channelFacts(channel).levelCountDefault) {
            count = count * 10 + (digit - '0');
        }
        counts[static_cast<std::size_t>(channel)] = count;
    }
    return counts;
}
constexpr bool defaultCountsWithinRange() {
    for (const int count : defaultLevelCounts()) {
        if (count < kFewestLevels || count > kMostLevels) return false;
    }
    return true;
}
static_assert(defaultCountsWithinRange(), "the fields start within the level-count range");

// The six settings fields, by channel, starting at the window's defaults.
struct Settings {
    std::array<ChannelSettings, 3> channels = defaultChannelSettings();

    ChannelSettings& operator[](Channel c) { return channels[static_cast<std::size_t>(c)]; }
    const ChannelSettings& operator[](Channel c) const {
        return channels[static_cast<std::size_t>(c)];
    }
};

// Which field of which channel: the field names PogrCr, CountCr, PogrY, ... in window order.
enum class SettingsField { Threshold, LevelCount };
struct FieldRef {
    Channel channel;
    SettingsField field;
};
inline constexpr std::array<FieldRef, 6> kSettingsFields = {{
    {Channel::Cr, SettingsField::Threshold},
    {Channel::Cr, SettingsField::LevelCount},
    {Channel::Y, SettingsField::Threshold},
    {Channel::Y, SettingsField::LevelCount},
    {Channel::Cb, SettingsField::Threshold},
    {Channel::Cb, SettingsField::LevelCount},
}};
// The field's name and the text the window starts it with, from kChannelTable.
constexpr std::string_view fieldName(FieldRef ref) {
    const ChannelFacts& facts = channelFacts(ref.channel);
    return ref.field == SettingsField::Threshold ? facts.thresholdField : facts.levelCountField;
}
constexpr std::string_view fieldDefault(FieldRef ref) {
    const ChannelFacts& facts = channelFacts(ref.channel);
    return ref.field == SettingsField::Threshold ? facts.thresholdDefault : facts.levelCountDefault;
}
std::string& fieldText(Settings& settings, FieldRef ref);
const std::string& fieldText(const Settings& settings, FieldRef ref);

// The number a text begins with: leading blanks and tabs skipped, an optional sign, digits
// with at most one full stop; anything else ends it and no digit at all gives 0. No
// exponent and no hexadecimal are read; digits beyond the double range give infinity.
double NumericValue(std::string_view text);

// Brings every level-count text into kFewestLevels..kMostLevels, in the order Cr, Y, Cb: a
// value above the most is rewritten as the most ("7"), then one below the fewest as the
// fewest ("1"). Texts within range stay as typed.
void ClampCounts(Settings& settings);

// The threshold, rounded ties to even and held within -32768..32767.
std::int16_t ReadThreshold(const Settings& settings, Channel channel);

// The level count, rounded ties to even; within kFewestLevels..kMostLevels after
// ClampCounts.
std::int16_t ReadLevelCount(const Settings& settings, Channel channel);

}  // namespace wavebench
