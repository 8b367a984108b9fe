/*
 * Converts between Windows-1252 bytes, Unicode code points and UTF-8. Only the 32 bytes 0x80 to
 * 0x9F go through a table; every other byte equals its code point, and the reverse mapping
 * searches that table. Utf8ToCp1252 chains strict decoding with the per-character mapping and
 * stops at the first failure.
 */
#include "util/Cp1252.h"

#include <array>

namespace foliant {
namespace {

// 0x80-0x9F; the undefined positions keep their own value.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

char32_t Cp1252ToUnicode(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : char32_t(byte);
}

// Code points 0x80 to 0x9F reach the search, and map back only where the table keeps their own
// value at their own position.
int UnicodeToCp1252(char32_t ch) {
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) {
        return int(ch);
    }
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == ch) {
            return int(0x80 + i);
        }
    }
    return -1;
}

// Writes one to four bytes depending on the code point's size; for example, 0xE9 becomes 0xC3
// 0xA9.
void AppendUtf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out.push_back(char(ch));
    } else if (ch < 0x800) {
        out.push_back(char(0xC0 | (ch >> 6)));
        out.push_back(char(0x80 | (ch & 0x3F)));
    } else if (ch < 0x10000) {
        out.push_back(char(0xE0 | (ch >> 12)));
        out.push_back(char(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(char(0x80 | (ch & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (ch >> 18)));
        out.push_back(char(0x80 | ((ch >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(char(0x80 | (ch & 0x3F)));
    }
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    // Each byte yields at least one UTF-8 byte, so the input size is a lower bound for the output.
    out.reserve(bytes.size());
    for (const char c : bytes) {
        AppendUtf8(out, Cp1252ToUnicode(static_cast<unsigned char>(c)));
    }
    return out;
}

bool DecodeUtf8(std::string_view utf8, std::u32string& out) {
    out.clear();
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
        char32_t ch = 0;
        if (lead < 0x80) {
            ch = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            ch = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            ch = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            ch = lead & 0x07;
        } else {
            return false;
        }
        // The bytes left from i, the lead byte included, must be more than the continuation count.
        if (utf8.size() - i <= std::size_t(extra)) {
            return false;
        }
        // Each continuation byte must have the form 10xxxxxx and adds six bits.
        for (int k = 1; k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(utf8[i + k]);
            if ((cont & 0xC0) != 0x80) {
                return false;
            }
            ch = (ch << 6) | (cont & 0x3F);
        }
        // Rejects overlong forms (C0 80 decodes to 0, below the two-byte minimum 0x80), values
        // above 0x10FFFF, and surrogates.
        constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (ch < kMin[extra] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
            return false;
        }
        out.push_back(ch);
        i += std::size_t(extra) + 1;
    }
    return true;
}

bool Utf8ToCp1252(std::string_view utf8, std::string& out, char32_t& badChar) {
    out.clear();
    badChar = 0;
    std::u32string chars;
    if (!DecodeUtf8(utf8, chars)) {
        return false;
    }
    for (const char32_t ch : chars) {
        const int byte = UnicodeToCp1252(ch);
        // badChar is set only here; malformed UTF-8 returns with it still 0.
        if (byte < 0) {
            badChar = ch;
            return false;
        }
        out.push_back(char(byte));
    }
    return true;
}

} // namespace foliant
