#pragma once

#include <string>

namespace wavebench {

// The SHA-256 of a file's bytes in hex, empty when it cannot be read. `path` is the name as
// the file system holds it, byte for byte.
std::string fileSha256(const std::string& path);

}  // namespace wavebench
