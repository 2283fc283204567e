#include "cli/arguments.h"

#include <algorithm>
#include <optional>

#include "cli/printable.h"

namespace wavebench {

std::vector<Step> defaultSteps() {
    return {LoadStep{}, Command::Split, Command::YCbCr, Command::Transform, Command::Restore};
}

namespace {
std::optional<FieldRef> fieldByName(const std::string& name) {
    for (const FieldRef& ref : kSettingsFields) {
        if (fieldName(ref) == name) return ref;
    }
    return std::nullopt;
}
}  // namespace

Step parseStep(const std::string& argument) {
    if (argument == "load") return LoadStep{};
    if (const auto command = commandByName(argument)) return *command;
    const std::size_t equals = argument.find('=');
    if (equals != std::string::npos) {
        if (const auto field = fieldByName(argument.substr(0, equals))) {
            return FieldStep{*field, argument.substr(equals + 1)};
        }
        throw UsageError("unknown settings field in \"" + printable(argument) +
                         "\" (fields: PogrCr, CountCr, PogrY, CountY, PogrCb, CountCb)");
    }
    throw UsageError("unknown step \"" + printable(argument) +
                     "\" (steps: load, split, ycbcr, transform, restore, clear, FIELD=TEXT)");
}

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
