/*
 * Turns arbitrary bytes into text for messages: printable ASCII and well-formed UTF-8 pass
 * through, a backslash is doubled, and any other byte becomes a hexadecimal escape. The text is
 * cut to the limit first and then walked once, the sequence check deciding how far each step goes.
 */
#include "cli/printable.h"

#include <cstdio>

namespace wavebench {

namespace {

// Length of the well-formed UTF-8 sequence of at least two bytes starting at `at`, or 0.
std::size_t utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    // C0 and C1 could only begin overlong forms, and F5 and above would pass U+10FFFF, so these
    // leave the length at 0.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    if (length == 0 || at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
    }
    const auto second = static_cast<unsigned char>(text[at + 1]);
    // Overlong forms, UTF-16 surrogates and code points above U+10FFFF.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F)) {
        return 0;
    }
    return length;
}

std::string escaped(unsigned char byte) {
    // Four characters such as \x1B and the terminating null.
    char text[5];
    std::snprintf(text, sizeof text, "\\x%02X", byte);
    return text;
}

}  // namespace

std::string printable(std::string_view text, std::size_t limit) {
    // The limit counts bytes and may split a sequence; with a limit of 1, C3 A9 comes out as \xC3.
    const std::string_view shown = text.substr(0, limit);
    std::string result;
    for (std::size_t at = 0; at < shown.size();) {
        const auto byte = static_cast<unsigned char>(shown[at]);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            result += shown[at++];
        } else if (byte == '\\') {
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
