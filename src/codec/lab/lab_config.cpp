/*
 * Turns a line of comma-separated key=value items into a LabConfig and writes one out as such a
 * line. parseLabConfig starts from the defaults and passes each item to apply, so keys may come in
 * any order and a key left out keeps its default. Syntax and names are checked item by item, while
 * ranges wait for requireValidConfig at the end, which also serves configurations built in code.
 * formatLabConfig writes the keys in a fixed order, with defaults included.
 */
#include "codec/lab/lab_config.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace wavebench::lab {

namespace {

#ifdef __EMSCRIPTEN__
// Emscripten's C++ library has no floating-point to_chars or from_chars: the fewest digits
// that read back to the value, and strtod on what from_chars would take (no space, sign
// '+' or hexadecimal), in the browser's C locale.
std::string numberText(double value) {
    char buffer[32];
    // Stops at the first precision that reads back equal: 0.1 needs one digit. Seventeen
    // significant digits identify any finite double, so the loop needs no further fallback. A NaN
    // never compares equal and leaves with the text of the last round.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
        if (std::strtod(buffer, nullptr) == value) break;
    }
    return buffer;
}

bool readNumber(std::string_view text, double& value) {
    if (text.empty() || text.find_first_of(" \t\n\v\f\r+xX") != std::string_view::npos) {
        return false;
    }
    // strtod needs a terminated string, and a view into the option line has none at its end: the
    // characters after it belong to the next item.
    const std::string terminated(text);
    char* end = nullptr;
    value = std::strtod(terminated.c_str(), &end);
    // The whole text must be used up, so "8mm" fails instead of reading as 8.
    return end == terminated.c_str() + terminated.size();
}
#else
std::string numberText(double value) {
    char buffer[32];
    // Gives the shortest text that reads back to the same value, at most 24 characters for a
    // double, so the buffer cannot run out and the error code needs no test. No terminator is
    // written; result.ptr marks the end.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

bool readNumber(std::string_view text, double& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: the error code catches text that is no number or is out of range, the
    // pointer catches leftovers after a number.
    return result.ec == std::errc{} && result.ptr == text.data() + text.size();
}
#endif

double parseNumber(std::string_view key, std::string_view text) {
    double value = 0;
    // The finite test is needed because "inf" and "nan" are read as numbers, and strtod turns an
    // overflowing "1e999" into infinity.
    if (!readNumber(text, value) || !std::isfinite(value)) {
        throw LabConfigError(std::string(key) + ": '" + std::string(text) + "' is not a number");
    }
    return value;
}

// Never returns, which lets parseRate end in a call to it without a return value.
[[noreturn]] void badValue(std::string_view key, std::string_view value, std::string_view allowed) {
    throw LabConfigError(std::string(key) + ": '" + std::string(value) + "' is not one of " +
                         std::string(allowed));
}

RateTarget parseRate(std::string_view value) {
    if (value == "none") return {};
    auto endsWith = [&](std::string_view suffix) {
        // The text must be longer than the suffix, so a bare "bpp" or "B" ends in badValue and not
        // in an attempt to read an empty number.
        return value.size() > suffix.size() && value.substr(value.size() - suffix.size()) == suffix;
    };
    // "0.5bpp" gives 0.5 bits per pixel and "20000B" gives 20000 bytes. The order of the two tests
    // does not matter, as no text ends in both. A negative or zero amount passes here and is
    // refused by requireValidConfig.
    if (endsWith("bpp")) {
        return {RateTarget::Kind::BitsPerPixel,
                parseNumber("rate", value.substr(0, value.size() - 3))};
    }
    if (endsWith("B")) {
        return {RateTarget::Kind::Bytes, parseNumber("rate", value.substr(0, value.size() - 1))};
    }
    badValue("rate", value, "none, <x>bpp, <n>B");
}

// Changes only the settings that belong to `key`, and throws for an unknown key or a value it
// cannot read.
void apply(LabConfig& c, std::string_view key, std::string_view value) {
    if (key == "quant") {
        if (value == "threshold") {
            c.quantiser = Quantiser::Threshold;
        } else if (value == "deadzone") {
            c.quantiser = Quantiser::DeadZone;
        } else {
            badValue(key, value, "threshold, deadzone");
        }
    } else if (key == "weights") {
        // Tested before the assignment, which would otherwise take any misspelt value as off.
        if (value != "on" && value != "off") badValue(key, value, "on, off");
        c.weights = value == "on";
    } else if (key == "wavelet") {
        if (value == "block") {
            c.wavelet = Wavelet::Block;
        } else if (value == "53") {
            c.wavelet = Wavelet::Reversible53;
        } else if (value == "97") {
            c.wavelet = Wavelet::Irreversible97;
        } else {
            badValue(key, value, "block, 53, 97");
        }
    } else if (key == "colour") {
        if (value == "workbench" || value == "workbench420") {
            c.colour = ColourTransform::Workbench;
        } else if (value == "full" || value == "full420") {
            c.colour = ColourTransform::Full;
        } else {
            badValue(key, value, "workbench, workbench420, full, full420");
        }
        // One key sets two fields: "full420" is the Full transform with halved chroma, and plain
        // "full" switches the halving off. The names were checked above, so the suffix alone
        // decides.
        c.chroma420 = value.ends_with("420");
    } else if (key == "coder") {
        if (value != "context") badValue(key, value, "context");
        c.coder = Coder::Context;
    } else if (key == "levels") {
        const double levels = parseNumber(key, value);
        if (levels != std::floor(levels)) badValue(key, value, "0..7");
        // Converting a double beyond int's range is undefined, so the value is clamped first. The
        // limits lie outside 0..7 on purpose: 1e9 becomes 100 and is still refused by
        // requireValidConfig.
        c.levels = static_cast<int>(std::clamp(levels, -1.0, 100.0));
    } else if (key == "step") {
        c.step = parseNumber(key, value);
    } else if (key == "chroma") {
        c.chroma = parseNumber(key, value);
    } else if (key == "offset") {
        c.offset = parseNumber(key, value);
    } else if (key == "rate") {
        c.rate = parseRate(value);
    } else {
        throw LabConfigError("'" + std::string(key) +
                             "' is not an option (quant, weights, wavelet, colour, coder, levels, "
                             "step, chroma, offset, rate)");
    }
}

}  // namespace

