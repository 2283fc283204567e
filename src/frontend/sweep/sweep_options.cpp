/*
 * Turns the options typed for a sweep into a checked SweepOptions, and that into the ordered list
 * of settings to run. readSweepOptions parses each value with small helpers that throw UsageError,
 * then checks what depends on several options together. sweepGrid lays the result out as settings,
 * while sweepGridSize counts the same grid without building it, so that an oversized one can be
 * refused early. Those two must follow the same rules: a change to how one treats an axis, a codec
 * or a lab configuration belongs in the other too.
 */
#include "frontend/sweep/sweep_options.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "codec/channel_settings.h"
#include "codec/lab/lab_config.h"
#include "frontend/real_files/coded_files.h"

namespace wavebench {

namespace {

int parseInteger(std::string_view text, int low, int high, const std::string& option) {
    int value = 0;
    std::string_view digits = text;
    // from_chars takes a leading minus but no plus, so one plus is dropped first. "+-5" keeps its
    // plus and is therefore refused, instead of being read as -5.
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') digits.remove_prefix(1);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The end check refuses trailing characters: "12x" parses as 12 but stops before the x. An
    // empty text fails too, which is how an empty list item is caught.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        throw UsageError(option + ": \"" + std::string(text) + "\" is not a whole number");
    }
    if (value < low || value > high) {
        throw UsageError(option + ": " + std::string(text) + " is outside " + std::to_string(low) +
                         ".." + std::to_string(high));
    }
    return value;
}

// Splits at commas, so the result holds at least one value: "0,4" gives 0 and 4. An empty piece,
// as in "1,,2" or after a trailing comma, is refused by parseInteger, whose message then shows the
// whole list.
std::vector<int> parseList(const std::string& text, int low, int high, const std::string& option) {
    std::vector<int> values;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        values.push_back(
            parseInteger(std::string_view(text).substr(
                             start, comma == std::string::npos ? std::string::npos : comma - start),
                         low, high, option + " " + text));
        if (comma == std::string::npos) return values;
        start = comma + 1;
    }
}

// Thresholds are 16-bit in the workbench; counts outside the fields' range would be
// corrected by the codec commands, so the recorded count would not be the one used.
constexpr int kThresholdLow = -32768;
constexpr int kThresholdHigh = 32767;
constexpr unsigned kJobsHigh = 1024;

SweepPlot parsePlot(const std::string& text) {
    for (SweepPlot plot : {SweepPlot::Rate, SweepPlot::Zeroed}) {
        if (text == plotName(plot)) return plot;
    }
    throw UsageError("--plot: \"" + text + "\" is not rate or zeroed");
}

// parseCodecs searches this list by name, so a codec added to SweepCodec must be added here before
// --codecs accepts it.
constexpr SweepCodec kCodecs[] = {SweepCodec::Wavebench, SweepCodec::Jpeg, SweepCodec::Jpeg2000,
                                  SweepCodec::Webp, SweepCodec::Lab};

// Gives the codecs in the order typed, which becomes the order of their blocks in the grid. It
// throws at once when realFilesBuilt() is false, because each setting made under --codecs has
// realFile set.
std::vector<SweepCodec> parseCodecs(const std::string& text, const std::string& option) {
    if (!realFilesBuilt()) throw UsageError(option + ": " + std::string(kNoRealFiles));
    std::vector<SweepCodec> codecs;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string name = text.substr(start, comma - start);
        const auto* found = std::find_if(std::begin(kCodecs), std::end(kCodecs),
                                         [&](SweepCodec c) { return sweepCodecName(c) == name; });
        if (found == std::end(kCodecs)) {
            throw UsageError(option + ": \"" + name +
                             "\" is not wavebench, jpeg, jpeg2000, webp or lab");
        }
        if (std::find(codecs.begin(), codecs.end(), *found) != codecs.end()) {
            throw UsageError(option + ": " + name + " is given twice");
        }
        codecs.push_back(*found);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return codecs;
}

// Multiplies without wrapping: a product past what 64 bits hold stays at their most.
std::uint64_t timesAtMost(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
    return b != 0 && a > kMost / b ? kMost : a * b;
}

std::string gridCountText(std::uint64_t settings) {
    if (settings == std::numeric_limits<std::uint64_t>::max()) return "2^64 or more";
    return std::to_string(settings);
}

// The keys a configuration text names, in order.
std::vector<std::string> labKeys(const std::string& config) {
    std::vector<std::string> keys;
    std::size_t start = 0;
    // Each round keeps what stands before an item's first '=', or the whole item without one:
    // "quant=deadzone,step=4" gives quant and step. An empty text gives no keys. After the last
    // item, start passes the size and the loop ends.
    while (start <= config.size() && !config.empty()) {
        const std::size_t comma = std::min(config.find(',', start), config.size());
        const std::string item = config.substr(start, comma - start);
        keys.push_back(item.substr(0, item.find('=')));
        start = comma + 1;
    }
    return keys;
}

