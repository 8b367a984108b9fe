/*
 * Tests book parsing and prefix building against files made by MakeBookFile. A full header and
 * page table read back exactly, and malformed files either fail with a descriptive error or load
 * the text after the table. BuildBookPrefix ends a page at each byte 246 and caps the count at
 * 32767.
 */
#include "core/BookFile.h"
#include "support/BookBytes.h"

#include <gtest/gtest.h>

namespace foliant {
namespace {

using test::Bytes;
using test::MakeBookFile;

TEST(ParseBook, ReadsHeaderTableAndText) {
    BookHeader header;
    header.Title.Assign(Bytes({'T', 0, 'x'}));
    header.Author.Assign("An Author");
    header.Price = -5;
    header.Unknown1 = -2;
    header.Unknown2 = 32767;
    header.Unknown3 = -32768;
    const std::string file = MakeBookFile(header, 2, {244, 250}, Bytes({'a', 246, 'b', 246}));
    ParsedBook book;
    std::string error;
    ASSERT_TRUE(ParseBook(file, book, error)) << error;
    EXPECT_EQ(book.Header, header);
    EXPECT_EQ(book.PageCount, 2);
    EXPECT_EQ(book.PageOffsets, (std::vector<std::int32_t>{244, 250}));
    EXPECT_EQ(book.Text, Bytes({'a', 246, 'b', 246}));
}

// Malformed files fail with a description, or read the whole rest of the file after the table.
TEST(ParseBook, MalformedFiles) {
    const BookHeader h;
    struct Case {
        const char* name;
        std::string file;
        bool loads;
        std::string text;      // when it loads
        std::string errorPart; // when it fails
    };
    const std::string abc = "abc";
    // The header is 236 bytes and each page takes a 4-byte table entry, so three entries need 248
    // while the file has 244. With "abc" after one entry the file has 243 bytes, which is why
    // offset 243 loads and 244 fails. A zero or negative count reads no table. Every loading case
    // gives all bytes after the table, whatever the offsets say.
    const Case cases[] = {
        {"empty", "", false, "", "shorter than a book header (236 bytes)"},
        {"100 bytes", std::string(100, 'x'), false, "", "it has 100"},
        {"235 bytes", std::string(235, 'x'), false, "", "shorter than a book header"},
        {"header only, no pages", MakeBookFile(h, 0, {}, ""), true, "", ""},
        {"table cut short", MakeBookFile(h, 3, {248, 249}, ""), false, "",
         "page table needs 4 x 3 bytes at offset 236; the file has 244"},
        {"huge page count", MakeBookFile(h, 32767, {240}, abc), false, "", "4 x 32767"},
        {"negative page count", MakeBookFile(h, -3, {}, abc), true, abc, ""},
        {"zero page count", MakeBookFile(h, 0, {}, abc), true, abc, ""},
        {"first offset past end", MakeBookFile(h, 1, {244}, abc), false, "",
         "first page starts at offset 244, past the end of the file (243 bytes)"},
        {"first offset at end", MakeBookFile(h, 1, {243}, abc), true, abc, ""},
        {"first offset inside header", MakeBookFile(h, 1, {0}, abc), true, abc, ""},
        {"negative first offset", MakeBookFile(h, 1, {-7}, abc), true, abc, ""},
        {"gap before first page", MakeBookFile(h, 1, {242}, abc), true, abc, ""},
        {"later offsets wrong", MakeBookFile(h, 2, {244, 9999}, abc), true, abc, ""},
    };
    // Each case checks only what its outcome decides: the text when it loads, a part of the
    // message when it fails.
    for (const auto& c : cases) {
        ParsedBook book;
        std::string error;
        EXPECT_EQ(ParseBook(c.file, book, error), c.loads) << c.name;
        if (c.loads) {
            EXPECT_EQ(book.Text, c.text) << c.name;
        } else {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.name << ": " << error;
        }
    }
}

TEST(BuildBookPrefix, PageTables) {
    struct Case {
        std::string codes;
        std::int16_t pages;
        std::vector<std::int32_t> offsets;
    };
    // Each page starts just after the previous 246. Nine bytes with 246 at 5 and 8 give pages at
    // 236 + 8 = 244 and 244 + 6 = 250.
    const Case cases[] = {
        {Bytes({246}), 1, {240}},
        {Bytes({'a', 'b', 'c', 246}), 1, {240}},
        {Bytes({'a', 'b', 0, 'c', 'd', 246, 'e', 'f', 246}), 2, {244, 250}},
        {Bytes({246, 246, 246}), 3, {248, 249, 250}},
    };
    const BookHeader header = DefaultBookHeader();
    for (const auto& c : cases) {
        std::string prefix;
        std::string error;
        std::int16_t pages = 0;
        ASSERT_TRUE(BuildBookPrefix(header, c.codes, prefix, pages, error));
        EXPECT_EQ(pages, c.pages);
        // The prefix is header plus table, so with the codes appended it must equal the whole file
        // built independently.
        EXPECT_EQ(prefix + c.codes, MakeBookFile(header, c.pages, c.offsets, c.codes));
    }
}

TEST(BuildBookPrefix, RefusesMorePagesThanTheFileCanCount) {
    std::string prefix;
    std::string error;
    std::int16_t pages = 0;
    // 32767 bytes of 246 make 32767 pages, the most the 16-bit count holds; one more must fail
    // with the exact message.
    EXPECT_TRUE(BuildBookPrefix({}, std::string(32767, char(246)), prefix, pages, error));
    EXPECT_EQ(pages, 32767);
    EXPECT_FALSE(BuildBookPrefix({}, std::string(32768, char(246)), prefix, pages, error));
    EXPECT_EQ(error, "the book has 32768 pages; a book file holds at most 32767");
}

} // namespace
} // namespace foliant
