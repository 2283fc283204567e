#pragma once

#include <string>
#include <variant>
#include <vector>

#include "cli/command_line.h"
#include "cli/sweep_options.h"
#include "codec/channel_settings.h"
#include "codec/commands.h"

namespace wavebench {

struct LoadStep {};
struct FieldStep {
    FieldRef field;
    std::string text;  // exactly as typed, bytes and all
};
using Step = std::variant<LoadStep, Command, FieldStep>;

struct RunRequest {
    Mode mode = Mode::Run;
    std::string picture;
    std::vector<Step> steps;
    std::string outDir;
    bool diff = false;  // also write diff.png, |PictureF - Picture1| amplified
};

// The steps run when none are given, or after the FIELD=TEXT steps when those are all that
// is given: a whole cycle.
std::vector<Step> defaultSteps();

// Reads `PICTURE [STEP ...] --out DIR [--diff]` (or --help, --version) by the rules of
// splitCommandLine. Throws UsageError.
RunRequest parseArguments(const std::vector<std::string>& arguments);

// The whole command line after the program's name: `sweep ...`, or else the plain run.
using TwinRequest = std::variant<RunRequest, SweepRequest>;
TwinRequest parseTwinArguments(const std::vector<std::string>& arguments);
Mode modeOf(const TwinRequest& request);

// One step as typed: load, split, ycbcr, transform, restore, clear, or FIELD=TEXT.
Step parseStep(const std::string& argument);

}  // namespace wavebench
