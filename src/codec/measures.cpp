#include "codec/measures.h"

#include <array>
#include <cmath>
#include <limits>

#include "codec/level_sizes.h"

namespace wavebench {

double ZeroedDetails::share() const {
    return details == 0 ? 0.0 : static_cast<double>(zeros) / static_cast<double>(details);
}

ZeroedDetails& ZeroedDetails::operator+=(const ZeroedDetails& other) {
    zeros += other.zeros;
    details += other.details;
    return *this;
}

ZeroedDetails zeroedDetails(const Plane& wave, int w, int h, int countw, int pogr) {
    ZeroedDetails counted;
    if (countw < 1) return counted;
    const std::int16_t divisor = levelDivisor(countw);
    const int cornerWidth = levelBlocks(static_cast<std::int16_t>(w), divisor);
    const int cornerHeight = levelBlocks(static_cast<std::int16_t>(h), divisor);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (x < cornerWidth && y < cornerHeight) continue;
            ++counted.details;
            if (pogr > 0 && wave.at(x, y) == 0.0f) ++counted.zeros;
        }
    }
    return counted;
}

namespace {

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
    return {psnrOf(squared[0] / n), psnrOf(squared[1] / n), psnrOf(squared[2] / n),
            psnrOf((squared[0] + squared[1] + squared[2]) / (3 * n))};
}

}  // namespace wavebench
