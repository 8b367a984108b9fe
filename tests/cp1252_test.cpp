/*
 * Checks the mapping between Windows-1252 bytes and Unicode, one byte at a time and through UTF-8
 * strings, and that input with no byte or malformed UTF-8 is refused.
 */
#include "util/Cp1252.h"

#include <gtest/gtest.h>

namespace foliant {
namespace {

// Each of the 256 bytes must map to a character that maps back to the same byte, and must also
// survive a trip through UTF-8.
TEST(Cp1252, EveryByteHasOneCharacterAndBack) {
    for (int b = 0; b < 256; ++b) {
        const char32_t ch = Cp1252ToUnicode(static_cast<unsigned char>(b));
        EXPECT_EQ(UnicodeToCp1252(ch), b) << b;
        std::string back;
        char32_t bad = 0;
        ASSERT_TRUE(Utf8ToCp1252(Cp1252ToUtf8(std::string(1, char(b))), back, bad)) << b;
        EXPECT_EQ(back, std::string(1, char(b)));
    }
}

// Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D map to the code point of the same number.
TEST(Cp1252, KnownCharacters) {
    const std::pair<int, char32_t> cases[] = {
        {0x00, 0x0000}, {0x41, 0x0041}, {0x80, 0x20AC}, {0x81, 0x0081},
        {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x9D, 0x009D},
        {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xF6, 0x00F6}, {0xFF, 0x00FF},
    };
    for (const auto& [byte, ch] : cases) {
        EXPECT_EQ(Cp1252ToUnicode(static_cast<unsigned char>(byte)), ch) << byte;
    }
}

TEST(Cp1252, RefusesCharactersWithoutByteAndBadUtf8) {
    std::string out;
    char32_t bad = 0;
    EXPECT_FALSE(Utf8ToCp1252("a\xC4\x80", out, bad)); // U+0100
    EXPECT_EQ(bad, char32_t(0x100));
    // For malformed UTF-8, bad is set back to zero, which tells it apart from a valid character
    // with no byte, as in the U+0100 case above.
    EXPECT_FALSE(Utf8ToCp1252("\x80", out, bad));
    EXPECT_EQ(bad, char32_t(0));
    EXPECT_FALSE(Utf8ToCp1252("\xE2\x82", out, bad)); // cut short
    EXPECT_FALSE(Utf8ToCp1252("\xC0\x80", out, bad)); // overlong
    EXPECT_TRUE(Utf8ToCp1252("\xE2\x82\xAC", out, bad));
    EXPECT_EQ(out, "\x80");
}

} // namespace
} // namespace foliant
