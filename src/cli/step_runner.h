#pragma once

#include <string>
#include <vector>

#include "cli/arguments.h"
#include "codec/workbench_state.h"
#include "colour/picture.h"

namespace wavebench {

// Runs the steps on the workbench in order and returns one report line per step.
std::vector<std::string> runSteps(Workbench& bench, const Picture& picture,
                                  const std::vector<Step>& steps);

// The report lines of a transform and a restore, as the workbench stands after them.
std::string transformReport(const Workbench& bench);
std::string restoreReport(const Workbench& bench);

}  // namespace wavebench
