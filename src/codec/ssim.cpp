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

const Weights& windowWeights() {
    static const Weights weights = gaussianWeights();
    return weights;
}

int mapSide(int paneSide) {
    return paneSide - 2 * kRadius;
}

// Fields of one colour of a pane, one after another, each a pane row after another: the
// values and products whose window means SSIM needs, each product made once here rather
// than once for every window it falls in (the same operation, so the same bits). Every
// value is written before it is read. The buffer is the thread's own and kept between
// calls: a new one each time would have its pages faulted in afresh, which costs a
// sweep's row more than the arithmetic on them.
class ColourFields {
  public:
    ColourFields(int count, std::size_t size) : size_(size), values_(threadBuffer()) {
        if (values_.size() < count * size) values_.resize(count * size);
    }

    double* field(int f) { return values_.data() + static_cast<std::size_t>(f) * size_; }
    const double* field(int f) const {
        return values_.data() + static_cast<std::size_t>(f) * size_;
    }

  private:
    static std::vector<double>& threadBuffer() {
#ifdef __EMSCRIPTEN__
        // The page's module runs on one thread, and its WebAssembly has no thread storage.
        static std::vector<double> buffer;
#else
        thread_local std::vector<double> buffer;
#endif
        return buffer;
    }

    std::size_t size_;
    std::vector<double>& values_;
};

double colourLevel(ColourWord word, int colour) {
    return (word >> (8 * colour)) & 0xFF;
}

// The window means of one field over the map rows r .. r + count - 1 (count at most
// kSsimRowsAtOnce; map row r is pane row r + 5) into `means`, a map row after another:
// down the columns into `columns` (room for count pane rows), then along each row. A few
// rows at a time, so that everything they touch stays in the first-level cache.
void windowMeansRows(const double* field, int w, int r, int count, double* columns, double* means) {
    const auto paneRow = [&](int i) { return field + static_cast<std::size_t>(r + i) * w; };
    const auto columnRow = [&](int m) { return columns + static_cast<std::size_t>(m) * w; };
    const auto width = static_cast<std::size_t>(w);
    if (count == kSsimRowsAtOnce) {
        SsimBlockRows rows{};
        for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = paneRow(static_cast<int>(i));
        SsimBlockSums sums{};
        for (int m = 0; m < kSsimRowsAtOnce; ++m) sums[m] = columnRow(m);
        windowColumnSumBlock(rows, windowWeights(), sums, width);
    } else {
        for (int m = 0; m < count; ++m) {
            SsimWindowRows rows{};
            for (int k = 0; k < kSsimWindow; ++k) rows[k] = paneRow(m + k);
            windowColumnSumRow(rows, windowWeights(), columnRow(m), width);
        }
    }
    const int mapWidth = mapSide(w);
    for (int m = 0; m < count; ++m) {
        windowRowSumRow(columnRow(m), windowWeights(),
                        means + static_cast<std::size_t>(m) * mapWidth,
                        static_cast<std::size_t>(mapWidth));
    }
}

std::string sizeText(const Pane& pane) {
    return std::to_string(pane.width()) + " x " + std::to_string(pane.height());
}

void requireWindow(const Pane& pane) {
    if (pane.width() < kSsimWindow || pane.height() < kSsimWindow) {
        throw SsimError("SSIM needs panes of at least 11 x 11 pixels, not " + sizeText(pane));
    }
}

// The source's two fields: x and x x.
constexpr int kSourceFields = 2;
// The rebuild's three: y, y y and x y.
constexpr int kRebuiltFields = 3;

