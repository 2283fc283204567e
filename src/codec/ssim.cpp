#include "codec/ssim.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace wavebench {

namespace {

constexpr int kRadius = kSsimWindow / 2;
constexpr double kSigma = 1.5;
constexpr double kC1 = (0.01 * 255) * (0.01 * 255);
constexpr double kC2 = (0.03 * 255) * (0.03 * 255);

using Weights = std::array<double, kSsimWindow>;

// As scipy.ndimage computes them, which scikit-image uses.
Weights gaussianWeights() {
    Weights weights{};
    double sum = 0.0;
    for (int k = -kRadius; k <= kRadius; ++k) {
        weights[k + kRadius] = std::exp(-0.5 / (kSigma * kSigma) * k * k);
        sum += weights[k + kRadius];
    }
    for (double& weight : weights) weight /= sum;
    return weights;
}

// The five fields whose window means SSIM needs: x, y, x x, y y and x y.
constexpr int kFields = 5;

std::vector<double> colourLevels(const Pane& pane, int colour) {
    std::vector<double> levels;
    levels.reserve(pane.words().size());
    for (const ColourWord word : pane.words()) levels.push_back((word >> (8 * colour)) & 0xFF);
    return levels;
}

// One row of the window's weight times x, y, x x, y y and x y added into the five sums.
// The sums are separate buffers, and saying so lets the vectoriser take the loop.
void addWeightedRow(double weight, const double* xs, const double* ys, int w,
                    double* __restrict__ sx, double* __restrict__ sy, double* __restrict__ sxx,
                    double* __restrict__ syy, double* __restrict__ sxy) {
    for (int c = 0; c < w; ++c) {
        sx[c] += weight * xs[c];
        sy[c] += weight * ys[c];
        sxx[c] += weight * (xs[c] * xs[c]);
        syy[c] += weight * (ys[c] * ys[c]);
        sxy[c] += weight * (xs[c] * ys[c]);
    }
}

// One row of the map at a time, so that everything it touches stays in the first-level
// cache: the window down the columns for all five fields at once, then along the row.
// Only the pixels whose window lies inside are computed: map row r is pane row r + 5.
double colourSsimOf(const std::vector<double>& x, const std::vector<double>& y, int w, int h,
                    const Weights& weights) {
    const int innerWidth = w - 2 * kRadius;
    const int innerHeight = h - 2 * kRadius;
    std::array<std::vector<double>, kFields> columns;
    std::array<std::vector<double>, kFields> means;
    for (auto& column : columns) column.resize(w);
    for (auto& mean : means) mean.resize(innerWidth);
    double sum = 0.0;
    for (int r = 0; r < innerHeight; ++r) {
        for (auto& column : columns) std::fill(column.begin(), column.end(), 0.0);
        for (int k = 0; k < kSsimWindow; ++k) {
            const double weight = weights[k];
            const double* xs = x.data() + static_cast<std::size_t>(r + k) * w;
            const double* ys = y.data() + static_cast<std::size_t>(r + k) * w;
            addWeightedRow(weight, xs, ys, w, columns[0].data(), columns[1].data(),
                           columns[2].data(), columns[3].data(), columns[4].data());
        }
        for (int f = 0; f < kFields; ++f) {
            std::fill(means[f].begin(), means[f].end(), 0.0);
            for (int k = 0; k < kSsimWindow; ++k) {
                const double weight = weights[k];
                const double* in = columns[f].data() + k;
                double* out = means[f].data();
                for (int c = 0; c < innerWidth; ++c) out[c] += weight * in[c];
            }
        }
        for (int c = 0; c < innerWidth; ++c) {
            const double ux = means[0][c];
            const double uy = means[1][c];
            const double vx = means[2][c] - ux * ux;
            const double vy = means[3][c] - uy * uy;
            const double vxy = means[4][c] - ux * uy;
            sum += ((2 * ux * uy + kC1) * (2 * vxy + kC2)) /
                   ((ux * ux + uy * uy + kC1) * (vx + vy + kC2));
        }
    }
    return sum / (static_cast<double>(innerWidth) * innerHeight);
}

std::string sizeText(const Pane& pane) {
    return std::to_string(pane.width()) + " x " + std::to_string(pane.height());
}

}  // namespace

Ssim colourSsim(const Pane& source, const Pane& rebuilt) {
    if (source.width() != rebuilt.width() || source.height() != rebuilt.height()) {
        throw SsimError("SSIM of panes of different sizes: " + sizeText(source) + " and " +
                        sizeText(rebuilt));
    }
    if (source.width() < kSsimWindow || source.height() < kSsimWindow) {
        throw SsimError("SSIM needs panes of at least 11 x 11 pixels, not " + sizeText(source));
    }
    static const Weights weights = gaussianWeights();
    std::array<double, 3> perColour{};
    for (int colour = 0; colour < 3; ++colour) {
        perColour[colour] =
            colourSsimOf(colourLevels(source, colour), colourLevels(rebuilt, colour),
                         source.width(), source.height(), weights);
    }
    return {perColour[0], perColour[1], perColour[2],
            (perColour[0] + perColour[1] + perColour[2]) / 3};
}

}  // namespace wavebench
