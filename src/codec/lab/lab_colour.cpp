/*
 * Converts between packed colour words and separate Y, Cb and Cr planes, and tells how strongly
 * each channel acts on the rebuilt colours. Each direction chooses its loop by the transform, so
 * planes have to go back through the transform that made them. Y is held less 128 in the planes,
 * and the inverse adds it back. The gains repeat the factors of the inverse, so the two must
 * change together or the codec's weighted steps no longer fit the colours.
 */
#include "codec/lab/lab_colour.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "colour/colour_word.h"
#include "colour/grey_level.h"
#include "colour/rounding.h"
#include "colour/ycbcr_analysis.h"
#include "colour/ycbcr_synthesis.h"

namespace wavebench::lab {

namespace {

struct Rgb {
    int r, g, b;
};

// Red is the lowest byte: 0x332211 gives r = 0x11, g = 0x22, b = 0x33. Bits above the third byte
// are dropped.
Rgb levelsOf(ColourWord word) {
    return {static_cast<int>(word & 0xFF), static_cast<int>((word >> 8) & 0xFF),
            static_cast<int>((word >> 16) & 0xFF)};
}

// Each level must already be in 0..255, since a larger one would spill into the next colour's
// byte. The top byte is left 0.
ColourWord wordOf(int r, int g, int b) {
    return static_cast<ColourWord>(r) | (static_cast<ColourWord>(g) << 8) |
           (static_cast<ColourWord>(b) << 16);
}

// The workbench's split holds each colour within its working range before the transform.
int heldInWorkingRange(int level) {
    return std::clamp(level, kWorkingLow, kWorkingHigh);
}

int heldInByte(double level) {
    return std::clamp(round32(level), 0, 255);
}

// JFIF's full-range BT.601 transform (ITU-T T.871, section 7), the one libjpeg uses.
constexpr double kKr = 0.299, kKg = 0.587, kKb = 0.114;

}  // namespace

ChannelPlanes forwardColour(const Picture& picture, ColourTransform transform) {
    const int w = picture.width;
    const int h = picture.height;
    ChannelPlanes planes{SamplePlane(w, h), SamplePlane(w, h), SamplePlane(w, h)};
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    const ColourWord* pixels = picture.pixels.data();
    double* y = planes.y.values.data();
    double* cb = planes.cb.values.data();
    double* cr = planes.cr.values.data();
    if (transform == ColourTransform::Workbench) {
        for (std::size_t i = 0; i < count; ++i) {
            Rgb c = levelsOf(pixels[i]);
            c = {heldInWorkingRange(c.r), heldInWorkingRange(c.g), heldInWorkingRange(c.b)};
            y[i] = yLevel(c.r, c.g, c.b) - 128.0;
            cb[i] = cbLevel(c.r, c.g, c.b);
            cr[i] = crLevel(c.r, c.g, c.b);
        }
        return planes;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const Rgb c = levelsOf(pixels[i]);
        // The Y weights sum to 1, so white gives 127 and black -128. The weights of Cb and of Cr
        // sum to 0, so greys land at 128 in both.
        y[i] = kKr * c.r + kKg * c.g + kKb * c.b - 128.0;
        cb[i] = -0.168735891647856 * c.r - 0.331264108352144 * c.g + 0.5 * c.b + 128.0;
        cr[i] = 0.5 * c.r - 0.418687589158345 * c.g - 0.0813124108416548 * c.b + 128.0;
    }
    return planes;
}

Picture inverseColour(const ChannelPlanes& planes, ColourTransform transform) {
    const int w = planes.y.width;
    const int h = planes.y.height;
    // The loops below index all three planes by luma's count, so a smaller chroma plane would be
    // read past its end.
    for (const SamplePlane* p : {&planes.cb, &planes.cr}) {
        if (p->width != w || p->height != h) {
            throw std::invalid_argument("the colour planes differ in size");
        }
    }
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    Picture picture{w, h, std::vector<ColourWord>(count)};
    const double* ys = planes.y.values.data();
    const double* cbs = planes.cb.values.data();
    const double* crs = planes.cr.values.data();
    ColourWord* words = picture.pixels.data();
    if (transform == ColourTransform::Workbench) {
        for (std::size_t i = 0; i < count; ++i) {
            // This inverse is given whole levels, so fractions left by the codec are rounded off
            // before it; the Full loop rounds only the finished colours. Its results are packed
            // without a clamp, relying on its own 16..234 limit.
            const RgbLevels c =
                rgbFromYCbCr(round32(ys[i] + 128.0), round32(cbs[i]), round32(crs[i]));
            words[i] = wordOf(c.r, c.g, c.b);
        }
        return picture;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const double luma = ys[i] + 128.0;
        const double cb = cbs[i];
        const double cr = crs[i];
        // For Y = 0, Cb = 128 and Cr = 138, luma is 128 and the colours are 142.02, 120.86 and
        // 128, stored as 142, 121 and 128.
        words[i] = wordOf(
            heldInByte(luma + 1.402 * (cr - 128.0)),
            heldInByte(luma - 0.344136286201022 * (cb - 128.0) - 0.714136286201022 * (cr - 128.0)),
            heldInByte(luma + 1.772 * (cb - 128.0)));
    }
    return picture;
}

ChannelGains inverseColourGains(ColourTransform transform) {
    // Squaring removes the signs, so the factors are given without them.
    auto rms = [](double r, double g, double b) { return std::sqrt((r * r + g * g + b * b) / 3); };
    if (transform == ColourTransform::Workbench) {
        // The factors of the workbench's inverse (rgbFromYCbCr).
        return {1.0, rms(0, 0.336, 1.732), rms(1.371, 0.698, 0)};
    }
    // Y adds equally to the three colours, hence exactly 1. Cb comes to about 1.042 and Cr to
    // about 0.908.
    return {1.0, rms(0, 0.344136286201022, 1.772), rms(1.402, 0.714136286201022, 0)};
}

}  // namespace wavebench::lab
