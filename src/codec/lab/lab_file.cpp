/*
 * Turns a header and its coded payload into the bytes of a file, and takes such bytes apart again.
 * Writing rounds the configuration through storedConfig, appends the fields in a fixed order with
 * put16 and put32, then the payload, and last the checksum of everything so far. Reading goes by
 * fixed byte positions and interprets the options once the checksum has matched. Coding with
 * storedConfig's numbers means working with the very doubles the reader gets back, so a field's
 * place or rounding has to change in writer and reader together.
 */
#include "codec/lab/lab_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "colour/rounding.h"

namespace wavebench::lab {

namespace {

constexpr std::uint8_t kMagic[4] = {'W', 'B', 'L', 'B'};

// A float's bits and back (Emscripten's C++ library has no std::bit_cast).
std::uint32_t floatBits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
float floatOfBits(std::uint32_t bits) {
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Low byte first, and the upper 16 bits of v are dropped. Shifting instead of copying memory keeps
// the byte order the same on every machine: 0x0102 is written as 02 01.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
std::uint32_t get16(const std::uint8_t* p) {
    return p[0] | (static_cast<std::uint32_t>(p[1]) << 8);
}
// Reads byte by byte, so p needs no alignment, but four bytes must be there.
std::uint32_t get32(const std::uint8_t* p) {
    return get16(p) | (get16(p + 2) << 16);
}

// The upper clamp keeps the result within two bytes: an offset of 1 is held as 65535, read back as
// 65535/65536. The default 0.375 is exactly 24576 units and survives unchanged.
std::uint32_t offsetUnits(double offset) {
    return static_cast<std::uint32_t>(std::clamp(round32(offset * 65536), 0, 65535));
}

// count is the number of enumerators, so the cast yields a declared value. A new enumerator needs
// its count raised at the call in readLabFile, or files that use it are refused.
template <typename Enum>
Enum option(std::uint8_t byte, int count, const char* name) {
    if (byte >= count) {
        throw LabFileError(std::string("the header's ") + name + " (" + std::to_string(byte) +
                           ") is not one this version knows");
    }
    return static_cast<Enum>(byte);
}

}  // namespace

namespace {
// The reflected polynomial 0xEDB88320, a byte at a time from a table of what each byte's
// eight bit steps do (a rate search checks a file per trial).
constexpr auto kCrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        std::uint32_t crc = byte;
        // The subtraction makes a mask of all ones when the low bit is set and of zeros otherwise,
        // which applies the polynomial without a branch. For byte 0x80 the bit reaches the bottom
        // after seven steps, so that entry is the polynomial itself.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        table[byte] = crc;
    }
    return table;
}();
}  // namespace

// Starts from all ones and inverts at the end, so leading zero bytes change the result; an empty
// span gives 0.
std::uint32_t labChecksum(std::span<const std::uint8_t> bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t byte : bytes) crc = (crc >> 8) ^ kCrcTable[(crc ^ byte) & 0xFFu];
    return ~crc;
}

// Kept out of line: GCC 12 pairs the step's and chroma's double-to-float-to-double round
// trips into one vector conversion and then folds that away as if it were exact (at -O2
// and above), leaving the numbers unrounded.
namespace {
[[gnu::noinline]] double singlePrecision(double value) {
    return static_cast<float>(value);
}
}  // namespace

// Applying this to its own result changes nothing, which lets writeLabFile call it whether or not
// the caller already has. A step of 0.1, for example, becomes about 0.1000000015 and stays there.
LabConfig storedConfig(const LabConfig& config) {
    LabConfig stored = config;
    stored.step = singlePrecision(config.step);
    stored.chroma = singlePrecision(config.chroma);
    stored.offset = offsetUnits(config.offset) / 65536.0;
    stored.rate = {};
    return stored;
}

