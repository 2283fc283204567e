#pragma once

#include <cstddef>
#include <string_view>

namespace wavebench {

// Length of the well-formed UTF-8 sequence of at least two bytes starting at `at`, or 0:
// overlong forms, UTF-16 surrogates and code points above U+10FFFF are not well formed.
std::size_t utf8SequenceLength(std::string_view text, std::size_t at);

}  // namespace wavebench
