/*
 * Turns typed arguments into steps and fills out a list of steps for a run. parseStep tries the
 * word load first, then the command names, then FIELD=TEXT, and throws when none fits; the text
 * after the sign is passed on unchecked. stepsToRun works on the finished list.
 */
#include "frontend/steps/steps.h"

#include <algorithm>
#include <optional>

#include "frontend/steps/printable.h"
#include "frontend/steps/settings_texts.h"
#include "frontend/steps/usage.h"

namespace wavebench {

std::vector<Step> defaultSteps() {
    return {LoadStep{}, Command::Split, Command::YCbCr, Command::Transform, Command::Restore};
}

std::vector<Step> stepsToRun(std::vector<Step> given) {
    // all_of is true of an empty list, so giving no steps also leads to the default cycle.
    const bool onlySettings = std::all_of(given.begin(), given.end(), [](const Step& step) {
        return std::holds_alternative<FieldStep>(step);
    });
    if (onlySettings) {
        for (Step& step : defaultSteps()) given.push_back(std::move(step));
    }
    return given;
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
    // The first "=" divides, so the text may hold others: "a=1=2" looks up field a with the text
    // "1=2", and "a=" gives an empty text.
    const std::size_t equals = argument.find('=');
    if (equals != std::string::npos) {
        if (const auto field = fieldByName(argument.substr(0, equals))) {
            return FieldStep{*field, argument.substr(equals + 1)};
        }
        throw UsageError("unknown settings field in \"" + printable(argument) +
                         "\" (fields: " + settingsFieldNames() + ")");
    }
    throw UsageError("unknown step \"" + printable(argument) +
                     "\" (steps: load, split, ycbcr, transform, restore, clear, FIELD=TEXT)");
}

}  // namespace wavebench
