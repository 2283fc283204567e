#include "codec/block_steps.h"

#include <cmath>

#include "codec/codec_limits.h"

namespace wavebench {

namespace {

// Each value is formed in double precision and stored rounded once to single precision.
float stored(double value) {
    return static_cast<float>(value);
}

float thresholded(float difference, float threshold) {
    return std::fabs(difference) < threshold ? 0.0f : difference;
}

float toWorkingRange(float value) {
    if (value < 16.0f) value = 16.0f;
    if (value > 234.0f) value = 234.0f;
    return value;
}

}  // namespace

// Both steps refuse more than 76 x 76 blocks first, so every subscript below lies within
// 0..151 and the planes are read and written unchecked.
//
// The blocks are visited block row by block row, so that both planes are walked along
// their storage rows; m1 is only read and m2 only written, and each block's arithmetic is
// its own, so the order of the blocks does not change a bit of the result.
void tolet(const Plane& m1, Plane& m2, std::int16_t w, std::int16_t h, std::int16_t pogr) {
    requireBlocks(w, h);
    const float threshold = pogr;
    for (int a = 0; a < h; ++a) {
        for (int i = 0; i < w; ++i) {
            const float topLeft = m1.atUnchecked(2 * i, 2 * a);
            const float topRight = m1.atUnchecked(2 * i + 1, 2 * a);
            const float bottomLeft = m1.atUnchecked(2 * i, 2 * a + 1);
            const float bottomRight = m1.atUnchecked(2 * i + 1, 2 * a + 1);

            const float average =
                stored((static_cast<double>(topRight) + topLeft + bottomLeft + bottomRight) / 4);
            const float toBottomLeft = stored(static_cast<double>(average) - bottomLeft);
            const float toTopRight = stored(static_cast<double>(average) - topRight);
            const float toBottomRight = stored(static_cast<double>(average) - bottomRight);

            m2.setUnchecked(i, a, average);
            m2.setUnchecked(w + i, a, thresholded(toBottomLeft, threshold));
            m2.setUnchecked(i, h + a, thresholded(toTopRight, threshold));
            m2.setUnchecked(w + i, h + a, thresholded(toBottomRight, threshold));
        }
    }
}

void unlet(const Plane& m1, Plane& m2, std::int16_t w, std::int16_t h) {
    requireBlocks(w, h);
    for (int a = 0; a < h; ++a) {
        for (int i = 0; i < w; ++i) {
            const float average = m1.atUnchecked(i, a);
            const float rightHand = m1.atUnchecked(w + i, a);
            const float lower = m1.atUnchecked(i, h + a);
            const float diagonal = m1.atUnchecked(w + i, h + a);

            // The four coefficients sum to the top-left value; each other value is the
            // average less the difference that was kept for it.
            const float topLeft =
                stored(static_cast<double>(rightHand) + average + lower + diagonal);
            const float topRight = stored(static_cast<double>(average) - lower);
            const float bottomLeft = stored(static_cast<double>(average) - rightHand);
            const float bottomRight = stored(static_cast<double>(average) - diagonal);

            m2.setUnchecked(2 * i, 2 * a, toWorkingRange(topLeft));
            m2.setUnchecked(2 * i + 1, 2 * a, toWorkingRange(topRight));
            m2.setUnchecked(2 * i, 2 * a + 1, toWorkingRange(bottomLeft));
            m2.setUnchecked(2 * i + 1, 2 * a + 1, toWorkingRange(bottomRight));
        }
    }
}

}  // namespace wavebench
