#pragma once

#include <string>
#include <string_view>

namespace wavebench {

// A text typed by the user, safe to echo on a terminal: control characters and bytes that
// are not UTF-8 are shown as \xNN (so no escape sequence reaches the terminal), and a text
// longer than `limit` bytes is cut with a note of its length. Valid UTF-8 letters, Cyrillic
// included, stay as they are.
std::string printable(std::string_view text, std::size_t limit = 120);

}  // namespace wavebench
