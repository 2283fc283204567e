#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "codec/channel_settings.h"
#include "codec/commands.h"

namespace wavebench {

// A command line the twin refuses, with a message for the user.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct LoadStep {};
struct FieldStep {
    FieldRef field;
    std::string text;  // exactly as typed, bytes and all
};
using Step = std::variant<LoadStep, Command, FieldStep>;

struct RunRequest {
    bool help = false;
    std::string picture;
    std::vector<Step> steps;
    std::string outDir;
    bool diff = false;  // also write diff.png, |PictureF - Picture1| amplified
};

// The steps run when none are given: a whole cycle.
std::vector<Step> defaultSteps();

// Reads `PICTURE [STEP ...] --out DIR [--diff]` (or --help). Only arguments starting with "--" are
// options, and "--" ends them, so picture names with a leading dash need nothing special.
RunRequest parseArguments(const std::vector<std::string>& arguments);

// One step as typed: load, split, ycbcr, transform, restore, clear, or FIELD=TEXT.
Step parseStep(const std::string& argument);

std::string usageText();

}  // namespace wavebench
