#include "codec/channel_settings.h"

#include <clocale>
#include <cstdlib>
#include <string>

#include <locale.h>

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

std::string levelCountRange() {
    return std::to_string(kFewestLevels) + ".." + std::to_string(kMostLevels);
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
// conversion is correctly rounded and reads the full stop under the "C" locale whatever
// the program's locale (Qt sets the user's, where the decimal sign may be a comma); a
// number too large for a double is infinite, one too small to tell from 0 is 0. strtod_l
// rather than std::from_chars, whose floating-point form the WebAssembly build's C++
// library lacks; both round the same way, subnormal results included.
double digitsValue(std::string_view number) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const std::string terminated(number);
    return strtod_l(terminated.c_str(), nullptr, cLocale);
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
        if (NumericValue(text) > kMostLevels) text = std::to_string(kMostLevels);
        if (NumericValue(text) < kFewestLevels) text = std::to_string(kFewestLevels);
    }
}

std::int16_t ReadThreshold(const Settings& settings, Channel channel) {
    return round16(NumericValue(settings[channel].threshold));
}

std::int16_t ReadLevelCount(const Settings& settings, Channel channel) {
    return round16(NumericValue(settings[channel].levelCount));
}

}  // namespace wavebench
