// Arbitrary texts in the settings fields: the number reading, the count correction and
// the threshold, each checked against what the settings promise.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "codec/channel_settings.h"
#include "fuzz_check.h"

namespace {

using wavebench::Channel;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// An independent reading of the easy texts: blanks and tabs, a sign, at most 15 digits
// with at most one full stop, then anything that cannot continue the number. The digits
// as one whole number and the power of ten are both exact doubles, so their quotient is
// the correctly rounded value that NumericValue must give. Anything else: nullopt.
std::optional<double> simpleValue(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    double sign = 1;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        if (text[pos] == '-') sign = -1;
        ++pos;
    }
    std::int64_t digits = 0;
    int count = 0;
    int decimals = 0;
    bool point = false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (isDigit(c)) {
            if (++count > 15) return std::nullopt;
            digits = digits * 10 + (c - '0');
            if (point) ++decimals;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (count == 0) return std::nullopt;
    return sign * (static_cast<double>(digits) / std::pow(10.0, decimals));
}

// Round half to even, held at the ends of the 16-bit range, written out by hand.
std::int16_t saturatedRound16(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 32767) return 32767;
    if (value <= -32768) return -32768;
    const double below = std::floor(value);
    const double fraction = value - below;
    double chosen = below;
    if (fraction > 0.5) {
        chosen = below + 1;
    } else if (fraction == 0.5) {
        chosen = std::fmod(below, 2.0) == 0 ? below : below + 1;
    }
    return static_cast<std::int16_t>(chosen);
}

bool inCountRange(double value) {
    return value >= wavebench::kFewestLevels && value <= wavebench::kMostLevels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string all(reinterpret_cast<const char*>(data), size);

    const double value = wavebench::NumericValue(all);
    FUZZ_CHECK(!std::isnan(value), "NumericValue is never NaN");
    if (const std::optional<double> simple = simpleValue(all)) {
        FUZZ_CHECK(value == *simple, "NumericValue of a plain number");
    }
    // What follows the number never changes its value.
    FUZZ_CHECK(wavebench::NumericValue(all + "x9") == value, "the rest of the text is ignored");

    // The input is cut at its newlines into the six field texts, in window order.
    wavebench::Settings settings;
    std::size_t start = 0;
    for (const wavebench::FieldRef& ref : wavebench::kSettingsFields) {
        const std::size_t end = std::min(all.find('\n', start), all.size());
        wavebench::fieldText(settings, ref) = all.substr(start, end - start);
        start = std::min(end + 1, all.size());
    }
    const wavebench::Settings typed = settings;

    for (Channel channel : wavebench::kChannels) {
        const double threshold = wavebench::NumericValue(settings[channel].threshold);
        FUZZ_CHECK(wavebench::ReadThreshold(settings, channel) == saturatedRound16(threshold),
                   "the threshold is the saturated round-half-even value");
    }

    wavebench::ClampCounts(settings);
    for (Channel channel : wavebench::kChannels) {
        const std::string& before = typed[channel].levelCount;
        const std::string& after = settings[channel].levelCount;
        const double typedValue = wavebench::NumericValue(before);
        FUZZ_CHECK(inCountRange(wavebench::NumericValue(after)), "a corrected count is in range");
        const std::int16_t count = wavebench::ReadLevelCount(settings, channel);
        FUZZ_CHECK(inCountRange(count), "the level count is in range");
        if (inCountRange(typedValue)) {
            FUZZ_CHECK(after == before, "a count already in range stays as typed");
        } else {
            const int nearest = typedValue > wavebench::kMostLevels ? wavebench::kMostLevels
                                                                    : wavebench::kFewestLevels;
            FUZZ_CHECK(after == std::to_string(nearest),
                       "an out-of-range count is the nearest end");
        }
        FUZZ_CHECK(settings[channel].threshold == typed[channel].threshold,
                   "the correction leaves thresholds alone");
    }
    wavebench::Settings again = settings;
    wavebench::ClampCounts(again);
    for (Channel channel : wavebench::kChannels) {
        FUZZ_CHECK(again[channel].levelCount == settings[channel].levelCount,
                   "a second correction changes nothing");
    }
    return 0;
}
