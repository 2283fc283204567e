#pragma once

#include "colour/panes.h"

namespace wavebench {

// Splits the source pane into red, green and blue component panes, every level held
// within the working range 16..234.
void splitRgb(Panes& panes);

namespace scalar {
// The same, one pixel at a time: the reference the row kernels are checked against.
void splitRgb(Panes& panes);
}  // namespace scalar

}  // namespace wavebench
