#pragma once

// The program's one single-byte character set table (Windows-1252). The five byte values that
// Windows-1252 leaves undefined map to the C1 code points of the same value, so every byte has
// exactly one character and back.

#include <string>
#include <string_view>

namespace foliant {

char32_t Cp1252ToUnicode(unsigned char byte);

// The byte for a character, or -1 when the set has none.
int UnicodeToCp1252(char32_t ch);

std::string Cp1252ToUtf8(std::string_view bytes);

// Decodes UTF-8 and maps each character to its byte. False (out unspecified) on malformed UTF-8
// or a character without a byte; badChar then holds the offending character (0 for bad UTF-8).
bool Utf8ToCp1252(std::string_view utf8, std::string& out, char32_t& badChar);

void AppendUtf8(std::string& out, char32_t ch);

// Strict UTF-8 decoding; false on malformed input.
bool DecodeUtf8(std::string_view utf8, std::u32string& out);

} // namespace foliant
