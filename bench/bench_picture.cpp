/*
 * Supplies the picture that a benchmark program runs on and the shared body of such a program's
 * main. One static Picture holds it: setBenchPicture fills it and picture() hands it out, so the
 * set must come before the first benchmark reads it. The command line is split first, as the path
 * found there decides between a decoded file and the synthetic pattern.
 */
#include "bench_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <iostream>

#include "colour/pane.h"
#include "pictures/picture_loader.h"

namespace wavebench::bench {

Picture syntheticPicture() {
    constexpr int kSide = Pane::kSide;
    Picture picture{kSide, kSide, std::vector<ColourWord>(kSide * kSide)};
    std::uint32_t noise = 12345;  // a fixed linear congruential sequence
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            noise = noise * 1664525u + 1013904223u;
            // The top four bits give 0 to 15, so the jitter runs from -8 to 7.
            const int jitter = static_cast<int>(noise >> 28) - 8;
            const bool disc = (x - 80) * (x - 80) + (y - 48) * (y - 48) < 30 * 30;
            const int red = disc ? 220 : 40 + x + jitter;
            const int green = 60 + static_cast<int>(60 * std::sin(y / 9.0)) + y / 2 + jitter;
            const int blue = (x / 16 + y / 16) % 2 == 0 ? 180 - y + jitter : 30 + jitter;
            picture.pixels[y * kSide + x] = colourWord(
                std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255));
        }
    }
    return picture;
}

Picture benchPicture(const std::string& path) {
    return path.empty() ? syntheticPicture() : loadPictureFile(path);
}

PictureOption takePictureOption(int argc, char** argv) {
    constexpr const char* kPicture = "--picture=";
    PictureOption option;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], kPicture, std::strlen(kPicture)) == 0) {
            // A later --picture= replaces an earlier one, and one with nothing after the sign
            // leaves the path empty, which selects the synthetic picture.
            option.path = argv[i] + std::strlen(kPicture);
        } else {
            // These are argv's own pointers, not copies, so argv must outlive the option.
            option.rest.push_back(argv[i]);
        }
    }
    return option;
}

namespace {

Picture& benchmarkedPicture() {
    static Picture shown;
    return shown;
}

}  // namespace

bool setBenchPicture(const std::string& path, std::string_view program) {
    try {
        // When loading throws, the assignment is never reached and the earlier picture stays.
        benchmarkedPicture() = benchPicture(path);
    } catch (const PictureLoadError& error) {
        std::cerr << program << ": " << error.what() << '\n';
        return false;
    }
    benchmark::AddCustomContext("picture", path.empty() ? "synthetic" : path);
    return true;
}

const Picture& picture() {
    return benchmarkedPicture();
}

int runPictureBenchmarks(int argc, char** argv, std::string_view program) {
    auto [picturePath, rest] = takePictureOption(argc, argv);
    int restCount = static_cast<int>(rest.size());
    // Qt may remove arguments it knows from argc and argv, so rest was gathered beforehand.
    QCoreApplication app(argc, argv);
    if (!setBenchPicture(picturePath, program)) return 1;
    benchmark::Initialize(&restCount, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace wavebench::bench
