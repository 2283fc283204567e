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
// and WaveCb.npy, and settings.txt into dir. Throws OutputError naming the file.
void writeResults(const Workbench& bench, const std::string& dir);

// Writes a pane as dir/NAME.png as the window would show it. Throws OutputError.
void writePanePicture(const Pane& pane, const std::string& dir, const std::string& name);

}  // namespace wavebench
