#include "cli/arguments.h"

#include <algorithm>

namespace wavebench {

RunRequest parseArguments(const std::vector<std::string>& arguments) {
    static constexpr OptionEntry kOptions[] = {kOutOption, {"--diff", ""}};
    const CommandLine line = splitCommandLine(arguments, kOptions);
    RunRequest request;
    request.mode = line.mode;
    if (line.mode != Mode::Run) return request;
    for (const auto& [name, value] : line.options) {
        if (name == kOutOption.name) {
            request.outDir = value;
        } else if (name == "--diff") {
            request.diff = true;
        }
    }
    if (line.operands.empty()) throw UsageError("no picture given");
    requireOutDir(request.outDir);

    request.picture = line.operands.front();
    for (std::size_t i = 1; i < line.operands.size(); ++i) {
        request.steps.push_back(parseStep(line.operands[i]));
    }
    // Settings alone prepare a run rather than replace it: the whole cycle follows them.
    const bool onlySettings =
        std::all_of(request.steps.begin(), request.steps.end(),
                    [](const Step& step) { return std::holds_alternative<FieldStep>(step); });
    if (onlySettings) {
        for (const Step& step : defaultSteps()) request.steps.push_back(step);
    }
    return request;
}

SweepRequest parseSweepArguments(const std::vector<std::string>& arguments) {
    static const std::vector<OptionEntry> kOptions = [] {
        std::vector<OptionEntry> options = {kOutOption};
        options.insert(options.end(), kSweepOptions.begin(), kSweepOptions.end());
        return options;
    }();
    const CommandLine line = splitCommandLine(arguments, kOptions);
    SweepRequest request;
    request.mode = line.mode;
    if (line.mode != Mode::Run) return request;
    OptionValues values;
    for (const auto& [name, value] : line.options) {
        if (name == kOutOption.name) {
            request.outDir = value;
        } else {
            values.emplace_back(name, value);
        }
    }
    static_cast<SweepOptions&>(request) = readSweepOptions(line.operands, values);
    requireOutDir(request.outDir);
    return request;
}

TwinRequest parseTwinArguments(const std::vector<std::string>& arguments) {
    // A picture file named "sweep" is given to the plain run as ./sweep.
    if (!arguments.empty() && arguments.front() == "sweep") {
        return parseSweepArguments({arguments.begin() + 1, arguments.end()});
    }
    return parseArguments(arguments);
}

Mode modeOf(const TwinRequest& request) {
    return std::visit([](const auto& r) { return r.mode; }, request);
}

}  // namespace wavebench