//   offset size  what
//    0     4     "WBLB"
//    4     1     version (1)
//    5     1     quantiser, weights, wavelet, colour, 4:2:0, coder: one byte each
//   11     1     levels
//   12     2     width, little-endian
//   14     2     height
//   16     4     step, IEEE single precision, little-endian
//   20     4     chroma, likewise
//   24     2     offset in 1/65536
//   26     n     the coded indices
//   26+n   4     CRC-32 of bytes 0 .. 25+n
std::vector<std::uint8_t> writeLabFile(const LabHeader& header,
                                       std::span<const std::uint8_t> payload) {
    // The sizes are written as given; for readLabFile to accept the file they must be within its
    // limits.
    const LabConfig c = storedConfig(header.config);
    std::vector<std::uint8_t> out(kMagic, kMagic + 4);
    out.push_back(kLabFileVersion);
    out.push_back(static_cast<std::uint8_t>(c.quantiser));
    out.push_back(c.weights ? 1 : 0);
    out.push_back(static_cast<std::uint8_t>(c.wavelet));
    out.push_back(static_cast<std::uint8_t>(c.colour));
    out.push_back(c.chroma420 ? 1 : 0);
    out.push_back(static_cast<std::uint8_t>(c.coder));
    out.push_back(static_cast<std::uint8_t>(c.levels));
    put16(out, static_cast<std::uint32_t>(header.width));
    put16(out, static_cast<std::uint32_t>(header.height));
    put32(out, floatBits(static_cast<float>(c.step)));
    put32(out, floatBits(static_cast<float>(c.chroma)));
    put16(out, offsetUnits(c.offset));
    out.insert(out.end(), payload.begin(), payload.end());
    // Must come last: the checksum covers what is in out before its own four bytes are appended.
    put32(out, labChecksum(out));
    return out;
}

LabFileContents readLabFile(std::span<const std::uint8_t> file) {
    if (file.size() < 4 || std::memcmp(file.data(), kMagic, 4) != 0) {
        throw LabFileError("not a lab file (it does not start with WBLB)");
    }
    // Has to precede the fixed-position reads below, and keeps the subtraction for `checked` from
    // wrapping. A file of exactly 30 bytes passes, with an empty payload.
    if (file.size() < kLabHeaderBytes + kLabChecksumBytes) {
        throw LabFileError("the file ends inside its header (" + std::to_string(file.size()) +
                           " bytes)");
    }
    const std::uint8_t* p = file.data();
    // Tested before the checksum, so that a file of another version is reported as that and not as
    // damaged.
    if (p[4] != kLabFileVersion) {
        throw LabFileError("version " + std::to_string(p[4]) + " of the lab file; this reads " +
                           std::to_string(kLabFileVersion));
    }
    const std::size_t checked = file.size() - kLabChecksumBytes;
    if (labChecksum(file.first(checked)) != get32(p + checked)) {
        throw LabFileError("the checksum does not match: the file is damaged or cut short");
    }
    LabHeader header;
    // A reference into header, so the fields set below are part of what is returned.
    LabConfig& c = header.config;
    c.quantiser = option<Quantiser>(p[5], 2, "quantiser");
    if (p[6] > 1) throw LabFileError("the header's weights byte is neither 0 nor 1");
    c.weights = p[6] == 1;
    c.wavelet = option<Wavelet>(p[7], 3, "wavelet");
    c.colour = option<ColourTransform>(p[8], 2, "colour transform");
    if (p[9] > 1) throw LabFileError("the header's chroma byte is neither 0 nor 1");
    c.chroma420 = p[9] == 1;
    c.coder = option<Coder>(p[10], 1, "coder");
    c.levels = p[11];
    header.width = static_cast<int>(get16(p + 12));
    header.height = static_cast<int>(get16(p + 14));
    c.step = floatOfBits(get32(p + 16));
    c.chroma = floatOfBits(get32(p + 20));
    c.offset = get16(p + 24) / 65536.0;
    // Both sides are bounded before the product is tested, so the product is at most 2^26 when
    // reached. 8192 x 512 is just allowed, 8192 x 513 is not.
    if (header.width < 1 || header.height < 1 || header.width > kMaxLabSide ||
        header.height > kMaxLabSide ||
        static_cast<long>(header.width) * header.height > kMaxLabPixels) {
        throw LabFileError("a picture of " + std::to_string(header.width) + " x " +
                           std::to_string(header.height) +
                           " (1..8192 a side and at most 2^22 pixels)");
    }
    // Range checks are shared with the parser; the rethrow leaves callers one exception type for a
    // bad file.
    try {
        requireValidConfig(c);
    } catch (const LabConfigError& e) {
        throw LabFileError(std::string("the header's ") + e.what());
    }
    // The range check knows nothing of the picture, so the levels are tested against its size as
    // well: 5 x 3 allows two.
    if (c.levels > maxLevels(header.width, header.height)) {
        throw LabFileError("the header's " + std::to_string(c.levels) +
                           " levels are too many for " + std::to_string(header.width) + " x " +
                           std::to_string(header.height));
    }
    // The payload is a view, not a copy, so the file's bytes must outlive the result.
    return {header, file.subspan(kLabHeaderBytes, checked - kLabHeaderBytes)};
}

}  // namespace wavebench::lab
