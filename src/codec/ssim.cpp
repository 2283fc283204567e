#include "codec/ssim.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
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
// same operation, so the same bits). One buffer serves the three colours of a call, left
// unset where it is made, as every value is written before it is read.
class ColourFields {
  public:
    explicit ColourFields(std::size_t size) : size_(size), values_(new double[kFields * size]) {}

    const double* field(int f) const { return values_.get() + static_cast<std::size_t>(f) * size_; }

    void fill(const Pane& source, const Pane& rebuilt, int colour) {
        double* out = values_.get();
        const auto& xWords = source.words();
        const auto& yWords = rebuilt.words();
        for (std::size_t i = 0; i < size_; ++i) {
            const double x = (xWords[i] >> (8 * colour)) & 0xFF;
            const double y = (yWords[i] >> (8 * colour)) & 0xFF;
            out[i] = x;
            out[size_ + i] = y;
            out[2 * size_ + i] = x * x;
            out[3 * size_ + i] = y * y;
            out[4 * size_ + i] = x * y;
        }
    }

  private:
    std::size_t size_;
    std::unique_ptr<double[]> values_;
};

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
                rows[k] = in.field(f) + static_cast<std::size_t>(r + k) * w;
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
    ColourFields fields(source.words().size());
    std::array<double, 3> perColour{};
    for (int colour = 0; colour < 3; ++colour) {
        fields.fill(source, rebuilt, colour);
        perColour[colour] = colourSsimOf(fields, source.width(), source.height(), weights);
    }
    return {perColour[0], perColour[1], perColour[2],
            (perColour[0] + perColour[1] + perColour[2]) / 3};
}

}  // namespace wavebench
