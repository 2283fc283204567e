#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wavebench {

// numpy's standard array file (format version 1.0), little-endian, C order, so results
// open directly in numpy, matplotlib or Octave. Returns false when the file cannot be
// written.
bool writeNpyInt32(const std::string& path, const std::vector<std::int32_t>& values, int rows,
                   int columns);
bool writeNpyFloat32(const std::string& path, const float* values, int rows, int columns);

// The bytes of such a file, for the writers above and their tests.
std::string npyBytes(const char* descr, const void* values, std::size_t elementSize, int rows,
                     int columns);

}  // namespace wavebench