// Tells whether a configuration fixes its own rate or step, in which case it runs once and the lab
// points are not applied to it. Whole keys are compared, not parts of them.
bool namesItsPoint(const std::string& config) {
    const std::vector<std::string> keys = labKeys(config);
    return std::find(keys.begin(), keys.end(), "rate") != keys.end() ||
           std::find(keys.begin(), keys.end(), "step") != keys.end();
}

std::string labConfigChecked(const std::string& config) {
    try {
        lab::parseLabConfig(config);
    } catch (const lab::LabConfigError& error) {
        throw UsageError("--lab: \"" + config + "\" is no lab configuration: " + error.what());
    }
    return config;
}

// A point: a rate target the lab's rate= takes (1.5bpp, 2048B), or a bare number, a step.
std::string labPointOf(const std::string& text) {
    // "1.5bpp" becomes "rate=1.5bpp", "2048B" becomes "rate=2048B" and "4" becomes "step=4". Text
    // with neither ending is tried as a step and left to parseLabConfig to judge.
    const bool target = !text.empty() && (text.back() == 'B' || text.ends_with("bpp"));
    const std::string point = (target ? "rate=" : "step=") + text;
    try {
        lab::parseLabConfig(point);
    } catch (const lab::LabConfigError& error) {
        throw UsageError("--lab-points: \"" + text +
                         "\" is no rate (like 1.5bpp or 2048B) or step: " + error.what());
    }
    return point;
}

std::vector<std::string> parseLabPoints(const std::string& text) {
    std::vector<std::string> points;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        points.push_back(labPointOf(text.substr(start, comma - start)));
        if (comma == std::string::npos) return points;
        start = comma + 1;
    }
}

}  // namespace

std::vector<std::string> defaultLabPoints() {
    return {"rate=0.25bpp", "rate=0.5bpp", "rate=0.75bpp", "rate=1bpp",
            "rate=1.5bpp",  "rate=2bpp",   "rate=3bpp"};
}

// "quant=deadzone" with the point "rate=1bpp" gives "quant=deadzone,rate=1bpp". With an empty
// point the configuration comes back unchanged, without a stray comma.
std::string labSettingText(const SweepSetting& setting) {
    if (setting.labPoint.empty()) return setting.labConfig;
    if (setting.labConfig.empty()) return setting.labPoint;
    return setting.labConfig + "," + setting.labPoint;
}

// These spellings are also what --codecs and --reference accept, since parseCodecs compares the
// typed names against them.
std::string_view sweepCodecName(SweepCodec codec) {
    switch (codec) {
        case SweepCodec::Wavebench:
            return "wavebench";
        case SweepCodec::Jpeg:
            return "jpeg";
        case SweepCodec::Jpeg2000:
            return "jpeg2000";
        case SweepCodec::Webp:
            return "webp";
        case SweepCodec::Lab:
            return "lab";
    }
    return "";
}

std::vector<int> codecSettings(SweepCodec codec) {
    switch (codec) {
        case SweepCodec::Wavebench:
        case SweepCodec::Lab:
            // Neither has a fixed list: wavebench's settings come from the thresholds and counts,
            // the lab's from its configurations and points.
            return {};
        case SweepCodec::Jpeg:
        case SweepCodec::Webp:
            return {5, 10, 20, 30, 50, 70, 85, 95};
        case SweepCodec::Jpeg2000:
            // Ratios count down because a smaller ratio spends more bits: of 24 bits per pixel,
            // 192 leaves 0.125 and 3 leaves 8.
            return {192, 96, 48, 24, 12, 6, 3};
    }
    return {};
}

std::string_view plotName(SweepPlot plot) {
    return plot == SweepPlot::Rate ? "rate" : "zeroed";
}

