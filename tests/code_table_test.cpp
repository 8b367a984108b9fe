/*
 * Checks the code table: the standard set of eight code and tag pairs in a fixed order, the cap of
 * twenty-five entries when adding, and how ReplaceAll substitutes text.
 */
#include "core/CodeTable.h"

#include <gtest/gtest.h>

namespace foliant {
namespace {

using namespace std::string_view_literals;

TEST(CodeTable, StandardEntriesInOrder) {
    CodeTable table;
    AddStandardCodes(table);
    // The sv suffix keeps embedded zero bytes, so "\0"sv has length one and the FB codes are three
    // bytes each; plain literals would stop at the zero.
    const std::pair<std::string_view, std::string_view> expected[] = {
        {"\xF6"sv, "~\r\n"sv},
        {"\0"sv, "\r\n"sv},
        {"\xF9\x04"sv, "<FONT NORMAL>"sv},
        {"\xF9\x02"sv, "<FONT FANCY>"sv},
        {"\x01"sv, "<01>"sv},
        {"\xFD"sv, "|"sv},
        {"\xFB\x08\0"sv, "<FB08>"sv},
        {"\xFB\x0A\0"sv, "<FB10>"sv},
    };
    ASSERT_EQ(table.Count(), 8);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(table.Entries()[i].Code, expected[i].first) << i;
        EXPECT_EQ(table.Entries()[i].Tag, expected[i].second) << i;
    }
    EXPECT_TRUE(table.IsStandard());
}

TEST(CodeTable, AddCodeStopsAtTwentyFive) {
    CodeTable table;
    for (int i = 0; i < 25; ++i) {
        table.AddCode("t" + std::to_string(i), "c");
    }
    // This twenty-sixth call is dropped, so the last entry stays t24.
    table.AddCode("extra", "x");
    ASSERT_EQ(table.Count(), 25);
    EXPECT_EQ(table.Entries().back().Tag, "t24");
    EXPECT_FALSE(table.IsStandard());
}

TEST(ReplaceAll, Cases) {
    struct Case {
        std::string_view text, find, replacement, result;
    };
    // Matches are replaced left to right without overlap ("aaa" gives "ba"), inserted text is not
    // searched again, and matching is case-sensitive.
    const Case cases[] = {
        {"aaaa", "aa", "b", "bb"}, {"aaa", "aa", "b", "ba"},   {"a|b", "|", "||", "a||b"},
        {"abc", "x", "y", "abc"},  {"", "x", "y", ""},         {"abx", "x", "yz", "abyz"},
        {"xab", "x", "", "ab"},    {"ABC", "abc", "z", "ABC"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReplaceAll(c.text, c.find, c.replacement), c.result) << c.text << "/" << c.find;
    }
}

} // namespace
} // namespace foliant
