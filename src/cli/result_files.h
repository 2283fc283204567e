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

// What decode writes of a lab file, by the same rule: the decoded picture as PictureF.png
// and PictureF.npy (int32 colour words 0x00BBGGRR, shape (height, width)), and lab.txt, the
// configuration the file holds. Throws OutputError.
void writeLabResults(const Picture& picture, const std::string& config, const std::string& dir);

}  // namespace wavebench
