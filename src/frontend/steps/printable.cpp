/*
 * Walks through a text and copies what can be shown, escaping the other bytes, with a bound on how
 * much of the input is used.
 */
#include "frontend/steps/printable.h"

#include <cstdio>

#include "frontend/files/utf8.h"

namespace wavebench {

namespace {

// The buffer fits a backslash, x, two hex digits and the closing zero; byte 0x1B gives \x1B.
std::string escaped(unsigned char byte) {
    char text[5];
    std::snprintf(text, sizeof text, "\\x%02X", byte);
    return text;
}

}  // namespace

std::string printable(std::string_view text, std::size_t limit) {
    // The limit counts input bytes before escaping, so the result can be longer than it.
    const std::string_view shown = text.substr(0, limit);
    std::string result;
    for (std::size_t at = 0; at < shown.size();) {
        const auto byte = static_cast<unsigned char>(shown[at]);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            result += shown[at++];
        } else if (byte == '\\') {
            // Doubling a typed backslash keeps a literal "\x1B" distinct from an escaped byte.
            result += "\\\\";
            ++at;
        } else if (const std::size_t length = utf8SequenceLength(shown, at)) {
            result.append(shown.substr(at, length));
            at += length;
        } else {
            result += escaped(byte);
            ++at;
        }
    }
    if (text.size() > limit) {
        result += "... (" + std::to_string(text.size()) + " bytes in all)";
    }
    return result;
}

}  // namespace wavebench
