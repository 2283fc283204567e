#pragma once

#include <algorithm>
#include <cmath>
#include <random>

#include "codec/lab/sample_plane.h"
#include "colour/picture.h"
#include "test_support.h"

namespace wavebench::lab::testing {

// The seed of the core's tests, so one WAVEBENCH_SEED replays both.
using wavebench::testing::seededGenerator;
using wavebench::testing::seedNote;

// A photograph-like w x h picture: smooth colour gradients, a bright disc with a hard
// edge, fine stripes and mild noise, so every quantiser step drops some detail and keeps
// some.
inline Picture photographLike(int w, int h, std::mt19937& random) {
    std::normal_distribution<double> noise(0, 3);
    Picture picture{w, h, {}};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double u = static_cast<double>(x) / w, v = static_cast<double>(y) / h;
            const bool disc = (u - 0.6) * (u - 0.6) + (v - 0.4) * (v - 0.4) < 0.05;
            const double stripes = v > 0.7 ? 25 * std::sin(x * 1.3) : 0;
            auto level = [&](double base) {
                return static_cast<ColourWord>(
                    std::clamp(std::lround(base + noise(random)), 0L, 255L));
            };
            const ColourWord r = level(60 + 120 * u + (disc ? 60 : 0) + stripes);
            const ColourWord g = level(80 + 90 * v + (disc ? 50 : 0));
            const ColourWord b = level(150 - 100 * u * v + stripes / 2);
            picture.pixels.push_back(r | (g << 8) | (b << 16));
        }
    }
    return picture;
}

inline SamplePlane randomPlane(int w, int h, std::mt19937& random, double low, double high) {
    std::uniform_real_distribution<double> value(low, high);
    SamplePlane plane(w, h);
    for (double& v : plane.values) v = value(random);
    return plane;
}

inline SamplePlane randomWholePlane(int w, int h, std::mt19937& random) {
    std::uniform_int_distribution<int> value(-128, 127);
    SamplePlane plane(w, h);
    for (double& v : plane.values) v = value(random);
    return plane;
}

// Mean squared error over the three colours.
inline double colourError(const Picture& a, const Picture& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        for (int shift : {0, 8, 16}) {
            const double d = static_cast<double>((a.pixels[i] >> shift) & 0xFF) -
                             static_cast<double>((b.pixels[i] >> shift) & 0xFF);
            sum += d * d;
        }
    }
    return sum / (3.0 * static_cast<double>(a.pixels.size()));
}

}  // namespace wavebench::lab::testing
