/*
 * Computes the 5/3 and 9/7 wavelets in three memory layouts: an interleaved line, a line split
 * into even and odd places, and whole rows of a split plane. Each transform is a chain of lifting
 * steps that change the places of one parity by a function of the sum of their two neighbours,
 * which have the other parity. A step therefore leaves its own inputs untouched, and the inverse
 * can recompute the same amounts and subtract them in the reverse order. The three layouts must
 * keep the same steps, order and arithmetic to agree to the bit.
 */
#include "codec/lab/lifting.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace wavebench::lab {

namespace {

using Line = std::vector<double>;

// The sample at i of the line extended symmetrically about its ends.
double mirrored(const Line& line, std::ptrdiff_t i) {
    // Reflects once at each end without repeating the end sample: with five samples, -1 reads
    // place 1 and 5 reads place 3. The line must have at least two samples, which the callers
    // ensure by returning early, since with one sample the reflection lands outside it.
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
    // The step works in place because the places it writes are not among those it reads.
    const std::size_t n = line.size();
    auto one = [&](std::size_t i) {
        const auto at = static_cast<std::ptrdiff_t>(i);
        line[i] += Sign * step(mirrored(line, at - 1) + mirrored(line, at + 1));
    };
    std::size_t i = parity;
    // Place 0 has no left neighbour, so it is done by the mirror and the direct loop starts at 2.
    if (i == 0) {
        one(0);
        i = 2;
    }
    double* v = line.data();
    // Stops before a place whose right neighbour would lie past the end. With four samples and
    // parity 1, place 1 is done here and place 3 is left to the mirror below.
    for (; i + 1 < n; i += 2) v[i] += Sign * step(v[i - 1] + v[i + 1]);
    if (i < n) one(i);
}

template <typename Step>
void lift(Line& line, std::size_t parity, Step step) {
    liftWith<1>(line, parity, step);
}

// Undoes lift with the same parity and step, provided the other parity holds the values it had
// then.
template <typename Step>
void unlift(Line& line, std::size_t parity, Step step) {
    liftWith<-1>(line, parity, step);
}

void scale(Line& line, std::size_t parity, double factor) {
    for (std::size_t i = parity; i < line.size(); i += 2) line[i] *= factor;
}

// The predict and update steps of the 5/3, each given the sum of the two neighbours.
double predict53(double sum, bool rounded) {
    // Negative because steps are added to the line. The floor rounds downward for either sign,
    // unlike integer division: a sum of 3 gives -1, a sum of -3 gives 2.
    return rounded ? -std::floor(sum / 2) : -sum / 2;
}
double update53(double sum, bool rounded) {
    // Adding 2 before the floor rounds the quarter to the nearest whole number, halves upward: a
    // sum of 2 gives 1, a sum of -2 gives 0, a sum of -3 gives -1.
    return rounded ? std::floor((sum + 2) / 4) : sum / 4;
}

// liftHigh and liftLow down the columns of a plane whose even rows are `low` and odd rows
// `high`, each row `width` samples: the same steps, a whole row at a time.
template <int Sign, typename Step>
void liftHighRows(const double* low, double* high, int width, int n, Step step) {
    // For odd n there is one more even row than odd rows, so each odd row has an even row on both
    // sides; for even n the last odd row has none below.
    const int lows = (n + 1) / 2, highs = n / 2;
    const auto w = static_cast<std::size_t>(width);
    for (int k = 0; k < highs; ++k) {
        const double* left = low + static_cast<std::size_t>(k) * w;
        // The last odd row of an even count mirrors onto the even row above it, which is then read
        // twice.
        const double* right = k + 1 < lows ? left + w : left;
        double* row = high + static_cast<std::size_t>(k) * w;
        for (std::size_t x = 0; x < w; ++x) row[x] += Sign * step(left[x] + right[x]);
    }
}

template <int Sign, typename Step>
void liftLowRows(double* low, const double* high, int width, int n, Step step) {
    const int lows = (n + 1) / 2, highs = n / 2;
    const auto w = static_cast<std::size_t>(width);
    for (int k = 0; k < lows; ++k) {
        // Row 0 takes the first odd row as both neighbours, the mirror at the top. The extra even
        // row of an odd count finds no odd row below and reads the one above twice.
        const double* left = high + static_cast<std::size_t>(k == 0 ? 0 : k - 1) * w;
        const double* right = k < highs ? high + static_cast<std::size_t>(k) * w : left;
        double* row = low + static_cast<std::size_t>(k) * w;
        for (std::size_t x = 0; x < w; ++x) row[x] += Sign * step(left[x] + right[x]);
    }
}

// The odd places' step on a split line: high[k] sits between low[k] and low[k + 1], the
// last of an even line mirrored onto low[k] itself.
template <int Sign, typename Step>
void liftHigh(const double* low, double* high, int n, Step step) {
    const int lows = (n + 1) / 2, highs = n / 2;
    // Five samples give three lows and two highs, so both highs have two real neighbours. Four
    // give two of each, so one is done in the loop and the last by the mirror.
    const int inner = std::min(highs, lows - 1);
    for (int k = 0; k < inner; ++k) high[k] += Sign * step(low[k] + low[k + 1]);
    if (highs == lows) high[highs - 1] += Sign * step(low[highs - 1] + low[highs - 1]);
}

// The even places' step: low[k] between high[k - 1] and high[k], the first mirrored onto
// high[0] and the last of an odd line onto high[k - 1].
template <int Sign, typename Step>
void liftLow(double* low, const double* high, int n, Step step) {
    const int lows = (n + 1) / 2, highs = n / 2;
    // Reads high[0] unconditionally, hence the callers' early return for n below 2.
    low[0] += Sign * step(high[0] + high[0]);
    for (int k = 1; k < highs; ++k) low[k] += Sign * step(high[k - 1] + high[k]);
    // With five samples this is low[2], whose both neighbours are high[1]. For even n the loop
    // above has already reached the last low.
    if (lows > highs && lows > 1) low[lows - 1] += Sign * step(high[lows - 2] + high[lows - 2]);
}

void scaleRun(double* values, int count, double factor) {
    for (int k = 0; k < count; ++k) values[k] *= factor;
}

}  // namespace

