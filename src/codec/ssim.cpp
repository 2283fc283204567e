#include "codec/ssim.h"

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

// A field of values over the pane, row by row.
struct Field {
    int width;
    int height;
    std::vector<double> values;
};

// The window's weighted mean at every pixel whose window lies inside: a field 10 smaller
// each way, its (0, 0) at the pane's (5, 5).
Field windowMeans(const Field& in, const Weights& weights) {
    const int w = in.width;
    const int innerWidth = in.width - 2 * kRadius;
    const int innerHeight = in.height - 2 * kRadius;
    std::vector<double> columns(static_cast<std::size_t>(innerHeight) * w, 0.0);
    for (int y = 0; y < innerHeight; ++y) {
        double* out = columns.data() + static_cast<std::size_t>(y) * w;
        for (int k = 0; k < kSsimWindow; ++k) {
            const double* row = in.values.data() + static_cast<std::size_t>(y + k) * w;
            for (int x = 0; x < w; ++x) out[x] += weights[k] * row[x];
        }
    }
    Field means{innerWidth, innerHeight,
                std::vector<double>(static_cast<std::size_t>(innerWidth) * innerHeight, 0.0)};
    for (int y = 0; y < innerHeight; ++y) {
        double* out = means.values.data() + static_cast<std::size_t>(y) * innerWidth;
        const double* row = columns.data() + static_cast<std::size_t>(y) * w;
        for (int k = 0; k < kSsimWindow; ++k) {
            for (int x = 0; x < innerWidth; ++x) out[x] += weights[k] * row[x + k];
        }
    }
    return means;
}

Field colourLevels(const Pane& pane, int colour) {
    Field levels{pane.width(), pane.height(), {}};
    levels.values.reserve(pane.words().size());
    for (const ColourWord word : pane.words())
        levels.values.push_back((word >> (8 * colour)) & 0xFF);
    return levels;
}

Field product(const Field& a, const Field& b) {
    Field out{a.width, a.height, std::vector<double>(a.values.size())};
    for (std::size_t i = 0; i < a.values.size(); ++i) out.values[i] = a.values[i] * b.values[i];
    return out;
}

double colourSsimOf(const Field& x, const Field& y, const Weights& weights) {
    const Field mx = windowMeans(x, weights);
    const Field my = windowMeans(y, weights);
    const Field mxx = windowMeans(product(x, x), weights);
    const Field myy = windowMeans(product(y, y), weights);
    const Field mxy = windowMeans(product(x, y), weights);
    double sum = 0.0;
    for (std::size_t i = 0; i < mx.values.size(); ++i) {
        const double ux = mx.values[i];
        const double uy = my.values[i];
        const double vx = mxx.values[i] - ux * ux;
        const double vy = myy.values[i] - uy * uy;
        const double vxy = mxy.values[i] - ux * uy;
        sum +=
            ((2 * ux * uy + kC1) * (2 * vxy + kC2)) / ((ux * ux + uy * uy + kC1) * (vx + vy + kC2));
    }
    return sum / static_cast<double>(mx.values.size());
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
            colourSsimOf(colourLevels(source, colour), colourLevels(rebuilt, colour), weights);
    }
    return {perColour[0], perColour[1], perColour[2],
            (perColour[0] + perColour[1] + perColour[2]) / 3};
}

}  // namespace wavebench
