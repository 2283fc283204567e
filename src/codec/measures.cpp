/*
 * Adds up detail counts and measures how far a rebuilt pane lies from its source. colourPsnr sums
 * squared byte differences per colour and turns them into decibels only at the end; paneCorner
 * lets a caller cut both panes first.
 */
#include "codec/measures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace wavebench {

double DetailCount::share() const {
    return details == 0 ? 0.0 : static_cast<double>(count) / static_cast<double>(details);
}

// Adding both parts weights the share by size: 1 of 2 plus 0 of 8 gives 0.1, not the mean 0.25.
DetailCount& DetailCount::operator+=(const DetailCount& other) {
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

// An error of 0 would divide by zero; a mean squared error of 1 gives about 48.13 dB.
double psnrOf(double meanSquaredError) {
    if (meanSquaredError == 0.0) return std::numeric_limits<double>::infinity();
    return 10.0 * std::log10(255.0 * 255.0 / meanSquaredError);
}

int colourByte(ColourWord word, int colour) {
    return (word >> (8 * colour)) & 0xFF;
}

}  // namespace

Psnr colourPsnr(const Pane& source, const Pane& rebuilt) {
    std::array<double, 3> squared{};
    long pixels = 0;
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            for (int colour = 0; colour < 3; ++colour) {
                const int d = colourByte(source.point(x, y), colour) -
                              colourByte(rebuilt.point(x, y), colour);
                squared[colour] += static_cast<double>(d) * d;
            }
            ++pixels;
        }
    }
    if (pixels == 0) {
        const double inf = std::numeric_limits<double>::infinity();
        return {inf, inf, inf, inf};
    }
    const double n = static_cast<double>(pixels);
    // The overall figure pools the errors, since a mean of decibels would be infinite once one
    // colour matched exactly.
    return {psnrOf(squared[0] / n), psnrOf(squared[1] / n), psnrOf(squared[2] / n),
            psnrOf((squared[0] + squared[1] + squared[2]) / (3 * n))};
}

}  // namespace wavebench