// The details come first because the averages are updated from the new details. Samples 10 12 14
// 20 arrive as low 10 14 and high 12 20; the highs become 12 - 12 = 0 and 20 - 14 = 6, then the
// lows 10 + 0 = 10 and 14 + 2 = 16.
void forward53Split(double* low, double* high, int n, bool rounded) {
    if (n < 2) return;
    liftHigh<1>(low, high, n, [&](double sum) { return predict53(sum, rounded); });
    liftLow<1>(low, high, n, [&](double sum) { return update53(sum, rounded); });
}

// Runs the two steps backwards: from low 10 16 and high 0 6 it first restores low 10 14, and from
// those high 12 20. `rounded` must match the forward call, or different amounts are subtracted.
void inverse53Split(double* low, double* high, int n, bool rounded) {
    if (n < 2) return;
    liftLow<-1>(low, high, n, [&](double sum) { return update53(sum, rounded); });
    liftHigh<-1>(low, high, n, [&](double sum) { return predict53(sum, rounded); });
}

// Two predict and update pairs, then the scaling. The order matters because each step reads what
// the one before it wrote.
void forward97Split(double* low, double* high, int n) {
    if (n < 2) return;
    liftHigh<1>(low, high, n, [](double sum) { return kCdf97Alpha * sum; });
    liftLow<1>(low, high, n, [](double sum) { return kCdf97Beta * sum; });
    liftHigh<1>(low, high, n, [](double sum) { return kCdf97Gamma * sum; });
    liftLow<1>(low, high, n, [](double sum) { return kCdf97Delta * sum; });
    scaleRun(low, (n + 1) / 2, 1 / kCdf97K);
    scaleRun(high, n / 2, kCdf97K);
}

// The scaling is undone first, as the lifting steps were run on unscaled values. The factors are
// not whole numbers, so the line comes back to within rounding error, not bit for bit.
void inverse97Split(double* low, double* high, int n) {
    if (n < 2) return;
    scaleRun(low, (n + 1) / 2, kCdf97K);
    scaleRun(high, n / 2, 1 / kCdf97K);
    liftLow<-1>(low, high, n, [](double sum) { return kCdf97Delta * sum; });
    liftHigh<-1>(low, high, n, [](double sum) { return kCdf97Gamma * sum; });
    liftLow<-1>(low, high, n, [](double sum) { return kCdf97Beta * sum; });
    liftHigh<-1>(low, high, n, [](double sum) { return kCdf97Alpha * sum; });
}

// As rows stand in for samples here, each column gets the steps of forward53Split, with no columns
// copied out.
void forward53Columns(double* low, double* high, int width, int n, bool rounded) {
    if (n < 2) return;
    liftHighRows<1>(low, high, width, n, [&](double sum) { return predict53(sum, rounded); });
    liftLowRows<1>(low, high, width, n, [&](double sum) { return update53(sum, rounded); });
}

void inverse53Columns(double* low, double* high, int width, int n, bool rounded) {
    if (n < 2) return;
    liftLowRows<-1>(low, high, width, n, [&](double sum) { return update53(sum, rounded); });
    liftHighRows<-1>(low, high, width, n, [&](double sum) { return predict53(sum, rounded); });
}

void forward97Columns(double* low, double* high, int width, int n) {
    if (n < 2) return;
    liftHighRows<1>(low, high, width, n, [](double sum) { return kCdf97Alpha * sum; });
    liftLowRows<1>(low, high, width, n, [](double sum) { return kCdf97Beta * sum; });
    liftHighRows<1>(low, high, width, n, [](double sum) { return kCdf97Gamma * sum; });
    liftLowRows<1>(low, high, width, n, [](double sum) { return kCdf97Delta * sum; });
    // The halving has to be done before the multiplication: five rows of three samples are 3 * 3 =
    // 9 low values and 2 * 3 = 6 high ones.
    scaleRun(low, (n + 1) / 2 * width, 1 / kCdf97K);
    scaleRun(high, n / 2 * width, kCdf97K);
}

// The mirror image of forward97Columns: any change to a step there needs its counterpart here.
void inverse97Columns(double* low, double* high, int width, int n) {
    if (n < 2) return;
    scaleRun(low, (n + 1) / 2 * width, kCdf97K);
    scaleRun(high, n / 2 * width, 1 / kCdf97K);
    liftLowRows<-1>(low, high, width, n, [](double sum) { return kCdf97Delta * sum; });
    liftHighRows<-1>(low, high, width, n, [](double sum) { return kCdf97Gamma * sum; });
    liftLowRows<-1>(low, high, width, n, [](double sum) { return kCdf97Beta * sum; });
    liftHighRows<-1>(low, high, width, n, [](double sum) { return kCdf97Alpha * sum; });
}

// Odd places first, then even ones, which read the new details beside them.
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

// Even and odd places get the reciprocals of forward97's factors before the four steps are taken
// back, last one first.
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
