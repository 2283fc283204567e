#pragma once

#include "codec/workbench_state.h"

namespace wavebench {

// Transforms the Cr, Y and Cb panes, each with its own threshold and level count, into
// the coefficient planes, and paints the raw coefficients into the coefficient panes.
void transformCommand(Workbench& bench);

namespace scalar {
// The same on the one-value-at-a-time references and the general procedures.
void transformCommand(Workbench& bench);
}  // namespace scalar

}  // namespace wavebench
