/*
 * Lays out a two-dimensional array as the bytes of an npy file: magic, version, header length,
 * padded header, then the values copied as they lie in memory.
 */
#include "frontend/files/npy_writer.h"

#include <bit>

namespace wavebench {

static_assert(std::endian::native == std::endian::little,
              "the array files declare little-endian data and are written as stored");

std::string npyBytes(const char* descr, const void* values, std::size_t elementSize, int rows,
                     int columns) {
    std::string header = std::string("{'descr': '") + descr +
                         "', 'fortran_order': False, 'shape': (" + std::to_string(rows) + ", " +
                         std::to_string(columns) + "), }";
    // Magic (6) + version (2) + header length (2) + header, padded with blanks and ended
    // by a newline so the data starts on a 64-byte boundary.
    const std::size_t unpadded = 10 + header.size() + 1;
    // For "<i4" with shape (2, 3) the header has 59 characters, so unpadded is 70 and 58 blanks
    // bring the total to 128. The outer remainder adds none when the length already fits.
    header.append((64 - unpadded % 64) % 64, ' ');
    header.push_back('\n');

    // The explicit length keeps the final zero byte, at which a plain C string would end.
    std::string bytes("\x93NUMPY\x01\x00", 8);
    bytes.push_back(static_cast<char>(header.size() & 0xFF));
    bytes.push_back(static_cast<char>(header.size() >> 8));
    bytes += header;
    // The caller must supply rows x columns elements, as nothing here checks the count.
    bytes.append(static_cast<const char*>(values),
                 elementSize * static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
    return bytes;
}

std::string npyInt32(const std::vector<std::int32_t>& values, int rows, int columns) {
    return npyBytes("<i4", values.data(), sizeof(std::int32_t), rows, columns);
}

std::string npyFloat32(const float* values, int rows, int columns) {
    return npyBytes("<f4", values, sizeof(float), rows, columns);
}

}  // namespace wavebench
