#include "codec/lab/lifting.h"

#include <cmath>
#include <cstddef>

namespace wavebench::lab {

namespace {

using Line = std::vector<double>;

// The sample at i of the line extended symmetrically about its ends.
double mirrored(const Line& line, std::ptrdiff_t i) {
    const auto n = static_cast<std::ptrdiff_t>(line.size());
    if (i < 0) i = -i;
    if (i >= n) i = 2 * (n - 1) - i;
    return line[static_cast<std::size_t>(i)];
}

// Adds step(left + right neighbour) to every place of one parity (0 even, 1 odd).
// The places whose both neighbours lie inside the line read them directly; only the
// first and the last place of a parity can need the mirror.
template <int Sign, typename Step>
void liftWith(Line& line, std::size_t parity, Step step) {
    const std::size_t n = line.size();
    auto one = [&](std::size_t i) {
        const auto at = static_cast<std::ptrdiff_t>(i);
        line[i] += Sign * step(mirrored(line, at - 1) + mirrored(line, at + 1));
    };
    std::size_t i = parity;
    if (i == 0) {
        one(0);
        i = 2;
    }
    double* v = line.data();
    for (; i + 1 < n; i += 2) v[i] += Sign * step(v[i - 1] + v[i + 1]);
    if (i < n) one(i);
}

template <typename Step>
void lift(Line& line, std::size_t parity, Step step) {
    liftWith<1>(line, parity, step);
}

template <typename Step>
void unlift(Line& line, std::size_t parity, Step step) {
    liftWith<-1>(line, parity, step);
}

void scale(Line& line, std::size_t parity, double factor) {
    for (std::size_t i = parity; i < line.size(); i += 2) line[i] *= factor;
}

// The predict and update steps of the 5/3, each given the sum of the two neighbours.
double predict53(double sum, bool rounded) {
    return rounded ? -std::floor(sum / 2) : -sum / 2;
}
double update53(double sum, bool rounded) {
    return rounded ? std::floor((sum + 2) / 4) : sum / 4;
}

// liftWith down the columns: rows of one parity each get step(row above + row below),
// sample by sample, the rows beyond the ends mirrored as a line's samples are.
template <int Sign, typename Step>
void liftRows(double* plane, int width, int height, int parity, Step step) {
    const auto w = static_cast<std::size_t>(width);
    for (int y = parity; y < height; y += 2) {
        const int above = y == 0 ? 1 : y - 1;
        const int below = y + 1 < height ? y + 1 : 2 * (height - 1) - (y + 1);
        double* row = plane + static_cast<std::size_t>(y) * w;
        const double* a = plane + static_cast<std::size_t>(above) * w;
        const double* b = plane + static_cast<std::size_t>(below) * w;
        for (std::size_t x = 0; x < w; ++x) row[x] += Sign * step(a[x] + b[x]);
    }
}

void scaleRows(double* plane, int width, int height, int parity, double factor) {
    const auto w = static_cast<std::size_t>(width);
    for (int y = parity; y < height; y += 2) {
        double* row = plane + static_cast<std::size_t>(y) * w;
        for (std::size_t x = 0; x < w; ++x) row[x] *= factor;
    }
}

}  // namespace

void forward53Columns(double* plane, int width, int height, bool rounded) {
    if (height < 2) return;
    liftRows<1>(plane, width, height, 1, [&](double sum) { return predict53(sum, rounded); });
    liftRows<1>(plane, width, height, 0, [&](double sum) { return update53(sum, rounded); });
}

void inverse53Columns(double* plane, int width, int height, bool rounded) {
    if (height < 2) return;
    liftRows<-1>(plane, width, height, 0, [&](double sum) { return update53(sum, rounded); });
    liftRows<-1>(plane, width, height, 1, [&](double sum) { return predict53(sum, rounded); });
}

void forward97Columns(double* plane, int width, int height) {
    if (height < 2) return;
    liftRows<1>(plane, width, height, 1, [](double sum) { return kCdf97Alpha * sum; });
    liftRows<1>(plane, width, height, 0, [](double sum) { return kCdf97Beta * sum; });
    liftRows<1>(plane, width, height, 1, [](double sum) { return kCdf97Gamma * sum; });
    liftRows<1>(plane, width, height, 0, [](double sum) { return kCdf97Delta * sum; });
    scaleRows(plane, width, height, 0, 1 / kCdf97K);
    scaleRows(plane, width, height, 1, kCdf97K);
}

void inverse97Columns(double* plane, int width, int height) {
    if (height < 2) return;
    scaleRows(plane, width, height, 0, kCdf97K);
    scaleRows(plane, width, height, 1, 1 / kCdf97K);
    liftRows<-1>(plane, width, height, 0, [](double sum) { return kCdf97Delta * sum; });
    liftRows<-1>(plane, width, height, 1, [](double sum) { return kCdf97Gamma * sum; });
    liftRows<-1>(plane, width, height, 0, [](double sum) { return kCdf97Beta * sum; });
    liftRows<-1>(plane, width, height, 1, [](double sum) { return kCdf97Alpha * sum; });
}

void forward53(Line& line, bool rounded) {
    if (line.size() < 2) return;
    lift(line, 1, [&](double sum) { return predict53(sum, rounded); });
    lift(line, 0, [&](double sum) { return update53(sum, rounded); });
}

void inverse53(Line& line, bool rounded) {
    if (line.size() < 2) return;
    unlift(line, 0, [&](double sum) { return update53(sum, rounded); });
    unlift(line, 1, [&](double sum) { return predict53(sum, rounded); });
}

void forward97(Line& line) {
    if (line.size() < 2) return;
    lift(line, 1, [](double sum) { return kCdf97Alpha * sum; });
    lift(line, 0, [](double sum) { return kCdf97Beta * sum; });
    lift(line, 1, [](double sum) { return kCdf97Gamma * sum; });
    lift(line, 0, [](double sum) { return kCdf97Delta * sum; });
    scale(line, 0, 1 / kCdf97K);
    scale(line, 1, kCdf97K);
}

void inverse97(Line& line) {
    if (line.size() < 2) return;
    scale(line, 0, kCdf97K);
    scale(line, 1, 1 / kCdf97K);
    unlift(line, 0, [](double sum) { return kCdf97Delta * sum; });
    unlift(line, 1, [](double sum) { return kCdf97Gamma * sum; });
    unlift(line, 0, [](double sum) { return kCdf97Beta * sum; });
    unlift(line, 1, [](double sum) { return kCdf97Alpha * sum; });
}

}  // namespace wavebench::lab
