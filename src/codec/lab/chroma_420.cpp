/*
 * Halves chroma planes by averaging blocks and doubles them again by linear interpolation. Both
 * directions size their planes through halfExtent, so a subsampled plane fits upsample420 when
 * given the original width and height.
 */
#include "codec/lab/chroma_420.h"

#include <algorithm>
#include <stdexcept>

namespace wavebench::lab {

int halfExtent(int extent) {
    return (extent + 1) / 2;
}

SamplePlane subsample420(const SamplePlane& full) {
    SamplePlane half(halfExtent(full.width), halfExtent(full.height));
    for (int j = 0; j < half.height; ++j) {
        const int y0 = 2 * j;
        // Without the clamp an odd extent would read past the end. At height 5, the last block has
        // y0 = y1 = 4, so its row counts twice and the division by 4 still holds.
        const int y1 = std::min(y0 + 1, full.height - 1);
        for (int i = 0; i < half.width; ++i) {
            const int x0 = 2 * i;
            const int x1 = std::min(x0 + 1, full.width - 1);
            half.at(i, j) =
                (full.at(x0, y0) + full.at(x1, y0) + full.at(x0, y1) + full.at(x1, y1)) / 4;
        }
    }
    return half;
}

namespace {

// One line of the upsampling: n chroma samples to `out` pixels, reading with a stride.
template <typename Read, typename Write>
void upsampleLine(int n, int out, Read read, Write write) {
    for (int p = 0; p < out; ++p) {
        const int i = p / 2;
        // At the ends the neighbour is the sample itself, which gives it full weight: samples 10,
        // 20 become 10, 12.5, 17.5, 20.
        const int neighbour = std::clamp(p % 2 == 0 ? i - 1 : i + 1, 0, n - 1);
        write(p, 0.75 * read(i) + 0.25 * read(neighbour));
    }
}

}  // namespace

SamplePlane upsample420(const SamplePlane& half, int width, int height) {
    if (half.width != halfExtent(width) || half.height != halfExtent(height)) {
        throw std::invalid_argument("a chroma plane of the wrong size for 4:2:0");
    }
    // Full width but still half height: the second pass reads its columns from here.
    SamplePlane rows(width, half.height);
    for (int j = 0; j < half.height; ++j) {
        upsampleLine(
            half.width, width, [&](int i) { return half.at(i, j); },
            [&](int p, double v) { rows.at(p, j) = v; });
    }
    SamplePlane full(width, height);
    for (int x = 0; x < width; ++x) {
        upsampleLine(
            half.height, height, [&](int j) { return rows.at(x, j); },
            [&](int p, double v) { full.at(x, p) = v; });
    }
    return full;
}

}  // namespace wavebench::lab
