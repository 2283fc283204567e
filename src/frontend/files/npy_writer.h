#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wavebench {

// numpy's standard array file (format version 1.0), little-endian, C order, so results
// open directly in numpy, matplotlib or Octave: the bytes of such a file.
std::string npyBytes(const char* descr, const void* values, std::size_t elementSize, int rows,
                     int columns);
std::string npyInt32(const std::vector<std::int32_t>& values, int rows, int columns);
std::string npyFloat32(const float* values, int rows, int columns);

}  // namespace wavebench
