#pragma once

namespace wavebench {

// Exit statuses of `wavebench-cli sweep`.
enum SweepStatus : int {
    kSweepDone = 0,
    kSweepRefused = 1,      // a bad argument; nothing was run or written
    kSweepWriteFailed = 2,  // the results could not be written
    kSweepSkipped = 3,      // done, but some pictures could not be read and are missing
};

// The whole `wavebench-cli sweep ...` command (argv[1] is "sweep"): checks the arguments,
// runs the grid on every picture, writes DIR/sweep.csv and DIR/sweep.png and reports on
// the terminal. It makes its own application object, and only once the arguments have
// passed, so a refused command touches nothing.
int runSweepCommand(int& argc, char** argv);

}  // namespace wavebench
