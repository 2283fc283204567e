// Prints the core's SSIM and limited-source PSNR of two pane files that the twin wrote
// (NAME.npy: int32 colour words, 2-D, row by row), for the check against scikit-image:
//   quality_figures Picture1.npy PictureF.npy
//   -> ssim RED GREEN BLUE MEAN
//      limited_psnr RED GREEN BLUE OVERALL
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <stdexcept>
#include <string>

#include "codec/limited_psnr.h"
#include "codec/ssim.h"

namespace {

// Just the .npy files the twin writes: version 1, little-endian int32, C order, 2-D.
wavebench::Pane readPane(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    if (bytes.size() < 10 || bytes.compare(0, 6, "\x93NUMPY") != 0 || bytes[6] != 1) {
        throw std::runtime_error(path + ": not a version 1 .npy file");
    }
    const std::size_t headerLength =
        static_cast<unsigned char>(bytes[8]) | (static_cast<unsigned char>(bytes[9]) << 8);
    const std::string header = bytes.substr(10, headerLength);
    std::smatch shape;
    if (header.find("'descr': '<i4'") == std::string::npos ||
        header.find("'fortran_order': False") == std::string::npos ||
        !std::regex_search(header, shape, std::regex(R"('shape': \((\d+), (\d+)\))"))) {
        throw std::runtime_error(path + ": not a 2-D int32 array: " + header);
    }
    const int rows = std::stoi(shape[1]);
    const int columns = std::stoi(shape[2]);
    const std::size_t start = 10 + headerLength;
    if (bytes.size() != start + 4 * static_cast<std::size_t>(rows) * columns) {
        throw std::runtime_error(path + ": wrong length");
    }
    wavebench::Pane pane(columns, rows);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            std::int32_t word;
            std::memcpy(&word,
                        bytes.data() + start + 4 * (static_cast<std::size_t>(y) * columns + x), 4);
            pane.pset(x, y, word);
        }
    }
    return pane;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: quality_figures SOURCE.npy REBUILT.npy\n");
        return 1;
    }
    try {
        const wavebench::Pane source = readPane(argv[1]);
        const wavebench::Pane rebuilt = readPane(argv[2]);
        const wavebench::Ssim ssim = wavebench::colourSsim(source, rebuilt);
        const wavebench::Psnr psnr = wavebench::limitedSourcePsnr(source, rebuilt);
        std::printf("ssim %.17g %.17g %.17g %.17g\n", ssim.red, ssim.green, ssim.blue, ssim.mean);
        std::printf("limited_psnr %.17g %.17g %.17g %.17g\n", psnr.red, psnr.green, psnr.blue,
                    psnr.overall);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
