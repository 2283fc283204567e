#include "frontend/sweep/bjontegaard.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace wavebench {

namespace {

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();
constexpr std::size_t kFewestPoints = 4;

// y = c0 + c1 t + c2 t^2 + c3 t^3 with t = (x - centre) / scale, fitted by least squares.
// The centring and scaling keep the normal equations well conditioned: x is a PSNR of
// 20..60 dB for the rate fit, whose sixth powers would swamp the rest.
struct Cubic {
    double centre = 0.0, scale = 1.0;
    std::array<double, 4> c{};

    double t(double x) const { return (x - centre) / scale; }
    // The integral of y over x from a to b.
    double integral(double a, double b) const {
        auto primitive = [&](double u) {
            return u * (c[0] + u * (c[1] / 2 + u * (c[2] / 3 + u * c[3] / 4)));
        };
        return scale * (primitive(t(b)) - primitive(t(a)));
    }
};

Cubic fitCubic(const std::vector<std::pair<double, double>>& xy) {
    Cubic cubic;
    double low = xy.front().first, high = low, sum = 0.0;
    for (const auto& [x, y] : xy) {
        low = std::min(low, x);
        high = std::max(high, x);
        sum += x;
    }
    cubic.centre = sum / static_cast<double>(xy.size());
    cubic.scale = high > low ? (high - low) / 2 : 1.0;
    // The normal equations A c = b, A[i][j] = sum t^(i+j), b[i] = sum t^i y.
    std::array<std::array<double, 5>, 4> m{};
    for (const auto& [x, y] : xy) {
        const double t = cubic.t(x);
        std::array<double, 7> powers{1.0};
        for (std::size_t k = 1; k < powers.size(); ++k) powers[k] = powers[k - 1] * t;
        for (std::size_t i = 0; i < 4; ++i) {
            for (std::size_t j = 0; j < 4; ++j) m[i][j] += powers[i + j];
            m[i][4] += powers[i] * y;
        }
    }
    // Gaussian elimination with partial pivoting.
    for (std::size_t col = 0; col < 4; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < 4; ++r) {
            if (std::abs(m[r][col]) > std::abs(m[pivot][col])) pivot = r;
        }
        std::swap(m[col], m[pivot]);
        for (std::size_t r = col + 1; r < 4; ++r) {
            const double f = m[r][col] / m[col][col];
            for (std::size_t k = col; k < 5; ++k) m[r][k] -= f * m[col][k];
        }
    }
    for (std::size_t i = 4; i-- > 0;) {
        double value = m[i][4];
        for (std::size_t k = i + 1; k < 4; ++k) value -= m[i][k] * cubic.c[k];
        cubic.c[i] = value / m[i][i];
    }
    return cubic;
}

struct Usable {
    std::vector<std::pair<double, double>> psnrOfLogRate, logRateOfPsnr;
    double lowLogRate = 0, highLogRate = 0, lowPsnr = 0, highPsnr = 0;
};

// The points the fits take: finite, at a positive rate, and on the curve's front, that is
// with a PSNR above that of every point at a lower or equal rate. A setting that costs
// more for less (ours at a threshold past the point where dropping stops saving bits)
// would bend a cubic of PSNR against rate back on itself.
std::vector<RdPoint> front(const std::vector<RdPoint>& curve) {
    std::vector<RdPoint> points;
    for (const RdPoint& p : curve) {
        if (p.rate > 0 && std::isfinite(p.rate) && std::isfinite(p.psnr)) points.push_back(p);
    }
    std::stable_sort(points.begin(), points.end(), [](const RdPoint& a, const RdPoint& b) {
        return a.rate < b.rate || (a.rate == b.rate && a.psnr > b.psnr);
    });
    std::vector<RdPoint> kept;
    for (const RdPoint& p : points) {
        if (kept.empty() || p.psnr > kept.back().psnr) kept.push_back(p);
    }
    return kept;
}

Usable usable(const std::vector<RdPoint>& curve) {
    Usable u;
    for (const RdPoint& p : front(curve)) {
        const double logRate = std::log10(p.rate);
        u.psnrOfLogRate.emplace_back(logRate, p.psnr);
        u.logRateOfPsnr.emplace_back(p.psnr, logRate);
    }
    if (u.psnrOfLogRate.empty()) return u;
    auto [lowR, highR] = std::minmax_element(u.psnrOfLogRate.begin(), u.psnrOfLogRate.end());
    auto [lowP, highP] = std::minmax_element(u.logRateOfPsnr.begin(), u.logRateOfPsnr.end());
    u.lowLogRate = lowR->first;
    u.highLogRate = highR->first;
    u.lowPsnr = lowP->first;
    u.highPsnr = highP->first;
    return u;
}

// The mean of test - reference over [low, high], both fitted as y of x.
double meanGap(const std::vector<std::pair<double, double>>& reference,
               const std::vector<std::pair<double, double>>& test, double low, double high) {
    if (!(high > low)) return kMissing;
    return (fitCubic(test).integral(low, high) - fitCubic(reference).integral(low, high)) /
           (high - low);
}

}  // namespace

Bjontegaard bjontegaard(const std::vector<RdPoint>& reference, const std::vector<RdPoint>& curve) {
    const Usable ref = usable(reference);
    const Usable test = usable(curve);
    if (ref.psnrOfLogRate.size() < kFewestPoints || test.psnrOfLogRate.size() < kFewestPoints) {
        return {kMissing, kMissing};
    }
    const double bdPsnr =
        meanGap(ref.psnrOfLogRate, test.psnrOfLogRate, std::max(ref.lowLogRate, test.lowLogRate),
                std::min(ref.highLogRate, test.highLogRate));
    const double logRateGap =
        meanGap(ref.logRateOfPsnr, test.logRateOfPsnr, std::max(ref.lowPsnr, test.lowPsnr),
                std::min(ref.highPsnr, test.highPsnr));
    return {100.0 * (std::pow(10.0, logRateGap) - 1.0), bdPsnr};
}

}  // namespace wavebench
