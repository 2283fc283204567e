#pragma once

#include "codec/measures.h"
#include "colour/pane.h"

namespace wavebench {

// PSNR of the rebuilt pane against the source with each of the source's colour levels
// first limited to the working range 16..234, as the RGB split limits them before
// anything else. colourPsnr counts the loss of that limit too, which no threshold can
// undo (white comes back as 234); this figure leaves it out, so what remains is the loss
// of the colour conversions' rounding and of the thresholds.
Psnr limitedSourcePsnr(const Pane& source, const Pane& rebuilt);

}  // namespace wavebench