void requireValidConfig(const LabConfig& c) {
    if (c.levels < 0 || c.levels > kMaxLabLevels) {
        throw LabConfigError("levels: " + std::to_string(c.levels) + " is not in 0..7");
    }
    // Written as a negated range so that a NaN, which fails both comparisons, is refused too. The
    // checks below do the same.
    if (!(c.step > 0 && c.step <= 1e6)) {
        throw LabConfigError("step: " + numberText(c.step) + " is not in (0, 1e6]");
    }
    if (!(c.chroma > 0 && c.chroma <= 1e3)) {
        throw LabConfigError("chroma: " + numberText(c.chroma) + " is not in (0, 1000]");
    }
    if (!(c.offset >= 0 && c.offset < 1)) {
        throw LabConfigError("offset: " + numberText(c.offset) + " is not in [0, 1)");
    }
    // The amount is looked at only when there is a target.
    if (c.rate.kind != RateTarget::Kind::None && !(c.rate.value > 0 && c.rate.value <= 1e9)) {
        throw LabConfigError("rate: " + numberText(c.rate.value) + " is not above 0");
    }
}

LabConfig parseLabConfig(std::string_view text) {
    LabConfig config;
    std::set<std::string, std::less<>> seen;
    // Empty text skips the loop and gives the defaults. A trailing comma does not: "step=4,"
    // leaves an empty second item, which is refused for having no '='.
    bool more = !text.empty();
    while (more) {
        const std::size_t comma = text.find(',');
        // Without a comma the count is npos, and substr then takes all that is left.
        const std::string_view item = text.substr(0, comma);
        more = comma != std::string_view::npos;
        text = more ? text.substr(comma + 1) : std::string_view{};
        // The first '=' divides the item, so a later one stays in the value and is refused there.
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos) {
            throw LabConfigError("'" + std::string(item) + "' is not key=value");
        }
        const std::string_view key = item.substr(0, equals);
        // Tested before apply, so a repeated key is an error and the later value cannot quietly
        // replace the earlier one.
        if (!seen.emplace(key).second) {
            throw LabConfigError("'" + std::string(key) + "' is given twice");
        }
        apply(config, key, item.substr(equals + 1));
    }
    requireValidConfig(config);
    return config;
}

std::string formatLabConfig(const LabConfig& c) {
    std::string text = "quant=";
    text += c.quantiser == Quantiser::Threshold ? "threshold" : "deadzone";
    text += c.weights ? ",weights=on" : ",weights=off";
    text += ",wavelet=";
    text += c.wavelet == Wavelet::Block          ? "block"
            : c.wavelet == Wavelet::Reversible53 ? "53"
                                                 : "97";
    text += ",colour=";
    text += c.colour == ColourTransform::Workbench ? "workbench" : "full";
    if (c.chroma420) text += "420";
    text += ",coder=context";
    text += ",levels=" + std::to_string(c.levels);
    text += ",step=" + numberText(c.step);
    text += ",chroma=" + numberText(c.chroma);
    text += ",offset=" + numberText(c.offset);
    text += ",rate=";
    // The suffixes must stay the ones parseRate looks for.
    switch (c.rate.kind) {
        case RateTarget::Kind::None:
            text += "none";
            break;
        case RateTarget::Kind::Bytes:
            text += numberText(c.rate.value) + "B";
            break;
        case RateTarget::Kind::BitsPerPixel:
            text += numberText(c.rate.value) + "bpp";
            break;
    }
    return text;
}

}  // namespace wavebench::lab
