#pragma once

#include "cli/arguments.h"
#include "cli/command_line.h"

namespace wavebench {

// Runs `wavebench-cli sweep ...` once its arguments have passed: lists the pictures, runs
// the grid on every one, writes DIR/sweep.csv and DIR/sweep.png and reports on the
// terminal. A name that does not exist or an output folder that is a file throws
// UsageError before any work; the application object (argc, argv) is made only after
// that, so a refused command touches nothing.
ExitStatus runSweepCommand(const SweepRequest& request, int& argc, char** argv);

}  // namespace wavebench
