// The detail rows' kernels for WebAssembly: the plain loops, which its compiler takes as
// they are.
#include "codec/detail_rows.h"

namespace wavebench {

DetailTally detailTallyRow(const float* before, const float* after, std::size_t count) {
    DetailTally tally;
    scalar::detailTally(before, after, 0, count, tally);
    return tally;
}

std::size_t nonzeroValueRow(const float* values, float* out, std::size_t count) {
    return scalar::nonzeroValues(values, 0, count, out, 0);
}

std::size_t nonzeroWordRow(const std::int32_t* words, std::int32_t* out, std::size_t count) {
    return scalar::nonzeroValues(words, 0, count, out, 0);
}

}  // namespace wavebench
