#pragma once

#include "cli/arguments.h"
#include "cli/command_line.h"

namespace wavebench {

// Runs `wavebench-cli sweep ...` once its arguments have passed: the layer's FolderSweep
// lists the pictures, runs the grid on every one and writes DIR/sweep.csv, sweep.png,
// sweep.json and sweep.journal; this reports on the terminal. A name that does not exist or
// an output folder that is a file throws UsageError before any work; the application object
// (argc, argv) is made only after that, so a refused command touches nothing.
//
// SIGINT or SIGTERM stops the sweep: the table so far (whole pictures, from the first) is
// written as sweep.csv and the status is Stopped; --resume goes on from the journal to the
// table an uninterrupted run writes. --shard I/N runs a stable share of the pictures.
ExitStatus runSweepCommand(const SweepRequest& request, int& argc, char** argv);

// `merge OUT SHARD_DIR ...`: every shard of one sweep, each finished, into the sweep.csv,
// sweep.png and sweep.json of the whole. Throws UsageError before any work for folders
// that are not all the shards of one sweep.
ExitStatus runMergeCommand(const MergeRequest& request, int& argc, char** argv);

}  // namespace wavebench