// Works in three stages: names and empty values, then each value in the order given, then the
// checks across options. A repeated option replaces its earlier value, except --counts and --lab,
// which collect theirs after the first has cleared the default.
SweepOptions readSweepOptions(std::vector<std::string> inputs, const OptionValues& values) {
    for (const auto& [name, value] : values) {
        const auto entry = std::find_if(kSweepOptions.begin(), kSweepOptions.end(),
                                        [&](const OptionEntry& e) { return e.name == name; });
        if (entry == kSweepOptions.end()) {
            throw std::logic_error("not a sweep option: " + std::string(name));
        }
        if (value.empty()) throw UsageError(missingValue(*entry));
    }
    SweepOptions options;
    options.inputs = std::move(inputs);
    bool countsGiven = false;
    bool labGiven = false;
    bool pointsGiven = false;
    for (const auto& [name, value] : values) {
        const std::string option(name);
        if (name == "--thresholds") {
            options.thresholds = parseList(value, kThresholdLow, kThresholdHigh, option);
        } else if (name == "--thresholds-cr" || name == "--thresholds-y" ||
                   name == "--thresholds-cb") {
            const std::size_t channel = name == "--thresholds-cr"  ? 0
                                        : name == "--thresholds-y" ? 1
                                                                   : 2;
            options.channelThresholds[channel] =
                parseList(value, kThresholdLow, kThresholdHigh, option);
        } else if (name == "--counts") {
            const std::vector<int> triple = parseList(value, kFewestLevels, kMostLevels, option);
            if (triple.size() != 3) {
                throw UsageError("--counts: \"" + value + "\" is not three counts CR,Y,CB");
            }
            if (!countsGiven) options.counts.clear();
            countsGiven = true;
            options.counts.push_back({triple[0], triple[1], triple[2]});
        } else if (name == "--jobs") {
            options.jobs = static_cast<unsigned>(parseInteger(value, 1, kJobsHigh, option));
        } else if (name == "--plot") {
            options.plot = parsePlot(value);
        } else if (name == "--codecs") {
            options.codecs = parseCodecs(value, option);
        } else if (name == "--reference") {
            const std::vector<SweepCodec> one = parseCodecs(value, option);
            if (one.size() != 1) throw UsageError("--reference: name one codec, not a list");
            options.reference = one.front();
        } else if (name == "--lab") {
            if (!labGiven) options.lab.clear();
            labGiven = true;
            // Compared as text, so two spellings of one configuration count as different. The
            // default list is already cleared here, which lets the default configuration be given
            // explicitly.
            if (std::find(options.lab.begin(), options.lab.end(), value) != options.lab.end()) {
                throw UsageError("--lab: \"" + value + "\" is given twice");
            }
            options.lab.push_back(labConfigChecked(value));
        } else if (name == "--lab-points") {
            options.labPoints = parseLabPoints(value);
            pointsGiven = true;
        } else if (name == "--region") {
            options.region = parseRegion(value, option);
        }
    }
    // Checked after the loop because options come in any order: --lab may stand before the
    // --codecs that makes it valid.
    const bool labRuns = std::find(options.codecs.begin(), options.codecs.end(), SweepCodec::Lab) !=
                         options.codecs.end();
    if ((labGiven || pointsGiven) && !labRuns) {
        throw UsageError(std::string(labGiven ? "--lab" : "--lab-points") +
                         " is for the codec lab's rows: add lab to --codecs");
    }
    // Tries each pairing of configuration and point that sweepGrid would make, so that a bad one
    // is refused before the run begins.
    for (const std::string& config : options.lab) {
        for (const std::string& point : options.labPoints) {
            if (namesItsPoint(config)) break;
            // A point may not suit every configuration (a step of 0 for the threshold).
            try {
                lab::parseLabConfig(config.empty() ? point : config + "," + point);
            } catch (const lab::LabConfigError& error) {
                throw UsageError("--lab " + config + " at " + point + ": " + error.what());
            }
        }
    }
    if (options.reference && std::find(options.codecs.begin(), options.codecs.end(),
                                       *options.reference) == options.codecs.end()) {
        throw UsageError("--reference: " + std::string(sweepCodecName(*options.reference)) +
                         " is not among --codecs");
    }
    // Counted rather than built, so a huge grid takes no memory before it is refused.
    if (const std::uint64_t settings = sweepGridSize(options); settings > kMostSweepSettings) {
        throw UsageError("the grid has " + gridCountText(settings) + " settings, more than the " +
                         std::to_string(kMostSweepSettings) + " a sweep runs");
    }
    if (options.inputs.empty()) throw UsageError("no picture or folder given");
    return options;
}

SweepCodec summaryReference(const SweepOptions& options) {
    if (options.reference) return *options.reference;
    const auto jpeg2000 =
        std::find(options.codecs.begin(), options.codecs.end(), SweepCodec::Jpeg2000);
    // The test for an empty list has to come before front(), which needs an element. For
    // "webp,jpeg" the answer is webp; for "webp,jpeg2000" it is JPEG 2000.
    if (jpeg2000 != options.codecs.end() || options.codecs.empty()) return SweepCodec::Jpeg2000;
    return options.codecs.front();
}

unsigned sweepThreads(const SweepOptions& options) {
    // hardware_concurrency may return 0 when the number is not known, so at least one thread is
    // given.
    return options.jobs > 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
}

