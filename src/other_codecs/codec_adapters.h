#pragma once

// One pair of functions per library, each file the only one that includes its library's
// header. The bytes are RGB, 3 a pixel, row by row without padding.

#include <cstdint>
#include <span>
#include <vector>

#include "colour/picture.h"

namespace wavebench::adapters {

// Throws OtherCodecError for a picture without pixels or with fewer than its size says.
void checkPicture(const Picture& picture);

std::vector<std::uint8_t> rgbBytes(const Picture& picture);
Picture pictureOf(const std::uint8_t* rgb, int width, int height, std::size_t stride);

std::vector<std::uint8_t> jpegCode(const std::vector<std::uint8_t>& rgb, int w, int h, int quality);
Picture jpegDecode(std::span<const std::uint8_t> file);

std::vector<std::uint8_t> jpeg2000Code(const std::vector<std::uint8_t>& rgb, int w, int h,
                                       int ratio);
Picture jpeg2000Decode(std::span<const std::uint8_t> file);

std::vector<std::uint8_t> webpCode(const std::vector<std::uint8_t>& rgb, int w, int h, int quality);
Picture webpDecode(std::span<const std::uint8_t> file);

}  // namespace wavebench::adapters
