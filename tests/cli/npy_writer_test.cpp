/*
 * Builds the .npy bytes of a small 2 x 3 array and reads them back by offset: magic, header
 * length, header text, then the values.
 */
#include "frontend/files/npy_writer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace wavebench {
namespace {

TEST(NpyWriterTest, HeaderIsAligned) {
    const std::int32_t values[6] = {1, -2, 3, 0x00F0F0F0, 5, 6};
    const std::string bytes = npyBytes("<i4", values, 4, 2, 3);
    ASSERT_GE(bytes.size(), 10u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x93NUMPY\x01\x00", 8));
    // Little-endian; without the casts a byte above 127 could turn negative.
    const std::size_t headerLength =
        static_cast<unsigned char>(bytes[8]) | (static_cast<unsigned char>(bytes[9]) << 8);
    const std::string header = bytes.substr(10, headerLength);
    EXPECT_EQ((10 + headerLength) % 64, 0u);
    EXPECT_EQ(header.back(), '\n');
    EXPECT_NE(header.find("'descr': '<i4'"), std::string::npos);
    EXPECT_NE(header.find("'fortran_order': False"), std::string::npos);
    EXPECT_NE(header.find("'shape': (2, 3)"), std::string::npos);
    ASSERT_EQ(bytes.size(), 10 + headerLength + sizeof values);
    // Row-major: the second row starts with the fourth value.
    std::int32_t fourth = 0;
    // Row 1 starts after 3 values of 4 bytes, hence 12.
    std::memcpy(&fourth, bytes.data() + 10 + headerLength + 12, 4);
    EXPECT_EQ(fourth, 0x00F0F0F0);
}

}  // namespace
}  // namespace wavebench
