#include "codec/measures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace wavebench {

double DetailCount::share() const {
    return details == 0 ? 0.0 : static_cast<double>(count) / static_cast<double>(details);
}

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

double psnrOf(double meanSquaredError) {
    if (meanSquaredError == 0.0) return std::numeric_limits<double>::infinity();
    return 10.0 * std::log10(255.0 * 255.0 / meanSquaredError);
}

int colourByte(ColourWord word, int colour) {
    return (word >> (8 * colour)) & 0xFF;
}

// Sums of squared level differences per colour over up to kRunLength pixels, the source's
// levels limited to low..high: 32 bits hold them (65025 * 2^16 < 2^32), and in that form
// the compiler takes the loop on vectors.
constexpr int kRunLength = 1 << 16;

std::array<std::uint32_t, 3> runSquaredDifferences(const ColourWord* source,
                                                   const ColourWord* rebuilt, int count, int low,
                                                   int high) {
    std::uint32_t red = 0, green = 0, blue = 0;
    for (int x = 0; x < count; ++x) {
        const auto ours = static_cast<std::uint32_t>(source[x]);
        const auto theirs = static_cast<std::uint32_t>(rebuilt[x]);
        const int dr =
            std::clamp(static_cast<int>(ours & 0xFF), low, high) - static_cast<int>(theirs & 0xFF);
        const int dg = std::clamp(static_cast<int>((ours >> 8) & 0xFF), low, high) -
                       static_cast<int>((theirs >> 8) & 0xFF);
        const int db = std::clamp(static_cast<int>((ours >> 16) & 0xFF), low, high) -
                       static_cast<int>((theirs >> 16) & 0xFF);
        red += static_cast<std::uint32_t>(dr * dr);
        green += static_cast<std::uint32_t>(dg * dg);
        blue += static_cast<std::uint32_t>(db * db);
    }
    return {red, green, blue};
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
            for (int x = 0; x < source.width(); x += kRunLength) {
                const auto run =
                    runSquaredDifferences(from.data() + x, to.data() + x,
                                          std::min(kRunLength, source.width() - x), low, high);
                for (int colour = 0; colour < 3; ++colour) sums[colour] += run[colour];
            }
            continue;
        }
        // A rebuilt pane of another size is read as point() reads it (outside: kOutsideWord).
        for (int x = 0; x < source.width(); ++x) {
            const ColourWord theirs = rebuilt.point(x, y);
            for (int colour = 0; colour < 3; ++colour) {
                const std::int64_t d =
                    std::clamp(colourByte(from[x], colour), low, high) - colourByte(theirs, colour);
                sums[colour] += d * d;
            }
        }
    }
    if (pixels == 0) {
        const double inf = std::numeric_limits<double>::infinity();
        return {inf, inf, inf, inf};
    }
    const double n = static_cast<double>(pixels);
    const std::array<double, 3> squared = {
        static_cast<double>(sums[0]), static_cast<double>(sums[1]), static_cast<double>(sums[2])};
    return {psnrOf(squared[0] / n), psnrOf(squared[1] / n), psnrOf(squared[2] / n),
            psnrOf((squared[0] + squared[1] + squared[2]) / (3 * n))};
}

Psnr colourPsnr(const Pane& source, const Pane& rebuilt) {
    return colourPsnrWithin(source, rebuilt, 0, 255);
}

}  // namespace wavebench
