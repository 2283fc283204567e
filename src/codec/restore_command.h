#pragma once

#include "codec/workbench_state.h"

namespace wavebench {

// Rebuilds the Cr, Y and Cb panes from the coefficient planes with each channel's level
// count, then the red, green, blue and composite panes from them.
void restoreCommand(Workbench& bench);

}  // namespace wavebench
