#pragma once

#include <stdexcept>
#include <string>

#include "cli/command_line.h"
#include "codec/workbench_state.h"

namespace wavebench {

class OutputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Refuses, before any work, a folder that exists as something else: throws UsageError, as
// for any bad argument.
void requireOutputFolder(const std::string& dir);

// Writes every pane as NAME.png and NAME.npy, the three planes as WaveCr.npy, WaveY.npy
// and WaveCb.npy, `diff` (when given) as diff.png and settings.txt into dir, all of them
// whole or none: a failed write leaves the earlier files as they were. Throws OutputError
// naming the file and the reason.
void writeResults(const Workbench& bench, const std::string& dir, const Pane* diff = nullptr);

}  // namespace wavebench
