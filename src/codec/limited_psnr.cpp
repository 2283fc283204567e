/*
 * Passes the working range to colourPsnrWithin, which clamps the source levels alone.
 */
#include "codec/limited_psnr.h"

#include "colour/colour_word.h"

namespace wavebench {

Psnr limitedSourcePsnr(const Pane& source, const Pane& rebuilt) {
    return colourPsnrWithin(source, rebuilt, kWorkingLow, kWorkingHigh);
}

}  // namespace wavebench
