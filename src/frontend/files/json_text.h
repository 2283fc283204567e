#pragma once

#include <string>
#include <string_view>

namespace wavebench {

// A JSON string literal, quotes included, for any bytes (RFC 8259): quote and backslash
// escaped, control characters as \n, \t ... or \u00XX, well-formed UTF-8 kept as it is, and
// every byte that is not part of well-formed UTF-8 written as \uFFFD, the replacement
// character, so the file stays valid UTF-8 whatever a file name or argument held.
std::string jsonString(std::string_view text);

}  // namespace wavebench
