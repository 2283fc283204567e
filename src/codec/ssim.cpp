#include "codec/ssim.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "codec/ssim_rows.h"

namespace wavebench {

namespace {

constexpr int kRadius = kSsimWindow / 2;
constexpr double kSigma = 1.5;
constexpr double kC1 = (0.01 * 255) * (0.01 * 255);
constexpr double kC2 = (0.03 * 255) * (0.03 * 255);

using Weights = SsimTaps;
static_assert(kSsimTaps == kSsimWindow);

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

// One colour of a pane as the five fields whose window means SSIM needs: x, y, x x, y y and
// x y, each product made once here rather than once for every window it falls in (the
// same operation, so the same bits).
struct ColourFields {
    std::array<std::vector<double>, kFields> fields;
};

// Into `out`, whose buffers a thread keeps from one call to the next: filled anew for each
// colour, never read where they were not.
void colourFields(const Pane& source, const Pane& rebuilt, int colour, ColourFields& out) {
    const std::size_t size = source.words().size();
    for (auto& field : out.fields) field.resize(size);
    const auto& xWords = source.words();
    const auto& yWords = rebuilt.words();
    for (std::size_t i = 0; i < size; ++i) {
        const double x = (xWords[i] >> (8 * colour)) & 0xFF;
        const double y = (yWords[i] >> (8 * colour)) & 0xFF;
        out.fields[0][i] = x;
        out.fields[1][i] = y;
        out.fields[2][i] = x * x;
        out.fields[3][i] = y * y;
        out.fields[4][i] = x * y;
    }
}

// One row of the map at a time, so that everything it touches stays in the first-level
// cache: the window down the columns for all five fields, then along the row. Only the
// pixels whose window lies inside are computed: map row r is pane row r + 5.
double colourSsimOf(const ColourFields& in, int w, int h, const Weights& weights) {
    const int innerWidth = w - 2 * kRadius;
    const int innerHeight = h - 2 * kRadius;
    std::array<std::vector<double>, kFields> columns;
    std::array<std::vector<double>, kFields> means;
    for (auto& column : columns) column.resize(w);
    for (auto& mean : means) mean.resize(innerWidth);
    std::vector<double> map(innerWidth);
    double sum = 0.0;
    for (int r = 0; r < innerHeight; ++r) {
        for (int f = 0; f < kFields; ++f) {
            SsimWindowRows rows{};
            for (int k = 0; k < kSsimWindow; ++k) {
                rows[k] = in.fields[f].data() + static_cast<std::size_t>(r + k) * w;
            }
            windowColumnSumRow(rows, weights, columns[f].data(), static_cast<std::size_t>(w));
            windowRowSumRow(columns[f].data(), weights, means[f].data(),
                            static_cast<std::size_t>(innerWidth));
        }
        // The map row first, where every pixel is independent and the vectoriser takes
        // the loop, then its sum in order from the left.
        for (int c = 0; c < innerWidth; ++c) {
            const double ux = means[0][c];
            const double uy = means[1][c];
            const double vx = means[2][c] - ux * ux;
            const double vy = means[3][c] - uy * uy;
            const double vxy = means[4][c] - ux * uy;
            map[c] = ((2 * ux * uy + kC1) * (2 * vxy + kC2)) /
                     ((ux * ux + uy * uy + kC1) * (vx + vy + kC2));
        }
        for (int c = 0; c < innerWidth; ++c) sum += map[c];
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
    thread_local ColourFields fields;
    std::array<double, 3> perColour{};
    for (int colour = 0; colour < 3; ++colour) {
        colourFields(source, rebuilt, colour, fields);
        perColour[colour] = colourSsimOf(fields, source.width(), source.height(), weights);
    }
    return {perColour[0], perColour[1], perColour[2],
            (perColour[0] + perColour[1] + perColour[2]) / 3};
}

}  // namespace wavebench
