// The lab file is a format: the bytes of every file and every decoded picture, for the
// samples and crops of them at awkward sizes under a table of configurations, are pinned
// in lab-files-samples.txt. Any change to them fails here, however fast the new code.
//
// To rewrite the table after a deliberate change of the format:
//   WAVEBENCH_WRITE_LAB_PINS=tests/lab/lab-files-samples.txt build/tests/lab/lab_sample_tests
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "codec/lab/lab_codec.h"
#include "pictures/picture_loader.h"

namespace wavebench::lab {
namespace {

namespace fs = std::filesystem;

constexpr const char* kConfigs[] = {
    "",
    "quant=deadzone,weights=on,wavelet=97,colour=full,step=4",
    "quant=deadzone,weights=on,wavelet=97,colour=full,step=0.7",
    "quant=deadzone,weights=on,wavelet=97,colour=full,step=20",
    "quant=deadzone,weights=on,wavelet=97,colour=full420,step=8",
    "quant=deadzone,weights=on,wavelet=97,colour=full,rate=1bpp",
    "quant=deadzone,wavelet=53,step=2,levels=3",
    "wavelet=53,step=3",
    "wavelet=97,step=0.3,levels=7",
    "quant=deadzone,weights=on,colour=workbench420,step=6,chroma=2,offset=0.5",
};

struct Crop {
    const char* name;
    int width, height;
};
// The whole picture (0 x 0), and corners of awkward sizes: odd, one line, tiny.
constexpr Crop kCrops[] = {{"whole", 0, 0}, {"37x21", 37, 21}, {"1x9", 1, 9},
                           {"9x1", 9, 1},   {"3x3", 3, 3},     {"127x65", 127, 65}};

Picture corner(const Picture& picture, const Crop& crop) {
    if (crop.width == 0) return picture;
    const int w = std::min(crop.width, picture.width), h = std::min(crop.height, picture.height);
    Picture out{w, h, {}};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) out.pixels.push_back(picture.at(x, y));
    }
    return out;
}

// FNV-1a, 64 bits: enough to tell any two of a few hundred byte strings apart.
template <typename T>
std::uint64_t fingerprint(const std::vector<T>& values) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const T& v : values) {
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            hash ^= static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i));
            hash *= 0x100000001b3u;
        }
    }
    return hash;
}

// One line per sample, crop and configuration: "sample crop #config bytes file picture".
std::vector<std::string> pinnedLines() {
    std::vector<fs::path> samples;
    for (const auto& entry : fs::directory_iterator(WAVEBENCH_SAMPLES_DIR)) {
        samples.push_back(entry.path());
    }
    std::sort(samples.begin(), samples.end());
    std::vector<std::string> lines;
    for (const fs::path& sample : samples) {
        const Picture loaded = loadPictureFile(sample.string());
        for (const Crop& crop : kCrops) {
            const Picture picture = corner(loaded, crop);
            for (std::size_t c = 0; c < std::size(kConfigs); ++c) {
                const LabEncoded encoded = encodeLab(picture, parseLabConfig(kConfigs[c]));
                const LabDecoded decoded = decodeLab(encoded.file);
                std::ostringstream line;
                line << sample.filename().string() << ' ' << crop.name << " #" << c << ' '
                     << encoded.file.size() << ' ' << std::hex << fingerprint(encoded.file) << ' '
                     << fingerprint(decoded.picture.pixels);
                lines.push_back(line.str());
            }
        }
    }
    return lines;
}

TEST(LabSamples, FilesAndPicturesAsPinned) {
    const std::vector<std::string> lines = pinnedLines();
    if (const char* out = std::getenv("WAVEBENCH_WRITE_LAB_PINS")) {
        std::ofstream file(out);
        for (const std::string& line : lines) file << line << '\n';
        GTEST_SKIP() << "wrote " << out;
    }
    std::ifstream file(WAVEBENCH_LAB_PINS);
    ASSERT_TRUE(file) << WAVEBENCH_LAB_PINS;
    std::vector<std::string> pinned;
    for (std::string line; std::getline(file, line);) pinned.push_back(line);
    ASSERT_EQ(lines.size(), pinned.size());
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], pinned[i]);
}

}  // namespace
}  // namespace wavebench::lab

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
