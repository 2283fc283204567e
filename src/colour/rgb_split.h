#pragma once

#include "colour/panes.h"

namespace wavebench {

// Splits the source pane into red, green and blue component panes, every level held
// within the working range 16..234.
void splitRgb(Panes& panes);

}  // namespace wavebench
