#include "codec/channel_settings.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "colour/rounding.h"

namespace wavebench {

std::array<ChannelSettings, 3> defaultChannelSettings() {
    std::array<ChannelSettings, 3> channels;
    for (Channel channel : kChannels) {
        const ChannelFacts& facts = channelFacts(channel);
        channels[static_cast<std::size_t>(channel)] = {std::string(facts.thresholdDefault),
                                                       std::string(facts.levelCountDefault)};
    }
    return channels;
}

std::string& fieldText(Settings& settings, FieldRef ref) {
    ChannelSettings& c = settings[ref.channel];
    return ref.field == SettingsField::Threshold ? c.threshold : c.levelCount;
}

const std::string& fieldText(const Settings& settings, FieldRef ref) {
    const ChannelSettings& c = settings[ref.channel];
    return ref.field == SettingsField::Threshold ? c.threshold : c.levelCount;
}

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Converts the digits and full stop that NumericValue took (at least one digit). The
// conversion is locale-independent and correctly rounded; a number too large for a
// double is infinite, one too small to tell from 0 is 0.
double digitsValue(std::string_view number) {
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        const bool hasWholePart = number.find_first_not_of('0') < number.find('.');
        return hasWholePart ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return value;
}

}  // namespace

double NumericValue(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;

    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }

    const std::size_t start = pos;
    bool sawPoint = false;
    bool sawDigit = false;
    while (pos < text.size()) {
        const char c = text[pos];
        if (isDigit(c)) {
            sawDigit = true;
        } else if (c == '.' && !sawPoint) {
            sawPoint = true;
        } else {
            break;
        }
        ++pos;
    }
    if (!sawDigit) return 0.0;

    const double magnitude = digitsValue(text.substr(start, pos - start));
    return negative ? -magnitude : magnitude;
}

void ClampCounts(Settings& settings) {
    for (Channel channel : kChannels) {
        std::string& text = settings[channel].levelCount;
        if (NumericValue(text) > 7) text = "7";
        if (NumericValue(text) < 1) text = "1";
    }
}

std::int16_t ReadThreshold(const Settings& settings, Channel channel) {
    return round16(NumericValue(settings[channel].threshold));
}

std::int16_t ReadLevelCount(const Settings& settings, Channel channel) {
    return round16(NumericValue(settings[channel].levelCount));
}

}  // namespace wavebench
