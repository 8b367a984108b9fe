#include "support/BookBytes.h"
#include "util/DisplayTable.h"

#include <gtest/gtest.h>
#include <set>

namespace foliant {
namespace {

using test::Bytes;

TEST(DisplayTable, EveryByteHasItsOwnVisibleCharacter) {
    std::set<char16_t> seen;
    // The loop checks, for each byte, that mapping back gives the same byte and that no two bytes
    // share a character, so the mapping can be reversed without loss.
    for (int b = 0; b < 256; ++b) {
        const char16_t ch = DisplayChar(static_cast<unsigned char>(b));
        EXPECT_EQ(BookByte(ch), b) << b;
        EXPECT_TRUE(seen.insert(ch).second) << b;
        // Nothing invisible and nothing that a text widget takes for a line break.
        const bool control = ch < 0x20 || (ch >= 0x7F && ch < 0xA0);
        EXPECT_TRUE(!control || ch == u'\t') << b;
        EXPECT_EQ(IsStandIn(ch), (b < 32 && b != 9) || b == 127 || b == 0x81 || b == 0x8D ||
                                     b == 0x8F || b == 0x90 || b == 0x9D)
            << b;
    }
    EXPECT_EQ(DisplayChar('A'), u'A');
    EXPECT_EQ(DisplayChar(0x80), u'\u20AC');
    EXPECT_EQ(DisplayChar(0xA0), u'\u00A0');
    EXPECT_EQ(DisplayChar(0), u'\u2400');
    EXPECT_EQ(DisplayChar(13), u'\u240D');
}

TEST(DisplayTable, LineBreaksAndCharactersWithoutByte) {
    struct Case {
        std::string bytes;
        std::u16string shown; // with '\n' for a line break
    };
    const Case cases[] = {
        {"a\r\nb", u"a\nb"},
        {Bytes({13}), u"\u240D"},
        {Bytes({10}), u"\u240A"},
        {Bytes({13, 13, 10, 10}), u"\u240D\n\u240A"},
        {Bytes({251, 10, 13, 10}), u"\u00FB\u240A\n"},
        {"", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BookToForeign(c.bytes), c.shown);
        std::string back;
        DisplayToBook(c.shown, u'\n', back);
        EXPECT_EQ(back, c.bytes);
    }
    std::string back;
    // Characters with no book byte become '?', including U+0100 and the surrogate pair U+1F600,
    // while U+2029 is treated as a line break and written as CR LF.
    DisplayToBook(u"\u0100x\U0001F600\u2029", u'\n', back);
    EXPECT_EQ(back, "?x?\r\n");
    EXPECT_EQ(TypedText(u"a\u0100\U0001F600\u20AC"), u"a??\u20AC");
}

TEST(DisplayTable, TextFromOutsideGetsTheBooksLineBreaks) {
    const std::pair<std::u16string, std::string> cases[] = {
        {u"a\r\nb", "a\r\nb"},
        {u"a\nb", "a\r\nb"},
        {u"a\rb", "a\r\nb"},
        {u"a\n\rb", "a\r\n\r\nb"},
        {u"\u240D\u240A", Bytes({13, 10})},
        {u"caf\u00E9 \u0100", Bytes({'c', 'a', 'f', 0xE9, ' ', '?'})},
    };
    for (const auto& [foreign, book] : cases) {
        EXPECT_EQ(ForeignToBook(foreign), book);
    }
    EXPECT_EQ(Utf8ToBookText("x\xE2\x82\xAC\n"), Bytes({'x', 0x80, 13, 10}));
    EXPECT_EQ(BookTextToUtf8(Bytes({'x', 0x80, 0})), "x\xE2\x82\xAC\xE2\x90\x80");
}

} // namespace
} // namespace foliant
