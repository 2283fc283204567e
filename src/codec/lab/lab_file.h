#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "codec/lab/lab_config.h"

namespace wavebench::lab {

// The lab's file (docs/lab-file.md): a 26-byte header naming every option, the picture's
// size and the steps, the coded indices, and a CRC-32 of all before it.
inline constexpr int kLabFileVersion = 1;
inline constexpr int kMaxLabSide = 8192;
inline constexpr long kMaxLabPixels = 1L << 22;

// A file the lab cannot read, and why.
class LabFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct LabHeader {
    LabConfig config;  // its rate target is the encoder's business and is not stored
    int width = 0;
    int height = 0;
};

// The configuration as the file holds it: step and chroma to single precision, the
// offset to 1/65536, no rate target. The encoder codes with these, so the decoder's
// numbers are the encoder's.
LabConfig storedConfig(const LabConfig& config);

std::vector<std::uint8_t> writeLabFile(const LabHeader& header,
                                       std::span<const std::uint8_t> payload);

struct LabFileContents {
    LabHeader header;
    std::span<const std::uint8_t> payload;  // within the bytes read
};

// Checks the magic, the version, the checksum, every option, the sizes (1..8192 a side,
// at most 2^22 pixels) and the levels, and throws LabFileError naming the first fault.
LabFileContents readLabFile(std::span<const std::uint8_t> file);

// CRC-32 as zlib and PNG compute it: the file's last four bytes, of all before them.
std::uint32_t labChecksum(std::span<const std::uint8_t> bytes);

// The header's bytes, for the size figures.
inline constexpr std::size_t kLabHeaderBytes = 26;
inline constexpr std::size_t kLabChecksumBytes = 4;

}  // namespace wavebench::lab
