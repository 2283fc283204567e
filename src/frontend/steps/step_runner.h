#pragma once

#include <string>
#include <vector>

#include "codec/workbench_state.h"
#include "colour/picture.h"
#include "frontend/steps/steps.h"

namespace wavebench {

// Runs the steps on the workbench in order and returns the report: a line per step, and
// after a transform or a restore a few more.
std::vector<std::string> runSteps(Workbench& bench, const Picture& picture,
                                  const std::vector<Step>& steps);

// The same steps without the report: the figures the report's lines carry (PSNR, SSIM,
// the threshold's shares) cost many times the cycle, so a caller that reads none skips them.
void runStepsWithoutReport(Workbench& bench, const Picture& picture,
                           const std::vector<Step>& steps);

// The report lines of a transform and a restore, as the workbench stands after them.
std::vector<std::string> transformReport(const Workbench& bench);
std::string restoreReport(const Workbench& bench);

// The thresholds and level counts a codec command just used, after the counts' correction:
// transform both, restore only the counts (it reads no threshold).
std::string settingsReport(const Workbench& bench, Command command);

// After a restore: PSNR against the limited source, and SSIM.
std::vector<std::string> qualityReport(const Workbench& bench);

}  // namespace wavebench
