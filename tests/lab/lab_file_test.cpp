/*
 * Holds the lab file to its layout of header, payload and a four-byte checksum at the end. Files
 * are built by encodeLab or writeLabFile, then cut, flipped or overwritten and handed to
 * decodeLab, which must throw LabFileError. The header cases renew the checksum after the change,
 * so the value itself has to be what is refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "codec/lab/lab_codec.h"
#include "codec/lab/lab_file.h"
#include "lab_pictures.h"
#include "test_support.h"

namespace wavebench::lab {
namespace {

// The seed is fixed, and the header cases count on the width 24, height 16 and step 6 set here.
std::vector<std::uint8_t> sampleFile() {
    std::mt19937 random(7);
    LabConfig config = parseLabConfig("quant=deadzone,weights=on,wavelet=97,colour=full,step=6");
    return encodeLab(testing::photographLike(24, 16, random), config).file;
}

std::string refusal(std::span<const std::uint8_t> file) {
    try {
        decodeLab(file);
    } catch (const LabFileError& e) {
        return e.what();
    }
    // Reached only when the file decodes, so an empty string means it was accepted.
    return "";
}

// The check value of CRC-32 (zlib's, PNG's) for "123456789".
TEST(LabFile, ChecksumIsCrc32) {
    const std::string text = "123456789";
    EXPECT_EQ(labChecksum({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}),
              0xCBF43926u);
}

TEST(LabFile, HeaderReadsBackEveryOption) {
    const LabConfig config = parseLabConfig(
        "quant=deadzone,weights=on,wavelet=53,colour=workbench420,levels=3,step=2.5,chroma=0.75,"
        "offset=0.25");
    const std::vector<std::uint8_t> payload = {1, 2, 3};
    // 300 is 0x012C, so the width needs two bytes and a lost high byte would show.
    const auto file = writeLabFile({config, 300, 20}, payload);
    ASSERT_EQ(file.size(), kLabHeaderBytes + 3 + kLabChecksumBytes);
    const LabFileContents contents = readLabFile(file);
    EXPECT_EQ(contents.header.config, config);
    EXPECT_EQ(contents.header.width, 300);
    EXPECT_EQ(contents.header.height, 20);
    EXPECT_EQ(std::vector<std::uint8_t>(contents.payload.begin(), contents.payload.end()), payload);
}

// Cut anywhere, the file is refused with a reason: inside the header, or by the checksum.
TEST(LabFile, EveryTruncationIsRefused) {
    const auto file = sampleFile();
    for (std::size_t n = 0; n < file.size(); ++n) {
        const std::string reason = refusal(std::span(file).first(n));
        EXPECT_FALSE(reason.empty()) << "cut at " << n;
    }
}

// Any one byte flipped anywhere is caught: the magic, the version, or the checksum.
TEST(LabFile, EveryFlippedByteIsRefused) {
    const auto original = sampleFile();
    for (std::size_t at = 0; at < original.size(); ++at) {
        // Lowest bit, highest bit and all eight: no mask is zero, so the byte really changes.
        for (std::uint8_t mask : {0x01, 0x80, 0xFF}) {
            auto file = original;
            file[at] ^= mask;
            EXPECT_FALSE(refusal(file).empty()) << "byte " << at << " mask " << int{mask};
        }
    }
}

// Headers with a good checksum and a bad value, each refused naming it.
struct BadHeader {
    const char* name;
    std::size_t at;
    std::uint8_t value;
    const char* reason;
};

class LabFileHeaders : public ::testing::TestWithParam<BadHeader> {};

TEST_P(LabFileHeaders, AreRefusedWithTheirReason) {
    const BadHeader& bad = GetParam();
    auto file = sampleFile();
    file[bad.at] = bad.value;
    // The checksum made again, so that only the value is wrong.
    const std::uint32_t checksum = labChecksum(std::span(file).first(file.size() - 4));
    // The checksum covers what comes before its own four bytes and is stored lowest byte first.
    for (std::size_t i = 0; i < 4; ++i) {
        file[file.size() - 4 + i] = static_cast<std::uint8_t>(checksum >> (8 * i));
    }
    const std::string reason = refusal(file);
    EXPECT_NE(reason.find(bad.reason), std::string::npos) << reason;
}

// Numbers are stored lowest byte first. Width 24 is 18 00 in hex, so FF at offset 13 gives 0xFF18
// = 65304. Five levels lie within 0..7 but are too many for a height of 16, which halves to 1 in
// four. Offsets 19 and 23 are the top bytes of 32-bit floats: step 6 is 0x40C00000 and becomes
// 0x7FC00000, a NaN; chroma 1 is 0x3F800000 and becomes 0xBF800000, -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, LabFileHeaders,
    ::testing::Values(BadHeader{"magic", 0, 'X', "not a lab file"},
                      BadHeader{"version", 4, 2, "version 2 of the lab file"},
                      BadHeader{"quantiser", 5, 2, "quantiser (2)"},
                      BadHeader{"weights", 6, 2, "weights byte"},
                      BadHeader{"wavelet", 7, 9, "wavelet (9)"},
                      BadHeader{"colour", 8, 2, "colour transform (2)"},
                      BadHeader{"chroma", 9, 3, "chroma byte"},
                      BadHeader{"coder", 10, 1, "coder (1)"},
                      BadHeader{"levels_for_the_size", 11, 5, "levels are too many"},
                      BadHeader{"levels", 11, 200, "levels: 200"},
                      BadHeader{"width_zero", 12, 0, "a picture of 0 x 16"},
                      BadHeader{"absurd_width", 13, 0xFF, "a picture of 65304 x 16"},
                      BadHeader{"step_nan", 19, 0x7F, "step: nan"},
                      BadHeader{"chroma_negative", 23, 0xBF, "chroma: -"}),
    [](const auto& info) { return std::string(info.param.name); });

// The size limit holds even when the width and height each pass: 4096 x 4096 is 2^24
// pixels, over 2^22.
TEST(LabFile, TooManyPixelsAreRefused) {
    LabHeader header;
    header.width = 4096;
    header.height = 4096;
    // The writer takes the oversized header as it is, so the refusal has to come from reading it
    // back.
    const auto file = writeLabFile(header, std::vector<std::uint8_t>{});
    EXPECT_NE(refusal(file).find("at most 2^22 pixels"), std::string::npos);
}

}  // namespace
}  // namespace wavebench::lab
