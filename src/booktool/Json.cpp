/*
 * Helpers for the tool's JSON output. JsonString quotes and escapes text that is already UTF-8,
 * and LossyUtf8 first turns byte strings such as paths into valid UTF-8.
 */
#include "booktool/Json.h"

#include "util/Cp1252.h"

#include <cstdio>

namespace foliant {

std::string JsonString(std::string_view utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(c));
                out += escaped;
            } else {
                out.push_back(c);
            }
        }
    }
    out.push_back('"');
    return out;
}

std::string LossyUtf8(std::string_view bytes) {
    std::string out;
    std::u32string chars;
    std::size_t start = 0;
    // Decode character by character so that one bad byte costs only itself.
    while (start < bytes.size()) {
        bool decoded = false;
        // Tries the shortest length first and takes the first prefix that decodes to exactly one
        // character.
        for (std::size_t length = 1; length <= 4 && start + length <= bytes.size(); ++length) {
            if (DecodeUtf8(bytes.substr(start, length), chars) && chars.size() == 1) {
                AppendUtf8(out, chars.front());
                start += length;
                decoded = true;
                break;
            }
        }
        // Example: 'a', 0xFF, 'b' gives 'a', U+FFFD, 'b'.
        if (!decoded) {
            AppendUtf8(out, 0xFFFD);
            ++start;
        }
    }
    return out;
}

} // namespace foliant
