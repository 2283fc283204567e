/*
 * Measures loss as PSNR and tallies detail coefficients. The squared level differences are summed
 * per colour as integers, by row kernel when the panes match in size and pixel by pixel otherwise,
 * and only the totals become decibels. colourPsnr and colourPsnrWithin share this one path, so
 * they differ just in the range the source is held to.
 */
#include "codec/measures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "codec/psnr_rows.h"

namespace wavebench {

double DetailCount::share() const {
    return details == 0 ? 0.0 : static_cast<double>(count) / static_cast<double>(details);
}

DetailCount& DetailCount::operator+=(const DetailCount& other) {
    // Adding both parts weighs by size: 1 of 2 plus 1 of 8 gives a share of 0.2, not the mean of
    // 0.5 and 0.125.
    count += other.count;
    details += other.details;
    return *this;
}

Pane paneCorner(const Pane& pane, int w, int h) {
    Pane corner(std::clamp(w, 0, pane.width()), std::clamp(h, 0, pane.height()));
    for (int y = 0; y < corner.height(); ++y) {
        const auto from = pane.row(y);
        std::copy(from.begin(), from.begin() + corner.width(), corner.row(y).begin());
    }
    return corner;
}

namespace {

double psnrOf(double meanSquaredError) {
    // Equal panes would otherwise divide by zero. A mean squared error of 1 gives about 48.13 dB.
    if (meanSquaredError == 0.0) return std::numeric_limits<double>::infinity();
    return 10.0 * std::log10(255.0 * 255.0 / meanSquaredError);
}

int colourByte(ColourWord word, int colour) {
    // Colour 0 is the lowest byte: 0x123456 gives 0x56, 0x34 and 0x12 for colours 0, 1 and 2.
    return (word >> (8 * colour)) & 0xFF;
}

}  // namespace

Psnr colourPsnrWithin(const Pane& source, const Pane& rebuilt, int low, int high) {
    // Whole numbers: every sum of squared level differences is exact in 64 bits, and as a
    // double too (below 2^53 for any pane of up to 2^37 pixels), whatever the order.
    std::array<std::int64_t, 3> sums{};
    const long pixels = static_cast<long>(source.width()) * source.height();
    const bool sameSize = rebuilt.width() == source.width() && rebuilt.height() == source.height();
    for (int y = 0; y < source.height(); ++y) {
        const auto from = source.row(y);
        if (sameSize) {
            const auto to = rebuilt.row(y);
            const auto width = static_cast<std::size_t>(source.width());
            for (std::size_t x = 0; x < width; x += kPsnrRunLength) {
                // The last run of a row is cut to the columns left, so the kernel is never asked
                // to go past the source's width.
                const ColourSquares run = squaredDifferenceRow(
                    from.data() + x, to.data() + x, std::min(kPsnrRunLength, width - x), low, high);
                for (int colour = 0; colour < 3; ++colour) {
                    sums[colour] += static_cast<std::int64_t>(run[colour]);
                }
            }
            continue;
        }
        // A rebuilt pane of another size is read as point() reads it (outside: kOutsideWord).
        for (int x = 0; x < source.width(); ++x) {
            const ColourWord theirs = rebuilt.point(x, y);
            for (int colour = 0; colour < 3; ++colour) {
                // With limits 16..234 a source level of 255 counts as 234, so a rebuilt 234 adds
                // no error.
                const std::int64_t d =
                    std::clamp(colourByte(from[x], colour), low, high) - colourByte(theirs, colour);
                sums[colour] += d * d;
            }
        }
    }
    // Without pixels the means below would be 0 / 0; an empty source counts as exact agreement
    // instead.
    if (pixels == 0) {
        const double inf = std::numeric_limits<double>::infinity();
        return {inf, inf, inf, inf};
    }
    const double n = static_cast<double>(pixels);
    const std::array<double, 3> squared = {
        static_cast<double>(sums[0]), static_cast<double>(sums[1]), static_cast<double>(sums[2])};
    // The overall figure pools the errors before the logarithm: mean squares of 1, 1 and 4 average
    // 2, about 45.12 dB, whereas averaging the three decibel values would give 46.12.
    return {psnrOf(squared[0] / n), psnrOf(squared[1] / n), psnrOf(squared[2] / n),
            psnrOf((squared[0] + squared[1] + squared[2]) / (3 * n))};
}

Psnr colourPsnr(const Pane& source, const Pane& rebuilt) {
    return colourPsnrWithin(source, rebuilt, 0, 255);
}

}  // namespace wavebench
