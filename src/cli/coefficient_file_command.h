#pragma once

#include "cli/arguments.h"
#include "cli/command_line.h"

namespace wavebench {

// `encode`: the cycle with the request's settings, its report, then the coefficient file
// and what it costs against the entropy estimate.
ExitStatus runEncodeCommand(const EncodeRequest& request, int& argc, char** argv);

// `decode`: the workbench rebuilt from a coefficient file, written as a plain run writes it.
ExitStatus runDecodeCommand(const DecodeRequest& request);

}  // namespace wavebench
