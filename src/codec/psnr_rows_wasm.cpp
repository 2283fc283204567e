// PSNR's sums for WebAssembly: the plain loop, which its compiler takes as it is.
#include "codec/psnr_rows.h"

namespace wavebench {

ColourSquares squaredDifferenceRow(const ColourWord* source, const ColourWord* rebuilt,
                                   std::size_t count, int low, int high) {
    ColourSquares sums{};
    scalar::squaredDifferences(source, rebuilt, 0, count, low, high, sums);
    return sums;
}

}  // namespace wavebench
