#pragma once

#include <string>
#include <variant>
#include <vector>

#include "codec/channel_settings.h"
#include "codec/commands.h"

namespace wavebench {

// One step of a run, as the twin takes it on its command line and Python in run(): the
// picture shown, a command, or a settings field's text.
struct LoadStep {};
struct FieldStep {
    FieldRef field;
    std::string text;  // exactly as typed, bytes and all
};
using Step = std::variant<LoadStep, Command, FieldStep>;

// The steps run when none are given, or after the FIELD=TEXT steps when those are all that
// is given: a whole cycle.
std::vector<Step> defaultSteps();

// The steps a run takes for the steps given: settings alone prepare a cycle rather than
// replace it, so the whole cycle follows them (as it does when nothing is given at all).
std::vector<Step> stepsToRun(std::vector<Step> given);

// One step as typed: load, split, ycbcr, transform, restore, clear, or FIELD=TEXT.
// Throws UsageError.
Step parseStep(const std::string& argument);

}  // namespace wavebench
