#pragma once

#include "codec/workbench_state.h"

namespace wavebench {

// Rebuilds the Cr, Y and Cb panes from the coefficient planes with each channel's level
// count, then the red, green, blue and composite panes from them.
void restoreCommand(Workbench& bench);

namespace scalar {
// The same on the one-value-at-a-time references and the general procedures.
void restoreCommand(Workbench& bench);
}  // namespace scalar

}  // namespace wavebench
