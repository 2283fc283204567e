#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "codec/rounded_planes.h"

namespace wavebench {

// The coefficient file (docs/coefficient-file.md): the rounded planes and their settings,
// the planes coded by zstd. Version 1:
//
//   offset  bytes  what (little-endian)
//    0       8     magic 89 57 42 43 0D 0A 1A 0A  ("\x89WBC\r\n\x1a\n")
//    8       1     version, 1
//    9       2+2   region width w, height h, each 1..152
//   13       4+4   the source picture's width and height, each 1..2^31-1
//   21       3x3   Cr, Y, Cb: threshold (int16), level count (1 byte,
//                  kFewestLevels..kMostLevels)
//   30       4     n, the bytes of the zstd frame that follows
//   34       n     one zstd frame of 6 w h bytes: every coefficient v of Cr, then Y,
//                  then Cb, row by row, as z = 2v (v >= 0) or -2v - 1 (v < 0); first
//                  the low bytes of all 3 w h values, then their high bytes; with
//                  zstd's content size and checksum
//   34 + n         the end of the file
//
// Version 2, the same but for one thing: a picture smaller than the region (its top-left
// min(width, 128) x min(height, 128) corner) keeps only the coefficients that rebuild a
// pixel of it, each plane's in row order, so the frame holds 2 (nCr + nY + nCb) bytes.
// Those left out read back as 0. Written only when it leaves something out, and only for
// regions whose sides are multiples of 2^levelCount; everything else is version 1.
inline constexpr std::array<std::uint8_t, 8> kCoefficientFileMagic = {0x89, 'W',  'B',  'C',
                                                                      0x0D, 0x0A, 0x1A, 0x0A};
inline constexpr std::uint8_t kCoefficientFileVersion = 1;
inline constexpr std::uint8_t kCutCoefficientFileVersion = 2;
inline constexpr std::size_t kCoefficientFileHeader = 34;

// A file that is not a coefficient file this program reads, with the reason.
class CoefficientFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The file's bytes. Throws std::invalid_argument for planes rebuildFromPlanes would refuse.
std::vector<std::uint8_t> codeCoefficientFile(const RoundedPlanes& planes);

// The planes a file holds. Throws CoefficientFileError naming what is wrong: not the magic,
// another version, sizes or level counts out of range, cut short, a zstd frame that does not
// decode to 6 w h bytes, or bytes after it.
RoundedPlanes readCoefficientFile(std::span<const std::uint8_t> bytes);

}  // namespace wavebench