// One colour's figure: the mean of the map over its pixels, the map a row at a time and
// each row summed in order from the left.
double colourSsimOf(const SsimSource& source, const Pane& rebuilt, int colour,
                    ColourFields& fields) {
    const int w = rebuilt.width();
    const int mapWidth = mapSide(w);
    const int mapHeight = mapSide(rebuilt.height());
    const auto& xWords = source.pane().words();
    const auto& yWords = rebuilt.words();
    double* y = fields.field(0);
    double* yy = fields.field(1);
    double* xy = fields.field(2);
    for (std::size_t i = 0; i < yWords.size(); ++i) {
        const double xi = colourLevel(xWords[i], colour);
        const double yi = colourLevel(yWords[i], colour);
        y[i] = yi;
        yy[i] = yi * yi;
        xy[i] = xi * yi;
    }
    const double* sourceMeans = source.means(colour, 0);
    const double* sourceSquares = source.means(colour, 1);
    std::vector<double> columns(static_cast<std::size_t>(w) * kSsimRowsAtOnce);
    std::array<std::vector<double>, kRebuiltFields> means;
    for (auto& mean : means) mean.resize(static_cast<std::size_t>(mapWidth) * kSsimRowsAtOnce);
    std::vector<double> map(static_cast<std::size_t>(mapWidth));
    double sum = 0.0;
    for (int r = 0; r < mapHeight; r += kSsimRowsAtOnce) {
        const int count = std::min(kSsimRowsAtOnce, mapHeight - r);
        for (int f = 0; f < kRebuiltFields; ++f) {
            windowMeansRows(fields.field(f), w, r, count, columns.data(), means[f].data());
        }
        for (int m = 0; m < count; ++m) {
            const std::size_t at = static_cast<std::size_t>(m) * mapWidth;
            const std::size_t rowStart = static_cast<std::size_t>(r + m) * mapWidth;
            // The map row first, where every pixel is independent and the vectoriser takes
            // the loop, then its sum in order from the left.
            for (int c = 0; c < mapWidth; ++c) {
                const double ux = sourceMeans[rowStart + c];
                const double uy = means[0][at + c];
                const double vx = sourceSquares[rowStart + c] - ux * ux;
                const double vy = means[1][at + c] - uy * uy;
                const double vxy = means[2][at + c] - ux * uy;
                map[c] = ((2 * ux * uy + kC1) * (2 * vxy + kC2)) /
                         ((ux * ux + uy * uy + kC1) * (vx + vy + kC2));
            }
            for (int c = 0; c < mapWidth; ++c) sum += map[c];
        }
    }
    return sum / (static_cast<double>(mapWidth) * mapHeight);
}

}  // namespace

SsimSource::SsimSource(const Pane& source) : pane_(source) {
    requireWindow(source);
    const int w = source.width();
    const std::size_t mapPixels =
        static_cast<std::size_t>(mapSide(w)) * static_cast<std::size_t>(mapSide(source.height()));
    means_.resize(3 * kSourceFields * mapPixels);
    ColourFields fields(kSourceFields, source.words().size());
    std::vector<double> columns(static_cast<std::size_t>(w) * kSsimRowsAtOnce);
    const int mapHeight = mapSide(source.height());
    for (int colour = 0; colour < 3; ++colour) {
        double* x = fields.field(0);
        double* xx = fields.field(1);
        const auto& words = source.words();
        for (std::size_t i = 0; i < words.size(); ++i) {
            x[i] = colourLevel(words[i], colour);
            xx[i] = x[i] * x[i];
        }
        for (int f = 0; f < kSourceFields; ++f) {
            double* out = means_.data() + (colour * kSourceFields + f) * mapPixels;
            for (int r = 0; r < mapHeight; r += kSsimRowsAtOnce) {
                windowMeansRows(fields.field(f), w, r, std::min(kSsimRowsAtOnce, mapHeight - r),
                                columns.data(), out + static_cast<std::size_t>(r) * mapSide(w));
            }
        }
    }
}

const double* SsimSource::means(int colour, int field) const {
    const std::size_t mapPixels = means_.size() / (3 * kSourceFields);
    return means_.data() + (colour * kSourceFields + field) * mapPixels;
}

Ssim colourSsim(const Pane& source, const Pane& rebuilt) {
    if (source.width() != rebuilt.width() || source.height() != rebuilt.height()) {
        throw SsimError("SSIM of panes of different sizes: " + sizeText(source) + " and " +
                        sizeText(rebuilt));
    }
    return colourSsim(SsimSource(source), rebuilt);
}

Ssim colourSsim(const SsimSource& source, const Pane& rebuilt) {
    const Pane& pane = source.pane();
    if (pane.width() != rebuilt.width() || pane.height() != rebuilt.height()) {
        throw SsimError("SSIM of panes of different sizes: " + sizeText(pane) + " and " +
                        sizeText(rebuilt));
    }
    ColourFields fields(kRebuiltFields, rebuilt.words().size());
    std::array<double, 3> perColour{};
    for (int colour = 0; colour < 3; ++colour) {
        perColour[colour] = colourSsimOf(source, rebuilt, colour, fields);
    }
    return {perColour[0], perColour[1], perColour[2],
            (perColour[0] + perColour[1] + perColour[2]) / 3};
}

}  // namespace wavebench
