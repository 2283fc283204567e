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

EncodeRequest parseEncodeArguments(const std::vector<std::string>& arguments) {
    static constexpr OptionEntry kOptions[] = {{"--out", "FILE"}};
    const CommandLine line = splitCommandLine(arguments, kOptions);
    EncodeRequest request;
    request.mode = line.mode;
    if (line.mode != Mode::Run) return request;
    for (const auto& [name, value] : line.options) request.outFile = value;
    if (line.operands.empty()) throw UsageError("encode: no picture given");
    if (request.outFile.empty()) throw UsageError("encode: no file to write given (--out FILE)");
    request.picture = line.operands.front();
    for (std::size_t i = 1; i < line.operands.size(); ++i) {
        Step step = parseStep(line.operands[i]);
        if (!std::holds_alternative<FieldStep>(step)) {
            throw UsageError("encode: \"" + line.operands[i] +
                             "\" is not FIELD=TEXT; encode runs the whole cycle itself");
        }
        request.steps.push_back(std::move(step));
    }
    for (const Step& step : defaultSteps()) request.steps.push_back(step);
    return request;
}

DecodeRequest parseDecodeArguments(const std::vector<std::string>& arguments) {
    static constexpr OptionEntry kOptions[] = {kOutOption};
    const CommandLine line = splitCommandLine(arguments, kOptions);
    DecodeRequest request;
    request.mode = line.mode;
    if (line.mode != Mode::Run) return request;
    for (const auto& [name, value] : line.options) request.outDir = value;
    if (line.operands.empty()) throw UsageError("decode: no coefficient file given");
    if (line.operands.size() > 1) {
        throw UsageError("decode: one coefficient file at a time, not \"" + line.operands[1] +
                         "\" too");
    }
    requireOutDir(request.outDir);
    request.file = line.operands.front();
    return request;
}

TwinRequest parseTwinArguments(const std::vector<std::string>& arguments) {
    // A picture file named "sweep", "encode" or "decode" is given to the plain run as ./sweep.
    const std::vector<std::string> rest =
        arguments.empty() ? arguments
                          : std::vector<std::string>(arguments.begin() + 1, arguments.end());
    if (!arguments.empty() && arguments.front() == "sweep") return parseSweepArguments(rest);
    if (!arguments.empty() && arguments.front() == "encode") return parseEncodeArguments(rest);
    if (!arguments.empty() && arguments.front() == "decode") return parseDecodeArguments(rest);
    return parseArguments(arguments);
}

Mode modeOf(const TwinRequest& request) {
    return std::visit([](const auto& r) { return r.mode; }, request);
}

}  // namespace wavebench