namespace {

// Makes the product of the threshold axes for each counts triple. Every list used as an axis must
// hold at least one value, because its first is read before its size is compared.
std::vector<SweepSetting> thresholdGrid(const SweepOptions& options) {
    // Each axis sets the thresholds of some channels to one of its values.
    struct Axis {
        std::array<bool, 3> channels{};
        std::vector<int> values;
    };
    std::vector<Axis> axes;
    Axis shared{{}, options.thresholds};
    // Channels without their own list share one axis and so take the same value in a setting. With
    // --thresholds 0,8 and --thresholds-y 1,2,3, the shared axis covers Cr and Cb, and Y's is
    // separate: 2 x 3 = 6 settings per triple.
    for (std::size_t c = 0; c < 3; ++c) shared.channels[c] = !options.channelThresholds[c];
    // With three own lists the shared axis would set no channel and just repeat each setting, so
    // it is left out.
    if (shared.channels[0] || shared.channels[1] || shared.channels[2]) axes.push_back(shared);
    for (std::size_t c = 0; c < 3; ++c) {
        if (options.channelThresholds[c]) {
            Axis own{{}, *options.channelThresholds[c]};
            own.channels[c] = true;
            axes.push_back(own);
        }
    }

    std::vector<SweepSetting> grid;
    for (const std::array<int, 3>& counts : options.counts) {
        std::vector<std::size_t> position(axes.size(), 0);
        while (true) {
            SweepSetting setting;
            setting.counts = counts;
            for (std::size_t a = 0; a < axes.size(); ++a) {
                for (std::size_t c = 0; c < 3; ++c) {
                    if (axes[a].channels[c]) setting.thresholds[c] = axes[a].values[position[a]];
                }
            }
            grid.push_back(setting);
            // Odometer: the last axis turns fastest.
            std::size_t a = axes.size();
            while (a > 0 && ++position[a - 1] == axes[a - 1].values.size()) position[--a] = 0;
            // For axes of 2 and 3 values, position goes [0,0], [0,1], [0,2]; the next step wraps
            // the last axis to 0 and moves the first, giving [1,0]. From [1,2] both wrap, a
            // reaches 0 and the triple is finished.
            if (a == 0) break;
        }
    }
    return grid;
}

}  // namespace

// The defaults give 9 thresholds times 1 triple, so 9. With --codecs wavebench,jpeg,lab it is 9 +
// 8 + 7 = 24, the lab's 7 being one configuration at seven points.
std::uint64_t sweepGridSize(const SweepOptions& options) {
    // The shared list is an axis while some channel has no list of its own.
    const bool shared = !options.channelThresholds[0] || !options.channelThresholds[1] ||
                        !options.channelThresholds[2];
    std::uint64_t thresholds = shared ? options.thresholds.size() : 1;
    for (const std::optional<std::vector<int>>& own : options.channelThresholds) {
        if (own) thresholds = timesAtMost(thresholds, own->size());
    }
    const std::uint64_t ours = timesAtMost(thresholds, options.counts.size());
    if (options.codecs.empty()) return ours;
    std::uint64_t settings = 0;
    std::uint64_t lab = 0;
    for (const std::string& config : options.lab) {
        lab += namesItsPoint(config) ? 1 : options.labPoints.size();
    }
    for (SweepCodec codec : options.codecs) {
        const std::uint64_t more = codec == SweepCodec::Wavebench ? ours
                                   : codec == SweepCodec::Lab     ? lab
                                                                  : codecSettings(codec).size();
        // The room left is compared before adding, because a sum that wrapped would come out small
        // and pass the limit in readSweepOptions.
        settings = settings > std::numeric_limits<std::uint64_t>::max() - more
                       ? std::numeric_limits<std::uint64_t>::max()
                       : settings + more;
    }
    return settings;
}

std::vector<SweepSetting> sweepGrid(const SweepOptions& options) {
    if (options.codecs.empty()) return thresholdGrid(options);
    std::vector<SweepSetting> grid;
    for (SweepCodec codec : options.codecs) {
        if (codec == SweepCodec::Wavebench) {
            for (SweepSetting setting : thresholdGrid(options)) {
                setting.realFile = true;
                grid.push_back(setting);
            }
            continue;
        }
        if (codec == SweepCodec::Lab) {
            for (const std::string& config : options.lab) {
                // One empty point stands in for a configuration that names its own, so the loop
                // below still runs once and labSettingText returns the configuration as it is.
                const std::vector<std::string> points =
                    namesItsPoint(config) ? std::vector<std::string>{""} : options.labPoints;
                for (const std::string& point : points) {
                    SweepSetting setting;
                    setting.codec = codec;
                    setting.labConfig = config;
                    setting.labPoint = point;
                    setting.realFile = true;
                    grid.push_back(setting);
                }
            }
            continue;
        }
        for (int value : codecSettings(codec)) {
            SweepSetting setting;
            setting.codec = codec;
            // Thresholds and counts stay 0 in these rows, as they describe wavebench's own coding.
            setting.codecSetting = value;
            setting.realFile = true;
            grid.push_back(setting);
        }
    }
    return grid;
}

}  // namespace wavebench
