/*
 * Turns any bytes into a quoted JSON string in one pass, where the byte at the current position
 * decides whether it is escaped, copied or replaced.
 */
#include "frontend/files/json_text.h"

#include <cstdio>

#include "frontend/files/utf8.h"

namespace wavebench {

std::string jsonString(std::string_view text) {
    std::string json = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == '"' || byte == '\\') {
            json += '\\';
            json += text[at++];
        } else if (byte < 0x20) {
            switch (byte) {
                case '\b':
                    json += "\\b";
                    break;
                case '\f':
                    json += "\\f";
                    break;
                case '\n':
                    json += "\\n";
                    break;
                case '\r':
                    json += "\\r";
                    break;
                case '\t':
                    json += "\\t";
                    break;
                default: {
                    char escape[7];
                    std::snprintf(escape, sizeof escape, "\\u%04X", byte);
                    json += escape;
                }
            }
            ++at;
        } else if (byte < 0x80) {
            // 0x7F is copied too, since JSON demands escapes only below 0x20.
            json += text[at++];
        } else if (const std::size_t length = utf8SequenceLength(text, at)) {
            json.append(text.substr(at, length));
            at += length;
        } else {
            // One replacement per byte, not per broken sequence: a text ending in the cut-off pair
            // E2 82 gets two.
            json += "\\uFFFD";
            ++at;
        }
    }
    return json + '"';
}

}  // namespace wavebench
